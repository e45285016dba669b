/*
 * Writes small ini texts as options.ini in the fixture's game folder, loads them through
 * Main_GameDataUseOptionsIni and checks the process-wide state that results: the runner switches,
 * the sleep margin, the network limits and the start-up ini itself. The fixture starts each test
 * from default switches and a margin of 10. The start-up ini is not cleared between tests, so a
 * test loads its own text before it relies on that ini.
 */
#include "runner/main/options_ini.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "runner/io/platform_support.h"
#include "runner/base/command_line.h"
#include "runner/net/vx_socket.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw::options_ini_test {

// An options.ini beside the game data file, applied with a clean set of switches; the switches
// and the sleep margin are put back afterwards.
class OptionsIni : public testing_io::GameFolders {
 protected:
  void SetUp() override {
    GameFolders::SetUp();
    saved_ = Base_Switches();
    margin_ = Io_PlatformGetSleepMargin();
    Base_Switches() = RunnerSwitches();
    // 10 is the baseline the tests compare with: a margin still at 10 after a load means the key
    // was passed over.
    Io_PlatformSetSleepMargin(10);
  }
  void TearDown() override {
    Base_Switches() = saved_;
    Io_PlatformSetSleepMargin(margin_);
    // SetUp saves no network limits, so they go back to the default constants.
    Net_SetMaxMessageBytes(kDefaultMaxMessageBytes);
    Net_SetListenBacklog(kDefaultListenBacklog);
    GameFolders::TearDown();
  }
  std::string Use(const std::string& text) {
    const std::string path = game_ + "options.ini";
    Write(path, text);
    Main_GameDataUseOptionsIni(path);
    return path;
  }
  RunnerSwitches saved_;
  int32_t margin_ = 10;
};

// Sections naming pre-graphics libraries are visited in the file's order; libraries that exist
// in neither area are reported with the list tried.
TEST_F(OptionsIni, PreGraphicsLibrariesInSectionOrder) {
  // Static because the hook below is a lambda without captures, which can't reach an ordinary
  // local.
  static std::string debug;
  debug.clear();
  auto saved = Value_RuntimeHooks().debugConsoleWrite;
  Value_RuntimeHooks().debugConsoleWrite = [](const char* text) { debug += text; };
  // Zeta stands before Alpha so that file order and alphabetical order differ. "Windows" names no
  // library and is skipped in that pass, yet its SleepMargin still takes effect.
  Use("[Zeta]\nPreGraphicsInitFile=z1.so|z2.so\n[Windows]\nSleepMargin=4\n[Alpha]\nPreGraphicsInitFile=a.so\n"
      "PreGraphicsInitArg=x\n");
  Value_RuntimeHooks().debugConsoleWrite = saved;
  EXPECT_EQ(debug,
            "Failed to initialized extension, tried files: z1.so|z2.so.\n"
            "Failed to initialized extension, tried files: a.so.\n");
  EXPECT_EQ(Io_PlatformGetSleepMargin(), 4);
}

TEST_F(OptionsIni, StartupAndRunnerSettingsAreApplied) {
  Use("[DEFAULT]\nDebug=1\nTrace=1\n[Windows]\nSleepMargin=3\nAlternateSyncMethod=1\n"
      "VertexBufferMethod=2\n[Network]\nMaxMessageBytes=1048576\nListenBacklog=64\n");
  // A reference, not a copy, so the checks after the second Use see the live switches.
  const RunnerSwitches& s = Base_Switches();
  EXPECT_TRUE(s.debug);
  EXPECT_EQ(s.debugOverlayFlags, 0x40000002u);
  EXPECT_EQ(s.debugOutputFlags, 0u) << "only the command-line option sets the output flags";
  EXPECT_TRUE(s.trace);
  EXPECT_TRUE(s.manualVsync);
  // The ini value 2 sets both flags: the method becomes 1 because the value isn't 0, and vertex
  // buffers go off because it is exactly 2.
  EXPECT_EQ(s.vertexBufferMethod, 1);
  EXPECT_TRUE(s.noVertexBuffers);
  EXPECT_EQ(Io_PlatformGetSleepMargin(), 3);
  EXPECT_EQ(Net_MaxMessageBytes(), 1048576u);
  EXPECT_EQ(Net_ListenBacklog(), 64);
  ASSERT_NE(Main_OptionsIniCurrent(), nullptr);

  // Zero turns the debug and trace switches off again.
  Use("[DEFAULT]\nDebug=0\nTrace=0\n");
  EXPECT_FALSE(s.debug);
  EXPECT_FALSE(s.trace);
}

TEST_F(OptionsIni, CommandLineOptionsTakePrecedenceOverTheRunnerKeys) {
  // "-4" is raised to 0, and "x" also gives 0, since strtol finds no digits in it. With the option
  // marked as given, 7 is ignored and the margin stays 10.
  struct Case {
    const char* margin;
    bool marginGiven;
    int32_t expected;
  } cases[] = {{"7", false, 7}, {"-4", false, 0}, {"7", true, 10}, {"x", false, 0}};
  for (const Case& c : cases) {
    Base_Switches().sleepMarginGiven = c.marginGiven;
    Io_PlatformSetSleepMargin(10);
    Use(std::string("[Windows]\nSleepMargin=") + c.margin + "\n");
    EXPECT_EQ(Io_PlatformGetSleepMargin(), c.expected) << c.margin << " given " << c.marginGiven;
  }

  // After "-multivb" the ini's vertex buffer method is passed over.
  CommandLine_Parse("p -multivb");
  Use("[Windows]\nVertexBufferMethod=2\n");
  EXPECT_EQ(Base_Switches().vertexBufferMethod, 1);
  // This is the check that tells: the ini's 2 would have left the method at 1 too, but would have
  // set noVertexBuffers.
  EXPECT_FALSE(Base_Switches().noVertexBuffers);
}

TEST_F(OptionsIni, WithoutAFileThePreviousStartupIniStaysAndIsAppliedAgain) {
  Use("[DEFAULT]\nTrace=1\n");
  IniFile* found = Main_OptionsIniCurrent();
  // Switched off by hand, so that only a second application of the kept ini can turn it on again.
  Base_Switches().trace = false;
  Main_GameDataUseOptionsIni(outside_ + "options.ini");  // no such file
  EXPECT_EQ(Main_OptionsIniCurrent(), found);
  EXPECT_TRUE(Base_Switches().trace);
}

}  // namespace bw::options_ini_test
