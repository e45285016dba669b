#pragma once
// Test support for the dungeon room's world objects and doors: the game's routines with the
// dungeon tileset (8-pixel tiles, 156 to a row), the wall, door, hero and crystal objects with
// their events from the game's table, the sprites that give walls and doors their shapes, and the
// dungeon room's object and tile layers with the tilemap globals the scripts read.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/asset_ids.h"
#include "game/core/controller_test_world.h"
#include "runner/sprite/box_sprite_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/compiled_code.h"
#include "tools/datawin/background_chunk.h"
#include "tools/datawin/objects_chunk.h"
#include "tools/datawin/routine_binding.h"

namespace bw::game::test {

namespace dungeon_room_world {
inline BW_FUNCTION(layer_create);
inline BW_FUNCTION(layer_tilemap_create);
inline BW_VAR(TMID_Floor_Lower);
inline BW_VAR(TMID_Walls_Lower);
inline BW_VAR(TMID_Decor_Lower);
inline BW_VAR(TMID_Water_Lower);
inline BW_VAR(TMID_Floor_Upper);
inline BW_VAR(TMID_Walls_Upper);
inline BW_VAR(TMID_Decor_Upper);
inline BW_VAR(TMID_Water_Upper);
inline BW_VAR(TMID_Tiles_Highest);
inline BW_VAR(TMID_Tiles_Higher);
}  // namespace dungeon_room_world

class DungeonRoomWorld : public ControllerWorld {
 protected:
  static constexpr int32_t kTilesetRows = 100;  // as the game's tsDungeon: the lava rims end at row 99
  static constexpr int32_t kRoomCells = 128;  // each tilemap covers 1024 x 1024 pixels

  void SetUp() override {
    ControllerWorld::SetUp();
    const std::vector<TestObject> extra = ExtraObjects();
    ASSERT_TRUE(Load(GlobalScripts(), [&](datawin::Writer& w) { WriteAssets(w, extra); }, {"__snap_deep_copy"}));
    Sprite(asset::sDoor_H, 32, 24);
    Sprite(asset::sDoor_V, 24, 32);
    Sprite(kWallSprite, 8, 8);
    Sprite(kWallHitSprite, 16, 16, 4);
    Sprite(asset::sPixel, 1, 1);
    for (const TestSprite& t : ExtraSprites()) Sprite(t.index, t.width, t.height, t.frames);
    int depth = 0;
    for (const char* name : {"Objs_Upper", "Objs_Lower", "ObjsDoors_Upper", "ObjsDoors_Lower", "ObjsFloor_Upper",
                             "ObjsFloor_Lower", "Instances"})
      layers_.push_back(AddLayer(name, depth += 10));
    using namespace dungeon_room_world;
    const std::pair<const char*, VariableName*> tileLayers[] = {
        {"Tiles_Floor_Lower", &TMID_Floor_Lower}, {"Tiles_Walls_Lower", &TMID_Walls_Lower},
        {"Tiles_Decor_Lower", &TMID_Decor_Lower}, {"Tiles_Water_Lower", &TMID_Water_Lower},
        {"Tiles_Floor_Upper", &TMID_Floor_Upper}, {"Tiles_Walls_Upper", &TMID_Walls_Upper},
        {"Tiles_Decor_Upper", &TMID_Decor_Upper}, {"Tiles_Water_Upper", &TMID_Water_Upper},
        {"Tiles_Highest", &TMID_Tiles_Highest}, {"Tiles_Higher", &TMID_Tiles_Higher}};
    for (auto [layer, global] : tileLayers) {
      const Value id = frame_.Call(layer_create, depth += 10, layer);
      Glob(*global) = frame_.Call(layer_tilemap_create, id, 0, 0, 0, kRoomCells, kRoomCells);
    }
  }
  void TearDown() override {
    SpriteTable_Clear();
    sprites_.clear();
    ControllerWorld::TearDown();
  }

  virtual std::vector<std::string> GlobalScripts() const { return {}; }

  // An object a suite adds to the world's own: its events are bound to the routines of their
  // table names ("bws_Object_<name>_<Event>_<subtype>", Event by type 0-12: Create, Destroy,
  // Alarm, Step, Collision, Keyboard, Mouse, Other, Draw, KeyPress, KeyRelease, Trigger, CleanUp).
  struct TestObject {
    int32_t index;
    const char* name;
    int32_t sprite;
    int32_t parent;
    std::vector<std::pair<int32_t, int32_t>> events;  // (type, subtype)
    bool visible = false;
  };
  virtual std::vector<TestObject> ExtraObjects() const { return {}; }
  // A sprite a suite adds: its size and frames, its mask the whole picture, its origin the corner.
  struct TestSprite {
    int32_t index, width, height, frames;
  };
  virtual std::vector<TestSprite> ExtraSprites() const { return {}; }

  // The word of the tile cell under a pixel of a tilemap global, -1 outside it.
  static int64_t TileAt(const char* tilemapGlobal, double x, double y) {
    return int64_t(CallScript("tilemap_get_at_pixel", {Global(tilemapGlobal), x, y}).Real());
  }
  // An instance made as the game makes it, its Create event run; its id.
  static Value Create(double x, double y, const char* layer, int32_t object) {
    return CallScript("instance_create_layer", {x, y, layer, object});
  }
  // A script run with `self` as self; the text of a reported error, or "" when none.
  static std::string CallAsReporting(CInstance* self, const char* name, std::vector<Value> args = {}) {
    try {
      CallScriptAs(self, name, std::move(args));
    } catch (const VxBWSException& e) {
      return testing_io::ThrownMessage(e.Value());
    }
    return "";
  }
  static CInstance* Inst(const Value& id) { return InstanceIdMap_Find(id.Int()); }

  static constexpr int32_t kWallSprite = 863;
  static constexpr int32_t kWallHitSprite = 866;
  static constexpr int32_t kItem = 212;
  static constexpr int32_t kPot = 255;
  static constexpr int32_t kPrisoner = 258;
  static constexpr int32_t kWallLight = 339;

  // A script the test supplies while the game has no routine of that name (a subsystem built on
  // another branch); once the game has one, the game's own runs. Call before SetUp loads.
  static void ProvideIfMissing(const char* script, CompiledRoutine routine) { test::ProvideIfMissing(script, routine); }

  std::vector<RoomLayer*> layers_;

 private:
  void Sprite(int32_t index, int32_t w, int32_t h, int32_t frames = 1) {
    Sprite_PutTestBox(sprites_, index, w, h, 0, 0, frames);
  }

  // The code number of an event routine: its place in the table the world loads.
  static std::optional<int32_t> Code(const std::string& name) {
    CompiledCodeInfo info;
    FillWithTestRoutines(&info);
    for (int32_t i = 0; i < info.routineCount; ++i)
      if (name == info.routines[i].name) return i;
    return std::nullopt;
  }
  static void WriteAssets(datawin::Writer& w, const std::vector<TestObject>& extra) {
    std::vector<TestObject> objects = {
        {asset::oCrystalSwitch, "oCrystalSwitch", -1, -1, {}},
        {asset::oCurtain, "oCurtain", -1, -1, {}},
        {asset::oDoor, "oDoor", asset::sDoor_H, -1, {{0, 0}, {3, 0}, {3, 1}}},
        {asset::oEffects, "oEffects", -1, -1, {{0, 0}}},
        {asset::oTavin, "oTavin", -1, -1, {}},
        {asset::oWall, "oWall", kWallSprite, -1, {{0, 0}}},
        {asset::oWallHit, "oWallHit", kWallHitSprite, asset::oEffects, {{0, 0}, {3, 0}}},
        {asset::oKeyBlock, "oKeyBlock", -1, -1, {}},
        {kItem, "oItem", -1, -1, {}},
        {kPot, "oPot", -1, -1, {}},
        {kPrisoner, "oPrisoner", -1, -1, {}},
        {asset::oTorch, "oTorch", kWallSprite, -1, {}},
        {kWallLight, "oWallLight", kWallSprite, -1, {}},
    };
    objects.insert(objects.end(), extra.begin(), extra.end());
    const char* const words[] = {"Create", "Destroy",  "Alarm",      "Step",    "Collision",
                                 "Keyboard", "Mouse", "Other", "Draw", "KeyPress", "KeyRelease", "Trigger", "CleanUp"};
    int32_t slots = kWallLight + 1;
    for (const TestObject& o : objects) slots = std::max(slots, o.index + 1);
    std::vector<datawin::ObjectRecord> records(static_cast<size_t>(slots));
    std::vector<bool> empty(records.size(), true);
    for (const TestObject& o : objects) {
      datawin::ObjectRecord& r = records[size_t(o.index)];
      r.name = o.name;
      r.sprite = o.sprite;
      r.parent = o.parent;
      r.visible = o.visible;
      for (auto [type, subtype] : o.events) {
        const std::string routine =
            std::string("bws_Object_") + o.name + "_" + words[type] + "_" + std::to_string(subtype);
        r.events.push_back({type, subtype, Code(routine)});
      }
      empty[size_t(o.index)] = false;
    }
    datawin::WriteObjectsChunk(w, records, 17, empty);
    datawin::BackgroundRecord tiles;
    tiles.name = "tsDungeon";
    tiles.hasPage = false;
    tiles.tileWidth = tiles.tileHeight = 8;
    tiles.columns = 156;
    for (uint32_t t = 0; t < 156u * kTilesetRows; ++t) tiles.frames.push_back(t);
    datawin::WriteBackgroundChunk(w, {tiles});
  }

  RoutineFrame frame_{nullptr, nullptr, "test"};
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

}  // namespace bw::game::test
