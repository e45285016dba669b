// A room's layers written by tools/datawin and read back by the room reader: every layer type
// and element kind with its fields, the order of layers and elements, the initial effect, damaged
// layer data refused with the loader's error, and the copy a started room makes.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/room/layer_room_data.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/main/game_data.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/room/room_record.h"
#include "runner/room/rooms.h"
#include "runner/value/objects/code_unit.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/room_chunk.h"

namespace bw::layer_room_data_test {

// Writes a room to game data in memory and loads it back. The loaded room points into those bytes,
// so file_ is a member and outlives the room that a test looks at.
class LayerFile : public ::testing::Test {
 protected:
  // Rooms go before the game data they point into, and the current room is cleared so that no
  // later test sees a freed one.
  void TearDown() override {
    Rooms_Free();
    g_currentRoom = nullptr;
    Value_CodeTableClear();
    GameData_Free();
  }
  bool Load(const datawin::RoomRecord& room) {
    datawin::Writer w;
    datawin::GameHeader h;
    // The room order names index 0, the single room written below, which the tests fetch with
    // Room_Get(0).
    h.roomOrder = {0};
    datawin::WriteHeaderChunk(w, h);
    datawin::WriteRoomChunk(w, {room});
    file_ = w.Finish();
    return Reload(file_);
  }
  // Drops what the previous load left, then runs the loader's two passes, the pre-scan first. The
  // bytes are not copied, so the caller keeps them alive for as long as the room is used; the
  // result is false when the loader refuses them.
  bool Reload(std::vector<uint8_t>& bytes) {
    Rooms_Free();
    GameData_Free();
    Value_CodeTableClear();
    GameData_PreScan(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return GameData_ProcessChunks(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  // Follows the next links from the head, so the result is in list order, which is the reverse of
  // the order in which the elements were built.
  static std::vector<const LayerElement*> Elements(const RoomLayer* l) {
    std::vector<const LayerElement*> out;
    for (const LayerElement* e = l->firstElement; e != nullptr; e = e->next) out.push_back(e);
    return out;
  }
  std::vector<uint8_t> file_;
};

// One layer of each type the test covers, with ids and depths deliberately out of step, so that
// sorting by depth cannot be mistaken for file order or id order.
datawin::RoomRecord LayeredRoom() {
  datawin::RoomRecord r;
  r.name = "rLayers";
  r.recordVersion = 3;
  r.layers.resize(7);
  datawin::RoomLayer& bg = r.layers[0];
  bg.name = "Background";
  bg.id = 5;
  bg.type = 1;
  bg.depth = 300;
  bg.hspeed = 1.5f;
  bg.visible = false;
  bg.effectEnabled = true;
  bg.effectType = "_filter_tint";
  // The leading number is the entry's type: 0 a number, 1 a colour, 2 a text or an image. Six
  // entries become four parameters: the two A entries merge and Img is dropped.
  bg.effectParams = {{1, "g_TintCol", "#FF0000FF"}, {0, "A", "1.5"}, {0, "A", "2"},
                     {2, "T", "text"},             {2, "Img", "pic.png"}, {0, "B", "3"}};
  bg.bgSprite = 4;
  bg.bgHtiled = true;
  // The top byte is the alpha and the low 24 bits are the blend colour: 0x80 gives 128/255, about
  // 0.502, and 0x102030 remains.
  bg.bgColour = 0x80102030;
  bg.bgFirstFrame = 2;
  bg.bgSpeed = 0.5f;
  bg.bgSpeedType = 1;
  datawin::RoomLayer& inst = r.layers[1];
  inst.name = "Instances";
  inst.id = 6;
  inst.type = 2;
  inst.depth = 0;
  inst.instanceIds = {100001, 100002, 100003};
  datawin::RoomLayer& assets = r.layers[2];
  assets.name = "Assets_gui_layer";
  assets.id = 9;
  assets.type = 3;
  assets.depth = 0;  // equal depth: after the instances layer
  assets.tiles.resize(1);
  // Among these are sprite 7, left 16, top 32 and xscale 2; the colour word splits into alpha 1
  // and blend 0x00FF00.
  assets.tiles[0] = {3, 4, 7, 16, 32, 8, 8, 2, 3, 0xFF00FF00};
  assets.sprites.resize(2);
  assets.sprites[0].name = "S1";
  assets.sprites[0].sprite = 2;
  assets.sprites[0].x = -5;
  assets.sprites[0].frameIndex = 1.5f;
  assets.sprites[0].colour = 0xFFFFFFFF;
  assets.sprites[1].name = "S2";
  assets.sequences.resize(1);
  assets.sequences[0].name = "Q";
  assets.sequences[0].sequence = 3;
  assets.sequences[0].headPosition = 12;
  assets.particleSystems.resize(1);
  assets.particleSystems[0].name = "P";
  assets.particleSystems[0].system = 1;
  assets.texts.resize(1);
  assets.texts[0].name = "T";
  assets.texts[0].text = "Hello";
  assets.texts[0].font = 2;
  assets.texts[0].alignment = 0x0102;
  assets.texts[0].frameWidth = 99;
  assets.texts[0].wrap = true;
  datawin::RoomLayer& tiles = r.layers[3];
  tiles.name = "Tiles_gui_gui_layer";
  tiles.id = 12;
  tiles.type = 4;
  tiles.depth = -100;
  tiles.tileset = 1;
  tiles.tilesWide = 3;
  tiles.tilesHigh = 2;
  // Six cells for the 3 by 2 map, mixing runs of equal cells with a single one that has a high bit
  // set, which must survive the packing.
  tiles.tileData = datawin::EncodeTileRuns({5, 5, 5, 0x10000001, 2, 2});
  datawin::RoomLayer& noMap = r.layers[4];
  noMap.name = "NoMap";
  noMap.id = 13;
  noMap.type = 4;
  noMap.depth = 50;
  // A tile layer without a tileset: it must load as a layer but with no tilemap element.
  noMap.tileset = -1;
  datawin::RoomLayer& effect = r.layers[5];
  effect.name = "Fx";
  effect.id = 20;
  effect.type = 6;
  effect.depth = 60;
  effect.effectType = "_filter_blur";
  datawin::RoomLayer& other = r.layers[6];
  other.name = "Other";
  other.id = 14;
  other.type = 7;
  other.depth = 70;
  return r;
}

TEST_F(LayerFile, LayersOfARoomRoundTrip) {
  ASSERT_TRUE(Load(LayeredRoom()));
  CRoom* room = Room_Get(0);
  ASSERT_NE(room, nullptr);
  std::vector<int32_t> ids;
  for (const RoomLayer* l = room->firstLayer; l != nullptr; l = l->next) ids.push_back(l->id);
  // Ascending depth: -100, 0, 0, 50, 60, 70, 300. Ids 6 and 9 share depth 0 and keep their file
  // order.
  EXPECT_EQ(ids, (std::vector<int32_t>{12, 6, 9, 13, 20, 14, 5}));
  EXPECT_EQ(room->layerCount, 7);
  // Later layers get ids above the highest one read.
  RoomLayer* made = RoomLayers_CreateLayer(nullptr, 0, nullptr);
  EXPECT_GT(made->id, 20);
  // The layer was made without a room, so freeing the rooms would not reach it. Its parts are
  // released before the layer itself goes back to the pool.
  Layers_FreeParts(made);
  Layers_ElementPoolReturnLayer(made);

  const RoomLayer* bg = RoomLayers_FindLayerById(room, 5);
  ASSERT_NE(bg, nullptr);
  EXPECT_STREQ(bg->name, "Background");
  EXPECT_EQ(bg->depth, 300);
  EXPECT_EQ(bg->hspeed, 1.5f);
  EXPECT_FALSE(bg->visible);
  EXPECT_TRUE(bg->effectEnabled);
  EXPECT_TRUE(bg->effectToBeEnabled);
  // The expected bits differ with the layer: 1 for this one, 2 for Assets_gui_layer and 4 for
  // Tiles_gui_gui_layer.
  EXPECT_EQ(bg->drawPassBits, 1);
  ASSERT_NE(bg->effectInfo, nullptr);
  EXPECT_EQ(bg->effectInfo->typeName, "_filter_tint");
  EXPECT_TRUE(bg->effectInfo->singleLayerOnly);
  ASSERT_EQ(bg->effectInfo->params.size(), 4u) << "A's two entries are one parameter; images are left out";
  // Each pair of hex digits is scaled by 255, so FF becomes 1 and 00 becomes 0.
  EXPECT_EQ(bg->effectInfo->params[0].numbers, (std::vector<float>{1, 0, 0, 1}));
  EXPECT_EQ(bg->effectInfo->params[1].name, "A");
  EXPECT_EQ(bg->effectInfo->params[1].numbers, (std::vector<float>{1.5f, 2}));
  // A text entry is type 2 in the file but type 4 once loaded, with its value in texts instead of
  // numbers.
  EXPECT_EQ(bg->effectInfo->params[2].type, 4);
  EXPECT_EQ(bg->effectInfo->params[2].texts, (std::vector<std::string>{"text"}));
  EXPECT_EQ(bg->effectInfo->params[3].name, "B");
  ASSERT_EQ(bg->elementCount, 1);
  const auto* back = static_cast<const BackgroundElement*>(bg->firstElement);
  ASSERT_EQ(back->kind, kElementBackground);
  EXPECT_STREQ(back->name, "Background");
  ASSERT_NE(back->data, nullptr);
  EXPECT_EQ(back->data->sprite, 4);
  EXPECT_TRUE(back->data->htiled);
  EXPECT_EQ(back->data->blend, 0x102030u);
  EXPECT_NEAR(back->data->alpha, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(back->data->imageIndex, 2);
  EXPECT_EQ(back->data->imageSpeed, 0.5f);
  EXPECT_EQ(back->data->speedType, 1);

  // Instances: built in file order, each at the head, so the list is reversed.
  const RoomLayer* inst = RoomLayers_FindLayerById(room, 6);
  std::vector<int32_t> instanceIds;
  for (const LayerElement* e : Elements(inst)) {
    ASSERT_EQ(e->kind, kElementInstance);
    instanceIds.push_back(static_cast<const InstanceElement*>(e)->instanceId);
    // Loading records just the instance ids; the elements have no instance to point to yet.
    EXPECT_EQ(static_cast<const InstanceElement*>(e)->instance, nullptr);
  }
  EXPECT_EQ(instanceIds, (std::vector<int32_t>{100003, 100002, 100001}));
  EXPECT_EQ(room->instanceElementIds.Count(), 3);

  const RoomLayer* assets = RoomLayers_FindLayerById(room, 9);
  EXPECT_EQ(assets->drawPassBits, 2);
  std::vector<int32_t> kinds;
  for (const LayerElement* e : Elements(assets)) kinds.push_back(e->kind);
  // Built as tile, sprites, sequence, particle system and text, each put at the head, so the list
  // reads backwards: text 9, particle system 6, sequence 8, two sprites 4, tile 7.
  EXPECT_EQ(kinds, (std::vector<int32_t>{9, 6, 8, 4, 4, 7}));
  const auto* text = static_cast<const TextElement*>(Elements(assets)[0]);
  EXPECT_STREQ(text->text, "Hello");
  // The text lies in the game data, so the element must not free it.
  EXPECT_FALSE(text->ownsText);
  EXPECT_EQ(text->font, 2);
  EXPECT_EQ(text->alignment, 0x0102u);
  EXPECT_EQ(text->frameWidth, 99);
  EXPECT_TRUE(text->wrap);
  EXPECT_EQ(text->blend, 0xFFFFFFu);
  EXPECT_EQ(static_cast<const ParticleSystemElement*>(Elements(assets)[1])->asset, 1);
  // The asset is known from the file, but no particle system runs for a room that is merely
  // loaded, hence -1.
  EXPECT_EQ(static_cast<const ParticleSystemElement*>(Elements(assets)[1])->system, -1);
  const auto* seq = static_cast<const SequenceElement*>(Elements(assets)[2]);
  EXPECT_EQ(seq->sequence, 3);
  EXPECT_EQ(seq->headPosition, 12);
  const auto* s2 = static_cast<const SpriteElement*>(Elements(assets)[3]);
  const auto* s1 = static_cast<const SpriteElement*>(Elements(assets)[4]);
  EXPECT_STREQ(s2->name, "S2");
  EXPECT_STREQ(s1->name, "S1");
  EXPECT_EQ(s1->x, -5);
  EXPECT_EQ(s1->imageIndex, 1.5f);
  // The one frame index in the file sets both the image index and the head position.
  EXPECT_EQ(s1->headPosition, 1.5f);
  EXPECT_EQ(s1->blend, 0xFFFFFFu) << "the low 24 bits of the colour word";
  const auto* tile = static_cast<const TileElement*>(Elements(assets)[5]);
  EXPECT_TRUE(tile->visible);
  EXPECT_EQ(tile->name, nullptr);
  EXPECT_EQ(tile->sprite, 7);
  EXPECT_EQ(tile->left, 16);
  EXPECT_EQ(tile->top, 32);
  EXPECT_EQ(tile->xscale, 2);
  EXPECT_EQ(tile->blend, 0x00FF00u);
  EXPECT_EQ(tile->alpha, 1.0f);

  const RoomLayer* tiles = RoomLayers_FindLayerById(room, 12);
  EXPECT_EQ(tiles->drawPassBits, 4);
  ASSERT_EQ(tiles->elementCount, 1);
  // Not const, unlike the other elements read here, but the test changes nothing through it.
  auto* map = static_cast<TilemapElement*>(tiles->firstElement);
  EXPECT_EQ(map->tileset, 1);
  EXPECT_EQ(map->width, 3);
  EXPECT_EQ(map->cells, nullptr) << "the asset's cells stay packed in the data";
  ASSERT_NE(map->packed, nullptr);
  EXPECT_STREQ(map->name, "Tiles_gui_gui_layer");
  EXPECT_EQ(RoomLayers_FindLayerById(room, 13)->elementCount, 0) << "a negative tileset makes no map";
  ASSERT_NE(RoomLayers_FindLayerById(room, 20)->effectInfo, nullptr);
  EXPECT_FALSE(RoomLayers_FindLayerById(room, 20)->effectInfo->singleLayerOnly);
  EXPECT_EQ(RoomLayers_FindLayerById(room, 14)->elementCount, 0);

  // A copy (a started room) keeps ids, owns decoded cells, and shares texts of the data.
  CRoom copy;
  // Copying is what unpacks the tiles: the copy gets a cell array of its own, while the source
  // still has only its packed data.
  bw::Room_CopyFrom(&copy, room, false, false);
  const RoomLayer* copied = RoomLayers_FindLayerById(&copy, 12);
  ASSERT_NE(copied, nullptr);
  const auto* copiedMap = static_cast<const TilemapElement*>(copied->firstElement);
  EXPECT_EQ(copiedMap->id, map->id);
  ASSERT_NE(copiedMap->cells, nullptr);
  // The copied array holds width times height cells, 3 * 2 = 6.
  EXPECT_EQ((std::vector<uint32_t>(copiedMap->cells, copiedMap->cells + 6)),
            (std::vector<uint32_t>{5, 5, 5, 0x10000001, 2, 2}));
  EXPECT_NE(map->packed, nullptr) << "the source keeps its packed cells";
  // The id was read from the source room, so finding the element in the copy shows that element
  // ids are kept too.
  EXPECT_EQ(RoomLayers_FindElement(&copy, text->id, nullptr)->kind, kElementText);
  std::vector<int32_t> copiedIds;
  for (const RoomLayer* l = copy.firstLayer; l != nullptr; l = l->next) copiedIds.push_back(l->id);
  EXPECT_EQ(copiedIds, ids);
}

TEST_F(LayerFile, DamagedLayerDataIsRefused) {
  ASSERT_TRUE(Load(LayeredRoom()));
  const CRoom* room = Room_Get(0);
  // layerData points into file_, so the difference is the list's position in the file. The list is
  // a count followed by one 4-byte file offset per layer.
  const uint32_t list = static_cast<uint32_t>(room->layerData - file_.data());
  uint32_t first, tiles;
  std::memcpy(&first, file_.data() + list + 4, 4);
  // Entry 3 is the tile layer, since the offsets stand in file order and not sorted by depth.
  std::memcpy(&tiles, file_.data() + list + 4 + 4 * 3, 4);
  struct Patch {
    // Each patch overwrites four bytes at a file position. The cell count case sets the width to
    // 0x40000000, which with a height of 2 asks for 2^31 cells, more than a signed 32-bit count
    // can hold.
    uint32_t at, value;
  } patches[] = {
      {list, 0x7FFFFFFF},           // a layer count past the file
      {list + 4, 0xFFFFFFF0},       // a layer record past the file
      {first, 0xFFFFFF00},          // a name past the file
      {first + 44, 0x10000000},     // effect parameters past the file
      {first + 40, static_cast<uint32_t>(file_.size())},  // an effect type at the end
      {tiles + 52, 0x40000000},     // a tile layer of more cells than any room holds
      {tiles + 56, 0xFFFFFFFF},     // a negative height
  };
  for (const Patch& p : patches) {
    // A fresh copy for each patch, so that a refusal is due to that patch alone and file_ stays
    // intact for the last check.
    std::vector<uint8_t> damaged = file_;
    std::memcpy(damaged.data() + p.at, &p.value, 4);
    EXPECT_FALSE(Reload(damaged)) << p.at;
  }
  // The file itself still loads.
  EXPECT_TRUE(Reload(file_));
}

TEST_F(LayerFile, ATruncatedTileStreamDecodesWhatItHas) {
  datawin::RoomRecord r;
  r.recordVersion = 2;
  r.layers.resize(1);
  r.layers[0].type = 4;
  r.layers[0].tileset = 0;
  r.layers[0].tilesWide = 1000;
  r.layers[0].tilesHigh = 1000;
  // Three cells are packed for a map that claims 1000 * 1000, so the stream runs out after the
  // third.
  r.layers[0].tileData = datawin::EncodeTileRuns({1, 2, 3});
  ASSERT_TRUE(Load(r));
  auto* map = static_cast<TilemapElement*>(Room_Get(0)->firstLayer->firstElement);
  // A loaded map has no cell array until it is asked for; this call unpacks the stream into one.
  Room_TilemapEnsureOwnCells(map);
  ASSERT_NE(map->cells, nullptr);
  EXPECT_EQ(map->cells[0], 1u);
  EXPECT_EQ(map->cells[2], 3u);
}

TEST(TileRuns, EncodedCellsDecodeToThemselves) {
  std::vector<uint32_t> cells;
  // Out of every 200 cells the first 150 are 7 and the other 50 all differ, so long runs and
  // stretches without repeats alternate; the last block ends early, after 100 cells.
  for (int i = 0; i < 700; ++i) cells.push_back(i % 200 < 150 ? 7 : static_cast<uint32_t>(i));
  const std::vector<uint8_t> packed = datawin::EncodeTileRuns(cells);
  std::vector<uint32_t> back(cells.size());
  // The decoder returns the bytes it consumed; a match with the packed size shows that it stopped
  // exactly at the stream's end.
  EXPECT_EQ(RoomLayers_DecodeTiles(packed.data(), static_cast<uint32_t>(packed.size()), back.data(),
                                   static_cast<int32_t>(back.size())),
            packed.size());
  EXPECT_EQ(back, cells);
}

}  // namespace bw::layer_room_data_test
