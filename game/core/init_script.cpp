// The `__Init` script asset: the game's one-time data set-up `INIT`, the small global tables of
// `Data_InitGlobals`, and the asset's global code, which only makes its functions callable as
// global functions (it does not run INIT; the start-up object does, once).

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::init_script {

BW_FUNCTION(math_set_epsilon);
BW_FUNCTION(randomize);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(Data_InitGlobals);
BW_FUNCTION(Data_InitDoorCoordinates);
BW_FUNCTION(Dungeon_LoadTemplates);
BW_FUNCTION(RoomTemplates_Load);
BW_FUNCTION(Items_InitData);
BW_FUNCTION(Inventory_InitData);
BW_FUNCTION(Enemies_InitData);
BW_FUNCTION(RupeePatterns_Init);
BW_FUNCTION(PixelRender_Init);
BW_FUNCTION(Music_InitData);
BW_FUNCTION(InitGemPrizes);
BW_FUNCTION(InitLayers);
BW_FUNCTION(Data_CreateStruct_DoorCoordinate);
BW_FUNCTION_AS(INIT_fn, "INIT");

BW_VAR_AS(INIT_var, "INIT");
BW_VAR_AS(Data_InitGlobals_var, "Data_InitGlobals");
BW_VAR_AS(InitLayers_var, "InitLayers");
BW_VAR_AS(Data_InitDoorCoordinates_var, "Data_InitDoorCoordinates");
BW_VAR_AS(Data_CreateStruct_DoorCoordinate_var, "Data_CreateStruct_DoorCoordinate");
BW_VAR(RoomSizeIndex);
BW_VAR(VillageLightingMap);
BW_VAR(MainTemplates_Mine);
BW_VAR(LargeMapItems);
BW_VAR(UnusedPrisoners);
BW_VAR(UnusedShopKeepers);
BW_VAR(Continue);
BW_VAR(SaveLevel);
BW_VAR(ContinueLevel);
BW_VAR(CrashSoundID);
BW_VAR(InWaterSprite);
BW_VAR(DungeonNames);

BW_GLOBAL_SCRIPT(__Init) {
  Global(INIT_var) = FunctionValue(INIT_fn);
  Global(Data_InitGlobals_var) = FunctionValue(Data_InitGlobals);
  Global(InitLayers_var) = FunctionValue(InitLayers);
  Global(Data_InitDoorCoordinates_var) = FunctionValue(Data_InitDoorCoordinates);
  Global(Data_CreateStruct_DoorCoordinate_var) = FunctionValue(Data_CreateStruct_DoorCoordinate);
}

BW_SCRIPT(INIT) {
  Call(math_set_epsilon, 0.000001);
  Call(randomize);
  // Before the template loaders: the dungeon template loader reads DoorCoordinates and RoomSizeIndex.
  Call(Data_InitGlobals);
  Call(Dungeon_LoadTemplates);
  Call(RoomTemplates_Load);
  Call(Items_InitData);
  Call(Inventory_InitData);
  Call(Enemies_InitData);
  Call(RupeePatterns_Init);
  Call(PixelRender_Init);
  Call(Music_InitData);
}

BW_SCRIPT(Data_InitGlobals) {
  Call(Data_InitDoorCoordinates);

  // [width][height] in grid cells -> size index.
  Global(RoomSizeIndex)[1][1] = int64_t{0};
  Global(RoomSizeIndex)[1][2] = int64_t{1};
  Global(RoomSizeIndex)[2][1] = int64_t{2};
  Global(RoomSizeIndex)[2][2] = int64_t{3};

  // [GridY][GridX] of the village level: 1 where the room is lit.
  Global(VillageLightingMap)[0] = Array({1, 1, 1, 1, 0, 0, 0, 0});
  Global(VillageLightingMap)[1] = Array({1, 1, 1, 1, 0, 0, 1, 1});
  Global(VillageLightingMap)[2] = Array({1, 0, 0, 0, 0, 0, 0, 1});
  Global(VillageLightingMap)[3] = Array({1, 0, 0, 0, 0, 0, 0, 1});
  Global(VillageLightingMap)[4] = Array({1, 0, 0, 0, 0, 0, 0, 0});
  Global(VillageLightingMap)[5] = Array({1, 0, 0, 0, 0, 0, 0, 0});
  Global(VillageLightingMap)[6] = Array({0, 1, 0, 0, 0, 0, 1, 0});
  Global(VillageLightingMap)[7] = Array({0, 0, 0, 0, 0, 0, 0, 0});

  // [GridY][GridX] of the mine level: the mine template named by the number, -1 for none.
  Global(MainTemplates_Mine)[0] = Array({-1, -1, -1, -1, -1, -1, 0, -1});
  Global(MainTemplates_Mine)[1] = Array({-1, -1, -1, -1, -1, 1, 0, -1});
  Global(MainTemplates_Mine)[2] = Array({-1, -1, -1, 2, 2, 3, 3, 4});
  Global(MainTemplates_Mine)[3] = Array({-1, -1, -1, 2, 2, 3, 3, -1});
  Global(MainTemplates_Mine)[4] = Array({8, 9, 10, 11, 5, 6, 6, 12});
  Global(MainTemplates_Mine)[5] = Array({13, 14, 15, 16, 17, 18, 19, 20});
  Global(MainTemplates_Mine)[6] = Array({21, 22, 23, 24, 25, 26, 27, 28});
  Global(MainTemplates_Mine)[7] = Array({29, 30, 31, 32, 33, 34, 35, 36});

  Global(LargeMapItems) = Call(ds_list_create);
  Global(UnusedPrisoners) = Call(ds_list_create);
  Global(UnusedShopKeepers) = Call(ds_list_create);

  Call(InitGemPrizes);

  Global(Continue) = false;
  Global(SaveLevel) = false;
  Global(ContinueLevel) = 0;
  Global(CrashSoundID) = 0;
  Global(InWaterSprite) = Value::Asset(ASSET_SPRITE, asset::sInWater);

  int counter = 0;
  for (const char* name : {"Destroy Sorvanne", "Caldmoor Castle", "Castle Basement", "Castle Prison", "Catacombs",
                           "Sewers", "Rebel Village", "Rovozaz's Lair", "Ancient Ruins", "Water Temple",
                           "Dwarven Mining Town", "Dozazid's Lair", "Sorvanne's Fortress", "Sorvanne"}) {
    Global(DungeonNames)[counter] = name;
    ++counter;
  }
}

}  // namespace bw::game::init_script
