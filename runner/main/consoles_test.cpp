/*
 * Checks where console text goes: standard output, the file of -output and a host callback, with
 * standard error for debug text. The same text may reach several of them in different form, so
 * each is captured or read back separately. The switches and the callback are process-wide, so the
 * tests clear the file names and the callback they set.
 */
#include "runner/base/consoles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "runner/base/command_line.h"

namespace {

TEST(Consoles, StandardOutputFoldsLineEndsButTheLogFileKeepsThem) {
  const std::string log = "/tmp/bw_console_" + std::to_string(getpid()) + ".log";
  std::remove(log.c_str());
  bw::Base_Switches().outputFile = log;
  testing::internal::CaptureStdout();
  // Either pair, \r\n or \n\r, comes out on the screen as one \n, while the file gets the bytes as
  // they were given.
  bw::Base_ConsoleMain()->Output("a\r\nb\n\rc %d\n", 7);
  bw::Base_ConsoleError()->Output("%s", "only on screen\n");  // no "-debugoutput" file
  const std::string out = testing::internal::GetCapturedStdout();
  bw::Base_Switches().outputFile.clear();
  EXPECT_EQ(out, "a\nb\nc 7\nonly on screen\n");
  // Binary mode keeps the line ends as stored, and they are what is compared.
  std::ifstream in(log, std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_EQ(file.str(), "a\r\nb\n\rc 7\n");
  std::remove(log.c_str());
}

// Without "-verbose" a player's standard output keeps the error reports and the error console
// only; the "-output" file still gets every line.
TEST(Consoles, TheMainConsoleIsQuietWithoutVerboseButForErrorReports) {
  const std::string log = "/tmp/bw_quiet_" + std::to_string(getpid()) + ".log";
  std::remove(log.c_str());
  bw::Base_Switches().outputFile = log;
  for (const bool verbose : {false, true}) {
    bw::Base_Switches().verbose = verbose;
    testing::internal::CaptureStdout();
    bw::Base_ConsoleMain()->Output("GR_D3D_Init()\n");
    bw::Base_ConsoleMain()->Output("ERROR!!! :: %s\n", "bad");
    bw::Base_ConsoleMain()->Output("FATAL ERROR in action\n");
    bw::Base_ConsoleError()->Output("No game data file was found\n");
    testing::internal::CaptureStderr();
    bw::Base_ConsoleWriteDebug("Preparing 365 objects:\n");
    bw::Base_ConsoleWriteDebug("ERROR!!! :: Failed to open file: x\n");
    const std::string debug = testing::internal::GetCapturedStderr();
    // The line must show exactly when verbose is set: the comparison fails both for a line leaked
    // in the quiet pass and for one lost in the verbose pass.
    EXPECT_EQ(debug.find("Preparing") != std::string::npos, verbose) << debug;
    EXPECT_NE(debug.find("ERROR!!! :: Failed to open file: x\n"), std::string::npos) << debug;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("GR_D3D_Init()") != std::string::npos, verbose) << out;
    EXPECT_NE(out.find("ERROR!!! :: bad\n"), std::string::npos) << out;
    EXPECT_NE(out.find("FATAL ERROR in action\n"), std::string::npos) << out;
    EXPECT_NE(out.find("No game data file was found\n"), std::string::npos) << out;
  }
  bw::Base_Switches().outputFile.clear();
  std::ifstream in(log, std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  const std::string kept = file.str();
  // The log holds both passes, so an ordinary line must be there twice although the screen showed
  // it once.
  const size_t first = kept.find("GR_D3D_Init()");
  ASSERT_NE(first, std::string::npos) << kept;
  EXPECT_NE(kept.find("GR_D3D_Init()", first + 1), std::string::npos) << "the quiet pass's line is not in the file: " << kept;
  std::remove(log.c_str());
}

// At namespace scope because the callback below captures nothing and needs somewhere to put the
// text.
std::string g_hostReceived;

TEST(Consoles, TheHostCallbackReceivesEveryLineUnfolded) {
  g_hostReceived.clear();
  bw::Base_ConsoleSetHostCallback([](const char* text) { g_hostReceived += text; });
  testing::internal::CaptureStdout();
  bw::Base_ConsoleMain()->Output("x\r\n");
  bw::Base_ConsoleError()->Output("%d\n", 5);
  testing::internal::GetCapturedStdout();
  // Null takes the callback away, and the final check proves it: "not seen" must be missing from
  // the collected text.
  bw::Base_ConsoleSetHostCallback(nullptr);
  testing::internal::CaptureStdout();
  bw::Base_ConsoleMain()->Output("not seen\n");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(g_hostReceived, "x\r\n5\n");
}

TEST(Consoles, StartupLogWritesOnlyWithDebugOutput) {
  bw::Base_Switches().debugOutputFile.clear();
  // The update follows each change of the switch and comes before the next line is written; the
  // one at the end turns the log off again for later tests.
  bw::Base_ConsoleUpdateStartupLog();
  testing::internal::CaptureStdout();
  bw::Base_ConsoleStartupLog()->Output("Create Window\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const std::string log = "/tmp/bw_debugout_" + std::to_string(getpid()) + ".log";
  bw::Base_Switches().debugOutputFile = log;
  bw::Base_ConsoleUpdateStartupLog();
  testing::internal::CaptureStdout();
  bw::Base_ConsoleStartupLog()->Output("Create Window\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Create Window\n");
  bw::Base_Switches().debugOutputFile.clear();
  bw::Base_ConsoleUpdateStartupLog();
  std::remove(log.c_str());
}

TEST(Consoles, TheDummyConsoleTakesEveryLine) {
  DummyConsole console;
  EXPECT_TRUE(console.IsAvailable());
  console.Output("%s %d", "ignored", 1);
}

}  // namespace
