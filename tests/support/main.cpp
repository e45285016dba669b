// The entry of every test program. Runtime errors are thrown to scripts once the game's variable
// names exist (before that they are shown); the tests run as a loaded game does, with the
// registry made and the runner's entries of the value runtime's hook table set.
#include <gtest/gtest.h>

#include "runner/base/launch.h"
#include "runner/value/variable_names.h"

namespace {

class NameRegistryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (VariableNameMap == nullptr) Variable_InitNameTables(0, 0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  bw::Runner_FillRuntimeHooks();
  ::testing::AddGlobalTestEnvironment(new NameRegistryEnvironment);
  return RUN_ALL_TESTS();
}
