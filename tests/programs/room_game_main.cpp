// brasswick_roomgame: the runner with a compiled routine table for the end-to-end test of a room
// of instances, on a data file that the test writes. The room's creation code gives its stored
// instances speeds and ticks once a frame: each instance moves by its speed, two instances
// whose boxes (16 x 16 at their position) meet are destroyed, and the instances the room still
// lists are printed. The room's purge takes destroyed instances out at the frame's safe point,
// so a tick sees only the instances alive after the previous frame. Tick 8 ends the game.

#include <cmath>
#include <initializer_list>
#include <vector>

#include "tests/programs/routine_calls.h"
#include "runner/instance/instance.h"
#include "runner/instance/instance_lifecycle.h"
#include "runner/instance/with_iteration.h"
#include "runner/main/consoles.h"
#include "runner/main/launch.h"
#include "runner/main/main_loop.h"
#include "runner/main/room_change.h"
#include "runner/room/room.h"
#include "runner/value/entry_points.h"
#include "runner/value/rvalue_copy.h"

namespace bw::room_game_detail {

using namespace bw::test_routines;

CompiledNameRef g_callLater = {"call_later", -1};
CompiledNameRef* g_functions[] = {&g_callLater, nullptr};
CompiledNameRef* g_variables[] = {nullptr};

int g_tick = 0;

std::vector<CInstance*> Live(CInstance* self, CInstance* other) {
  std::vector<CInstance*> out;
  RValue all = Real(-3);
  WithIterator it;
  if (WithIterator_Begin(&it, &self, &other, &all) > 0) {
    do out.push_back(self);
    while (WithIterator_Next(&it, &self));
  }
  WithIterator_End(&it, &self, &other);
  return out;
}

RValue& Tick(CInstance* self, CInstance* other, RValue& result, int, RValue**) {
  ++g_tick;
  std::vector<CInstance*> live = Live(self, other);
  for (CInstance* inst : live) inst->x += inst->hspeed;
  for (size_t i = 0; i < live.size(); ++i) {
    for (size_t j = i + 1; j < live.size(); ++j) {
      CInstance* a = live[i];
      CInstance* b = live[j];
      if (a->HasFlag(INSTANCE_DESTROYED) || b->HasFlag(INSTANCE_DESTROYED)) continue;
      if (std::fabs(a->x - b->x) < 16 && std::fabs(a->y - b->y) < 16) {
        Console_Main()->Output("tick %d: %d and %d collide\n", g_tick, static_cast<int>(a->id),
                               static_cast<int>(b->id));
        Instance_RunDestroyEvents(a);
        Instance_RunDestroyEvents(b);
      }
    }
  }
  Console_Main()->Output("tick %d: %d listed:", g_tick, static_cast<int>(g_currentRoom->instanceCount));
  for (CInstance* inst : live)
    Console_Main()->Output(" %d@%g", static_cast<int>(inst->id), static_cast<double>(inst->x));
  Console_Main()->Output("\n");
  if (g_tick == 8) Game_End();
  return result;
}

void Start(CInstance* self, CInstance* other) {
  for (CInstance* inst : Live(self, other)) inst->hspeed = inst->x < 50 ? 10.0f : inst->x < 150 ? -10.0f : 0.0f;
  RValue period = Real(1), units = Real(1), callback, loop = Real(1);  // every frame
  Method_CreateFromRoutine(&callback, &Tick, nullptr);
  CallDropping(self, other, g_callLater, {&period, &units, &callback, &loop});
  RValue_ReleaseIfRef(&callback);
}

CompiledRoutineEntry g_routines[] = {
    {"bws_Room_rArena_Create", AsCompiledRoutine(&Start), nullptr},
};

}  // namespace bw::room_game_detail

int main(int argc, char** argv) {
  using namespace bw::room_game_detail;
  return RunWithRoutines(argc, argv, g_routines, g_functions, g_variables);
}
