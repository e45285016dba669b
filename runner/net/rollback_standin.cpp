// Stand-in until runner/net builds rollback multiplayer (see rollback_standin.h).
#include "runner/net/rollback_standin.h"

#include "runner/value/builtin_variables.h"
#include "runner/value/rvalue.h"

int32_t RollbackReadOnlyCount = 0;
const char* RollbackReasonText = "No error";
bool RandomSeedLock = false;

namespace bw {
RollbackVariableState g_rollbackVars;
namespace rollback_standin_detail {
// Overwrites value, flags and kind together, without releasing whatever the slot held before. The
// constant true is what each getter below hands back, so reading one of these variables cannot
// fail.
bool Real(RValue* o, double v) {
  o->real = v;
  o->flags = 0;
  o->kind = KIND_REAL;
  return true;
}
// The instance and the integer argument are ignored, so every instance reads the same shared
// state.
bool GetFrame(CInstance*, int32_t, RValue* o) { return Real(o, g_rollbackVars.currentFrame); }
bool GetConfirmed(CInstance*, int32_t, RValue* o) { return Real(o, g_rollbackVars.confirmedFrame); }
bool GetEventId(CInstance*, int32_t, RValue* o) { return Real(o, g_rollbackVars.eventId); }
bool GetEventParam(CInstance*, int32_t, RValue* o) { return Real(o, g_rollbackVars.eventParam); }
// This one reads the global kept with the value runtime, not g_rollbackVars; a bool becomes the
// real 1 or 0.
bool GetRunning(CInstance*, int32_t, RValue* o) { return Real(o, RollbackGameRunning ? 1 : 0); }
bool GetApiServer(CInstance*, int32_t, RValue* o) { return Real(o, g_rollbackVars.apiServer ? 1 : 0); }
}  // namespace rollback_standin_detail
}  // namespace bw

void RollbackVariables_Register() {
  namespace d = bw::rollback_standin_detail;
  // Each variable is registered with a getter alone; the last argument is null for all six.
  Variable_Add("rollback_current_frame", d::GetFrame, nullptr);
  Variable_Add("rollback_confirmed_frame", d::GetConfirmed, nullptr);
  Variable_Add("rollback_event_id", d::GetEventId, nullptr);
  Variable_Add("rollback_event_param", d::GetEventParam, nullptr);
  Variable_Add("rollback_game_running", d::GetRunning, nullptr);
  Variable_Add("rollback_api_server", d::GetApiServer, nullptr);
}
