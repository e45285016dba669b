#pragma once
// The frame's context record, the list of the frame body's phases, and the frame callback that may
// walk that list in the frame's stead. The main loop walks the list itself (runner/main/main_loop.cpp)
// unless a callback is installed (a rollback game installs one); then it hands the callback the
// same list, and the callback walks it phase by phase in the same order, wrapping each phase in its
// own work (runner/rollback/rollback_frame.h), and runs the update again for each frame its session
// simulates anew. Both frames therefore run one order, which only the main loop writes down.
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

namespace bw {

// The frame body's phases, in the order the frame walks them.
enum class FramePhase : int32_t {
  kStart,                // elapsed-time bookkeeping, render states flushed, a queued game load
  kInput,                // the input update and the paused state
  kPausedWhileInactive,  // a question: the window is inactive and the game pauses then
  kUpdate,               // the update's phases and the live-wallpaper link
  kDraw,                 // the draw pass; nothing while a room change is pending
  kCollect,              // the closing collection step; nothing while a room change is pending
};
inline constexpr int32_t kFramePhaseCount = 6;

// The list: each phase's work answers whether the frame body ends after it (the paused question
// answered yes, an update that asked for a room change). The room change itself is not walked: the
// frame carries it out after the frame is shown, a rollback game at the frame its session
// synchronised.
struct FramePhaseList {
  using Work = bool (*)(MainLoop_FrameContext* context);
  Work phases[kFramePhaseCount];  // in FramePhase order
  Work roomChange;                // true: the game ends

  bool Run(FramePhase phase, MainLoop_FrameContext* context) const {
    return phases[static_cast<int32_t>(phase)](context);
  }
};

}  // namespace bw

using MainLoop_FrameCallback = void (*)(MainLoop_FrameContext* context, const bw::FramePhaseList& phases);

namespace bw {
// Installs the callback that walks the frame's phases in the body's stead (null restores the body).
void MainLoop_SetFrameCallback(MainLoop_FrameCallback callback);
}  // namespace bw

// The record and the installed callback. They stand on this floor so that the rollback code and
// the runner below the main loop reach them, and the frame body reads them with no call between.
namespace bw {
extern MainLoop_FrameContext g_frameContext;
extern MainLoop_FrameCallback g_frameCallback;

inline MainLoop_FrameCallback Base_MainLoopGetFrameCallback() { return bw::g_frameCallback; }
inline MainLoop_FrameContext* MainLoop_GetFrameContext() { return &bw::g_frameContext; }

// The rollback values kept in the context.
int64_t Rollback_GetFrame();
void Rollback_SetFrame(int64_t frame);
void Rollback_SetConfirmedFrame(int64_t frame);
void Rollback_SetDeferDestroys(bool defer);
int64_t Base_RollbackGetConfirmedFrame();
bool Base_RollbackGetDeferDestroys();
}  // namespace bw
