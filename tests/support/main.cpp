// The entry of every test program. Runtime errors are thrown to scripts once the game's variable
// names exist (before that they are shown); the tests run as a loaded game does, with the
// registry made and the runner's entries of the value runtime's hook table set.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runner/base/launch.h"
#include "runner/value/heap/variable_names.h"
#include "tests/fixtures/runner/value/objects/registries_test_support.h"
#include "tests/support/run_temp_folder.h"
#include "tests/support/suite_shard.h"

namespace {

class NameRegistryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (VariableNameMap == nullptr) bw::Variable_InitNameTables(0, 0);
  }
};

}  // namespace

void bw::test::RegisterVariableFamilies() { Main_RunnerRegisterVariables(); }

int main(int argc, char** argv) {
  // The programs a test starts (and the runner inside it) write their whole console, which the
  // tests read; a test of the player's quiet console sets BW_VERBOSE=0 for its program.
  setenv("BW_VERBOSE", "1", 0);
  ::testing::InitGoogleTest(&argc, argv);
  std::string error;
  if (!bw::test::ApplySuiteShard(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Before any test runs, so that every file a test (or a program it starts) keeps in the
  // temporary folder is this run's own.
  if (!bw::test::RunTempFolder_Make(argv[0], &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  bw::Main_RunnerFillRuntimeHooks();
  ::testing::AddGlobalTestEnvironment(new NameRegistryEnvironment);
  const int result = RUN_ALL_TESTS();
  bw::test::RunTempFolder_Remove();
  return result;
}
