#include "platform/gl_driver_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace bw::gl_driver_settings_test {

// The rasteriser's code-generation setting: the runtime's choice where the user gave none, the
// user's own (whatever it says, empty too) where they did; and a peer is told to drop only the
// runtime's choice.
TEST(GlDriverSettings, TheRuntimeChoosesTheCodeGenerationOnlyWhereTheUserGaveNone) {
  const char* before = std::getenv("GALLIVM_PERF");
  const std::optional<std::string> kept = before != nullptr ? std::optional<std::string>(before) : std::nullopt;
  const std::string keptChosen = host::GlDriver_ChosenSettings();
  struct Row {
    const char* user;  // null: not set
    const char* then;
    const char* chosen;
  } rows[] = {
      {nullptr, "nopt", "GALLIVM_PERF"},
      {"", "", ""},
      {"brilinear", "brilinear", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.user != nullptr ? row.user : "(not set)");
    host::GlDriver_ResetChosenSettings();
    if (row.user != nullptr) setenv("GALLIVM_PERF", row.user, 1);
    else unsetenv("GALLIVM_PERF");
    host::GlDriver_ChooseSettings();
    ASSERT_NE(std::getenv("GALLIVM_PERF"), nullptr);
    EXPECT_STREQ(std::getenv("GALLIVM_PERF"), row.then);
    EXPECT_STREQ(host::GlDriver_ChosenSettings(), row.chosen);
  }
  // The process's own state as it was (its driver started with it): none chosen yet where the
  // environment has no setting; else the setting, chosen by the runtime or the user's.
  host::GlDriver_ResetChosenSettings();
  if (kept) {
    if (keptChosen.empty()) setenv("GALLIVM_PERF", kept->c_str(), 1);
    host::GlDriver_ChooseSettings();
  }
}

}  // namespace bw::gl_driver_settings_test
