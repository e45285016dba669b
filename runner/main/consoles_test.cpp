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
  bw::Switches().outputFile = log;
  testing::internal::CaptureStdout();
  bw::Console_Main()->Output("a\r\nb\n\rc %d\n", 7);
  bw::Console_Error()->Output("%s", "only on screen\n");  // no "-debugoutput" file
  const std::string out = testing::internal::GetCapturedStdout();
  bw::Switches().outputFile.clear();
  EXPECT_EQ(out, "a\nb\nc 7\nonly on screen\n");
  std::ifstream in(log, std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_EQ(file.str(), "a\r\nb\n\rc 7\n");
  std::remove(log.c_str());
}

std::string g_hostReceived;

TEST(Consoles, TheHostCallbackReceivesEveryLineUnfolded) {
  g_hostReceived.clear();
  bw::Console_SetHostCallback([](const char* text) { g_hostReceived += text; });
  testing::internal::CaptureStdout();
  bw::Console_Main()->Output("x\r\n");
  bw::Console_Error()->Output("%d\n", 5);
  testing::internal::GetCapturedStdout();
  bw::Console_SetHostCallback(nullptr);
  testing::internal::CaptureStdout();
  bw::Console_Main()->Output("not seen\n");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(g_hostReceived, "x\r\n5\n");
}

TEST(Consoles, StartupLogWritesOnlyWithDebugOutput) {
  bw::Switches().debugOutputFile.clear();
  bw::Console_UpdateStartupLog();
  testing::internal::CaptureStdout();
  bw::Console_StartupLog()->Output("Create Window\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const std::string log = "/tmp/bw_debugout_" + std::to_string(getpid()) + ".log";
  bw::Switches().debugOutputFile = log;
  bw::Console_UpdateStartupLog();
  testing::internal::CaptureStdout();
  bw::Console_StartupLog()->Output("Create Window\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Create Window\n");
  bw::Switches().debugOutputFile.clear();
  bw::Console_UpdateStartupLog();
  std::remove(log.c_str());
}

TEST(Consoles, TheDummyConsoleTakesEveryLine) {
  DummyConsole console;
  EXPECT_TRUE(console.IsAvailable());
  console.Output("%s %d", "ignored", 1);
}

}  // namespace
