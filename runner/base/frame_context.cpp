// The frame's context record, the installed frame callback and the rollback values kept in the
// record (frame_context.h).
#include "runner/base/frame_context.h"

namespace bw {
MainLoop_FrameContext g_frameContext;
MainLoop_FrameCallback g_frameCallback = nullptr;
}  // namespace bw

void bw::MainLoop_SetFrameCallback(MainLoop_FrameCallback callback) { bw::g_frameCallback = callback; }

int64_t bw::Rollback_GetFrame() { return bw::g_frameContext.rollbackFrame; }
void bw::Rollback_SetFrame(int64_t frame) { bw::g_frameContext.rollbackFrame = frame; }
int64_t bw::Base_RollbackGetConfirmedFrame() { return bw::g_frameContext.confirmedFrame; }
void bw::Rollback_SetConfirmedFrame(int64_t frame) { bw::g_frameContext.confirmedFrame = frame; }
bool bw::Base_RollbackGetDeferDestroys() { return bw::g_frameContext.deferDestroys; }
void bw::Rollback_SetDeferDestroys(bool defer) { bw::g_frameContext.deferDestroys = defer; }
