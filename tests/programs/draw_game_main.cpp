// brasswick_drawgame: the runner with the compiled routine of the end-to-end drawing test, on a
// data file that the test writes. Object 1's draw GUI event (routine 0) saves the window's
// picture as "frame.png" in frame 2, once the room has been drawn into the window, and ends the
// game. Everything else drawn comes from the data file: the room's layers draw themselves.

#include "tests/programs/routine_calls.h"
#include "runner/main/main_loop.h"
#include "runner/room/room_commands.h"

namespace bw {
namespace {

using namespace bw::test_routines;

CompiledNameRef g_screenSave = {"screen_save", -1};
CompiledNameRef* g_functions[] = {&g_screenSave, nullptr};
CompiledNameRef* g_variables[] = {nullptr};

void CameraDrawGui(CInstance* self, CInstance* other) {
  if (Base_FrameTiming().frameNumber != 2) return;
  RValue name = Text("frame.png");
  CallDropping(self, other, g_screenSave, {&name});
  RValue_ReleaseIfRef(&name);
  Game_End();
}

CompiledRoutineEntry g_routines[] = {
    {"bws_Object_oCamera_Draw_64", AsCompiledRoutine(&CameraDrawGui), nullptr},
};

}  // namespace
}  // namespace bw

int main(int argc, char** argv) {
  using namespace bw;
  return RunWithRoutines(argc, argv, g_routines, g_functions, g_variables);
}
