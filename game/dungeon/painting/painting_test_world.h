#pragma once
// Test support for the room painters: the dungeon room world (tileset, wall object, tile layers)
// with the painters' other layers, a level of one room at (256, 256) built from a template given
// as JSON, and an instance to run the painters as, since they keep their working values on it.

#include <string>

#include "game/world/dungeon_room_test_world.h"
#include "runner/io/json_convert.h"

namespace bw::game::test {

namespace painting_world {
inline BW_FUNCTION(layer_create);
inline BW_FUNCTION(layer_tilemap_create);
inline BW_VAR(TMID_Tiles_Ceiling);
inline BW_VAR(TMID_Tiles_Higher);
inline BW_VAR(TMID_Pit);
inline BW_VAR(TMID_Lava);
inline BW_VAR(Level);
inline BW_VAR(Gore);
inline BW_VAR(SaveLevel);
inline BW_VAR(CurrentRoomIndex);
inline BW_VAR(WaterTileStart1);
inline BW_VAR(WaterTileStart2);
inline BW_VAR(WaterTileStart3);
inline BW_VAR(WaterTileStart4);
inline BW_VAR(WaterTileStart5);
inline BW_VAR(WaterTileStart6);
}  // namespace painting_world

class PaintingWorld : public DungeonRoomWorld {
 protected:
  static constexpr double kRoomX = 256, kRoomY = 256;

  void SetUp() override {
    DungeonRoomWorld::SetUp();
    using namespace painting_world;
    int depth = 500;
    const std::pair<const char*, VariableName*> more[] = {{"Tiles_Ceiling", &TMID_Tiles_Ceiling},
                                                          {"Tiles_Higher", &TMID_Tiles_Higher},
                                                          {"Tiles_Pit", &TMID_Pit},
                                                          {"Tiles_Lava", &TMID_Lava}};
    for (auto [layer, global] : more) {
      const Value id = f_.Call(layer_create, depth += 10, layer);
      Glob(*global) = f_.Call(layer_tilemap_create, id, 0, 0, 0, kRoomCells, kRoomCells);
    }
    VariableName* const water[6] = {&WaterTileStart1, &WaterTileStart2, &WaterTileStart3,
                                    &WaterTileStart4, &WaterTileStart5, &WaterTileStart6};
    const int starts[6] = {86, 242, 92, 248, 98, 254};
    for (int i = 0; i < 6; ++i) Glob(*water[i]) = starts[i];
    Glob(Gore) = true;
    Glob(SaveLevel) = false;
    Glob(CurrentRoomIndex) = 0;
    // Instance ids above the object indices, as in a game's rooms: an id the scripts write
    // through must not read as an object index.
    lastId_ = Instance_LastId;
    Instance_LastId = 100000;
    self_ = Spawn(asset::oTavin, 0, 0, layers_[6]);
  }

  void TearDown() override {
    DungeonRoomWorld::TearDown();
    Instance_LastId = lastId_;
  }

  static Value Parse(const std::string& text) {
    RValue out;
    out.flags = 0;
    EXPECT_TRUE(JSON_ParseText(&out, text.c_str())) << text;
    return Value::Adopt(out);
  }

  // A level of the given number whose room 0 is one grid cell at (256, 256) with the template
  // `members` (JSON members, without braces); `room` adds or replaces members of the room record.
  void LevelWithRoom(int level, const std::string& members, const std::string& room = "",
                     const std::string& planDoors = "[]") {
    const std::string text =
        R"({"Index":)" + std::to_string(level) +
        R"(,"RoomIndex_Entrance":-1,"RoomIndex_BossAdjacent":-1,"FairyRoom":false,"GemPondRoom":false,"LargeTreasureRoom":false,)"
        R"("DungeonTemplate":{"Rooms":[{"Doors":)" + planDoors + R"(}]},"Rooms":[{)"
        R"("x":256,"y":256,"width":256,"height":256,"GridW":1,"GridH":1,"TileX":32,"TileY":32,"TileW":32,"TileH":32,)"
        R"("SizeIndex":0,"TemplateClass":0,"TemplateSubClass":0,"TemplateName":"","TemplateIndex":0,"Section_ID":0,)"
        R"("Section_WallType":0,"ForcedTheme":-1,"ForcedTheme_Floor":-1,"ForcedTheme_Floor_Upper":-1,)"
        R"("ForcedTheme_Floor_Lower":-1,"Sand":false,"Heat":false,"Water":false,"WetBandits":false,"Obstacle":-1,)"
        R"("Doors":[],"DoorCode":0,"FairyOrGemPond":false,"Switch":{"Inst":-4},)" + room + (room.empty() ? "" : ",") +
        R"("Template":{)" + members + "}}]}";
    // The parser keeps the last member of a name, so `room` replaces the defaults before it.
    Glob(painting_world::Level) = Parse(text);
    // Each room starts on empty tile layers.
    for (const char* tilemap : {"TMID_Floor_Upper", "TMID_Floor_Lower", "TMID_Walls_Upper", "TMID_Walls_Lower",
                                "TMID_Water_Upper", "TMID_Water_Lower", "TMID_Decor_Upper", "TMID_Decor_Lower",
                                "TMID_Tiles_Ceiling", "TMID_Tiles_Higher", "TMID_Pit", "TMID_Lava"})
      CallScript("tilemap_clear", {Global(tilemap), 0});
  }
  Value Room() const { return CallScript("variable_struct_get", {Global("Level"), "Rooms"})[0]; }
  Value RoomMember(const char* name) const { return CallScript("variable_struct_get", {Room(), name}); }

  // Runs a painter with the test's instance as self.
  Value Paint(const char* routine, std::vector<Value> args = {0}) { return CallScriptAs(self_, routine, std::move(args)); }

  // The same, giving the text of a reported error, or "" when none.
  std::string PaintReporting(const char* routine, std::vector<Value> args = {0}) {
    try {
      CallScriptAs(self_, routine, std::move(args));
    } catch (const VxBWSException& e) {
      return testing_io::ThrownMessage(e.Value());
    }
    return "";
  }

  static int64_t T(int column, int row) { return int64_t(row) * 156 + column; }
  static int Count(int32_t object) { return CallScript("instance_number", {object}).Int(); }
  static Value Nth(int32_t object, int n) { return CallScript("instance_find", {object, n}); }
  static Value Var(const Value& inst, const char* name) { return CallScript("variable_instance_get", {inst, name}); }

  CInstance* self_ = nullptr;
  int32_t lastId_ = 0;
  RoutineFrame f_{nullptr, nullptr, "test"};
};

}  // namespace bw::game::test
