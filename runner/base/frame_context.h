#pragma once
// The frame's context record and the frame callback that may take over the frame body. While a
// callback is installed (a rollback game installs one), the frame body only calls it, and the
// callback runs the frame steps below itself, in its own order and as often as it needs.
//
// The record also keeps three values that the rollback code owns and the runner reads: the
// rollback frame number stamped on deferred destructions, the frame up to which deferred
// destructions are due, and whether destructions of managed instances are deferred at all.

#include <cstdint>

struct MainLoop_FrameContext {
  int64_t rollbackFrame = 0;    // stamped on instances whose destruction is deferred
  int64_t confirmedFrame = 0;   // deferred destructions stamped before it are due
  bool deferDestroys = false;   // managed instances are only marked when destroyed
};

using MainLoop_FrameCallback = void (*)(MainLoop_FrameContext* context);

// Installs the callback that replaces the frame body (null restores the body).
void MainLoop_SetFrameCallback(MainLoop_FrameCallback callback);
MainLoop_FrameCallback MainLoop_GetFrameCallback();
MainLoop_FrameContext* MainLoop_GetFrameContext();

// The frame body's pieces, in the order the body runs them.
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

// The rollback values kept in the context.
int64_t Rollback_GetFrame();
void Rollback_SetFrame(int64_t frame);
int64_t Rollback_GetConfirmedFrame();
void Rollback_SetConfirmedFrame(int64_t frame);
bool Rollback_GetDeferDestroys();
void Rollback_SetDeferDestroys(bool defer);
