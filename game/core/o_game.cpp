// `oGame`, the dungeon room's game controller: its Create event starts a run (new game or a
// continued save, which is used once), its Begin Step turns four input verbs into the HUD toggle
// and the three overlays (inventory, map, game menu), each of which puts the hero in state 26
// and closes itself. It is created last of the room's controllers, so all of them exist here.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::o_game {

using asset::oCamera;
using asset::oDialogueBox;
using asset::oInventory;
using asset::oTavin;
using asset::oMap;
using asset::oMenu_Game;
using asset::oRender;

// The sound of asking an open inventory or map to close.
constexpr int kCloseSound = 171;

BW_VAR(Paused);
BW_VAR(TavinDead);
BW_VAR(GameBeaten);
BW_VAR(Swordless);
BW_VAR(ShopkeeperMarlow);
BW_VAR(SaveLevel);
BW_VAR(Continue);
BW_VAR(ContinueLevel);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Prefs);
BW_VAR(ArcadeVP_Show);
BW_VAR(State);
BW_VAR(DB_Inst);
BW_VAR(RoomTransition);
BW_VAR(Inventory);
BW_VAR(Bags);
BW_VAR(Status);
BW_VAR(InventoryInst);
BW_VAR(MapInst);
BW_VAR(Open);
BW_VAR(Close);
BW_VAR(AltTab);
BW_VAR(FadeIn);
BW_BUILTIN_VAR(layer);

BW_FUNCTION(User_UpdateMusicSFX);
BW_FUNCTION(Time_PlayingStart);
BW_FUNCTION(Time_PauseStart);
BW_FUNCTION(Time_PauseEnd);
BW_FUNCTION(User_LoadGame);
BW_FUNCTION(User_DelSaveData);
BW_FUNCTION(User_Save);
BW_FUNCTION(Dungeon_InitLevel);
BW_FUNCTION(Dungeon_InitSaveLevel);
BW_FUNCTION(AltTabCheck);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(input_check);
BW_FUNCTION(UpdateState);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_play_sound);

BW_OBJECT_EVENT(oGame, Create, 0) {
  Global(Paused) = false;
  Global(TavinDead) = false;
  Global(GameBeaten) = false;
  Global(Swordless) = false;
  Global(ShopkeeperMarlow) = false;
  Call(User_UpdateMusicSFX);
  // The level build counts as paused time.
  Call(Time_PlayingStart);
  Call(Time_PauseStart);
  if (Global(Continue).Truthy()) {
    Global(SaveLevel) = true;
    Call(User_LoadGame);
    Call(Dungeon_InitSaveLevel, Global(ContinueLevel));
    CallMethod(Member(oRender, FadeIn));
  } else {
    Call(Dungeon_InitLevel, 0);
  }
  // A save is used once: a new game discards it, a continued game must be saved anew.
  Call(User_DelSaveData);
  Call(Time_PauseEnd);
}

bool Exists(RoutineFrame& f, int object) { return f.Call(instance_exists, object).Truthy(); }
bool Pressed(RoutineFrame& f, const char* verb) { return f.Call(input_check_pressed, verb).Truthy(); }

void OpenOverlay(RoutineFrame& f) {
  for (With w(f, oTavin); w.Next();) f.Call(UpdateState, 26);
}

BW_OBJECT_EVENT(oGame, Step, 1) {
  Call(AltTabCheck);
  if (Pressed(*this, "hud")) {
    const Value user = Global(Users)[Global(UserIndex).Int()];
    Member(user, Prefs)[2] = !Member(user, Prefs)[2].Truthy();
    Call(User_Save);
  }
  // Decided once for the step, before any overlay opens; tested in order, stopping at a failure.
  bool mayOpen = !Global(ArcadeVP_Show).Truthy();
  if (mayOpen) {
    const Value state = Member(oTavin, State);
    mayOpen = state == 1 || state == 2 || state == 26;
  }
  if (mayOpen) mayOpen = !Global(TavinDead).Truthy();
  if (mayOpen) mayOpen = Member(oTavin, State) != 4;

  if (mayOpen && Pressed(*this, "inventory") && !Call(input_check, "action").Truthy() && !Exists(*this, oDialogueBox) &&
      Global(DB_Inst) == noone && !Exists(*this, oMap) && !Exists(*this, oMenu_Game) &&
      Member(oCamera, RoomTransition) == 0) {
    if (Exists(*this, oInventory)) {
      const Value bag = Member(Global(Inventory), Bags)[5];
      if (Member(bag, Status) == 2) {
        Member(bag, Status) = 3;
        if (!Call(audio_is_playing, kCloseSound).Truthy()) Call(audio_play_sound, kCloseSound, 1, false);
      }
    } else {
      Global(InventoryInst) = Call(instance_create_layer, 0, 0, Self(layer), oInventory);
      OpenOverlay(*this);
    }
  }
  if (mayOpen && Pressed(*this, "map") && !Exists(*this, oDialogueBox) && Global(DB_Inst) == noone &&
      !Exists(*this, oInventory) && !Exists(*this, oMenu_Game) && Member(oCamera, RoomTransition) == 0) {
    if (Exists(*this, oMap)) {
      // Open is true while the map is still opening.
      if (!Member(oMap, Open).Truthy()) {
        Member(oMap, Close) = true;
        Call(audio_play_sound, kCloseSound, 1, false);
      }
    } else {
      Global(MapInst) = Call(instance_create_layer, 0, 0, Self(layer), oMap);
      OpenOverlay(*this);
    }
  }
  if (mayOpen && (Pressed(*this, "menu_access") || Global(AltTab).Truthy()) && !Exists(*this, oDialogueBox) &&
      !Exists(*this, oInventory) && !Exists(*this, oMap) && Member(oCamera, RoomTransition) == 0 &&
      !Exists(*this, oMenu_Game)) {
    Call(instance_create_layer, 0, 0, Self(layer), oMenu_Game);
    OpenOverlay(*this);
  }
}

// The object draws nothing; these events exist and are empty.
BW_OBJECT_EVENT(oGame, Alarm, 0) {}
BW_OBJECT_EVENT(oGame, Draw, 0) {}
BW_OBJECT_EVENT(oGame, Draw, 73) {}

}  // namespace bw::game::o_game
