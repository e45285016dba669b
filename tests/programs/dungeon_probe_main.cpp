// brasswick_dungeonprobe: the game itself, started straight in the dungeon room by a variant of
// its data file, for the end-to-end test of the room's controllers. The routine table is the
// game's, with three routines wrapped:
// - the dungeon room's creation code: before it, the globals that the subsystems not built yet
//   would have made (a one-room level, the user's preferences, the draw set-up's handles); after
//   it, the room's instances are printed in list order, the hero is placed, the camera is given
//   its room and the render object's opening iris is started;
// - the game controller's (empty) Draw event also fills the view red, so the frame has a picture;
// - the render object's Draw GUI saves the window's picture as "frame.png" after frame 10 and
//   ends the game.

#include <cstring>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/routine.h"
#include "runner/base/consoles.h"
#include "runner/base/frame_state.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/instance/instance.h"
#include "runner/base/launch.h"
#include "runner/main/main_loop.h"
#include "runner/base/room_change.h"
#include "runner/base/room.h"
#include "runner/value/array_access.h"

namespace bw::game::dungeon_probe {

constexpr int oCamera = 43;
constexpr int oTavin = 218;
constexpr int oRender = 267;
constexpr int kSavedFrame = 10;

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(DungeonTemplate);
BW_VAR(Map_RoomIndex);
BW_VAR(x2);
BW_VAR(y2);
BW_VAR(width);
BW_VAR(height);
BW_VAR(Lighting);
BW_VAR(Heat);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);
BW_VAR(Secret);
BW_VAR(Visited);
BW_VAR(RoomSongIndex);
BW_VAR(GlobalLighting);
BW_VAR(Continue);
BW_VAR(ArcadeVP_Show);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Prefs);
BW_VAR(DB_Inst);
BW_VAR(TavinDead);
BW_VAR(AltTabPause);
BW_VAR(State);
BW_VAR(FloorLevel);
BW_VAR(Cape);
BW_VAR(LampLightR);
BW_VAR(LampLightG);
BW_VAR(LampLightB);
BW_VAR(LampDim);
BW_VAR(SetCurrentRoom);
BW_VAR(FadeIn);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(PixelRender_Init);
BW_FUNCTION(object_get_name);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(screen_save);

using EventRoutine = void (*)(CInstance*, CInstance*);
EventRoutine g_roomCreation = nullptr;
EventRoutine g_gameDraw = nullptr;
EventRoutine g_renderDrawGui = nullptr;

Value Zeros(int n) {
  Value a;
  for (int i = n - 1; i >= 0; --i) RValue_SetIndexed(a.Raw(), Value(0).Raw(), nullptr, i);
  return a;
}

// One unlit room at the level's origin, as the level builder's records hold it.
void MakeLevel(RoutineFrame& f) {
  Value room = RoutineFrame::NewStruct();
  f.Member(room, x) = 0;
  f.Member(room, y) = 0;
  f.Member(room, x2) = 255;
  f.Member(room, y2) = 255;
  f.Member(room, Lighting) = false;
  f.Member(room, Heat) = false;
  f.Member(room, Lights_Pos) = Zeros(144);
  f.Member(room, Lights_RGB) = Zeros(144);
  f.Member(room, Lights_RGBOld) = Zeros(144);
  f.Member(room, Lights_UnusedIndexes) = RoutineFrame::Array({});
  f.Member(room, Lights_LastIndex) = -1;
  f.Member(room, Secret) = 0;
  f.Member(room, Visited) = true;
  f.Member(room, RoomSongIndex) = 0;
  Value layout = RoutineFrame::NewStruct();
  f.Member(layout, x) = 0;
  f.Member(layout, y) = 0;
  f.Member(layout, width) = 256;
  f.Member(layout, height) = 256;
  Value dungeonTemplate = RoutineFrame::NewStruct();
  f.Member(dungeonTemplate, Rooms) = RoutineFrame::Array({layout});
  Value level = RoutineFrame::NewStruct();
  f.Member(level, Index) = 0;
  f.Member(level, Rooms) = RoutineFrame::Array({room});
  f.Member(level, DungeonTemplate) = dungeonTemplate;
  f.Member(level, Map_RoomIndex) = RoutineFrame::Array({RoutineFrame::Array({0})});
  f.Global(Level) = level;
}

void RoomCreationProbe(CInstance* self, CInstance* other) {
  RoutineFrame f(self, other, "probe");
  MakeLevel(f);
  f.Global(GlobalLighting) = true;
  f.Global(Continue) = false;
  f.Global(ArcadeVP_Show) = false;
  Value user = RoutineFrame::NewStruct();
  f.Member(user, Prefs) = RoutineFrame::Array({1, 1, 1, 0, 0, 0, 0, 0});
  f.Global(Users) = RoutineFrame::Array({user});
  f.Global(UserIndex) = 0;
  f.Global(DB_Inst) = -4;
  f.Global(TavinDead) = false;
  f.Global(AltTabPause) = false;
  f.Call(PixelRender_Init);

  g_roomCreation(self, other);

  for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
    Console_Main()->Output("probe instance %s\n", f.Call(object_get_name, i->objectIndex).Text());
  for (With w(f, oTavin); w.Next();) {
    f.Self(x) = 128;
    f.Self(y) = 120;
    f.Self(State) = 1;
    f.Self(FloorLevel) = 1;
    f.Self(Cape) = false;
    f.Self(LampLightR) = 1;
    f.Self(LampLightG) = 1;
    f.Self(LampLightB) = 1;
    f.Self(LampDim) = 1;
  }
  for (With w(f, oCamera); w.Next();) f.CallMethod(f.Self(SetCurrentRoom), 0);
  for (With w(f, oRender); w.Next();) f.CallMethod(f.Self(FadeIn));
}

void GameDrawProbe(CInstance* self, CInstance* other) {
  g_gameDraw(self, other);
  RoutineFrame f(self, other, "probe");
  f.Call(draw_set_colour, 255);
  f.Call(draw_rectangle, 0, 0, 2048, 2048, false);
  f.Call(draw_set_colour, 16777215);
}

void RenderDrawGuiProbe(CInstance* self, CInstance* other) {
  g_renderDrawGui(self, other);
  if (Frame_Timing().frameNumber != kSavedFrame) return;
  RoutineFrame f(self, other, "probe");
  f.Call(screen_save, "frame.png");
  Console_Main()->Output("probe saved frame %d\n", kSavedFrame);
  Game_End();
}

std::vector<CompiledRoutineEntry> g_table;

void Wrap(const char* name, EventRoutine* original, EventRoutine probe) {
  for (CompiledRoutineEntry& e : g_table) {
    if (std::strcmp(e.name, name) != 0) continue;
    *original = reinterpret_cast<EventRoutine>(reinterpret_cast<void (*)()>(e.routine));
    e.routine = reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(probe));
  }
}

void FillWithProbe(CompiledCodeInfo* info) {
  Game_FillCompiledCode(info);
  g_table.assign(info->routines, info->routines + info->routineCount);
  Wrap("bws_Room_Room_Dungeon_Create", &g_roomCreation, &RoomCreationProbe);
  Wrap("bws_Object_oGame_Draw_0", &g_gameDraw, &GameDrawProbe);
  Wrap("bws_Object_oRender_Draw_64", &g_renderDrawGui, &RenderDrawGuiProbe);
  info->routines = g_table.data();
}

}  // namespace bw::game::dungeon_probe

int main(int argc, char** argv) {
  bw::SetCompiledCodeFiller(&bw::game::dungeon_probe::FillWithProbe);
  return bw::RunnerMain(argc, argv);
}
