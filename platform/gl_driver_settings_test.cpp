#include "platform/gl_driver_settings.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/gl_info.h"
#include "platform/sdl_window.h"
#include "tests/support/scoped_variable.h"

namespace bw::gl_driver_settings_test {

bool Named(const std::string& names, const char* name) {
  return (' ' + names + ' ').find(std::string(" ") + name + ' ') != std::string::npos;
}

// Each of the rasteriser's settings: the runtime's choice where the user gave none, the user's
// own (whatever it says, empty too) where they did; and a peer is told to drop only the runtime's
// choices. The other setting is left unset meanwhile, so it is always among the chosen.
TEST(GlDriverSettings, TheRuntimeChoosesEachSettingOnlyWhereTheUserGaveNone) {
  const std::string keptChosen = host::GlDriver_ChosenSettings();
  // Each row sets or clears both; the values the process had are put back after.
  std::optional<test::ScopedVariable> kept[2];
  kept[0].emplace("GALLIVM_PERF", "");
  kept[1].emplace("LP_NUM_THREADS", "");
  struct Row {
    const char* setting;
    const char* other;
    const char* user;  // null: not set
    const char* then;
    bool chosen;
  } rows[] = {
      {"GALLIVM_PERF", "LP_NUM_THREADS", nullptr, "nopt", true},
      {"GALLIVM_PERF", "LP_NUM_THREADS", "", "", false},
      {"GALLIVM_PERF", "LP_NUM_THREADS", "brilinear", "brilinear", false},
      {"LP_NUM_THREADS", "GALLIVM_PERF", nullptr, "0", true},
      {"LP_NUM_THREADS", "GALLIVM_PERF", "", "", false},
      {"LP_NUM_THREADS", "GALLIVM_PERF", "4", "4", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.setting) + "=" + (row.user != nullptr ? row.user : "(not set)"));
    host::GlDriver_ResetChosenSettings();
    unsetenv(row.other);
    if (row.user != nullptr) setenv(row.setting, row.user, 1);
    else unsetenv(row.setting);
    host::GlDriver_ChooseSettings();
    ASSERT_NE(std::getenv(row.setting), nullptr);
    EXPECT_STREQ(std::getenv(row.setting), row.then);
    EXPECT_EQ(Named(host::GlDriver_ChosenSettings(), row.setting), row.chosen) << host::GlDriver_ChosenSettings();
    EXPECT_TRUE(Named(host::GlDriver_ChosenSettings(), row.other)) << host::GlDriver_ChosenSettings();
    // Reset takes out what was chosen, and only that.
    host::GlDriver_ResetChosenSettings();
    EXPECT_EQ(std::getenv(row.other), nullptr);
    EXPECT_EQ(std::getenv(row.setting) != nullptr, row.user != nullptr);
  }
  // The process's own state as it was (its driver started with it): the user's values back, and
  // the runtime's choices made again where it had made them.
  host::GlDriver_ResetChosenSettings();
  for (std::optional<test::ScopedVariable>& k : kept) k.reset();
  if (!keptChosen.empty()) {
    for (const char* name : {"GALLIVM_PERF", "LP_NUM_THREADS"})
      if (Named(keptChosen, name)) unsetenv(name);
    host::GlDriver_ChooseSettings();
  }
}

// The threads of this process whose name starts with `prefix`.
int ThreadsNamed(const std::string& prefix) {
  int n = 0;
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return -1;
  while (const dirent* e = readdir(tasks)) {
    if (e->d_name[0] == '.') continue;
    std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
    std::string name;
    if (std::getline(comm, name) && name.rfind(prefix, 0) == 0) ++n;
  }
  closedir(tasks);
  return n;
}

// The software rasteriser of this driver frees a finished frame's fence as soon as it reads the
// fence's count complete, without its lock, while the worker that completed it may still be about
// to unlock it: the unlock then writes into freed heap memory. A window the runtime opens, with no
// setting of the user's, draws with no workers, so nothing can write there.
TEST(GlDriverSettings, TheSoftwareRasteriserOfARuntimeWindowHasNoWorkerThreads) {
  if (std::getenv("LP_NUM_THREADS") != nullptr && !Named(host::GlDriver_ChosenSettings(), "LP_NUM_THREADS"))
    GTEST_SKIP() << "the user's own worker count: " << std::getenv("LP_NUM_THREADS");
  PlatformWindowSpec spec;
  spec.width = spec.height = 16;
  spec.hidden = true;
  ASSERT_TRUE(PlatformWindow_Open(spec, nullptr));
  std::string renderer, vendor;
  const bool known = GlInfo_Read(&renderer, &vendor);
  const int workers = ThreadsNamed("llvmpipe-");
  Window_Destroy();
  ASSERT_GE(workers, 0);
  if (!known || renderer.find("llvmpipe") == std::string::npos)
    GTEST_SKIP() << "the context is not drawn by the software rasteriser: " << renderer;
  EXPECT_EQ(workers, 0);
}

}  // namespace bw::gl_driver_settings_test
