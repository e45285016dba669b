// The dungeon map on a real graphics device: each room's two pictures drawn from its object grids,
// the level map and door map composed from them, the explored map and its count, and the clean-up.
// Pictures are read back from the sprites' pixels (0xAABBGGRR words; a game colour 0xBBGGRR with
// full alpha reads as 0xFFBBGGRR).

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/asset_ids.h"
#include "game/core/map_picture.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"
#include "tests/fixtures/game/game_test_world.h"
#include "runner/graphics/bitmap32.h"
#include "runner/main/function_binding.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/surface_table.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/heap/rvalue_convert.h"

namespace bw::game::map_test {

BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(sprite_exists);
BW_FUNCTION(surface_exists);
BW_FUNCTION(surface_free);
BW_FUNCTION(surface_create);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(draw_clear_alpha);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(sprite_create_from_surface);
BW_FUNCTION(Map_GenerateRoomSprite);
BW_FUNCTION(Map_Init);
BW_FUNCTION(Map_GetCoordinate_Small);
BW_FUNCTION(Map_UpdateExploredRooms);
BW_FUNCTION(Map_Clear);
BW_VAR(Level);
BW_VAR(LargeMapItems);
BW_VAR(MapSurface);
BW_VAR(Index);
BW_VAR(IsBossLevel);
BW_VAR(Rooms);
BW_VAR(RoomCount);
BW_VAR(RoomsVisted);
BW_VAR(RoomsVistedPercent);
BW_VAR(Map_Sprite_All);
BW_VAR(Map_Sprite_Doors_All);
BW_VAR(Map_Sprite_Explored);
BW_VAR(Map_Sprite_Doors_Explored);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(MapX);
BW_VAR(MapY);
BW_VAR(MapW);
BW_VAR(MapH);
BW_VAR(Secret);
BW_VAR(Visited);
BW_VAR(TemplateObjGrid);
BW_VAR(Template);
BW_VAR(OutOfBounds);
BW_VAR(WallsUpper);
BW_VAR(ExtraCeilings);
BW_VAR(MapSpr);
BW_VAR(MapSpr_Visited);
BW_VAR(MapSpr_Doors);

// These are the colours Map_GenerateRoomSprite passes as decimals, with alpha 0xFF on top: 2368548
// is 0x242424, so a clear pixel of the full picture reads back as 0xFF242424. A colour changed
// there must be changed here and in the table of RoomPicturesMatchTheDeviceDrawingCellByCell.
constexpr uint32_t kFullClear = 0xFF242424u, kFullWall = 0xFF404040u, kBlack = 0xFF000000u;
constexpr uint32_t kExploredClear = 0xFF3C1E00u, kExploredFloor = 0xFF5A3C00u, kExploredWall = 0xFF825500u;

// The template class and subclass of each room, as TemplateCheck answers for them.
std::map<int, std::pair<int, int>> g_templates;
// Looks the room up by its index in the level's Rooms array, not by its grid position. A room with
// no entry matches no class, so rooms are ordinary unless a test registers them.
RValue& FakeTemplateCheck(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  const auto it = g_templates.find(RValue_ToInt32(args[0]));
  const bool match = it != g_templates.end() && it->second.first == RValue_ToInt32(args[1]) &&
                     it->second.second == RValue_ToInt32(args[2]);
  Value_ResultSetBool(result, match);
  return result;
}

// The graphics device is opened once for the whole suite, while each test gets its own frame,
// sprite table, mark list and TemplateCheck replacement. A test builds rooms, marks their grids,
// makes a level of them and then calls the map scripts, which find that level through the global
// Level.
class MapPictures : public test::GameWorld {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(64, 64)); }
  static void TearDownTestSuite() { device_test_support::CloseDevice(); }

  void SetUp() override {
    // TemplateCheck answers from g_templates while the test runs.
    CompiledCodeInfo info;
    Game_FillCompiledCode(&info);
    // The address of the table entry is kept, not a copy, because the replacement has to be
    // written into the entry itself and taken out again in TearDown.
    for (int32_t i = 0; i < info.routineCount; ++i)
      if (std::string(info.routines[i].name) == "bws_Script_TemplateCheck") templateCheck_ = &info.routines[i];
    // A failed assertion here ends SetUp and skips the test body, but TearDown still runs, which
    // is why TearDown checks this pointer for null.
    ASSERT_NE(templateCheck_, nullptr);
    // The real routine must be saved before the next line overwrites it, as TearDown has no other
    // way to put it back.
    realTemplateCheck_ = templateCheck_->routine;
    templateCheck_->routine = FakeTemplateCheck;
    ASSERT_TRUE(Load({"__Map"}));
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(64));
    // The game's one-pixel sprite, white, so its blend colour is the pixel's colour.
    Sprite_TableResize(asset::sPixel + 1);
    auto* pixel = new CSprite();
    const uint32_t white = 0xFFFFFFFFu;
    ASSERT_TRUE(pixel->LoadFromPixels(&white, 1, 1, 1, false, false, false, 0, 0, true));
    Sprite_TableFill(asset::sPixel, pixel, "sPixel");
    // The map outlives a test: ABossRoomHasPicturesOnlyOnABossLevel, for one, leaves room 0 as
    // class 9, subclass 0. Without this, the next test's room 0 would get no pictures.
    g_templates.clear();
    // Map_Clear empties this list whether or not there is a level, and the global code of __Map
    // does not create it, so the fixture has to.
    f.Global(LargeMapItems) = f.Call(ds_list_create);
  }
  void TearDown() override {
    // Put back first, so that later tests in the same process do not get the fake. The pointer is
    // null when SetUp stopped before finding the entry, and then there is nothing to restore.
    if (templateCheck_ != nullptr) templateCheck_->routine = realTemplateCheck_;
    // Batched draws are flushed while the frame is still open and the surfaces and sprites still
    // exist; the tables are emptied after that, and the base class is torn down last.
    Graphics::FlushBatch();
    GR_EndFrame(false);
    Surface_FreeAll();
    Sprite_TableClear();
    GameWorld::TearDown();
  }

  // A room record at a grid cell, w x h cells, with empty object grids (every cell floor).
  Value Room(int gridX, int gridY, int w = 1, int h = 1) {
    const Value room = RoutineFrame::NewStruct();
    f.Member(room, GridX) = gridX;
    f.Member(room, GridY) = gridY;
    // One grid cell is 32 map pixels: a room at grid cell (3, 1) starts at map pixel (96, 32), and
    // one of 2 x 1 cells is 64 x 32 pixels.
    f.Member(room, MapX) = gridX * 32;
    f.Member(room, MapY) = gridY * 32;
    f.Member(room, MapW) = w * 32;
    f.Member(room, MapH) = h * 32;
    // Map_Init takes -1 to mean the room is not secret; any other value keeps the room off the
    // level map.
    f.Member(room, Secret) = -1;
    f.Member(room, Visited) = false;
    // -1 names no sprite, so the first build finds nothing to delete and Map_Init draws no door
    // marks until a test sets some.
    for (VariableName* field : {&MapSpr, &MapSpr_Visited, &MapSpr_Doors}) f.Member(room, *field) = -1;
    const Value grids = RoutineFrame::NewStruct();
    for (VariableName* layer : {&OutOfBounds, &WallsUpper, &ExtraCeilings}) {
      // Each layer gets its own rows, and each row its own array, so a mark in one layer or row
      // does not show up in another.
      Value rows = RoutineFrame::Array({});
      for (int y = 0; y < h * 32; ++y) {
        Value row = RoutineFrame::Array({});
        // Filled from the last column down, so the first write already brings the row to its full
        // length: for a room two cells wide that write is at x = 63.
        for (int x = w * 32 - 1; x >= 0; --x) RValue_SetIndexed(row.Raw(), Value(false).Raw(), nullptr, x);
        RValue_SetIndexed(rows.Raw(), row.Raw(), nullptr, y);
      }
      f.Member(grids, *layer) = rows;
    }
    f.Member(room, TemplateObjGrid) = grids;
    // A template with none of the gridded layers: the marks a test makes are the room's only ones.
    f.Member(room, Template) = RoutineFrame::NewStruct();
    return room;
  }
  // The grids are indexed [y][x], the way Map_GenerateRoomSprite reads them. Marks must be made
  // before that script runs, because the pictures are composed then and do not follow later
  // changes to the grids.
  void Mark(const Value& room, VariableName& layer, int x, int y) {
    Value rows = f.Member(f.Member(room, TemplateObjGrid), layer);
    Value row = rows[y];
    RValue_SetIndexed(row.Raw(), Value(true).Raw(), nullptr, x);
  }
  // The level of these rooms as the global Level.
  Value MakeLevel(int index, bool boss, const std::vector<Value>& rooms) {
    const Value level = RoutineFrame::NewStruct();
    f.Member(level, Index) = index;
    f.Member(level, IsBossLevel) = boss;
    Value array = RoutineFrame::Array({});
    // The position in the vector becomes the room's index, the number that Map_GenerateRoomSprite
    // takes and that g_templates is keyed by.
    for (int i = int(rooms.size()) - 1; i >= 0; --i) RValue_SetIndexed(array.Raw(), rooms[i].Raw(), nullptr, i);
    f.Member(level, Rooms) = array;
    // Must equal the length of the Rooms array: Map_Init loops over the array's length, while
    // Map_UpdateExploredRooms and Map_Clear loop to RoomCount. It is also the divisor of the
    // explored share.
    f.Member(level, RoomCount) = int(rooms.size());
    f.Member(level, RoomsVisted) = 0;
    f.Member(level, RoomsVistedPercent) = 0;
    for (VariableName* field : {&Map_Sprite_All, &Map_Sprite_Doors_All, &Map_Sprite_Explored, &Map_Sprite_Doors_Explored})
      f.Member(level, *field) = -1;
    // The scripts take no level argument, so the level made last is the one they work on.
    f.Global(Level) = level;
    return level;
  }
  static uint32_t Pixel(const Value& sprite, int x, int y) {
    const CSprite* s = Sprite_Get(RValue_ToInt32(sprite.Raw()));
    // A missing sprite gives a word that matches no expected pixel: those are either 0 or have
    // alpha 0xFF. Returning 0 would make a missing map look like an empty one.
    if (s == nullptr || s->bitmapCount < 1) return 0xdeadbeefu;
    // Pixels are stored row by row: in a picture 64 wide, (6, 5) is word 5 * 64 + 6 = 326. The
    // coordinates are not checked, so they must lie inside the picture.
    return s->bitmaps[0]->pixels[size_t(y) * s->bitmaps[0]->width + x];
  }
  bool Exists(const Value& sprite) { return f.Call(sprite_exists, sprite).Truthy(); }
  // A sprite's size, origin and every pixel, for comparing two sprites whole.
  static std::string Describe(const Value& sprite) {
    const CSprite* s = Sprite_Get(RValue_ToInt32(sprite.Raw()));
    if (s == nullptr || s->bitmapCount < 1) return "no sprite";
    // The size is part of the text because a 32 x 64 and a 64 x 32 picture hold the same number of
    // pixels and could otherwise compare equal.
    std::string out = std::to_string(s->width) + "x" + std::to_string(s->height) + " origin " +
                      std::to_string(s->xOrigin) + "," + std::to_string(s->yOrigin) + ":";
    // Holds a space, eight hex digits and the terminating zero, ten characters in all.
    char word[12];
    for (uint32_t p : s->bitmaps[0]->pixels) {
      std::snprintf(word, sizeof word, " %08x", p);
      out += word;
    }
    return out;
  }
  // A rectangle as the device draws it: the one-pixel sprite stretched over it in a colour.
  struct Rect {
    int x, y, w, h, colour, alpha;
  };
  // The sprite the device makes of a cleared w x h surface with these rectangles drawn on it.
  Value DrawnOnDevice(int w, int h, int clearColour, int clearAlpha, const std::vector<Rect>& rects) {
    const Value surface = f.Call(surface_create, w, h);
    f.Call(surface_set_target, surface);
    f.Call(draw_clear_alpha, clearColour, clearAlpha);
    // The sprite is one pixel in size, so the scales are the rectangle's width and height in
    // pixels. The rectangles are drawn in list order, so a later one covers an earlier one.
    for (const Rect& r : rects)
      f.Call(draw_sprite_ext, Value::Asset(ASSET_SPRITE, asset::sPixel), 0, r.x, r.y, r.w, r.h, 0, r.colour, r.alpha);
    // Drawing is directed away from the surface before it is read and then freed. The sprite keeps
    // its own pixels, so it can still be compared after the surface is gone.
    f.Call(surface_reset_target);
    const Value sprite = f.Call(sprite_create_from_surface, surface, 0, 0, w, h, false, false, 0, 0);
    f.Call(surface_free, surface);
    return sprite;
  }

  // The map scripts work through globals, arguments and struct members and read nothing from a
  // calling instance, so null pointers will do here.
  RoutineFrame f{nullptr, nullptr, "test"};
  CompiledRoutineEntry* templateCheck_ = nullptr;
  CompiledRoutine realTemplateCheck_ = nullptr;
};

TEST_F(MapPictures, GlobalCodeStartsWithNoInstanceNoSurfaceAndTheMapShown) {
  // The global code stores noone, whose numeric value is -4.
  EXPECT_EQ(Global("MapInst").Real(), -4);
  EXPECT_FALSE(Global("MapHidden").Truthy());
  EXPECT_FALSE(f.Call(surface_exists, Global("MapSurface")).Truthy());
}

TEST_F(MapPictures, RoomPicturesDrawFloorThenWallsInsideATwoPixelBorder) {
  const Value room = Room(0, 0, 2, 1);
  // Row 5 ends up as these runs: clear 0 to 1, floor 2 to 4, clear 5, wall 6 to 7, floor 8 to 61,
  // clear 62 to 63. The two wall cells come from different layers but share a colour, so they form
  // one run.
  Mark(room, OutOfBounds, 5, 5);                                     // out of bounds only
  Mark(room, OutOfBounds, 6, 5), Mark(room, WallsUpper, 6, 5);       // both: the wall wins
  Mark(room, ExtraCeilings, 7, 5);
  Mark(room, WallsUpper, 1, 1);                                      // in the border: never drawn
  MakeLevel(1, false, {room});
  f.Call(Map_GenerateRoomSprite, 0);
  const Value full = f.Member(room, MapSpr), explored = f.Member(room, MapSpr_Visited);
  ASSERT_TRUE(Exists(full));
  ASSERT_TRUE(Exists(explored));
  EXPECT_EQ(Sprite_Get(RValue_ToInt32(full.Raw()))->width, 64);
  EXPECT_EQ(Sprite_Get(RValue_ToInt32(full.Raw()))->height, 32);
  // The room is 64 x 32, so the inner area runs from (2, 2) to (61, 29). The first cells test both
  // of its corners and the border pixels just outside them.
  const struct {
    int x, y;
    uint32_t full, explored;
  } cells[] = {
      {2, 2, kBlack, kExploredFloor},        {61, 29, kBlack, kExploredFloor},
      {1, 1, kFullClear, kExploredClear},    {62, 29, kFullClear, kExploredClear},
      {5, 5, kFullClear, kExploredClear},    {6, 5, kFullWall, kExploredWall},
      {7, 5, kFullWall, kExploredWall},
      // Floor on both sides of the marked cells: a run of one colour ends and starts where it should.
      {4, 5, kBlack, kExploredFloor},        {8, 5, kBlack, kExploredFloor},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(Pixel(full, c.x, c.y), c.full) << c.x << "," << c.y;
    EXPECT_EQ(Pixel(explored, c.x, c.y), c.explored) << c.x << "," << c.y;
  }
}

TEST_F(MapPictures, ARoomBuiltAgainKeepsOnePairOfPictures) {
  const Value room = Room(0, 0);
  MakeLevel(1, false, {room});
  f.Call(Map_GenerateRoomSprite, 0);
  // The handles are copied out now because the second build overwrites both fields. As sprite
  // handles are not reused, finding these gone shows that the old pictures were deleted.
  const Value first = f.Member(room, MapSpr), firstExplored = f.Member(room, MapSpr_Visited);
  f.Call(Map_GenerateRoomSprite, 0);
  EXPECT_FALSE(Exists(first));
  EXPECT_FALSE(Exists(firstExplored));
  EXPECT_TRUE(Exists(f.Member(room, MapSpr)));
  EXPECT_TRUE(Exists(f.Member(room, MapSpr_Visited)));
}

TEST_F(MapPictures, ABossRoomHasPicturesOnlyOnABossLevel) {
  for (bool boss : {false, true}) {
    const Value room = Room(1, 1);
    MakeLevel(1, boss, {room});
    // Must be set before the pictures are generated: outside a boss level the script returns early
    // for this class and leaves both fields at -1.
    g_templates[0] = {9, 0};
    f.Call(Map_GenerateRoomSprite, 0);
    f.Call(Map_Init);
    EXPECT_EQ(Exists(f.Member(room, MapSpr)), boss) << boss;
    const Value all = f.Member(f.Global(Level), Map_Sprite_All);
    // The room at grid cell (1, 1) covers map pixels 32 to 63 both ways, so (40, 40) is its own
    // pixel (8, 8), a floor cell. A map pixel no room was drawn on keeps the cleared value 0.
    EXPECT_EQ(Pixel(all, 40, 40), boss ? kBlack : 0u) << boss;
  }
}

TEST_F(MapPictures, TheLevelMapLeavesOutSecretAndHiddenMineRoomsButKeepsTheirDoors) {
  struct Case {
    int level, gridX, gridY, secret;
    bool onMap;
  };
  // Level index 10 is the mine, which hides rows 5 and below, row 4 except columns 4 and 5, and
  // the room at (5, 1). So (3, 4) is hidden there, while (2, 5) on level 9 is shown because the
  // rule does not apply.
  const Case cases[] = {
      {1, 3, 3, -1, true},  {1, 3, 3, 2, false},  // a secret room
      {10, 4, 4, -1, true}, {10, 5, 4, -1, true}, {10, 3, 4, -1, false}, {10, 2, 5, -1, false},
      {10, 5, 1, -1, false}, {10, 5, 2, -1, true}, {9, 2, 5, -1, true},
  };
  for (const Case& c : cases) {
    const Value room = Room(c.gridX, c.gridY);
    f.Member(room, Secret) = c.secret;
    MakeLevel(c.level, false, {room});
    f.Call(Map_GenerateRoomSprite, 0);
    // Its full picture serves as its door marks too.
    f.Member(room, MapSpr_Doors) = f.Member(room, MapSpr_Visited);
    f.Call(Map_Init);
    const Value level = f.Global(Level);
    const int px = c.gridX * 32 + 10, py = c.gridY * 32 + 10;
    EXPECT_EQ(Pixel(f.Member(level, Map_Sprite_All), px, py), c.onMap ? kBlack : 0u)
        << c.level << " " << c.gridX << "," << c.gridY << " secret " << c.secret;
    // The door marks here are the room's explored picture, so the door map shows the explored
    // floor colour where the level map would show black. That tells the two maps apart, and the
    // value is the same for hidden and shown rooms.
    EXPECT_EQ(Pixel(f.Member(level, Map_Sprite_Doors_All), px, py), kExploredFloor)
        << c.level << " " << c.gridX << "," << c.gridY << " secret " << c.secret;
  }
}

TEST_F(MapPictures, RoomsOfClassFourOrFiveSubclassOneAreOffBothLevelMaps) {
  for (int cls : {4, 5}) {
    const Value room = Room(0, 0);
    MakeLevel(1, false, {room});
    f.Call(Map_GenerateRoomSprite, 0);
    f.Member(room, MapSpr_Doors) = f.Member(room, MapSpr_Visited);
    // Set after the pictures are made, so the room has both a picture and door marks, and an empty
    // pixel on either map can come only from Map_Init leaving the room out.
    g_templates[0] = {cls, 1};
    f.Call(Map_Init);
    const Value level = f.Global(Level);
    EXPECT_EQ(Pixel(f.Member(level, Map_Sprite_All), 10, 10), 0u) << cls;
    EXPECT_EQ(Pixel(f.Member(level, Map_Sprite_Doors_All), 10, 10), 0u) << cls;
  }
}

TEST_F(MapPictures, TheWorkSurfaceIsMadeAgainWhenLostAndKeptOtherwise) {
  const Value room = Room(0, 0);
  MakeLevel(1, false, {room});
  f.Call(Map_Init);
  const Value surface = f.Global(MapSurface);
  ASSERT_TRUE(f.Call(surface_exists, surface).Truthy());
  f.Call(Map_Init);
  // Compares the handles themselves: Map_Init must reuse a living surface instead of making one on
  // each call.
  EXPECT_EQ(f.Global(MapSurface).Get().Raw()->i64, surface.Raw()->i64);
  // The global still holds the freed handle, so the next script has to notice that it names no
  // surface. The explored map is used this time because both scripts share the surface and each
  // makes it when needed.
  f.Call(surface_free, surface);
  f.Call(Map_UpdateExploredRooms);
  EXPECT_TRUE(f.Call(surface_exists, f.Global(MapSurface)).Truthy());
}

TEST_F(MapPictures, TheExploredMapCountsTheVisitedRoomsAfresh) {
  std::vector<Value> rooms;
  // Eight rooms to a row: rooms 0 to 7 fill the top row and 8 to 11 start the second, so room 9 is
  // at grid cell (1, 1).
  for (int i = 0; i < 12; ++i) rooms.push_back(Room(i % 8, i / 8));
  const Value level = MakeLevel(2, false, rooms);
  for (int i = 0; i < 12; ++i) f.Call(Map_GenerateRoomSprite, i);
  // Secret matters to Map_Init but not to the explored map, so this room must still be drawn and
  // counted once visited.
  f.Member(rooms[3], Secret) = 1;
  for (int i : {0, 3, 9}) f.Member(rooms[i], Visited) = true;
  f.Call(Map_UpdateExploredRooms);
  f.Call(Map_UpdateExploredRooms);
  EXPECT_EQ(f.Member(level, RoomsVisted).Real(), 3) << "recounted, not incremented";
  // The value is a fraction, not a number out of 100: 3 visited rooms of 12 give 0.25.
  EXPECT_EQ(f.Member(level, RoomsVistedPercent).Real(), 0.25);
  const Value explored = f.Member(level, Map_Sprite_Explored);
  EXPECT_EQ(Pixel(explored, 3 * 32 + 10, 10), kExploredFloor) << "a visited secret room is shown";
  EXPECT_EQ(Pixel(explored, 1 * 32 + 10, 10), 0u) << "an unvisited room is not";
}

TEST_F(MapPictures, ClassFourOrFiveSubclassOneRoomsCountOnlyOnLevelZero) {
  for (int index : {0, 1}) {
    const Value a = Room(0, 0), b = Room(1, 0);
    const Value level = MakeLevel(index, false, {a, b});
    f.Call(Map_GenerateRoomSprite, 0);
    f.Call(Map_GenerateRoomSprite, 1);
    // Applies to the second room, at grid cell (1, 0), whose pixel (10, 10) is map pixel (42, 10).
    // Past level 0 it is neither counted nor drawn, so the count falls from 2 to 1.
    g_templates[1] = {4, 1};
    f.Member(a, Visited) = true;
    f.Member(b, Visited) = true;
    f.Call(Map_UpdateExploredRooms);
    EXPECT_EQ(f.Member(level, RoomsVisted).Real(), index == 0 ? 2 : 1) << index;
    EXPECT_EQ(Pixel(f.Member(level, Map_Sprite_Explored), 42, 10), index == 0 ? kExploredFloor : 0u) << index;
    g_templates.clear();
  }
}

TEST_F(MapPictures, ClearingDeletesEveryMapSpriteOnceAndEmptiesTheMarks) {
  const Value room = Room(0, 0);
  const Value level = MakeLevel(1, false, {room});
  f.Call(Map_GenerateRoomSprite, 0);
  f.Member(room, Visited) = true;
  f.Call(Map_Init);
  f.Call(Map_UpdateExploredRooms);
  f.Call(ds_list_add, f.Global(LargeMapItems), 5);
  // The handles are collected before the clean-up so that each can be checked afterwards. The
  // room's door marks are left at -1, which also takes Map_Clear past a field that names no
  // sprite.
  std::vector<Value> sprites;
  for (VariableName* field : {&Map_Sprite_All, &Map_Sprite_Doors_All, &Map_Sprite_Explored, &Map_Sprite_Doors_Explored})
    sprites.push_back(f.Member(level, *field));
  for (VariableName* field : {&MapSpr, &MapSpr_Visited}) sprites.push_back(f.Member(room, *field));
  // Without this check, a sprite that was never made would pass for a deleted one below.
  for (const Value& s : sprites) ASSERT_TRUE(Exists(s));
  f.Call(Map_Clear);
  for (const Value& s : sprites) EXPECT_FALSE(Exists(s));
  EXPECT_EQ(f.Call(ds_list_size, f.Global(LargeMapItems)).Int(), 0);
  EXPECT_TRUE(f.Call(surface_exists, f.Global(MapSurface)).Truthy()) << "the work surface serves the next level";
  // The fields still hold the deleted handles, so this call relies on the sprite_exists test made
  // before each deletion.
  f.Call(Map_Clear);  // nothing left to delete

  // A number is not a struct, so Map_Clear skips the sprites and goes straight to emptying the
  // list.
  f.Global(Level) = 0;  // no level: only the marks are emptied
  f.Call(ds_list_add, f.Global(LargeMapItems), 5);
  f.Call(Map_Clear);
  EXPECT_EQ(f.Call(ds_list_size, f.Global(LargeMapItems)).Int(), 0);
}

// The pictures are composed off the device; each must be the sprite the device drew before.
TEST_F(MapPictures, AComposedPictureIsTheSpriteTheDeviceDraws) {
  struct Case {
    const char* what;
    int w, h, clearColour, clearAlpha;
    std::vector<Rect> rects;
  };
  // Clipping decides most of these: the mark at y = -5 with height 8 leaves rows 0 to 2, and the
  // one at x = 40 in a picture 32 wide leaves nothing. In the second case the run over row 31
  // spans the full width and so takes the single-fill path, then loses columns 40 to 63 to the
  // last rectangle.
  const Case cases[] = {
      {"door marks on a clear picture, one cut by each edge", 32, 32, 0, 0,
       {{16, -5, 4, 8, 0x6E6E6E, 1}, {16, 29, 4, 8, 0x6E6E6E, 1}, {-5, 12, 8, 4, 0x6E6E6E, 1},
        {29, 12, 8, 4, 0x6E6E6E, 1}}},
      {"overlapping runs: the last one wins", 64, 32, 2368548, 1,
       {{2, 2, 60, 1, 0, 1}, {5, 2, 3, 1, 4210752, 1}, {0, 31, 64, 1, 8541440, 1}, {40, 10, 30, 30, 5913600, 1}}},
      {"a mark wholly outside", 32, 64, 0, 0, {{40, 3, 4, 8, 0x6E6E6E, 1}, {3, 3, 1, 1, 0x6E6E6E, 1}}},
  };
  for (const Case& c : cases) {
    const Value drawn = DrawnOnDevice(c.w, c.h, c.clearColour, c.clearAlpha, c.rects);
    const Value surface = f.Call(surface_create, c.w, c.h);
    // Declared outside the block so that it outlives the picture, whose destructor deletes the
    // buffer at the closing brace. The sprite must not depend on that buffer.
    Value composed;
    {
      MapPicture picture(f, c.w, c.h);
      // A new picture's pixels are undefined, so the first fill has to cover the whole of it, just
      // as the device starts from a cleared surface.
      picture.Fill(0, 0, c.w, c.h, c.clearColour, c.clearAlpha);
      for (const Rect& r : c.rects) picture.Fill(r.x, r.y, r.w, r.h, r.colour, r.alpha);
      composed = picture.MakeSprite(surface, c.w, c.h);
    }
    f.Call(surface_free, surface);
    EXPECT_EQ(Describe(composed), Describe(drawn)) << c.what;
  }
}

// A room's two pictures against the device drawing them cell by cell, as they were made before:
// rooms of each size with walls, ceilings and out-of-bounds cells in and next to the border.
TEST_F(MapPictures, RoomPicturesMatchTheDeviceDrawingCellByCell) {
  struct Case {
    int w, h;
    std::vector<std::pair<int, int>> out, walls, ceilings;
  };
  // Cells such as (0, 0), (31, 31) and (62, 10) lie in the border and must leave no trace. In the
  // second case, row 5 has cells 10 to 12 out of bounds, a wall at 11 and ceilings at 12 and 13,
  // so 10 stays clear, 11 to 13 are wall and 14 is floor again.
  const Case cases[] = {
      {1, 1, {{2, 2}, {3, 2}, {29, 29}, {0, 0}}, {{2, 3}, {31, 31}, {29, 2}}, {{4, 4}, {5, 4}}},
      {2, 1, {{10, 5}, {11, 5}, {12, 5}}, {{11, 5}, {61, 29}, {2, 29}}, {{12, 5}, {13, 5}, {62, 10}}},
      {1, 2, {{2, 61}, {29, 61}}, {{7, 30}, {7, 31}, {7, 32}}, {{1, 40}, {28, 40}}},
      {2, 2, {{30, 30}, {31, 30}, {32, 30}, {33, 30}}, {{33, 30}}, {{2, 2}, {61, 61}}},
  };
  // Given in the same order as the pictures array below: the full picture first, then the explored
  // one.
  const struct {
    int clear, floor, wall;
  } colours[] = {{2368548, 0, 4210752}, {3939840, 5913600, 8541440}};
  for (const Case& c : cases) {
    const Value room = Room(0, 0, c.w, c.h);
    for (const auto& [x, y] : c.out) Mark(room, OutOfBounds, x, y);
    for (const auto& [x, y] : c.walls) Mark(room, WallsUpper, x, y);
    for (const auto& [x, y] : c.ceilings) Mark(room, ExtraCeilings, x, y);
    MakeLevel(1, false, {room});
    f.Call(Map_GenerateRoomSprite, 0);
    const int w = c.w * 32, h = c.h * 32;
    auto marked = [&](const std::vector<std::pair<int, int>>& cells, int x, int y) {
      for (const auto& cell : cells)
        if (cell.first == x && cell.second == y) return true;
      return false;
    };
    const Value pictures[] = {f.Member(room, MapSpr), f.Member(room, MapSpr_Visited)};
    for (int p = 0; p < 2; ++p) {
      // Every inner pixel drawn alone, floor first and the wall over it.
      std::vector<Rect> rects;
      for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) {
          // An out-of-bounds cell gets no floor rectangle, so the clear colour shows through
          // unless a wall or ceiling is drawn there.
          if (!marked(c.out, x, y)) rects.push_back({x, y, 1, 1, colours[p].floor, 1});
          if (marked(c.walls, x, y) || marked(c.ceilings, x, y)) rects.push_back({x, y, 1, 1, colours[p].wall, 1});
        }
      // The reference is drawn one pixel at a time and knows nothing of runs, so a run that starts
      // or ends one pixel off shows up as a difference.
      EXPECT_EQ(Describe(pictures[p]), Describe(DrawnOnDevice(w, h, colours[p].clear, 1, rects)))
          << c.w << "x" << c.h << " picture " << p;
    }
  }
}

// Kept apart from MapPictures because the conversion is plain arithmetic and needs no graphics
// device.
class MapCoordinates : public test::GameWorld {
 protected:
  void SetUp() override { ASSERT_TRUE(Load({})); }
  RoutineFrame f{nullptr, nullptr, "test"};
};

TEST_F(MapCoordinates, SmallMapCoordinatesRoundHalvesToEven) {
  // The quotients are 0.5, 1.5, 2.5, -1.5 and 3.125. Rounding halves away from zero would give 1
  // and 3 for the first and third, so those two cases pin the rule down.
  const double cases[][2] = {{16, 0}, {48, 2}, {80, 2}, {-48, -2}, {100, 3}};
  for (const auto& c : cases) EXPECT_EQ(f.Call(Map_GetCoordinate_Small, c[0]).Real(), c[1]) << c[0];
}

}  // namespace bw::game::map_test
