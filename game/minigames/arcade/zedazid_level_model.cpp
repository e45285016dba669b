// The maze shooter's level scripts share a few global tables, set once when the game starts: the
// column and row step of each grid direction (0 up, 1 down, 2 right, 3 left) and its opposite,
// the ten robot phrases and the bag of phrase numbers not yet played. The asset's global code
// also publishes its script functions as global functions, so that any instance can call them.
// The per-level data lives on the cabinet game instance (zedazid_level_build.cpp and its
// neighbours write it).

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::zedazid_level_model {

BW_VAR(GridDirX);
BW_VAR(GridDirY);
BW_VAR(GridDirOpposite);
BW_VAR(ZedazidRobotPhraseArray);
BW_VAR(ZedazidRobotPhraseIndexes);

BW_FUNCTION(array_create);
BW_FUNCTION(Zedazid_Level_Reset);
BW_FUNCTION(Zedazid_Level_Create);
BW_FUNCTION(Zedazid_Level_PickEndDoor);
BW_FUNCTION(Zedazid_Level_SetDoors);
BW_FUNCTION(Zedazid_SetHeroStartPos);
BW_FUNCTION(Zedazid_Hero_Death);
BW_FUNCTION(Zedazid_Level_GetWallIndex);
BW_FUNCTION(Zedazid_Level_GetOppositeDoor);
BW_FUNCTION(Zedazid_Level_Destroy);
BW_FUNCTION(Zedazid_InLevel);
BW_FUNCTION(Zedazid_GetSection);
BW_FUNCTION(Zedazid_WallCollisionX);
BW_FUNCTION(Zedazid_WallCollisionY);
BW_VAR_AS(Zedazid_Level_Reset_global, "Zedazid_Level_Reset");
BW_VAR_AS(Zedazid_Level_Create_global, "Zedazid_Level_Create");
BW_VAR_AS(Zedazid_Level_PickEndDoor_global, "Zedazid_Level_PickEndDoor");
BW_VAR_AS(Zedazid_Level_SetDoors_global, "Zedazid_Level_SetDoors");
BW_VAR_AS(Zedazid_SetHeroStartPos_global, "Zedazid_SetHeroStartPos");
BW_VAR_AS(Zedazid_Hero_Death_global, "Zedazid_Hero_Death");
BW_VAR_AS(Zedazid_Level_GetWallIndex_global, "Zedazid_Level_GetWallIndex");
BW_VAR_AS(Zedazid_Level_GetOppositeDoor_global, "Zedazid_Level_GetOppositeDoor");
BW_VAR_AS(Zedazid_Level_Destroy_global, "Zedazid_Level_Destroy");
BW_VAR_AS(Zedazid_InLevel_global, "Zedazid_InLevel");
BW_VAR_AS(Zedazid_GetSection_global, "Zedazid_GetSection");
BW_VAR_AS(Zedazid_WallCollisionX_global, "Zedazid_WallCollisionX");
BW_VAR_AS(Zedazid_WallCollisionY_global, "Zedazid_WallCollisionY");

BW_GLOBAL_SCRIPT(__Zedazid) {
  Global(GridDirX) = Array({0, 0, 1, -1});
  Global(GridDirY) = Array({-1, 1, 0, 0});
  Global(GridDirOpposite) = Array({1, 0, 3, 2});
  Value phrases;
  for (int i = 0; i < 10; ++i) phrases.Set(i, Value::Asset(ASSET_SOUND, asset::sndZedazid_RobotPhrase0 + i));
  Global(ZedazidRobotPhraseArray) = phrases;
  Global(ZedazidRobotPhraseIndexes) = Call(array_create, 0);
  Global(Zedazid_Level_Reset_global) = FunctionValue(Zedazid_Level_Reset);
  Global(Zedazid_Level_Create_global) = FunctionValue(Zedazid_Level_Create);
  Global(Zedazid_Level_PickEndDoor_global) = FunctionValue(Zedazid_Level_PickEndDoor);
  Global(Zedazid_Level_SetDoors_global) = FunctionValue(Zedazid_Level_SetDoors);
  Global(Zedazid_SetHeroStartPos_global) = FunctionValue(Zedazid_SetHeroStartPos);
  Global(Zedazid_Hero_Death_global) = FunctionValue(Zedazid_Hero_Death);
  Global(Zedazid_Level_GetWallIndex_global) = FunctionValue(Zedazid_Level_GetWallIndex);
  Global(Zedazid_Level_GetOppositeDoor_global) = FunctionValue(Zedazid_Level_GetOppositeDoor);
  Global(Zedazid_Level_Destroy_global) = FunctionValue(Zedazid_Level_Destroy);
  Global(Zedazid_InLevel_global) = FunctionValue(Zedazid_InLevel);
  Global(Zedazid_GetSection_global) = FunctionValue(Zedazid_GetSection);
  Global(Zedazid_WallCollisionX_global) = FunctionValue(Zedazid_WallCollisionX);
  Global(Zedazid_WallCollisionY_global) = FunctionValue(Zedazid_WallCollisionY);
}

}  // namespace bw::game::zedazid_level_model
