#pragma once
// Test support for the hand-placed objects' handlers: the painters' room of one cell at (256, 256)
// with the objects the handlers create (without behaviour, but for the items and the container,
// whose Create gives them a default index, shadow offset and room as the game's do), the higher object layer of the
// lower level, and the values the room's object pass hands a handler, worked out from a template
// object given as JSON.

#include <string>
#include <vector>

#include "game/dungeon/painting/painting_test_world.h"
#include "game/game_data_in_process.h"
#include "runner/value/shared_string.h"

namespace bw::game::test {

namespace placed_objects_world {
inline BW_VAR_AS(DefaultIndex, "Index");
inline BW_VAR(ShadowOffsetY);
inline BW_VAR(RoomIndex);
inline void DefaultIndexCreate(CInstance* self, CInstance*) {
  VariableRef::OfObject(AsObject(self), DefaultIndex) = 0;
  VariableRef::OfObject(AsObject(self), ShadowOffsetY) = 5;
  VariableRef::OfObject(AsObject(self), RoomIndex) = 0;  // the room the tests place in
}
inline CompiledRoutine DefaultIndexRoutine() {
  return reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&DefaultIndexCreate));
}
inline const TestRoutineRegistration kContainerCreate{"bws_Object_oPlacedContainer_Create_0", DefaultIndexRoutine()};
inline const TestRoutineRegistration kFoodCreate{"bws_Object_oPlacedFood_Create_0", DefaultIndexRoutine()};
inline const TestRoutineRegistration kGemCreate{"bws_Object_oPlacedGem_Create_0", DefaultIndexRoutine()};
inline const TestRoutineRegistration kVuderedoCreate{"bws_Object_oPlacedVuderedo_Create_0", DefaultIndexRoutine()};
}  // namespace placed_objects_world

// A blocker as the tests compare it: place, scales in tiles, layer and whether it stops projectiles.
struct PlacedWall {
  double x, y, xs, ys;
  std::string layer;
  bool blockProjectiles;
  bool operator==(const PlacedWall&) const = default;
};

class PlacedObjectsWorld : public PaintingWorld {
 public:
  using Wall = PlacedWall;

 protected:
  static constexpr int32_t kCoal = 51, kBridgeArea = 66, kLowerEnemy = 84, kContainer = 42, kFood = 174, kGem = 176,
                           kVuderedo = 186, kMineCartAction = 227;

  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Objects", "__WallObjs"}; }
  std::vector<TestObject> ExtraObjects() const override {
    std::vector<TestObject> objects = {
        {kCoal, "oCoal", -1, -1, {}},
        {kBridgeArea, "oBridgeArea", kWallSprite, -1, {}},
        {kLowerEnemy, "oLowerEnemy", -1, -1, {}},
        {kContainer, "oPlacedContainer", -1, -1, {{0, 0}}},
        {kFood, "oPlacedFood", -1, -1, {{0, 0}}},
        {kGem, "oPlacedGem", -1, -1, {{0, 0}}},
        {kVuderedo, "oPlacedVuderedo", -1, -1, {{0, 0}}},
        {kMineCartAction, "oMineCartAction", -1, -1, {}},
    };
    for (int32_t cabinet : {7, 8, 9, 10, 11, 12, 50, 254}) objects.push_back({cabinet, "oCabinet", -1, -1, {}});
    return objects;
  }

  void SetUp() override {
    PaintingWorld::SetUp();
    AddLayer("ObjsHigher_Lower", 5);
    Glob(placed_objects_world::DefaultIndex);  // bind the name before any instance reads it
    SetGlobal("ChallengeOptions", Zeros(9));
    LevelWithRoom(1, R"("Objs":[])");
  }

  static void SetGlobal(const char* name, const Value& v) { CallScript("variable_global_set", {name, v}); }

  // Marks the cells of a rectangle as the upper floor level (the floor tilemap holds a tile).
  static void UpperFloor(double x, double y, int w, int h) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) CallScript("tilemap_set_at_pixel", {Global("TMID_Floor_Upper"), 1, x + 8 * i, y + 8 * j});
  }

  // The values of a template object (JSON) in room 0 at (256, 256), as the object pass works them out.
  Value Values(const std::string& json) {
    const Value o = Parse(json);
    const auto field = [&](const char* name) { return CallScript("variable_struct_get", {o, name}); };
    const auto has = [&](const char* name) { return CallScript("variable_struct_exists", {o, name}).Truthy(); };
    Value v = RoutineFrame::NewStruct();
    const auto set = [&](const char* name, const Value& value) { CallScript("variable_struct_set", {v, name, value}); };
    const double px = kRoomX + field("x").Real(), py = kRoomY + field("y").Real();
    const double w = field("width").Real(), h = field("height").Real();
    set("PosX", px), set("PosY", py), set("ObjW", w), set("ObjH", h), set("TilesW", w / 8), set("TilesH", h / 8);
    set("ObjRot", has("rotation") ? field("rotation") : Value(0));
    set("RightX", px + w - 8), set("BottomY", py + h - 8);
    set("Gid", has("gid") ? field("gid") : Value(-1));
    for (const char* layer : {"Floor", "Water", "Walls", "Decor"})
      set((std::string("Tm") + layer).c_str(),
          CallScript("GetFloorLevelTMID", {Value((std::string("Tiles_") + layer).c_str()), px, py}));
    const Value id = CallScript("GetFloorLevelID", {px, py});
    set("FloorID", id), set("FloorStr", CallScript("GetFloorLevelString", {id}));
    set("Props", has("properties") ? field("properties") : RoutineFrame::Array({}));
    set("ObjName", field("name")), set("ObjType", field("type"));
    return v;
  }
  // Runs a handler on a template object of room 0.
  void Place(const char* handler, const std::string& json) { Paint(handler, std::vector<Value>{Value(0), Values(json)}); }

  static std::vector<Wall> Walls() {
    std::vector<Wall> out;
    for (int i = 0; i < Count(asset::oWall); ++i) {
      const Value w = Nth(asset::oWall, i);
      const Value layer = CallScript("layer_get_name", {Var(w, "layer")});
      out.push_back({Var(w, "x").Real(), Var(w, "y").Real(), Var(w, "image_xscale").Real(), Var(w, "image_yscale").Real(),
                     ToText(layer), Var(w, "BlockProjectiles").Truthy()});
    }
    return out;
  }
  static std::string ToText(const Value& v) {
    const char* s = StringText(v.Raw());
    return s != nullptr ? s : "";
  }
  static std::string LayerOf(const Value& inst) { return ToText(CallScript("layer_get_name", {Var(inst, "layer")})); }

  // A tile word: the tile at (column, row) of the tileset, mirrored when asked.
  static int64_t M(int column, int row) { return T(column, row) | 0x10000000; }
};

}  // namespace bw::game::test
