// InitLayers in a room with the dungeon room's layers: the layer and tilemap ids it keeps, the
// TMID table from bottom to top, and the draw hooks of the tile layers.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "game/core/routine.h"
#include "tests/fixtures/game/game_test_world.h"
#include "runner/base/room.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"

namespace bw::game::init_layers_test {

BW_FUNCTION(layer_create);
BW_FUNCTION(layer_tilemap_create);
BW_FUNCTION(layer_get_script_begin);
BW_FUNCTION(layer_get_script_end);
BW_FUNCTION(array_length);
BW_FUNCTION(InitLayers);

// Layers that get an id but no tilemap, so the tests check nothing but their LayerID_ global.
const char* const kObjectLayers[] = {"System",           "ObjsHighest",     "ObjsHigher_Upper", "Objs_Upper",
                                     "ObjsFloor_Upper",  "ObjsDoors_Upper", "ObjsHigher_Lower", "Objs_Lower",
                                     "ObjsFloor_Lower",  "ObjsDoors_Lower", "Starfield"};
// Tile layer, its tilemap global, its TMID position, its begin hook (null: none).
const struct TileLayer {
  // The global is spelled out because it cannot be derived from the layer name: some TMID_ names
  // keep the Tiles_ part and others drop it.
  const char *layer, *global;
  int position;
  const char* begin;
} kTileLayers[] = {
    {"Tiles_Ceiling", "TMID_Tiles_Ceiling", 16, "PixelRender_Tiles_Ceiling"},
    {"Tiles_Highest", "TMID_Tiles_Highest", 15, "PixelRender_Tiles_Simple"},
    {"Tiles_Higher", "TMID_Tiles_Higher", 14, "PixelRender_Tiles_Simple"},
    {"Tiles_Decor_Upper", "TMID_Decor_Upper", 13, "PixelRender_Tiles_Simple"},
    {"Tiles_Walls_Upper", "TMID_Walls_Upper", 12, "PixelRender_Tiles_Simple"},
    {"Tiles_StairMonumentsDecor", "TMID_StairMonumentsDecor", 11, "PixelRender_Tiles_Floor_Upper"},
    {"Tiles_StairMonuments", "TMID_StairMonuments", 10, "PixelRender_Tiles_Floor_Upper"},
    {"Tiles_Water_Upper", "TMID_Water_Upper", 9, "PixelRender_Tiles_Floor_Upper"},
    {"Tiles_Floor_Upper", "TMID_Floor_Upper", 7, "PixelRender_Tiles_Floor_Upper"},
    {"Tiles_Decor_Lower", "TMID_Decor_Lower", 6, "PixelRender_Tiles_Simple"},
    {"Tiles_Walls_Lower", "TMID_Walls_Lower", 5, "PixelRender_Tiles_Simple"},
    {"Tiles_Water_Lower", "TMID_Water_Lower", 4, "PixelRender_Tiles_Floor_Lower"},
    {"Tiles_Floor_Lower", "TMID_Floor_Lower", 2, "PixelRender_Tiles_Floor_Lower"},
    {"Tiles_Pit", "TMID_Pit", 1, "PixelRender_Tiles_Simple"},
    {"Tiles_Lava", "TMID_Lava", 0, nullptr},
};

// Each test calls EnterRoom first and InitLayers second, since the lookups need a current room
// that already has its layers.
class InitLayersTest : public test::GameWorld {
 protected:
  void SetUp() override { ASSERT_TRUE(Load({})); }
  void TearDown() override {
    // The global points at the room that room_ owns, and room_ is destroyed with the fixture after
    // this method. Clearing it first keeps the base class's teardown, and the next test, from
    // seeing a stale room.
    g_currentRoom = nullptr;
    GameWorld::TearDown();
  }

  // A room with the dungeon room's layers as the current room; its layer ids by name.
  std::map<std::string, double> EnterRoom() {
    room_ = std::make_unique<CRoom>();
    g_currentRoom = room_.get();
    std::map<std::string, double> ids;
    int depth = 0;
    // Depth grows by 10 before each layer, so the first gets 10 and the eleventh 110. The tile
    // layers carry on from 120 for the ceiling to 260 for the lava, which puts the lava deepest.
    for (const char* name : kObjectLayers) ids[name] = f.Call(layer_create, depth += 10, name).Real();
    for (const TileLayer& t : kTileLayers) {
      const Value layer = f.Call(layer_create, depth += 10, t.layer);
      ids[t.layer] = layer.Real();
      // InitLayers looks up a tilemap on every tile layer, so each gets a small one of 4 by 4
      // cells.
      f.Call(layer_tilemap_create, layer, 0, 0, 0, 4, 4);
    }
    return ids;
  }
  // Takes the script base off the function id, which leaves the index that a script reference
  // holds, so the two can be compared.
  static int ScriptIndex(const char* name) {
    int id = -1;
    Function_Find(name, &id);
    return id - FUNCTION_ID_SCRIPT_BASE;
  }

  RoutineFrame f{nullptr, nullptr, "test"};
  std::unique_ptr<CRoom> room_;
};

TEST_F(InitLayersTest, KeepsEveryLayerAndTilemapIdAndFillsTMIDBottomToTop) {
  const std::map<std::string, double> ids = EnterRoom();
  f.Call(InitLayers);
  // Covers all 26 layers, object and tile alike.
  for (const auto& [name, id] : ids) EXPECT_EQ(Global(("LayerID_" + name).c_str()).Real(), id) << name;
  const Value tmid = Global("TMID");
  // Stops the test here on a wrong length, before the positions are read.
  ASSERT_EQ(f.Call(array_length, tmid).Int(), 17);
  EXPECT_EQ(tmid[3].Real(), 0);
  EXPECT_EQ(tmid[8].Real(), 0);
  for (const TileLayer& t : kTileLayers) {
    const Value tilemap = Global(t.global);
    EXPECT_EQ(tilemap.Kind(), KIND_REF) << t.global;
    // Tilemap ids are references, so their raw 64-bit values are compared instead of real numbers.
    EXPECT_EQ(tmid[t.position].Raw()->i64, tilemap.Raw()->i64) << t.global;
  }
}

TEST_F(InitLayersTest, TileLayersGetTheirBeginHookAndTheEndHookButLavaNone) {
  EnterRoom();
  f.Call(InitLayers);
  const int end = ScriptIndex("PixelRender_Tiles_End");
  for (const TileLayer& t : kTileLayers) {
    const Value layer = Global((std::string("LayerID_") + t.layer).c_str());
    const Value begin = f.Call(layer_get_script_begin, layer);
    const Value endHook = f.Call(layer_get_script_end, layer);
    if (t.begin == nullptr) {
      // A layer without a hook reports -1, a plain number and not a reference.
      EXPECT_EQ(begin.Real(), -1) << t.layer;
      EXPECT_EQ(endHook.Real(), -1) << t.layer;
      continue;
    }
    ASSERT_EQ(begin.Kind(), KIND_REF) << t.layer << ": the script asset itself";
    // The index alone could also fit an asset of another kind, so the type code is checked too.
    EXPECT_EQ(Value_RefTypeCode(begin.Raw()->i64), uint32_t(kHandleScript)) << t.layer;
    EXPECT_EQ(Value_RefIndex(begin.Raw()->i64), ScriptIndex(t.begin)) << t.layer;
    EXPECT_EQ(Value_RefIndex(endHook.Raw()->i64), end) << t.layer;
  }
}

TEST_F(InitLayersTest, EnteringTheRoomAgainReplacesTheIds) {
  EnterRoom();
  f.Call(InitLayers);
  // Both first ids are copied out now, because the second InitLayers overwrites the globals.
  const double firstSystem = Global("LayerID_System").Real();
  const int64_t firstCeiling = Global("TMID_Tiles_Ceiling").Raw()->i64;
  // EnterRoom destroys the first room when it assigns the new one to room_, so the global lets go
  // of it beforehand.
  g_currentRoom = nullptr;
  const std::map<std::string, double> again = EnterRoom();
  f.Call(InitLayers);
  EXPECT_EQ(Global("LayerID_System").Real(), again.at("System"));
  // Shows that the second room's layer has a new id; with equal ids the check above would pass
  // even if InitLayers had kept the old one.
  EXPECT_NE(Global("LayerID_System").Real(), firstSystem);
  EXPECT_NE(Global("TMID_Tiles_Ceiling").Raw()->i64, firstCeiling);
  // The table must be refilled as well, not just the single globals; the ceiling at 16 stands for
  // the rest.
  EXPECT_EQ(Global("TMID")[16].Raw()->i64, Global("TMID_Tiles_Ceiling").Raw()->i64);
}

}  // namespace bw::game::init_layers_test
