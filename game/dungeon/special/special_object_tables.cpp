// The special-object asset's global code: the spike floor tiles, the template lists whose objects
// turn with their room, the template lists each kind of special object may stand on, and the
// asset's routines bound to globals of their own names.

#include "game/core/routine.h"

namespace bw::game::special_object_tables {

BW_VAR(SpikeTileID);
BW_VAR(TemplateObjsThatCanRotate);
BW_VAR(SpecialObjTemplateType);

BW_FUNCTION(GetTileID);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_find_index);
BW_FUNCTION(variable_global_exists);

BW_FUNCTION(Dungeon_Draw_SpecialObjs);
BW_FUNCTION(SpawnEnemies);
BW_FUNCTION(SpawnPots);
BW_FUNCTION(SpawnObj);
BW_FUNCTION(SpawnTreasureRow);
BW_FUNCTION(CheckUsedObj);
BW_FUNCTION(PlatformVerify);
BW_FUNCTION(AddUsedSpace);
BW_FUNCTION(UsedSpaceConflict);
BW_FUNCTION(UsedSpaceDelInstSpace);
BW_FUNCTION(InSectionArea);
BW_FUNCTION(InZone);
BW_FUNCTION(InUnusedZone);
BW_FUNCTION(TransformObj);
BW_VAR_AS(Dungeon_Draw_SpecialObjs_var, "Dungeon_Draw_SpecialObjs");
BW_VAR_AS(SpawnEnemies_var, "SpawnEnemies");
BW_VAR_AS(SpawnPots_var, "SpawnPots");
BW_VAR_AS(SpawnObj_var, "SpawnObj");
BW_VAR_AS(SpawnTreasureRow_var, "SpawnTreasureRow");
BW_VAR_AS(CheckUsedObj_var, "CheckUsedObj");
BW_VAR_AS(PlatformVerify_var, "PlatformVerify");
BW_VAR_AS(AddUsedSpace_var, "AddUsedSpace");
BW_VAR_AS(UsedSpaceConflict_var, "UsedSpaceConflict");
BW_VAR_AS(UsedSpaceDelInstSpace_var, "UsedSpaceDelInstSpace");
BW_VAR_AS(InSectionArea_var, "InSectionArea");
BW_VAR_AS(InZone_var, "InZone");
BW_VAR_AS(InUnusedZone_var, "InUnusedZone");
BW_VAR_AS(TransformObj_var, "TransformObj");

BW_GLOBAL_SCRIPT(__Dungeon_Draw_SpecialObjs) {
  Global(SpikeTileID) = Array({Call(GetTileID, 20, 0), Call(GetTileID, 20, 1)});

  // The dungeon asset made the list first with the layers the level build turns; these four
  // join them, so both kinds of object turn with their room.
  if (!Call(variable_global_exists, "TemplateObjsThatCanRotate").Truthy())
    Global(TemplateObjsThatCanRotate) = Call(ds_list_create);
  const Value rotating = Global(TemplateObjsThatCanRotate);
  for (const char* name : {"PotTreasures", "Vuderedos", "Altars", "Jails"})
    if (Call(ds_list_find_index, rotating, name) == -1) Call(ds_list_add, rotating, name);

  // Rows by special-object type code 0-8.
  Global(SpecialObjTemplateType) =
      Array({Array({"Pots"}), Array({"Treasures", "PotTreasures"}), Array({"Crystals"}), Array({"Torches"}),
             Array({"Treasures", "PotTreasures"}), Array({"PotTreasures"}), Array({"Crystals"}), Array({"Crystals"}),
             Array({"Crystals"})});

  Global(Dungeon_Draw_SpecialObjs_var) = FunctionValue(Dungeon_Draw_SpecialObjs);
  Global(SpawnEnemies_var) = FunctionValue(SpawnEnemies);
  Global(SpawnPots_var) = FunctionValue(SpawnPots);
  Global(SpawnObj_var) = FunctionValue(SpawnObj);
  Global(SpawnTreasureRow_var) = FunctionValue(SpawnTreasureRow);
  Global(CheckUsedObj_var) = FunctionValue(CheckUsedObj);
  Global(PlatformVerify_var) = FunctionValue(PlatformVerify);
  Global(AddUsedSpace_var) = FunctionValue(AddUsedSpace);
  Global(UsedSpaceConflict_var) = FunctionValue(UsedSpaceConflict);
  Global(UsedSpaceDelInstSpace_var) = FunctionValue(UsedSpaceDelInstSpace);
  Global(InSectionArea_var) = FunctionValue(InSectionArea);
  Global(InZone_var) = FunctionValue(InZone);
  Global(InUnusedZone_var) = FunctionValue(InUnusedZone);
  Global(TransformObj_var) = FunctionValue(TransformObj);
}

}  // namespace bw::game::special_object_tables
