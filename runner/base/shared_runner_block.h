#pragma once
// The window-state block shared between a game and the game it hands over to. It lives in a
// memfd; the descriptor number travels to the new process in BRASSWICK_RUNNER_BLOCK_HANDLE.

#include <cstdint>

struct SharedRunnerBlock {
  int32_t clientWidth, clientHeight;
  int32_t windowWidth, windowHeight;
  int32_t windowX, windowY;
  int32_t savedWidth, savedHeight;
  int32_t handoverStyle, currentStyle, fullscreenStyle, windowedStyle;
  int32_t minWidth, maxWidth, minHeight, maxHeight;
  uint8_t hasFocus, fullscreen, exclusiveFullscreen, borderlessFullscreen;
  uint32_t reserved68;
  uint64_t windowHandle;
  uint32_t launchedThreadId;
  uint8_t presentWithoutSync;
  uint8_t reserved85[3];
  int32_t handoverCounter;
  uint8_t placement[44];
};
static_assert(sizeof(SharedRunnerBlock) == 136, "the block is shared between runs: fixed layout");

constexpr const char* kSharedRunnerBlockVariable = "BRASSWICK_RUNNER_BLOCK_HANDLE";

namespace bw {
// Maps the inherited block named by the environment variable (ending the launch with code 1,
// through LaunchExit, when it cannot), else creates a new one.
void SharedRunnerBlock_Attach();
// Stores the descriptor in the environment variable when the block is exportable.
void SharedRunnerBlock_Export();
void SharedRunnerBlock_ClearEnvironment();
void GameChange_PrepareRelaunch();

SharedRunnerBlock* Base_SharedRunnerBlockGet();
bool Base_SharedRunnerBlockInherited();
bool Base_SharedRunnerBlockExportable();
// The descriptor of the block's memory, -1 for a private block.
int Base_SharedRunnerBlockDescriptor();
void Base_SharedRunnerBlockFillInitial(SharedRunnerBlock* block);
// Unmaps the block (the process is done with it).
void Base_SharedRunnerBlockDetach();

// The relaunch flag and the command line the next launch parses.
bool Base_LaunchRelaunchRequested();
void Base_LaunchSetRelaunch(bool relaunch);
const char* Base_LaunchCommandLine();
void Base_LaunchSetCommandLine(const char* line);
}  // namespace bw
