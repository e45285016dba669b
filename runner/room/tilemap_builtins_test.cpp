// Tile words and tilemaps through the built-ins: the word bits, cells by cell and by room pixel
// with everything out of range, the masks, clearing, resizing, and maps found on their layers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "runner/room/layer_room_data.h"
#include "runner/tiles/backgrounds.h"
#include "runner/room/layer_builtins.h"
#include "tests/fixtures/runner/room/layer_test_support.h"
#include "runner/room/rooms.h"
#include "runner/tiles/tilemap_cell_cache.h"
#include "runner/tiles/tilemaps.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/script_array.h"
#include "runner/layers/layer_records.h"

namespace bw::layer_test {

using testing_io::Invoke;

// A room with a layer at x offset 6 and a 4 x 3 map of 16 x 16 tiles at (10, 0) on it, over a
// tileset of 6 tiles.
class Tilemaps : public LayerWorld {
 protected:
  void SetUp() override {
    LayerWorld::SetUp();
    TilesetAsset ts;
    ts.tileWidth = ts.tileHeight = 16;
    ts.tileCount = 6;
    Tiles_TilesetPutForTests(0, std::move(ts));
    layer_ = RoomLayers_CreateLayer(Room(), 0, "Tiles");
    layer_->xoffset = 6;
    auto made = Invoke(F_layer_tilemap_create, {Str("tiles"), Num(10), Num(0), Num(0), Num(4), Num(3)});
    EXPECT_EQ(made.error, "");
    EXPECT_EQ(Value_RefTypeCode(made.value.i64), kHandleTilemap);
    map_ = Value_RefIndex(made.value.i64);
  }
  void TearDown() override {
    TileGlobalMask = 0x7FFFFFFF;
    Backgrounds_Init();
    LayerWorld::TearDown();
  }
  double Word(BuiltinRoutine fn, std::vector<RValue> args) { return Invoke(fn, std::move(args)).real(); }
  // Whether the cell built-ins keep the map with that id, checked.
  static bool Kept(int32_t id) {
    const TilemapElement* t = Tilemap_Find(id, false);
    for (const TilemapCellCache& c : g_tilemapCells)
      if (t != nullptr && c.map == t && c.id == id) return true;
    return false;
  }
  // The map as scripts hold it: the reference layer_tilemap_create gives (the kept maps answer
  // calls that name their map so).
  RValue MapRef(int32_t id = -1) const {
    RValue ref;
    ref.flags = 0;
    Value_InitRef(&ref, kHandleTilemap, id == -1 ? map_ : id);
    return ref;
  }
  // A 3 x 2 map on the layer whose cells still lie packed as the data file holds them: 9, 9, 9
  // on the first row, 9, 1, 2 on the second.
  TilemapElement* PackedMap(int32_t* id) {
    static const uint8_t kPacked[] = {0x83, 9, 0, 0, 0, 0x02, 1, 0, 0, 0, 2, 0, 0, 0};
    TilemapElement* t = ElementPool_TakeTilemap();
    t->tileset = 0;
    t->width = 3;
    t->height = 2;
    t->packed = kPacked;
    t->packedLength = sizeof kPacked;
    *id = RoomLayers_AddElement(Room(), layer_, t, false);
    return t;
  }
  RoomLayer* layer_ = nullptr;
  int32_t map_ = -1;
};

TEST_F(Tilemaps, TileWordBits) {
  const double mirrorFlipRotate5 = 0x70000005;
  struct Case {
    BuiltinRoutine fn;
    std::vector<double> args;
    double want;
  } cases[] = {
      {F_tile_set_empty, {mirrorFlipRotate5}, 0x70000000},
      {F_tile_get_empty, {0x70000000}, 1},
      {F_tile_get_empty, {5}, 0},
      {F_tile_set_index, {0x10000003, 7}, 0x10000007},
      {F_tile_set_index, {0, 0x80000}, 0x80000},
      {F_tile_get_index, {0x80000}, 0},
      {F_tile_set_flip, {0, 0.5}, 0},
      {F_tile_set_flip, {0, 0.51}, 0x20000000},
      {F_tile_set_mirror, {0x20000000, 1}, 0x30000000},
      {F_tile_set_rotate, {0x70000000, 0}, 0x30000000},
      {F_tile_get_flip, {0x20000000}, 1},
      {F_tile_get_mirror, {0x20000000}, 0},
      {F_tile_get_rotate, {0x40000000}, 1},
      {F_tile_get_index, {0x7FFFFFFF}, 0x7FFFF},
  };
  for (const Case& c : cases) {
    std::vector<RValue> args;
    for (double a : c.args) args.push_back(Num(a));
    EXPECT_EQ(Word(c.fn, args), c.want) << c.args[0];
  }
  // A word with bit 31 set comes back negative.
  EXPECT_LT(Word(F_tile_set_mirror, {Num(-2147483648.0), Num(1)}), 0);
  auto wrong = Invoke(F_tile_get_index, {});
  EXPECT_EQ(wrong.error, "tilemap_tile_get_index() - wrong number of arguments");
  EXPECT_EQ(wrong.real(), -1);
  Invoke(F_tilemap_set_global_mask, {Num(0x0FFFFFFF)});
  EXPECT_EQ(Word(F_tilemap_get_global_mask, {}), 268435455);
}

// A map at x 10 on a layer offset by 6, 16-pixel tiles, 4 columns: its pixels run from 16 to
// 80; the right and bottom edges are outside.
TEST_F(Tilemaps, PixelsMapToCellsAndEdgesAreOutside) {
  struct Case {
    float x, y;
    double column, row;
  } cases[] = {{16, 0, 0, 0},     {31.99f, 5, 0, 0}, {32, 5, 1, 0},      {15.9f, 5, -1, -1},
               {79.99f, 47.99f, 3, 2}, {80, 5, -1, -1}, {20, 48, -1, -1},  {20, -0.01f, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(Word(F_tilemap_get_cell_x_at_pixel, {Num(map_), Num(c.x), Num(c.y)}), c.column) << c.x;
    EXPECT_EQ(Word(F_tilemap_get_cell_y_at_pixel, {Num(map_), Num(c.x), Num(c.y)}), c.row) << c.y;
  }
  // A point that is not a number is outside, in either axis.
  const double nan = std::nan("");
  EXPECT_EQ(Word(F_tilemap_get_at_pixel, {Num(map_), Num(nan), Num(5)}), -1);
  EXPECT_EQ(Word(F_tilemap_get_at_pixel, {Num(map_), Num(20), Num(nan)}), -1);
  EXPECT_FALSE(Invoke(F_tilemap_set_at_pixel, {Num(map_), Num(1), Num(nan), Num(nan)}).value.real);
}

// Every pixel of the map reads the word of the cell whose floor it falls in, right up to each
// cell's far edge, whole and fractional positions alike.
TEST_F(Tilemaps, EachPixelReadsTheWordOfItsCell) {
  Tileset_Get(0)->tileCount = 5000;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column)
      ASSERT_TRUE(Invoke(F_tilemap_set, {Num(map_), Num(100 + 10 * row + column), Num(column), Num(row)}).value.real);
  const float edges[] = {0, 0.25f, 0.5f, 1, 7.75f, 8, 15, 15.5f, 15.99f};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column)
      for (float dx : edges)
        for (float dy : edges) {
          const float px = 16 + 16 * column + dx, py = 16 * row + dy;
          EXPECT_EQ(Word(F_tilemap_get_at_pixel, {Num(map_), Num(px), Num(py)}), 100 + 10 * row + column)
              << px << ", " << py;
        }
}

TEST_F(Tilemaps, CellsAreWrittenAndReadInRangeOnly) {
  EXPECT_TRUE(Invoke(F_tilemap_set, {Num(map_), Num(5), Num(3), Num(2)}).value.real);
  EXPECT_EQ(Word(F_tilemap_get, {Num(map_), Num(3), Num(2)}), 5);
  for (auto [cx, cy] : std::vector<std::pair<double, double>>{{-1, 0}, {4, 0}, {0, 3}, {0, -1}, {1e9, 0}}) {
    auto set = Invoke(F_tilemap_set, {Num(map_), Num(1), Num(cx), Num(cy)});
    EXPECT_EQ(set.value.Kind(), KIND_BOOL);
    EXPECT_FALSE(set.value.real) << cx << "," << cy;
    EXPECT_EQ(Word(F_tilemap_get, {Num(map_), Num(cx), Num(cy)}), -1) << cx << "," << cy;
  }
  // Index tests: the tileset has 6 tiles.
  EXPECT_FALSE(Invoke(F_tilemap_set, {Num(map_), Num(6), Num(0), Num(0)}).value.real);
  EXPECT_NE(ConsoleText().find("tilemap_set() - tile index outside tile set size\n"), std::string::npos);
  EXPECT_FALSE(Invoke(F_tilemap_set_at_pixel, {Num(map_), Num(6 + 0x80000000), Num(20), Num(5)}).value.real);
  EXPECT_NE(ConsoleText().find("tilemap_set_at_pixel() - tile index outside tile set count\n"), std::string::npos);
  const double mirrored5 = 0x10000005;
  EXPECT_TRUE(Invoke(F_tilemap_set_at_pixel, {Num(map_), Num(mirrored5), Num(20), Num(5)}).value.real);
  EXPECT_EQ(Word(F_tilemap_get_at_pixel, {Num(map_), Num(20), Num(5)}), mirrored5) << "stored unmasked";
  EXPECT_EQ(Word(F_tilemap_get_at_pixel, {Num(map_), Num(80), Num(5)}), -1);
  EXPECT_FALSE(Invoke(F_tilemap_set_at_pixel, {Num(map_), Num(1), Num(80), Num(5)}).value.real);
  // A map mask lets a large index pass its test; the stored word keeps it.
  Invoke(F_tilemap_set_mask, {Num(map_), Num(0x0000FFFF)});
  EXPECT_EQ(Word(F_tilemap_get_mask, {Num(map_)}), 0xFFFF);
  Tileset_Get(0)->tileCount = 5000;
  EXPECT_TRUE(Invoke(F_tilemap_set, {Num(map_), Num(70000), Num(1), Num(1)}).value.real);
  EXPECT_EQ(Word(F_tilemap_get, {Num(map_), Num(1), Num(1)}), 70000);
  // Not a tilemap: a console line, no write.
  EXPECT_FALSE(Invoke(F_tilemap_set, {Num(map_ + 1000), Num(1), Num(0), Num(0)}).value.real);
  EXPECT_NE(ConsoleText().find("tilemap_set() - couldn't find specified tilemap\n"), std::string::npos);
}

TEST_F(Tilemaps, ClearResizeAndEmptyMaps) {
  Invoke(F_tilemap_set, {Num(map_), Num(1), Num(0), Num(0)});
  Invoke(F_tilemap_set, {Num(map_), Num(2), Num(1), Num(0)});
  Invoke(F_tilemap_set, {Num(map_), Num(3), Num(0), Num(2)});
  Invoke(F_tilemap_set_width, {Num(map_), Num(2)});
  Invoke(F_tilemap_set_height, {Num(map_), Num(5)});
  EXPECT_EQ(Word(F_tilemap_get_width, {Num(map_)}), 2);
  EXPECT_EQ(Word(F_tilemap_get_height, {Num(map_)}), 5);
  EXPECT_EQ(Word(F_tilemap_get, {Num(map_), Num(0), Num(0)}), 1);
  EXPECT_EQ(Word(F_tilemap_get, {Num(map_), Num(1), Num(0)}), 2);
  EXPECT_EQ(Word(F_tilemap_get, {Num(map_), Num(0), Num(2)}), 3);
  EXPECT_EQ(Word(F_tilemap_get, {Num(map_), Num(1), Num(4)}), 0);
  EXPECT_EQ(Invoke(F_tilemap_set_width, {Num(map_)}).error, "tilemap_set_width() - wrong number of arguments");
  Invoke(F_tilemap_set_width, {Num(map_), Num(0)});
  Invoke(F_tilemap_set_height, {Num(map_), Num(-3)});
  EXPECT_EQ(Word(F_tilemap_get_width, {Num(map_)}), 1);
  EXPECT_EQ(Word(F_tilemap_get_height, {Num(map_)}), 1);
  // More cells than a map holds leave the map as it is.
  Invoke(F_tilemap_set_width, {Num(map_), Num(static_cast<double>(kMaxTilemapCells) + 1)});
  Invoke(F_tilemap_set_height, {Num(map_), Num(4)});
  EXPECT_EQ(Word(F_tilemap_get_width, {Num(map_)}), 1);
  EXPECT_EQ(Word(F_tilemap_get_height, {Num(map_)}), 4);
  Invoke(F_tilemap_set_height, {Num(map_), Num(1)});
  Invoke(F_tilemap_clear, {Num(map_), Num(0x7FFFF)});
  EXPECT_EQ(Word(F_tilemap_get, {Num(map_), Num(0), Num(0)}), 0x7FFFF) << "clear stores unvalidated";

  auto empty = Invoke(F_layer_tilemap_create, {Str("tiles"), Num(0), Num(0), Num(0), Num(0), Num(5)});
  const double id = Value_RefIndex(empty.value.i64);
  EXPECT_FALSE(Invoke(F_tilemap_set, {Num(id), Num(1), Num(0), Num(0)}).value.real);
  EXPECT_NE(ConsoleText().find("tilemap_set() - tilemap is 0 by 0, not setting anything\n"), std::string::npos);
  Invoke(F_tilemap_set_width, {Num(id), Num(0)});
  EXPECT_FALSE(Invoke(F_tilemap_set, {Num(id), Num(1), Num(0), Num(0)}).value.real) << "still 0 by 5";
  Invoke(F_tilemap_set_width, {Num(id), Num(3)});
  EXPECT_TRUE(Invoke(F_tilemap_set, {Num(id), Num(1), Num(2), Num(4)}).value.real);
  // Negative sizes make an empty map rather than a huge block.
  auto negative = Invoke(F_layer_tilemap_create, {Str("tiles"), Num(0), Num(0), Num(0), Num(-4), Num(5)});
  EXPECT_EQ(Word(F_tilemap_get_width, {Num(Value_RefIndex(negative.value.i64))}), 0);
  auto huge = Invoke(F_layer_tilemap_create, {Str("tiles"), Num(0), Num(0), Num(0), Num(65536), Num(65536)});
  EXPECT_EQ(Word(F_tilemap_get_width, {Num(Value_RefIndex(huge.value.i64))}), 0);
}

TEST_F(Tilemaps, MapsAreFoundOnTheirLayersAndDestroyedById) {
  auto first = Invoke(F_layer_tilemap_get_id, {Str("TILES")});
  EXPECT_EQ(Value_RefIndex(first.value.i64), map_);
  auto second = Invoke(F_layer_tilemap_create, {Str("tiles"), Num(0), Num(0), Num(0), Num(1), Num(1)});
  // The older map stays the one found: new elements go nearer the head of the list.
  EXPECT_EQ(Value_RefIndex(Invoke(F_layer_tilemap_get_id, {Str("tiles")}).value.i64), map_);
  EXPECT_EQ(Word(F_layer_tilemap_exists, {Str("tiles"), Num(map_)}), 1);
  const int32_t sprite = RoomLayers_AddElement(Room(), layer_, ElementPool_TakeSprite(), false);
  EXPECT_EQ(Word(F_layer_tilemap_exists, {Str("tiles"), Num(sprite)}), 0);
  Invoke(F_layer_tilemap_destroy, {Num(sprite)});
  EXPECT_EQ(RoomLayers_FindElement(Room(), sprite, nullptr), nullptr) << "any kind goes";
  RoomLayer* bare = RoomLayers_CreateLayer(Room(), 1, "bare");
  auto none = Invoke(F_layer_tilemap_get_id, {LayerRef(bare->id)});
  EXPECT_EQ(none.value.Kind(), KIND_REF);
  EXPECT_EQ(Value_RefIndex(none.value.i64), -1);
  EXPECT_EQ(ConsoleText().find("layer_tilemap_get_id"), std::string::npos) << "no line for no map";
  Invoke(F_layer_tilemap_get_id, {Str("nowhere")});
  EXPECT_NE(ConsoleText().find("layer_tilemap_get_id() - specified tilemap not found\n"), std::string::npos);
  (void)second;
}

// A map read from room data keeps its cells packed in the data image until a built-in needs
// them; tilemap_get decodes once into the map's own block.
TEST_F(Tilemaps, PackedCellsAreDecodedOnceIntoOwnCells) {
  int32_t id = -1;
  TilemapElement* t = PackedMap(&id);
  EXPECT_EQ(Word(F_tilemap_get, {Num(id), Num(2), Num(1)}), 2);
  EXPECT_EQ(t->packed, nullptr);
  const uint32_t* cells = t->cells;
  EXPECT_EQ(Word(F_tilemap_get, {Num(id), Num(0), Num(0)}), 9);
  EXPECT_EQ(t->cells, cells) << "decoded once";
  EXPECT_EQ((std::vector<uint32_t>(cells, cells + 6)), (std::vector<uint32_t>{9, 9, 9, 9, 1, 2}));
}

TEST(TileDecoding, RunsAndLiteralsWithMismatchesReported) {
  const uint8_t w[4] = {7, 0, 0, 0};
  const uint8_t stream[] = {0x83, w[0], w[1], w[2], w[3], 0x02, 1, 0, 0, 0, 2, 0, 0, 0};
  std::vector<uint32_t> six(6), five(5), eight(8);
  EXPECT_EQ(RoomLayers_DecodeTiles(stream, sizeof stream, six.data(), 6), sizeof stream);
  EXPECT_EQ(six, (std::vector<uint32_t>{7, 7, 7, 7, 1, 2}));
  RoomLayers_DecodeTiles(stream, sizeof stream, five.data(), 5);
  EXPECT_EQ(five, (std::vector<uint32_t>{7, 7, 7, 7, 1}));
  // Data that ends early stops at its end; the rest stays as it was.
  EXPECT_EQ(RoomLayers_DecodeTiles(stream, 8, eight.data(), 8), 6u) << "never past the data";
  EXPECT_EQ(eight, (std::vector<uint32_t>{7, 7, 7, 7, 0, 0, 0, 0}));
  const uint8_t zero[] = {0x00, 0x81, 3, 0, 0, 0};
  std::vector<uint32_t> two(2);
  RoomLayers_DecodeTiles(zero, sizeof zero, two.data(), 2);
  EXPECT_EQ(two, (std::vector<uint32_t>{3, 3}));
}

// The cell built-ins answer their common case (the room's last found element being the map)
// without the general lookup. Every case gives the same result, report, console line and cells
// whether or not the map is the last found element: references and numbers for the map, cells
// in and out of range (also reals that only fit an int32 after wrapping), words inside and
// outside the tileset, wrong counts, and a result that held a string.
TEST_F(Tilemaps, TheCommonCaseAnswersAsTheGeneralLookupDoes) {
  RValue ref;
  ref.flags = 0;
  Value_InitRef(&ref, kHandleTilemap, map_);
  const RValue id = Num(map_);
  const double nan = std::nan("");
  struct Case {
    BuiltinRoutine fn;
    bool byRef;
    std::vector<double> rest;
    bool stringResult;
  } cases[] = {
      {F_tilemap_set, true, {5, 1, 2}, false},
      {F_tilemap_set, false, {5, 3, 2}, false},
      {F_tilemap_set, true, {6, 1, 1}, false},                   // index of the tile count
      {F_tilemap_set, true, {-2147483645.0, 1, 1}, false},       // bit 31 and index 3
      {F_tilemap_set, true, {3e9, 0, 0}, false},                 // a word that wraps
      {F_tilemap_set, true, {2, -1, 0}, false},
      {F_tilemap_set, true, {2, 4, 0}, false},
      {F_tilemap_set, true, {2, 0, 3}, false},
      {F_tilemap_set, true, {2, 4294967297.0, 0}, false},        // wraps to column 1
      {F_tilemap_set, true, {2, -2147483648.0, 0}, false},
      {F_tilemap_set, true, {2, nan, 0}, false},
      {F_tilemap_set, true, {2, 1}, false},                      // wrong count
      {F_tilemap_set, true, {3, 2, 1}, true},
      {F_tilemap_get, true, {1, 2}, false},
      {F_tilemap_get, false, {3, 2}, false},
      {F_tilemap_get, true, {4, 0}, false},
      {F_tilemap_get, true, {0, -1}, false},
      {F_tilemap_get, true, {4294967297.0, 2}, false},
      {F_tilemap_get, true, {nan, 0}, false},
      {F_tilemap_get, true, {1}, false},                         // wrong count
      {F_tilemap_get, true, {1, 2}, true},
  };
  TilemapElement* map = Tilemap_Find(map_, false);
  ASSERT_NE(map, nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string answers[2];
    for (int lastFound = 0; lastFound < 2; ++lastFound) {
      for (int32_t k = 0; k < 12; ++k) map->cells[k] = static_cast<uint32_t>(k % 6);
      ASSERT_EQ(Tilemap_Find(map_, false), map);
      if (lastFound == 0) Room()->lastFoundElement = nullptr;
      ConsoleText().clear();
      std::vector<RValue> args{c.byRef ? ref : id};
      for (double a : c.rest) args.push_back(Num(a));
      RValue result;
      result.flags = 0;
      Value_InitUndefined(&result);
      if (c.stringResult) result = Str("held");
      std::string error;
      try {
        c.fn(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
      } catch (const VxBWSException& e) {
        error = testing_io::ThrownMessage(e.Value());
      }
      char line[128];
      std::snprintf(line, sizeof line, "%u %.17g|", result.Kind(), result.Kind() == KIND_STRING ? 0.0 : result.real);
      answers[lastFound] = line + error + "|" + ConsoleText() + "|";
      for (int32_t k = 0; k < 12; ++k) answers[lastFound] += std::to_string(map->cells[k]) + ",";
      RValue_ReleaseIfRef(&result);
    }
    EXPECT_EQ(answers[1], answers[0]) << "case " << i;
    EXPECT_NE(answers[1].substr(0, 2), "1 ") << "case " << i << ": a held string is replaced";
  }
}

// The cell built-ins keep the map they found, checked, for the calls after; every change that
// could alter an answer makes the next call find the map again. Each case reads or writes a
// cell once so that the map is kept, changes something, then checks what a call answers now:
// a kept map that was not forgotten would read or write freed cells, or test a word against a
// stale size, tileset or mask.
TEST_F(Tilemaps, EveryChangeToAKeptMapIsSeenByTheNextCall) {
  const double bigIndex5 = 0x10005;  // index 5 under a 0xFFFF mask, 0x10005 otherwise
  struct Case {
    const char* what;
    std::function<void()> before;  // run before the map is kept
    std::function<void()> change;
    std::function<void()> check;
  } cases[] = {
      {"narrower",
       nullptr,
       [this] { Invoke(F_tilemap_set_width, {Num(map_), Num(2)}); },
       [this] {
         EXPECT_EQ(Word(F_tilemap_get, {MapRef(), Num(3), Num(0)}), -1);
         EXPECT_FALSE(Invoke(F_tilemap_set, {MapRef(), Num(1), Num(3), Num(0)}).value.real);
       }},
      {"taller",
       nullptr,
       [this] { Invoke(F_tilemap_set_height, {Num(map_), Num(5)}); },
       [this] {
         EXPECT_TRUE(Invoke(F_tilemap_set, {MapRef(), Num(4), Num(0), Num(0)}).value.real);
         EXPECT_EQ(Tilemap_Find(map_, false)->cells[0], 4u) << "the new block";
         EXPECT_TRUE(Invoke(F_tilemap_set, {MapRef(), Num(2), Num(1), Num(4)}).value.real);
       }},
      {"another tileset",
       [] {
         TilesetAsset two;
         two.tileCount = 2;
         Tiles_TilesetPutForTests(1, std::move(two));
       },
       [this] { Invoke(F_tilemap_tileset, {Num(map_), Num(1)}); },
       [this] { EXPECT_FALSE(Invoke(F_tilemap_set, {MapRef(), Num(5), Num(0), Num(0)}).value.real); }},
      {"the tileset table",
       nullptr,
       [] {
         TilesetAsset two;
         two.tileCount = 2;
         Tiles_TilesetPutForTests(0, std::move(two));
       },
       [this] { EXPECT_FALSE(Invoke(F_tilemap_set, {MapRef(), Num(5), Num(0), Num(0)}).value.real); }},
      {"the map mask",
       [this] { Invoke(F_tilemap_set_mask, {Num(map_), Num(0xFFFF)}); },
       [this] { Invoke(F_tilemap_set_mask, {Num(map_), Num(0x7FFFFFFF)}); },
       [this, bigIndex5] {
         EXPECT_FALSE(Invoke(F_tilemap_set, {MapRef(), Num(bigIndex5), Num(0), Num(0)}).value.real);
       }},
      {"the global mask",
       [] { Invoke(F_tilemap_set_global_mask, {Num(0xFFFF)}); },
       [] { Invoke(F_tilemap_set_global_mask, {Num(0x7FFFFFFF)}); },
       [this, bigIndex5] {
         EXPECT_FALSE(Invoke(F_tilemap_set, {MapRef(), Num(bigIndex5), Num(0), Num(0)}).value.real);
       }},
      {"destroyed",
       nullptr,
       [this] { Invoke(F_layer_tilemap_destroy, {Num(map_)}); },
       [this] {
         EXPECT_EQ(Word(F_tilemap_get, {MapRef(), Num(0), Num(0)}), -1);
         EXPECT_NE(ConsoleText().find("tilemap_get() - couldn't find specified tilemap\n"), std::string::npos);
       }},
      {"destroyed, its id given to a new map",
       nullptr,
       [this] {
         Invoke(F_layer_tilemap_destroy, {Num(map_)});
         TilemapElement* t = ElementPool_TakeTilemap();
         t->id = map_;
         t->tileset = 0;
         t->width = 5;
         t->height = 3;
         t->cells = new uint32_t[15]();
         RoomLayers_AttachElement(Room(), layer_, t, false);
       },
       [this] {
         EXPECT_TRUE(Invoke(F_tilemap_set, {MapRef(), Num(3), Num(1), Num(1)}).value.real);
         EXPECT_EQ(Tilemap_Find(map_, false)->cells[6], 3u);
         EXPECT_EQ(Word(F_tilemap_get, {MapRef(), Num(4), Num(2)}), 0) << "its own size";
       }},
      {"the room ended",
       nullptr,
       [this] { RoomLayers_DestroyAll(Room()); },
       [this] { EXPECT_EQ(Word(F_tilemap_get, {MapRef(), Num(0), Num(0)}), -1); }},
      {"another current room",
       nullptr,
       [] {},
       [this] {
         CRoom other;
         CRoom* previous = g_currentRoom;
         g_currentRoom = &other;
         EXPECT_EQ(Word(F_tilemap_get, {MapRef(), Num(0), Num(0)}), -1);
         EXPECT_FALSE(Invoke(F_tilemap_set, {MapRef(), Num(1), Num(0), Num(0)}).value.real);
         g_currentRoom = previous;
         EXPECT_EQ(Word(F_tilemap_get, {MapRef(), Num(0), Num(0)}), 2) << "its own room again";
       }},
      {"a layer target room set",
       nullptr,
       [] {},
       [this] {
         CRoom other;
         other.persistent = true;
         std::vector<CRoom*>& table = Room_Table();
         const std::vector<CRoom*> saved = table;
         table.assign(1, &other);
         Invoke(F_layer_set_target_room, {Num(0)});
         EXPECT_EQ(Word(F_tilemap_get, {MapRef(), Num(0), Num(0)}), -1) << "looked for in that room";
         EXPECT_FALSE(Invoke(F_tilemap_set, {MapRef(), Num(1), Num(0), Num(0)}).value.real);
         Invoke(F_layer_reset_target_room, {});
         table = saved;
         EXPECT_EQ(Word(F_tilemap_get, {MapRef(), Num(0), Num(0)}), 2) << "the current room again";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (c.before) c.before();
    ASSERT_TRUE(Invoke(F_tilemap_set, {MapRef(), Num(2), Num(0), Num(0)}).value.real);
    ASSERT_EQ(Word(F_tilemap_get, {MapRef(), Num(0), Num(0)}), 2);
    ASSERT_TRUE(Kept(map_)) << "the map is kept";
    ConsoleText().clear();
    c.change();
    c.check();
  }
}

// A loop that reads one map and writes another keeps both; a third map takes the place of the
// one kept longest; forgetting one map leaves the other kept.
TEST_F(Tilemaps, TwoMapsAreKeptInTurn) {
  auto second = Invoke(F_layer_tilemap_create, {Str("tiles"), Num(0), Num(0), Num(0), Num(4), Num(3)});
  auto third = Invoke(F_layer_tilemap_create, {Str("tiles"), Num(0), Num(0), Num(0), Num(2), Num(2)});
  const int32_t copy = Value_RefIndex(second.value.i64), other = Value_RefIndex(third.value.i64);
  for (int32_t k = 0; k < 12; ++k) Tilemap_Find(map_, false)->cells[k] = static_cast<uint32_t>(k % 6);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      const double word = Word(F_tilemap_get, {MapRef(), Num(x), Num(y)});
      EXPECT_TRUE(Invoke(F_tilemap_set, {MapRef(copy), Num(word), Num(x), Num(y)}).value.real);
      EXPECT_TRUE(Kept(map_) && Kept(copy)) << x << "," << y;
    }
  }
  EXPECT_EQ((std::vector<uint32_t>(Tilemap_Find(copy, false)->cells, Tilemap_Find(copy, false)->cells + 12)),
            (std::vector<uint32_t>(Tilemap_Find(map_, false)->cells, Tilemap_Find(map_, false)->cells + 12)));
  EXPECT_EQ(Word(F_tilemap_get, {MapRef(other), Num(1), Num(1)}), 0);
  EXPECT_TRUE(Kept(other));
  EXPECT_FALSE(Kept(map_)) << "kept longest";
  EXPECT_TRUE(Kept(copy));
  Invoke(F_tilemap_set_width, {Num(copy), Num(1)});
  EXPECT_FALSE(Kept(copy));
  EXPECT_TRUE(Kept(other));
  EXPECT_EQ(Word(F_tilemap_get, {MapRef(copy), Num(1), Num(0)}), -1) << "the new width";
}

// Compiled code calls the cell built-ins by id: their direct forms answer from the caller's
// values. Every case answers by id exactly as the routine does on a map found afresh: result,
// report, console line and cells.
TEST_F(Tilemaps, CallsByIdAnswerAsTheRoutinesDo) {
  int setId = -1, getId = -1;
  if (!Function_Find("tilemap_set", &setId)) RoomLayers_RegisterBuiltins();
  ASSERT_TRUE(Function_Find("tilemap_set", &setId));
  ASSERT_TRUE(Function_Find("tilemap_get", &getId));
  ASSERT_NE(g_builtinFunctions.directForms[4][setId], nullptr);
  ASSERT_NE(g_builtinFunctions.directForms[3][getId], nullptr);
  RValue ref;
  ref.flags = 0;
  Value_InitRef(&ref, kHandleTilemap, map_);
  const double nan = std::nan("");
  struct Case {
    bool set;
    bool byRef;
    std::vector<double> rest;
  } cases[] = {
      {true, true, {5, 1, 2}},  {true, false, {5, 3, 2}},  {true, true, {6, 1, 1}},
      {true, true, {3e9, 0, 0}}, {true, true, {2, 4, 0}},   {true, true, {2, 4294967297.0, 0}},
      {true, true, {2, nan, 0}}, {true, true, {2, 1}},      {false, true, {1, 2}},
      {true, true, {-2147483645.0, 1, 1}},                  {true, true, {-2147483648.0, 1, 1}},
      {true, true, {-1, 0, 0}},
      {false, false, {3, 2}},    {false, true, {0, -1}},    {false, true, {4294967297.0, 2}},
      {false, true, {nan, 0}},   {false, true, {1, 2, 3}},
      // Cells past the int32 range, past the int64 range, and below zero truncating to zero.
      {false, true, {2147483648.0, 0}}, {true, true, {2, 1e19, 0}}, {false, true, {0, -9.3e18}},
      {false, true, {-0.5, 1}},         {true, true, {4, 3.99, -0.99}},
  };
  TilemapElement* map = Tilemap_Find(map_, false);
  ASSERT_NE(map, nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string answers[2];
    for (int byId = 0; byId < 2; ++byId) {
      for (int32_t k = 0; k < 12; ++k) map->cells[k] = static_cast<uint32_t>(k % 6);
      Invoke(F_tilemap_get, {Num(map_), Num(0), Num(0)});  // keeps the map
      if (byId == 0) Tiles_TilemapCellsForget();
      ConsoleText().clear();
      std::vector<RValue> args{c.byRef ? ref : Num(map_)};
      for (double a : c.rest) args.push_back(Num(a));
      std::vector<RValue*> pointers;
      for (RValue& a : args) pointers.push_back(&a);
      RValue result;
      result.flags = 0;
      Value_InitUndefined(&result);
      std::string error;
      try {
        if (byId == 1)
          Builtin_Call(nullptr, nullptr, result, static_cast<int>(args.size()), c.set ? setId : getId, pointers.data());
        else
          (c.set ? F_tilemap_set : F_tilemap_get)(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
      } catch (const VxBWSException& e) {
        error = testing_io::ThrownMessage(e.Value());
      }
      char line[128];
      std::snprintf(line, sizeof line, "%u %u %.17g|", result.Kind(), result.flags, result.real);
      answers[byId] = line + error + "|" + ConsoleText() + "|";
      for (int32_t k = 0; k < 12; ++k) answers[byId] += std::to_string(map->cells[k]) + ",";
    }
    EXPECT_EQ(answers[1], answers[0]) << "case " << i;
  }
}

}  // namespace bw::layer_test

namespace bw::layer_test {

// An enemy's water test reads the tile under it by id each step: the pixel read's direct form
// answers every call as the routine does, result, report and console line, whether the map is
// the room's last found element or not; the calls it does not take (a map by number, a point
// not of reals, a map not there) reach the routine. A map whose cells are still packed is
// decoded by the call either way.
TEST_F(Tilemaps, PixelReadsByIdAnswerAsTheRoutineDoes) {
  int id = -1;
  if (!Function_Find("tilemap_get_at_pixel", &id)) RoomLayers_RegisterBuiltins();
  ASSERT_TRUE(Function_Find("tilemap_get_at_pixel", &id));
  ASSERT_NE(g_builtinFunctions.directForms[3][id], nullptr);
  const double nan = std::nan("");
  struct Case {
    RValue map, x, y;
  } cases[] = {
      {MapRef(), Num(16), Num(0)},     {MapRef(), Num(31.99), Num(5)},   {MapRef(), Num(79.99), Num(47.99)},
      {MapRef(), Num(80), Num(5)},     {MapRef(), Num(15.9), Num(5)},    {MapRef(), Num(20), Num(48)},
      {MapRef(), Num(20), Num(-0.01)}, {MapRef(), Num(nan), Num(5)},     {MapRef(), Num(20), Num(nan)},
      {MapRef(), Num(1e30), Num(5)},   {Num(map_), Num(40), Num(20)},    {MapRef(), Str("40"), Num(20)},
      {MapRef(map_ + 1000), Num(40), Num(20)},
  };
  TilemapElement* map = Tilemap_Find(map_, false);
  ASSERT_NE(map, nullptr);
  for (int32_t k = 0; k < 12; ++k) map->cells[k] = static_cast<uint32_t>(100 + k);
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string answers[3];
    for (int way = 0; way < 3; ++way) {
      // The routine; by id with the map the last found element; by id without.
      ASSERT_EQ(Tilemap_Find(map_, false), map);
      if (way == 2) Room()->lastFoundElement = nullptr;
      ConsoleText().clear();
      RValue args[3] = {cases[i].map, cases[i].x, cases[i].y};
      RValue* pointers[3] = {&args[0], &args[1], &args[2]};
      RValue result;
      result.flags = 0;
      Value_InitUndefined(&result);
      std::string error;
      try {
        if (way == 0) F_tilemap_get_at_pixel(result, nullptr, nullptr, 3, args);
        else Builtin_Call(nullptr, nullptr, result, 3, id, pointers);
      } catch (const VxBWSException& e) {
        error = testing_io::ThrownMessage(e.Value());
      }
      char line[128];
      std::snprintf(line, sizeof line, "%u %u %.17g|", result.Kind(), result.flags, result.real);
      answers[way] = line + error + "|" + ConsoleText();
    }
    EXPECT_EQ(answers[1], answers[0]) << "case " << i;
    EXPECT_EQ(answers[2], answers[0]) << "case " << i;
  }
  // The pixel read by id gives the word itself: the last cell's.
  RValue args[3] = {MapRef(), Num(79.99), Num(47.99)};
  RValue* pointers[3] = {&args[0], &args[1], &args[2]};
  RValue result;
  result.flags = 0;
  Value_InitUndefined(&result);
  Builtin_Call(nullptr, nullptr, result, 3, id, pointers);
  EXPECT_EQ(result.real, 111);

  int32_t packedId = -1;
  TilemapElement* packed = PackedMap(&packedId);
  RValue packedArgs[3] = {MapRef(packedId), Num(6 + 16 * 2 + 1), Num(16 + 3)};
  RValue* packedPointers[3] = {&packedArgs[0], &packedArgs[1], &packedArgs[2]};
  Value_InitUndefined(&result);
  Builtin_Call(nullptr, nullptr, result, 3, id, packedPointers);
  EXPECT_EQ(result.real, 2);
  EXPECT_NE(packed->cells, nullptr) << "decoded by the call";
}

}  // namespace bw::layer_test
