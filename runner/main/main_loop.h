#pragma once
// One frame of the game: clocks, the timing wait, the update and draw inside the frame lock, the
// present and the pending room change.

#include <cstdint>

#include "runner/base/deferred_work.h"
#include "runner/base/frame_context.h"
#include "runner/base/frame_timing.h"

namespace bw {

// The list of the body's phases that the body walks and hands to an installed frame callback.
const FramePhaseList& Main_LoopPhases();

// When the game is prepared: the first room's speed, the game-wide values, and the cursor the
// options ask for.
void Main_PrepareResetTiming();

// The running flag of the launch loop.
bool Main_GameIsRunning();
void Main_GameSetRunning(bool running);

// Sleep and swap interval for one frame: the result of the timing decision.
struct FrameWait {
  int64_t sleepMicros = 0;
  int32_t swapInterval = 0;
};
// busy: microseconds since the wait's starting point; fps: the game speed's fps (0 when set
// as a period).
FrameWait Main_FrameComputeWait(int64_t busy, double fps, int32_t method, bool vsync,
                            float refreshRate, bool vsyncReverted);

int32_t MainLoop_RunFrame();
void MainLoop_UpdateAndDraw();
void MainLoop_Update();

// The frame body's pieces, in the order the body runs them; the list of the body's phases
// (Main_LoopPhases, frame_context.h) runs them, and a frame callback walks the same list.
// Elapsed-time bookkeeping and render state flush (the frame-start hook), a queued game load.
void MainLoop_FrameStart(MainLoop_FrameContext* context);
// Input update and paused state.
void MainLoop_InputStep(MainLoop_FrameContext* context);
// The update and the live-wallpaper link.
void MainLoop_UpdateStep(MainLoop_FrameContext* context);
// The draw pass; nothing while a room change is pending.
void MainLoop_Draw(MainLoop_FrameContext* context);
// The closing collection step; nothing while a room change is pending.
void MainLoop_CollectStep(MainLoop_FrameContext* context);
// Carries out the pending room change; true when the game ends.
bool MainLoop_RoomChangeStep(MainLoop_FrameContext* context);

// True when the game ends.
bool Room_ProcessPendingChange();
bool Game_Init();
void Game_Teardown();
void Game_RunStart();
}  // namespace bw

// Ends the game at the next safe point (the game-end code entries, then room change code -100).
