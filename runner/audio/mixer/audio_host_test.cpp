// The audio library's log through the runner's consoles: its errors on the error console, which a
// player's quiet console shows, the rest on the main console.
#include "runner/audio/mixer/audio_host.h"

#include <gtest/gtest.h>

#include <string>

#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

std::string g_main, g_error;

TEST(AudioHostLog, ErrorsGoToTheErrorConsoleAndTheRestToTheMainConsole) {
  RuntimeHooks& hooks = Value_RuntimeHooks();
  const auto main = hooks.mainConsoleWrite, error = hooks.errorConsoleWrite;
  hooks.mainConsoleWrite = [](const char* text) { g_main += text; };
  hooks.errorConsoleWrite = [](const char* text) { g_error += text; };
  AudioHost_Log(2, "Error: Failed to open file stream: %s\n", "x.ogg");
  AudioHost_Log(1, "fatal %d\n", 1);
  AudioHost_Log(3, "Warning: Source pitch was clipped to %f\n", 0.5);
  AudioHost_Log(5, "Audio group %d -> %s\n", 1, "Loaded");
  hooks.mainConsoleWrite = main;
  hooks.errorConsoleWrite = error;
  EXPECT_EQ(g_error, "Error: Failed to open file stream: x.ogg\nfatal 1\n");
  EXPECT_EQ(g_main, "Warning: Source pitch was clipped to 0.500000\nAudio group 1 -> Loaded\n");
}

}  // namespace
}  // namespace bw
