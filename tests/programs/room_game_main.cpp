// brasswick_roomgame: the runner with a compiled routine table for the end-to-end test of a room
// of instances, on a data file that the test writes beside an image file "box.png". Object 0's
// create event (code 1) gives the instance a sprite loaded from that image, so the instance has a
// collision box, and a speed by its position: the runner's motion step moves it. Its collision
// event with object 0 (code 2) prints the pair and destroys the instance. Its begin step (code 3)
// and end step (code 4) print how many instances the room lists, the end step also where the
// instance is; the instance still standing ends the game in frame 7. Room creation code 0 prints the sprite's box.

#include <initializer_list>

#include "tests/programs/routine_calls.h"
#include "runner/base/instance.h"
#include "runner/base/consoles.h"
#include "runner/main/main_loop.h"
#include "runner/room/room_commands.h"
#include "runner/base/room.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/variable_access.h"

namespace bw {
namespace {

using namespace bw::test_routines;

CompiledNameRef g_spriteAdd = {"sprite_add", -1};
CompiledNameRef g_instanceDestroy = {"instance_destroy", -1};
CompiledNameRef g_instanceExists = {"instance_exists", -1};
CompiledNameRef g_bboxLeft = {"sprite_get_bbox_left", -1};
CompiledNameRef g_bboxRight = {"sprite_get_bbox_right", -1};
CompiledNameRef* g_functions[] = {&g_spriteAdd,  &g_instanceDestroy, &g_instanceExists,
                                  &g_bboxLeft,   &g_bboxRight,       nullptr};
CompiledNameRef* g_variables[] = {nullptr};

// The sprite every instance uses, loaded by the first create event.
RValue g_boxSprite;
bool g_boxLoaded = false;

long long FrameNumber() { return static_cast<long long>(Base_FrameTiming().frameNumber); }

void SetVariable(CInstance* inst, const char* name, RValue* value) {
  Variable_SetOnObject(Value_AsObject(inst), BuiltinVariable_Find(name), ARRAY_INDEX_NONE, value);
}

void Created(CInstance* self, CInstance* other) {
  if (!g_boxLoaded) {
    g_boxLoaded = true;
    RValue file = Text("box.png"), frames = Real(1), no = Real(0), origin = Real(0);
    g_boxSprite = Call(self, other, g_spriteAdd, {&file, &frames, &no, &no, &origin, &origin});
    RValue_ReleaseIfRef(&file);
  }
  SetVariable(self, "sprite_index", &g_boxSprite);
  RValue speed = Real(self->x < 50 ? 10 : self->x < 150 ? -10 : 0);
  SetVariable(self, "hspeed", &speed);
}

void Collided(CInstance* self, CInstance* other) {
  RValue otherId = Real(other->id);
  const double otherExists = AsReal(Call(self, other, g_instanceExists, {&otherId}));
  Base_ConsoleMain()->Output("frame %lld: collision of %d with %d at %g and %g, other exists %g\n",
                         FrameNumber(), static_cast<int>(self->id), static_cast<int>(other->id),
                         static_cast<double>(self->x), static_cast<double>(other->x), otherExists);
  CallDropping(self, other, g_instanceDestroy, {});
}

void BeginStep(CInstance* self, CInstance*) {
  Base_ConsoleMain()->Output("frame %lld: begin step of %d, room lists %d\n", FrameNumber(),
                         static_cast<int>(self->id), static_cast<int>(g_currentRoom->instanceCount));
}

void EndStep(CInstance* self, CInstance*) {
  Base_ConsoleMain()->Output("frame %lld: end step of %d at %g from %g, room lists %d\n",
                         FrameNumber(), static_cast<int>(self->id), static_cast<double>(self->x),
                         static_cast<double>(self->xprevious),
                         static_cast<int>(g_currentRoom->instanceCount));
  if (FrameNumber() == 7) Game_End();
}

void RoomStart(CInstance* self, CInstance* other) {
  Base_ConsoleMain()->Output("sprite box %g to %g\n", AsReal(Call(self, other, g_bboxLeft, {&g_boxSprite})),
                         AsReal(Call(self, other, g_bboxRight, {&g_boxSprite})));
}

CompiledRoutineEntry g_routines[] = {
    {"bws_Room_rArena_Create", AsCompiledRoutine(&RoomStart), nullptr},
    {"bws_Object_oMover_Create_0", AsCompiledRoutine(&Created), nullptr},
    {"bws_Object_oMover_Collision_oMover", AsCompiledRoutine(&Collided), nullptr},
    {"bws_Object_oMover_Step_1", AsCompiledRoutine(&BeginStep), nullptr},
    {"bws_Object_oMover_Step_2", AsCompiledRoutine(&EndStep), nullptr},
};

}  // namespace
}  // namespace bw

int main(int argc, char** argv) {
  using namespace bw;
  return RunWithRoutines(argc, argv, g_routines, g_functions, g_variables);
}
