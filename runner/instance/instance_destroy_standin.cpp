// Stand-in until runner/instance builds instance destruction (see instance_destroy_standin.h).
#include "runner/instance/instance_destroy_standin.h"

#include "runner/instance/instance.h"
#include "runner/main/event_dispatch.h"
#include "runner/room/room.h"

// Each flag is set before its work, so a destroy or clean-up handler that calls this again for the
// same instance repeats no event, and the purge count goes up once.
void Instance_RunDestroyEvents(CInstance* inst) {
  if ((inst->instanceFlags & bw::INSTANCE_CLEANED_UP) == 0) {
    inst->instanceFlags |= bw::INSTANCE_CLEANED_UP;
    PerformEventCatching(inst, inst, 1, 0);
    PerformEventCatching(inst, inst, 12, 0);
  }
  if ((inst->instanceFlags & bw::INSTANCE_DESTROYED) == 0) {
    inst->instanceFlags |= bw::INSTANCE_DESTROYED;
    ++bw::g_destroyedInstanceCount;
  }
}
