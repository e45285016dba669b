/*
 * Checks the four tileset built-ins through the Call helper, with the tileset table filled in two
 * ways. One test writes a data file in memory and loads its BGND chunk, so the record goes through
 * the loader before tileset_get_info and tileset_get_name read it. The other puts assets into the
 * table directly, with page entries at known addresses and a texture of known size, so that
 * pointers and UVs can be compared exactly. Both begin and end with Backgrounds_Init, since the
 * table is global state.
 */
#include "runner/room/tileset_builtins.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runner/graphics/texture_table.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/tiles/backgrounds.h"
#include "runner/base/game_data_view.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/vx_object.h"
#include "tools/datawin/background_chunk.h"
#include "tools/datawin/datawin_writer.h"

namespace bw::tileset_builtins_test {

using testing_io::Call;
using testing_io::Num;

// Reads the BGND chunk of a written file straight into the tileset table.
void LoadTilesets(std::vector<uint8_t>& file) {
  // Starts past the 8 bytes of the outer header, then steps from chunk to chunk: a 4-byte name, a
  // 4-byte length that does not count these 8 bytes, then the data. The condition keeps the name
  // and length inside the file.
  for (size_t at = 8; at + 8 <= file.size();) {
    uint32_t length;
    std::memcpy(&length, file.data() + at + 4, 4);
    if (std::memcmp(file.data() + at, "BGND", 4) == 0) {
      Backgrounds_LoadChunk(ChunkView(file.data(), static_cast<uint32_t>(file.size()),
                                        static_cast<uint32_t>(at + 8), length, "BGND"));
      return;
    }
    at += 8 + length;
  }
  FAIL() << "no BGND chunk";
}

// For number members only: it reads the real without looking at the kind. A missing member gives
// -12345, which no expectation uses, so the check fails with a number instead of following a null
// pointer.
double Member(VxObjectBase* s, const char* name) {
  const RValue* v = VxObjectBase::FindSlotByName(s, name);
  return v != nullptr ? v->real : -12345;
}

TEST(TilesetBuiltins, InfoDescribesTheTilesetAndItsAnimatedTiles) {
  datawin::Writer w;
  datawin::BackgroundRecord r;
  r.name = "tsWater";
  r.hasPage = false;
  r.tileWidth = 8;
  r.tileHeight = 4;
  r.columns = 3;
  r.framesPerTile = 3;
  r.frameLengthMicros = 2500;
  // Three entries per tile, so these 18 make the 6 tiles expected below. Tile 2 holds 0, 9, 9: the
  // leading 0 ends its list, and the 9s behind it must not make it animated.
  r.frames = {0, 0, 0, 1, 2, 0, 0, 9, 9, 3, 3, 0, 4, 4, 4, 5, 6, 7};
  datawin::WriteBackgroundChunk(w, {r});
  std::vector<uint8_t> file = w.Finish();
  Backgrounds_Init();
  LoadTilesets(file);

  RValue info = Call(F_tileset_get_info, {Num(0)}).value;
  ASSERT_EQ(info.kind & KIND_MASK, KIND_OBJECT);
  VxObjectBase* s = info.obj;
  EXPECT_EQ(Member(s, "tile_width"), 8);
  EXPECT_EQ(Member(s, "tile_height"), 4);
  EXPECT_EQ(Member(s, "tile_columns"), 3);
  EXPECT_EQ(Member(s, "tile_count"), 6);
  EXPECT_EQ(Member(s, "frame_count"), 3);
  EXPECT_EQ(Member(s, "frame_length_ms"), 2.5);
  EXPECT_EQ(Member(s, "texture"), -1) << "no page entry: its own texture";
  EXPECT_EQ(Member(s, "width"), 0);

  const RValue* frames = VxObjectBase::FindSlotByName(s, "frames");
  ASSERT_NE(frames, nullptr);
  // Animated: tile 1 [1, 2] and tile 5 [5, 6, 7]. Not: tile 0 (empty), 2 (starts with 0),
  // 3 [3, 3] and 4 [4, 4, 4] (only the tile itself).
  for (const char* still : {"0", "2", "3", "4"})
    EXPECT_EQ(VxObjectBase::FindSlotByName(frames->obj, still), nullptr) << still;
  const RValue* tile5 = VxObjectBase::FindSlotByName(frames->obj, "5");
  ASSERT_NE(tile5, nullptr);
  ASSERT_EQ(tile5->arr->length, 3);
  EXPECT_EQ(tile5->arr->elements[2].real, 7);
  EXPECT_EQ(VxObjectBase::FindSlotByName(frames->obj, "1")->arr->length, 2);

  EXPECT_EQ(Call(F_tileset_get_name, {Num(0)}).text(), "tsWater");
  EXPECT_EQ(Call(F_tileset_get_name, {Num(1)}).text(), "<undefined>");
  // With no such tileset the built-in returns before it touches the result, so the undefined value
  // is the one the call began with.
  EXPECT_EQ(Call(F_tileset_get_info, {Num(1)}).value.kind, KIND_UNDEFINED);
  Backgrounds_Init();
}

// The texture of a tileset and the UVs of its region: a page entry on a 256 x 128 page, one
// trimmed to half its frame, one on a page that has no texture entry, one with no page entry at
// all, and a tileset that does not exist.
TEST(TilesetBuiltins, TextureAndUvsOfATilesetsRegion) {
  const int32_t page = GR_Texture_Create(256, 128, false, false, 6);
  ASSERT_NE(GR_Texture_GetEntry(page), nullptr);
  struct Entry {
    int16_t x, y, w, h, xOff, yOff, targetW, targetH, boundW, boundH, texture;
  };
  static_assert(sizeof(Entry) == sizeof(TexturePageEntry));
  // On the 256 x 128 page, entry 0 runs from 64/256 = 0.25 to 96/256 = 0.375 across and from 0 to
  // 32/128 = 0.25 down. The last two values of entry 1 are its 16 x 16 size over its 32 x 64
  // bounds: 0.5 and 0.25.
  const Entry entries[] = {
      {64, 0, 32, 32, 0, 0, 32, 32, 32, 32, static_cast<int16_t>(page)},
      {0, 64, 16, 16, 4, 2, 16, 16, 32, 64, static_cast<int16_t>(page)},
      {64, 0, 32, 32, 0, 0, 32, 32, 32, 32, 30000},
  };
  struct Case {
    int32_t entry;  // -1: no page entry
    std::vector<double> uvs;
  } cases[] = {
      {0, {0.25, 0, 0.375, 0.25, 0, 0, 1, 1}},
      {1, {0, 0.5, 0.0625, 0.625, 4, 2, 0.5, 0.25}},
      {2, {0, 0, 1, 1, 0, 0, 1, 1}},
      {-1, {0, 0, 1, 1, 0, 0, 1, 1}},
  };
  // Page entries lie in the data image, unaligned.
  std::vector<uint8_t> image(1 + sizeof entries);
  std::memcpy(image.data() + 1, entries, sizeof entries);

  Backgrounds_Init();
  for (size_t i = 0; i < std::size(cases); ++i) {
    TilesetAsset ts;
    // Set on every tileset but expected back only from the one without a page entry.
    ts.textureId = 7;
    if (cases[i].entry >= 0) ts.pageEntry = image.data() + 1 + cases[i].entry * sizeof(Entry);
    Tiles_TilesetPutForTests(static_cast<int>(i), std::move(ts));
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    auto r = Call(F_tileset_get_uvs, {Num(static_cast<double>(i))});
    EXPECT_EQ(r.error, "");
    ASSERT_EQ(r.value.kind & KIND_MASK, KIND_ARRAY);
    ASSERT_EQ(r.value.arr->length, 8);
    for (int32_t k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(r.value.arr->elements[k].real, cases[i].uvs[k]) << k;
    auto t = Call(F_tileset_get_texture, {Num(static_cast<double>(i))});
    ASSERT_EQ(t.value.kind & KIND_MASK, KIND_PTR);
    if (cases[i].entry >= 0)
      EXPECT_EQ(t.value.ptr, image.data() + 1 + cases[i].entry * sizeof(Entry)) << "its page entry";
    else
      EXPECT_EQ(reinterpret_cast<intptr_t>(t.value.ptr), 7) << "its own texture index";
  }
  for (auto fn : {&F_tileset_get_uvs, &F_tileset_get_texture}) {
    auto r = Call(fn, {Num(99)});
    EXPECT_EQ(r.error, "Trying to get texture from non-existing tileset.");
    EXPECT_EQ(r.value.kind & KIND_MASK, KIND_UNDEFINED) << "left unset";
  }
  Backgrounds_Init();
  GR_Texture_Free(page);
}

}  // namespace bw::tileset_builtins_test
