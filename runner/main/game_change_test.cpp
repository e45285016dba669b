#include "runner/main/game_change.h"
#include "runner/debug/windows/debug_view_model.h"

#include <gtest/gtest.h>

#include <string>

#include "runner/io/buffer_table.h"
#include "runner/base/shared_runner_block.h"
#include "runner/value/memory/launch_exit.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

std::string g_errors;

// A program that cannot be started leaves the game running, with the line that says why; a null
// program does nothing at all.
TEST(RunnerGameChange, FailedStartLeavesTheGameRunning) {
  SharedRunnerBlock_Attach();
  g_errors.clear();
  auto saved = Value_RuntimeHooks().errorConsoleWrite;
  Value_RuntimeHooks().errorConsoleWrite = [](const char* text) { g_errors += text; };
  EXPECT_NO_THROW(Runner_GameChange(nullptr, "-game x", ""));
  EXPECT_EQ(g_errors, "");
  EXPECT_NO_THROW(Runner_GameChange("/nonexistent/runner", "-game x", "/tmp"));
  Value_RuntimeHooks().errorConsoleWrite = saved;
  EXPECT_EQ(g_errors, "CreateProcess() failed with error code: 0x2\n");
}

// The launch that hands over to a new runner frees what it holds before it ends: buffers made by
// the game and its debug views are gone.
TEST(RunnerGameChange, ShutDownFreesTheBuffers) {
  const int32_t a = Buffer_Create(16, 1, 1);
  const int32_t b = Buffer_Create(8, 2, 1);
  ASSERT_NE(Buffer_Get(a), nullptr);
  ASSERT_NE(Buffer_Get(b), nullptr);
  ASSERT_NE(DebugView_AddView("old game", true, 0, 0, 100, 100), nullptr);
  Main_GameChangeShutDown();
  EXPECT_EQ(Buffer_Get(a), nullptr);
  EXPECT_EQ(Buffer_Get(b), nullptr);
  EXPECT_TRUE(Debug_OverlayViews().empty());
}

}  // namespace
}  // namespace bw
