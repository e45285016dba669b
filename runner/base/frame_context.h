#pragma once
// The frame's context record and the frame callback that may take over the frame body. While a
// callback is installed (a rollback game installs one), the frame body only calls it, and the
// callback runs the frame's steps itself (runner/rollback/rollback_frame.h holds the table of
// them that runner/main fills), in its own order and as often as it needs.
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

// The record and the installed callback. They stand on this floor so that the rollback code and
// the runner below the main loop reach them, and the frame body reads them with no call between.
namespace bw {
extern MainLoop_FrameContext g_frameContext;
extern MainLoop_FrameCallback g_frameCallback;
}  // namespace bw

inline MainLoop_FrameCallback MainLoop_GetFrameCallback() { return bw::g_frameCallback; }
inline MainLoop_FrameContext* MainLoop_GetFrameContext() { return &bw::g_frameContext; }

// The rollback values kept in the context.
int64_t Rollback_GetFrame();
void Rollback_SetFrame(int64_t frame);
int64_t Rollback_GetConfirmedFrame();
void Rollback_SetConfirmedFrame(int64_t frame);
bool Rollback_GetDeferDestroys();
void Rollback_SetDeferDestroys(bool defer);
