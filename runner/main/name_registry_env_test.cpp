// Runtime errors are thrown to scripts once the game's variable names exist (before that they
// are shown); the tests of this program run as a loaded game does, with the registry made.
#include <gtest/gtest.h>

#include "runner/value/variable_names.h"

namespace bw::name_registry_env_main {

class NameRegistryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (VariableNameMap == nullptr) Variable_InitNameTables(0, 0);
  }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new NameRegistryEnvironment);

}  // namespace bw::name_registry_env_main
