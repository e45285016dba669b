// Tilemaps and single tiles on screen, read back: the eight mirror, flip and rotate
// combinations from a whole texture and from a trimmed page region, animation frames, empty
// cells, culling to the visible area, runs larger than one batch, and draw_tile and
// draw_tilemap through the built-ins.

#include "runner/room/tile_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runner/base/draw_depth.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/shader_table.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/base/draw_state.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/view_area.h"
#include "tests/fixtures/runner/draw/shader_test_support.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/tiles/backgrounds.h"
#include "runner/room/layer_builtins.h"
#include "tests/fixtures/runner/room/layer_test_support.h"
#include "runner/tiles/tilemaps.h"
#include "runner/layers/layer_records.h"

namespace bw::layer_test {

using testing_io::Invoke;
using Vertex = Graphics::TexturedVertex;

// Pixel colours as 0x00BBGGRR.
constexpr uint32_t kRed = 0x0000ffu, kGreen = 0x00ff00u, kBlue = 0xff0000u, kWhite = 0xffffffu,
                   kYellow = 0x00ffffu, kBlack = 0;
constexpr int32_t kScreen = 64;

// Tilesets of three tiles of size x size pixels with a one-pixel border round each, side by
// side: tile 0 unused, tile 1 in quarters (red, green / white, blue), tile 2 yellow. Tile index 1
// shows tile 1 in frame 0 and tile 2 in frame 1; index 2 shows tile 2, then nothing.
class TileDrawing : public LayerWorld {
 protected:
  static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kScreen, kScreen)); }
  static void TearDownTestSuite() {
    Backgrounds_Init();
    device_test_support::CloseDevice();
  }
  void SetUp() override {
    LayerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kScreen));
    Draw_SetDepth(0);
    Draw_SetColour(0xffffff);
    Draw_SetAlpha(1);
    ViewCullOff = false;
    GR_SetViewCullRect(ViewCullRectangle{0, 0, float(kScreen), float(kScreen)});
  }
  void TearDown() override {
    Graphics::FlushBatch();
    GR_EndFrame(false);
    ViewCullOff = false;
    TileGlobalMask = 0x7FFFFFFF;
    Backgrounds_Init();
    LayerWorld::TearDown();
  }

  static uint32_t QuarterColour(int32_t x, int32_t y, int32_t size) {
    const bool right = x >= (size + 1) / 2, bottom = y >= (size + 1) / 2;
    if (!bottom) return right ? 0xff00ff00u : 0xff0000ffu;
    return right ? 0xffff0000u : 0xffffffffu;
  }
  // The tileset in slot 0. Trimmed: the image sits on a page whose frame was one pixel wider,
  // so its tiles are drawn one by one through the region draw.
  static const TilesetAsset* MakeTileset(int32_t size, bool trimmed) {
    const int32_t cell = size + 2, w = cell * 3, h = cell;
    CBitmap32 image(w, h, 0xff000000u);
    for (int32_t y = 0; y < size; ++y)
      for (int32_t x = 0; x < size; ++x) {
        image.Row(1 + y)[cell + 1 + x] = QuarterColour(x, y, size);
        image.Row(1 + y)[2 * cell + 1 + x] = 0xff00ffffu;
      }
    static const uint32_t frames[] = {0, 0, 1, 2, 2, 0};
    TilesetAsset ts;
    ts.tileWidth = ts.tileHeight = size;
    ts.separatorX = ts.separatorY = 1;
    ts.columns = 3;
    ts.tileCount = 3;
    ts.framesPerTile = 2;
    ts.frames = frames;
    if (trimmed) {
      // The page is the image placed 3 pixels in; the frame is one column wider than what was kept.
      static TexturePageEntry entry;
      const int32_t pw = w + 3;
      std::vector<uint32_t> page(static_cast<size_t>(pw * h), 0xff000000u);
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) page[static_cast<size_t>(y * pw + 3 + x)] = image.Row(y)[x];
      const int32_t texture = GR_Texture_CreateFromData(
          pw, h, reinterpret_cast<const uint8_t*>(page.data()), static_cast<uint32_t>(page.size() * 4), 6);
      const auto s = [](int32_t v) { return static_cast<int16_t>(v); };
      entry = {3, 0, s(w), s(h), 0, 0, s(w), s(h), s(w + 1), s(h), s(texture)};
      ts.pageEntry = reinterpret_cast<const uint8_t*>(&entry);
    } else {
      ts.image = std::make_unique<CBitmap32>(std::move(image));
      ts.preload = true;
    }
    Tiles_TilesetPutForTests(0, std::move(ts));
    Tileset_InitTextures();
    return Tileset_Get(0);
  }
  // A map on no layer over tileset 0, its cells given row by row.
  TilemapElement* Map(int32_t width, int32_t height, const std::vector<uint32_t>& cells) {
    map_.tileset = 0;
    map_.width = width;
    map_.height = height;
    storage_ = cells;
    storage_.resize(static_cast<size_t>(width * height));
    map_.cells = storage_.data();
    return &map_;
  }
  static uint32_t Pixel(int32_t x, int32_t y) { return device_test_support::BackBufferPixel(x, y) & 0xffffffu; }
  // The colours of the four quarters (TL, TR, BR, BL) of the size x size cell at (x, y).
  static std::vector<uint32_t> Quarters(int32_t x, int32_t y, int32_t size) {
    const int32_t a = size / 4, b = size - 1 - size / 4;
    return {Pixel(x + a, y + a), Pixel(x + b, y + a), Pixel(x + b, y + b), Pixel(x + a, y + b)};
  }
  static std::vector<Vertex> Pending() { return device_test_support::PendingVertices<Vertex>(); }
  // The batch holds `columns` x `rows` tiles, the first at (firstX, firstY); then it is sent.
  static void ExpectDrawnCells(int32_t columns, int32_t rows, float firstX, float firstY) {
    const std::vector<Vertex> v = Pending();
    EXPECT_EQ(v.size(), size_t(columns * rows * 6));
    if (!v.empty()) {
      EXPECT_FLOAT_EQ(v[0].x, firstX);
      EXPECT_FLOAT_EQ(v[0].y, firstY);
    }
    Graphics::FlushBatch();
  }
  static void Discard() {
    Graphics::FlushBatch();
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    Graphics::FlushBatch();
  }

  TilemapElement map_;
  std::vector<uint32_t> storage_;
};

// Each combination of the mirror, flip and rotate bits lays the image on its cell the same way
// whether the tileset is a whole texture (written straight into the batch) or a trimmed page
// region (drawn tile by tile), both for a map and for draw_tile's single tile.
TEST_F(TileDrawing, MirrorFlipAndRotateLayTheImageOnItsCell) {
  struct Case {
    uint32_t bits;
    std::vector<uint32_t> quarters;  // TL, TR, BR, BL
  } cases[] = {
      {0, {kRed, kGreen, kBlue, kWhite}},
      {kTileMirror, {kGreen, kRed, kWhite, kBlue}},
      {kTileFlip, {kWhite, kBlue, kGreen, kRed}},
      {kTileMirror | kTileFlip, {kBlue, kWhite, kRed, kGreen}},
      {kTileRotate, {kWhite, kRed, kGreen, kBlue}},
      {kTileRotate | kTileMirror, {kBlue, kGreen, kRed, kWhite}},
      {kTileRotate | kTileFlip, {kRed, kWhite, kBlue, kGreen}},
      {kTileRotate | kTileMirror | kTileFlip, {kGreen, kBlue, kWhite, kRed}},
  };
  constexpr int32_t kSize = 8;
  for (const bool trimmed : {false, true}) {
    SCOPED_TRACE(trimmed ? "trimmed page region" : "whole texture");
    const TilesetAsset* ts = MakeTileset(kSize, trimmed);
    std::vector<uint32_t> row;
    for (const Case& c : cases) row.push_back(1 | c.bits);
    // The map on row 0, the same words as single tiles on row 2.
    Layer_DrawTilemap(nullptr, Map(8, 1, row), 0, 0, 0);
    for (size_t i = 0; i < row.size(); ++i) Tile_Draw(ts, row[i], 0, float(i * kSize), 2 * kSize, 0);
    for (size_t i = 0; i < row.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(Quarters(int32_t(i) * kSize, 0, kSize), cases[i].quarters);
      EXPECT_EQ(Quarters(int32_t(i) * kSize, 2 * kSize, kSize), cases[i].quarters);
    }
    EXPECT_EQ(Pixel(4, kSize + 4), kBlack) << "nothing between the rows";
    Discard();
  }
}

// The animation table picks the tile a cell shows in each frame; an empty index or an empty
// table entry draws nothing and takes no vertices, and a frame beyond the count wraps.
TEST_F(TileDrawing, AnimationFramesAndEmptyCells) {
  MakeTileset(8, false);
  TilemapElement* m = Map(4, 1, {1, 2, 0, 0x10000000});
  struct Case {
    float frame;
    std::vector<uint32_t> topLefts;  // of each cell
    size_t vertices;
  } cases[] = {
      {0, {kRed, kYellow, kBlack, kBlack}, 12},
      {1.7f, {kYellow, kBlack, kBlack, kBlack}, 6},
      {3, {kYellow, kBlack, kBlack, kBlack}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    m->frame = c.frame;
    Layer_DrawTilemap(nullptr, m, 0, 0, 0);
    EXPECT_EQ(Pending().size(), c.vertices);
    for (size_t i = 0; i < c.topLefts.size(); ++i) EXPECT_EQ(Pixel(int32_t(i) * 8 + 1, 1), c.topLefts[i]) << i;
    Discard();
  }
  // The map's mask and the global mask both take part in the word.
  m->frame = 0;
  m->mask = 0x7FFFFFFE;  // index 1 becomes 0
  Layer_DrawTilemap(nullptr, m, 0, 0, 0);
  EXPECT_EQ(Pixel(1, 1), kBlack);
  EXPECT_EQ(Pixel(9, 1), kYellow);
  Discard();
  m->mask = 0x7FFFFFFF;
  TileGlobalMask = 0x7FFFFFFD;  // index 2 becomes 0
  Layer_DrawTilemap(nullptr, m, 0, 0, 0);
  EXPECT_EQ(Pixel(1, 1), kRed);
  EXPECT_EQ(Pixel(9, 1), kBlack);
}

// Only the cells that overlap the visible area are written; the culling starts from the
// whole-pixel origin while the tiles keep the exact one; with culling off every cell is.
TEST_F(TileDrawing, CullsToTheVisibleArea) {
  MakeTileset(16, false);
  TilemapElement* m = Map(40, 20, std::vector<uint32_t>(800, 1));
  struct Case {
    ViewCullRectangle visible;
    float x, y;
    bool noCulling;
    int32_t columns, rows;
    float firstX, firstY;
  } cases[] = {
      {{100, 0, 420, 240}, 0, 0, false, 21, 16, 96, 0},        // columns 6..26, rows 0..15
      {{100, 0, 420, 240}, 10.5f, 0, false, 21, 16, 90.5f, 0},  // from 10: columns 5..25
      {{-50, -50, 30, 30}, 0, 0, false, 2, 2, 0, 0},
      {{700, 0, 800, 10}, 0, 0, false, 0, 0, 0, 0},            // beyond the map
      {{100, 0, 420, 240}, 0, 0, true, 40, 20, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SCOPED_TRACE(c.noCulling);
    ViewCullOff = c.noCulling;
    GR_SetViewCullRect(c.visible);
    Layer_DrawTilemap(nullptr, m, c.x, c.y, 0);
    ExpectDrawnCells(c.columns, c.rows, c.firstX, c.firstY);
  }
}

// Culled against the view area itself (the culling rectangle being the area's own, a pixel wider
// on each side), the cells that only touch the area are left out and every cell overlapping it is
// kept, whole tiles or not; any other culling rectangle, or a world transform, keeps the
// rectangle's own slack.
TEST_F(TileDrawing, CullsToTheViewAreaItselfLeavingCellsThatOnlyTouchIt) {
  MakeTileset(16, false);
  TilemapElement* m = Map(40, 20, std::vector<uint32_t>(800, 1));
  enum Cull { kArea, kGuiRectangle, kWorldScaled };
  struct Case {
    const char* what;
    float left, top, x;
    Cull cull;
    int32_t columns, rows;
    float firstX, firstY;
  } cases[] = {
      {"on whole tiles", 96, 32, 0, kArea, 20, 15, 96, 32},             // columns 6..25, rows 2..16
      {"between tiles", 100, 36, 0, kArea, 21, 16, 96, 32},             // 100..420: columns 6..26
      {"the map half a pixel on", 96, 32, 0.5f, kArea, 21, 15, 80.5f, 32},  // 95.5..415.5: columns 5..25
      {"the GUI's rectangle", 96, 32, 0, kGuiRectangle, 21, 16, 96, 32},
      {"under a world transform", 96, 32, 0, kWorldScaled, 22, 17, 80, 16},
      {"the map at no number", 96, 32, std::nanf(""), kArea, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GR_SetViewArea(c.left, c.top, 320, 240, 0);
    if (c.cull == kGuiRectangle) GR_SetViewCullRect(ViewCullRectangle{c.left, c.top, c.left + 320, c.top + 240});
    Matrix4 world;
    Graphics_MatrixBuildScale(&world, c.cull == kWorldScaled ? 2.0f : 1.0f, 1.0f, 1.0f);
    Graphics::SetMatrix(kMatrixWorld, &world);
    Layer_DrawTilemap(nullptr, m, c.x, 0, 0);
    ExpectDrawnCells(c.columns, c.rows, c.firstX, c.firstY);
  }
  Matrix4 identity;
  Graphics_MatrixBuildScale(&identity, 1.0f, 1.0f, 1.0f);
  Graphics::SetMatrix(kMatrixWorld, &identity);
}

// A map partly off the view: the cells that remain on screen are drawn where they belong.
TEST_F(TileDrawing, MapPartlyOffTheViewDrawsItsVisibleCells) {
  MakeTileset(8, false);
  TilemapElement* m = Map(4, 4, {2, 1, 2, 1, 1, 2, 1, 2, 2, 1, 2, 1, 1, 2, 1, 2});
  Layer_DrawTilemap(nullptr, m, -12, 52, 0);
  struct Case {
    int32_t x, y;
    uint32_t colour;
  } cases[] = {
      {1, 53, kGreen},  // the right half of cell (1, 0) is on screen
      {1, 57, kBlue},   {5, 53, kYellow}, {13, 53, kRed}, {13, 61, kYellow}, {30, 53, kBlack},
  };
  for (const Case& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.x << ", " << c.y;
}

// Scaled by a factor that puts tile edges on pixel centres (12.5 pixels to a tile), each pixel
// takes its texel from inside its own tile, never from the border or the tile beside it on the
// tileset's image; along and across the edges, with the image laid every way.
TEST_F(TileDrawing, ScaledTilesSampleOnlyTheirOwnTexelsAtTheirEdges) {
  MakeTileset(8, false);
  constexpr float kScale = 25.0f / 16;
  GR_SetViewArea(0, 0, kScreen / kScale, kScreen / kScale, 0);
  GR_SetViewCullRect(ViewCullRectangle{0, 0, kScreen / kScale, kScreen / kScale});
  for (const uint32_t bits : {0u, kTileMirror, kTileFlip, kTileRotate}) {
    SCOPED_TRACE(bits);
    Layer_DrawTilemap(nullptr, Map(4, 4, std::vector<uint32_t>(16, 2 | bits)), 0, 0, 0);
    std::vector<std::string> seams;
    for (int32_t y = 0; y < 50; ++y)
      for (int32_t x = 0; x < 50; ++x)
        if (Pixel(x, y) != kYellow) seams.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ")");
    EXPECT_TRUE(seams.empty()) << seams.size() << " pixels not of the tile, the first " << seams.front();
    Discard();
  }
}

// More tiles than one batch holds are written in several runs, all of them drawn.
TEST_F(TileDrawing, MapsLargerThanABatchDrawEveryTile) {
  ViewCullOff = true;
  MakeTileset(1, false);  // one-pixel tiles: tile 1 is red
  TilemapElement* m = Map(kScreen, kScreen, std::vector<uint32_t>(size_t(kScreen * kScreen), 1));
  Layer_DrawTilemap(nullptr, m, 0, 0, 0);
  for (int32_t p : {0, kScreen / 2, kScreen - 1}) {
    EXPECT_EQ(Pixel(p, 0), kRed) << p;
    EXPECT_EQ(Pixel(p, kScreen - 1), kRed) << p;
  }
}

// On a layer the map is drawn at the layer offset plus its own position, at the current
// drawing depth; the position and depth arguments are not used.
TEST_F(TileDrawing, OnALayerTheOriginAndDepthComeFromTheLayer) {
  MakeTileset(8, false);
  RoomLayer layer;
  layer.xoffset = 5;
  layer.yoffset = 7;
  TilemapElement* m = Map(1, 1, {1});
  m->x = 10;
  m->y = 20;
  Draw_SetDepth(-30);
  Layer_DrawTilemap(&layer, m, 99, 99, 99);
  const std::vector<Vertex> v = Pending();
  ASSERT_EQ(v.size(), 6u);
  EXPECT_FLOAT_EQ(v[0].x, 15);
  EXPECT_FLOAT_EQ(v[0].y, 27);
  EXPECT_FLOAT_EQ(v[0].z, -30);
}

// draw_tile draws in the drawing colour at the caller's depth; draw_tilemap draws the map
// untinted with its top-left corner at the given point, leaving out the layer and map offsets.
TEST_F(TileDrawing, DrawTileAndDrawTilemapBuiltins) {
  MakeTileset(8, false);
  Draw_SetColour(0x0000ff);
  EXPECT_EQ(Invoke(F_draw_tile, {Num(0), Num(1 | kTileMirror), Num(0), Num(20), Num(30)}).error, "");
  EXPECT_EQ(Quarters(20, 30, 8), (std::vector<uint32_t>{kBlack, kRed, kRed, kBlack}))
      << "mirrored and tinted red: green and blue go dark, white turns red";
  Discard();

  RoomLayer* layer = RoomLayers_CreateLayer(Room(), 0, "Tiles");
  layer->xoffset = 30;
  auto made = Invoke(F_layer_tilemap_create, {Num(layer->id), Num(17), Num(17), Num(0), Num(2), Num(1)});
  ASSERT_EQ(made.error, "");
  const RValue map = made.value;
  Invoke(F_tilemap_set, {map, Num(1), Num(0), Num(0)});
  Invoke(F_tilemap_set, {map, Num(2), Num(1), Num(0)});
  EXPECT_EQ(Invoke(F_draw_tilemap, {map, Num(4), Num(40)}).error, "");
  EXPECT_EQ(Quarters(4, 40, 8), (std::vector<uint32_t>{kRed, kGreen, kBlue, kWhite}));
  EXPECT_EQ(Pixel(13, 41), kYellow);
  EXPECT_EQ(Pixel(48, 18), kBlack) << "not at the layer's place";
}


// Under a program of the game's the tiles in view are drawn from vertices the device keeps, and
// each thing they are made from, changed between two draws, shows in the second: a cell's word,
// the animation frame, the global mask, the map's place, the cells in view, and the device's
// buffers given up.
TEST_F(TileDrawing, KeptTilesShowTheMapAsItNowStands) {
  MakeTileset(4, false);  // tile 1 in quarters of two pixels, tile 2 yellow
  Draw_ShaderSelectionReset();
  auto shader = std::make_unique<ShaderAsset>();
  shader->name = "shTexture";
  shader->vertexText = shader_test_support::kTextureVertex;
  shader->pixelText = shader_test_support::kTexturePixel;
  ASSERT_TRUE(Shader_InitBuiltinUniforms(shader.get()));
  Shader_SetPending(shader.get());
  Draw_ShaderAssets().push_back(std::move(shader));
  Shader_Commit();
  ASSERT_TRUE(Graphics_VertexBatchCanDrawKept());
  TilemapElement* m = Map(32, 32, std::vector<uint32_t>(32 * 32, 1));  // more cells than the screen's 16 x 16
  struct Case {
    const char* change;
    std::function<void()> apply;
    std::vector<std::pair<int32_t, int32_t>> at;  // pixels read
    std::vector<uint32_t> colours;
  } cases[] = {
      {"first draw", [] {}, {{0, 0}, {3, 3}, {60, 60}}, {kRed, kBlue, kRed}},
      {"nothing", [] {}, {{0, 0}, {3, 3}, {60, 60}}, {kRed, kBlue, kRed}},
      {"a cell set", [&] { m->cells[2 * 32 + 3] = 2; }, {{12, 8}, {15, 11}, {16, 8}}, {kYellow, kYellow, kRed}},
      {"the next frame", [&] { m->frame = 1; }, {{0, 0}, {12, 8}}, {kYellow, kBlack}},
      {"the first frame again", [&] { m->frame = 0; }, {{0, 0}, {12, 8}}, {kRed, kYellow}},
      {"the global mask", [] { TileGlobalMask = 0x7FFFFFFD; }, {{0, 0}, {12, 8}}, {kRed, kBlack}},
      {"the global mask back", [] { TileGlobalMask = 0x7FFFFFFF; }, {{0, 0}, {12, 8}}, {kRed, kYellow}},
      {"the map moved", [&] { m->x = 4; }, {{0, 0}, {4, 0}, {16, 8}}, {kBlack, kRed, kYellow}},
      {"the view over other cells", [&] { GR_SetViewCullRect(ViewCullRectangle{20, 0, 84, 64}); },
       {{0, 0}, {19, 0}, {20, 0}}, {kBlack, kBlack, kRed}},
      // The kept index table on the device grows to the longest draw: the last tiles are there.
      {"a view over more cells than any before", [] { GR_SetViewCullRect(ViewCullRectangle{0, 0, 128, 64}); },
       {{0, 0}, {4, 0}, {60, 60}}, {kBlack, kRed, kRed}},
      {"the device's buffers given up",
       [] {
         Graphics::ShutdownVertexBuilder();
         Graphics::InitVertexBuilder();
       },
       {{20, 0}, {23, 3}, {60, 60}}, {kRed, kBlue, kRed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    c.apply();
    Layer_DrawTilemap(nullptr, m, m->x, 0, 0);
    EXPECT_TRUE(Pending().empty()) << "drawn from the kept vertices, not through the batch";
    for (size_t i = 0; i < c.at.size(); ++i)
      EXPECT_EQ(Pixel(c.at[i].first, c.at[i].second), c.colours[i]) << c.at[i].first << ", " << c.at[i].second;
    Discard();
  }
  // A map of few cells in view goes through the batch, sharing its draw with what comes next.
  GR_SetViewCullRect(ViewCullRectangle{0, 0, 8, 8});
  Layer_DrawTilemap(nullptr, m, 0, 0, 0);
  EXPECT_FALSE(Pending().empty());
  EXPECT_EQ(Pixel(0, 0), kRed) << "the same tiles through the batch";
  Graphics::FlushBatch();
  Draw_ShaderSelectionReset();
}

}  // namespace bw::layer_test
