// The frame's context record, the installed frame callback and the rollback values kept in the
// record (frame_context.h).
#include "runner/base/frame_context.h"

namespace bw {
MainLoop_FrameContext g_frameContext;
MainLoop_FrameCallback g_frameCallback = nullptr;
}  // namespace bw

void bw::Base_MainLoopSetFrameCallback(MainLoop_FrameCallback callback) { bw::g_frameCallback = callback; }

int64_t bw::Base_RollbackGetFrame() { return bw::g_frameContext.rollbackFrame; }
void bw::Base_RollbackSetFrame(int64_t frame) { bw::g_frameContext.rollbackFrame = frame; }
int64_t bw::Base_RollbackGetConfirmedFrame() { return bw::g_frameContext.confirmedFrame; }
void bw::Base_RollbackSetConfirmedFrame(int64_t frame) { bw::g_frameContext.confirmedFrame = frame; }
bool bw::Base_RollbackGetDeferDestroys() { return bw::g_frameContext.deferDestroys; }
void bw::Base_RollbackSetDeferDestroys(bool defer) { bw::g_frameContext.deferDestroys = defer; }
