// `oNPC`, the parent of every character the hero can talk to: its Create event places the NPC by
// its sprite's corner, finds its floor, room and four facing sprites, and gives every shared NPC
// variable and the dialogue's methods and script grid their first values; its Draw event draws
// the NPC lit, over a small shadow; its Clean Up event frees the script grid and the NPC's wall
// blocker. The conversation itself is in npc_dialogue.cpp.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::npc_parent {

BW_VAR(Name);
BW_VAR(FloorLevel);
BW_VAR(RoomIndex);
BW_VAR(State);
BW_VAR(SprUp);
BW_VAR(SprDown);
BW_VAR(SprLeft);
BW_VAR(SprRight);
BW_VAR(WallInst);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(CanPauseObj);
BW_VAR(LastImageSpeed);
BW_VAR(DB_Init);
BW_VAR(DB_Init_Child);
BW_VAR(DB_Init_GrandChild);
BW_VAR(DB_InitDone);
BW_VAR(DB_Started);
BW_VAR(DB_Started_Child);
BW_VAR(DB_Started_GrandChild);
BW_VAR(DB_Delay);
BW_VAR(DB_Delay_Len);
BW_VAR(DialogueIndex);
BW_VAR(ResponseIndex);
BW_VAR(DialogueIgnore);
BW_VAR(ItemHolding);
BW_VAR(GiveItem);
BW_VAR(Dialogue_GetCurrentSentence);
BW_VAR(ScriptFunction_Dialogue_NPC_IsQuestion);
BW_VAR(ScriptFunction_Dialogue_NPC);
BW_VAR(DB_Script);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(id);

BW_FUNCTION(sprite_get_xoffset);
BW_FUNCTION(sprite_get_yoffset);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(Dungeon_GetRoomIndex);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(method);
BW_FUNCTION(ds_grid_create);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_grid_destroy);
BW_FUNCTION(ds_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(PixelRender);
BW_FUNCTION(array_create);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(oNPC_Dialogue_GetCurrentSentence);
BW_FUNCTION(oNPC_ScriptFunction_Dialogue_NPC_IsQuestion);
BW_FUNCTION(oNPC_ScriptFunction_Dialogue_NPC);

namespace {

constexpr int32_t kDsGrid = 5;  // ds_exists type of a grid

// The facing sprites "s" + Name + "_Up" ... ; -1 for any the game data lacks.
void LookUpSprites(RoutineFrame& f) {
  const Value stem = Value("s") + f.Self(Name).Get();
  f.Self(SprUp) = f.Call(asset_get_index, stem + "_Up");
  f.Self(SprDown) = f.Call(asset_get_index, stem + "_Down");
  f.Self(SprLeft) = f.Call(asset_get_index, stem + "_Left");
  f.Self(SprRight) = f.Call(asset_get_index, stem + "_Right");
}

}  // namespace

BW_OBJECT_EVENT(oNPC, Create, 0) {
  Self(visible) = false;
  // The creator gives the sprite's top-left corner.
  Self(x) += Call(sprite_get_xoffset, Self(sprite_index));
  Self(y) += Call(sprite_get_yoffset, Self(sprite_index));
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x), Self(y));
  Self(RoomIndex) = Call(Dungeon_GetRoomIndex, Self(x), Self(y));
  Self(State) = 0;
  LookUpSprites(*this);
  Self(WallInst) = noone;
  Self(Dir) = 2;
  Self(vx) = 0;
  Self(vy) = 0;
  Self(CanPauseObj) = true;
  Self(LastImageSpeed) = Self(image_speed).Get();
  for (VariableName* flag : {&DB_Init, &DB_Init_Child, &DB_Init_GrandChild, &DB_InitDone, &DB_Started,
                             &DB_Started_Child, &DB_Started_GrandChild, &DB_Delay})
    Self(*flag) = false;
  Self(DB_Delay_Len) = 8;
  Self(DialogueIndex) = 0;
  Self(ResponseIndex) = -1;
  Self(DialogueIgnore) = false;
  Self(ItemHolding) = noone;
  Self(GiveItem) = false;
  const Value me = Self(id);
  Self(Dialogue_GetCurrentSentence) = Call(method, me, FunctionValue(oNPC_Dialogue_GetCurrentSentence));
  Self(ScriptFunction_Dialogue_NPC_IsQuestion) =
      Call(method, me, FunctionValue(oNPC_ScriptFunction_Dialogue_NPC_IsQuestion));
  Self(ScriptFunction_Dialogue_NPC) = Call(method, me, FunctionValue(oNPC_ScriptFunction_Dialogue_NPC));

  // A question (row 1) or a statement (row 2), then the end with the answer: 1 "Yes", 0 otherwise.
  const Value grid = Call(ds_grid_create, 4, 5);
  Self(DB_Script) = grid;
  const Value isQuestion = Call(method, me, Self(ScriptFunction_Dialogue_NPC_IsQuestion));
  const Value sentence = Call(method, me, Self(ScriptFunction_Dialogue_NPC));
  const Value rows[5][4] = {{5, isQuestion, 1, 2}, {1, sentence, 4, 3}, {0, sentence, 3, 0}, {7, 0, 0, 0}, {7, 1, 0, 0}};
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 4; ++col) Call(ds_grid_set, grid, col, row, rows[row][col]);
}

BW_OBJECT_EVENT(oNPC, Draw, 0) {
  Call(PixelRender, true, true, false, noone, 0, false, Call(array_create, 0));
  Call(draw_sprite, asset::sShadow, 0, Self(x), Self(y) - Value(1));
  Call(draw_self);
  Call(shader_reset);
}

BW_OBJECT_EVENT(oNPC, CleanUp, 0) {
  const Value grid = Self(DB_Script);
  if (Call(ds_exists, grid, kDsGrid).Truthy()) Call(ds_grid_destroy, grid);
  if (Self(WallInst) != noone) Call(instance_destroy, Self(WallInst));
}

}  // namespace bw::game::npc_parent
