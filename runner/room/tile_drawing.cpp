#include "runner/room/tile_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "runner/graphics/colour_corners.h"
#include "runner/graphics/device_matrices.h"
#include "runner/graphics/matrix4.h"
#include "runner/base/draw_depth.h"
#include "runner/base/draw_state.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/tiles/backgrounds.h"
#include "runner/base/layers.h"
#include "runner/room/layer_room_data.h"
#include "runner/tiles/tilemaps.h"
#include "runner/sprite/sprite_masks.h"

namespace bw {
namespace {

using Vertex = Graphics::TexturedVertex;

// Where a tileset's tiles lie on its texture, in texture coordinates: tile d's image starts at
// ((d mod columns) x uStride + uBorder, (d div columns) x vStride + vBorder) and is uSize by vSize.
// Tilesets whose page region was trimmed cannot be addressed this way and draw tile by tile.
struct TileLayout {
  GPUTexture* texture = nullptr;
  float uSize = 0, uBorder = 0, uStride = 0;
  float vSize = 0, vBorder = 0, vStride = 0;
  // How far a tile's texture rectangle is taken in from its edges.
  float uInset = 0, vInset = 0;
  int32_t columns = 1;
  bool batched = false;
};

// The tileset's geometry is usable: tiles of some size, columns to find them by, a frame table.
bool TileDrawingDrawable(const TilesetAsset* ts) {
  return ts != nullptr && (ts->pageEntry != nullptr || ts->textureId >= 0) && ts->tileWidth > 0 &&
         ts->tileHeight > 0 && ts->columns > 0 && ts->framesPerTile > 0 && ts->frames != nullptr;
}

// False when the tileset's texture cannot be had.
bool Layout(const TilesetAsset* ts, TileLayout* out) {
  TexturePageEntry region{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<int16_t>(ts->textureId)};
  bool page = ts->pageEntry != nullptr;
  // Entries inside the file need not be aligned: read a copy.
  if (page) std::memcpy(&region, ts->pageEntry, sizeof region);
  const int32_t index = region.textureIndex;
  if (!GR_Texture_EnsureLoaded(index, false, false, false, true)) return false;
  const TextureEntry* e = GR_Texture_Get(index, false, false, false, true);
  if (e == nullptr || e->texture == nullptr) return false;
  out->texture = e->texture;
  out->columns = ts->columns;
  out->batched = !page || (region.xOffset == 0 && region.yOffset == 0 &&
                           region.targetWidth == region.boundingWidth &&
                           region.targetHeight == region.boundingHeight && region.targetWidth > 0 &&
                           region.targetHeight > 0);
  if (!out->batched) return true;
  // A page may hold the image scaled down: steps in image pixels become page pixels.
  const float sx = page ? static_cast<float>(region.width) / region.targetWidth : 1.0f;
  const float sy = page ? static_cast<float>(region.height) / region.targetHeight : 1.0f;
  out->uSize = ts->tileWidth * sx * e->texelWidth;
  out->uBorder = (region.x + ts->separatorX * sx) * e->texelWidth;
  out->uStride = (2 * ts->separatorX + ts->tileWidth) * sx * e->texelWidth;
  out->vSize = ts->tileHeight * sy * e->texelHeight;
  out->vBorder = (region.y + ts->separatorY * sy) * e->texelHeight;
  out->vStride = (2 * ts->separatorY + ts->tileHeight) * sy * e->texelHeight;
  // Scaled by a factor that puts a tile's edge on a pixel centre, the texture coordinate
  // interpolated there may fall a hair past the edge, into the border or the tile beside it on
  // the image: a line of another tile's colour along the edge. A sixty-fourth of a texel in,
  // every pixel takes a texel of its own tile and no other pixel moves.
  out->uInset = e->texelWidth / 64;
  out->vInset = e->texelHeight / 64;
  return true;
}

// The tile shown for a tile word in an animation frame (frame already within the frame count);
// 0 when the word's index is empty, beyond the tileset or its frame entry is empty.
inline uint32_t Shown(const TilesetAsset* ts, uint32_t word, int32_t frame) {
  const uint32_t index = word & kTileIndexMask;
  if (index == 0 || index >= static_cast<uint32_t>(ts->tileCount)) return 0;
  return ts->frames[static_cast<size_t>(index) * static_cast<size_t>(ts->framesPerTile) +
                    static_cast<size_t>(frame)];
}

// A cell number truncated and kept within [0, limit]; a far-off or undefined visible area
// gives a bound at the map's edge rather than an out-of-range conversion.
inline int32_t CellBound(float v, int32_t limit) {
  if (!(v > 0)) return 0;
  if (v >= static_cast<float>(limit)) return limit;
  return static_cast<int32_t>(v);
}

// The cells of a map at (x, y) drawn in view: [column0, columnEnd) x [row0, rowEnd).
struct CellsInView {
  int32_t column0 = 0, columnEnd = 0, row0 = 0, rowEnd = 0;
};

// An overlap this thin (in room units) holds no pixel's centre at any scale a view is drawn at.
constexpr double kLeastOverlap = 1.0 / 256;

// Whether the culling rectangle is the view area's own, widened by the pixel of slack that things
// drawn at a sub-pixel place are given, under an unturned orthographic view and no world
// transform: then a tile, which covers exactly its cell, shows only where its cell overlaps the
// area itself.
bool CullsTheViewArea(const ViewCullRectangle& cull) {
  const ViewArea& a = Graphics_GetViewArea();
  if (a.angle != 0.0f) return false;
  const ViewCullRectangle widened = Graphics_CullRectOfArea(a.x, a.y, a.width, a.height);
  if (widened.left != cull.left || widened.top != cull.top || widened.right != cull.right ||
      widened.bottom != cull.bottom)
    return false;
  Matrix4 m;
  Graphics::GetMatrix(kMatrixProjection, &m);
  if (m.m[3] != 0.0f || m.m[7] != 0.0f || m.m[11] != 0.0f || m.m[15] != 1.0f) return false;
  Graphics::GetMatrix(kMatrixWorld, &m);
  for (int k = 0; k < 16; ++k)
    if (m.m[k] != (k % 5 == 0 ? 1.0f : 0.0f)) return false;
  return true;
}

// The cells in view of a map `width` by `height` cells of tw x th at (x, y). Cells that only touch
// the view area (a row and a column of them when the view stands on whole tiles) are left out
// when the culling rectangle is the area's; any other (the GUI's, a filter's, a turned view's)
// culls from the map's whole-pixel origin with the rectangle's own slack.
CellsInView Cells(const ViewCullRectangle& cull, float x, float y, int32_t tw, int32_t th, int32_t width,
                  int32_t height) {
  // As CellBound: a place that is not a number (a script's map at NaN) bounds to nothing.
  const auto bound = [](double v, int32_t limit) {
    if (!(v > 0)) return 0;
    if (v >= static_cast<double>(limit)) return limit;
    return static_cast<int32_t>(v);
  };
  CellsInView c;
  if (CullsTheViewArea(cull)) {
    const ViewArea& a = Graphics_GetViewArea();
    c.column0 = bound(std::floor((double{a.x} + kLeastOverlap - x) / tw), width);
    c.columnEnd = bound(std::ceil((double{a.x} + a.width - kLeastOverlap - x) / tw), width);
    c.row0 = bound(std::floor((double{a.y} + kLeastOverlap - y) / th), height);
    c.rowEnd = bound(std::ceil((double{a.y} + a.height - kLeastOverlap - y) / th), height);
    return c;
  }
  const float ox = std::trunc(x), oy = std::trunc(y);
  c.column0 = CellBound((cull.left - ox) / tw, width);
  c.columnEnd = CellBound((cull.right - ox + tw) / tw, width);
  c.row0 = CellBound((cull.top - oy) / th, height);
  c.rowEnd = CellBound((cull.bottom - oy + th) / th, height);
  return c;
}

// The six vertices (two triangles) of tile d on the cell (x, y)-(x + w, y + h). The image's
// corners follow mirror (left and right swapped) and flip (top and bottom swapped); rotate turns
// the image a quarter clockwise onto the cell.
inline void WriteTile(Vertex* v, const TileLayout& l, uint32_t d, uint32_t word, float x, float y,
                      float w, float h, float z, const uint32_t* colours) {
  float uL = static_cast<float>(d % static_cast<uint32_t>(l.columns)) * l.uStride + l.uBorder;
  float vT = static_cast<float>(d / static_cast<uint32_t>(l.columns)) * l.vStride + l.vBorder;
  float uR = uL + l.uSize - l.uInset, vB = vT + l.vSize - l.vInset;
  uL += l.uInset, vT += l.vInset;
  if (word & kTileMirror) std::swap(uL, uR);
  if (word & kTileFlip) std::swap(vT, vB);
  // Image corners TL, TR, BR, BL, and which of them each cell corner (TL, TR, BR, BL) shows.
  const float u[4] = {uL, uR, uR, uL}, vv[4] = {vT, vT, vB, vB};
  int32_t c[4] = {0, 1, 2, 3};
  if (word & kTileRotate) c[0] = 3, c[1] = 0, c[2] = 1, c[3] = 2;
  const Vertex tl{u[c[0]], vv[c[0]], colours[0], x, y, z};
  const Vertex tr{u[c[1]], vv[c[1]], colours[1], x + w, y, z};
  const Vertex br{u[c[2]], vv[c[2]], colours[2], x + w, y + h, z};
  const Vertex bl{u[c[3]], vv[c[3]], colours[3], x, y + h, z};
  v[0] = tl, v[1] = tr, v[2] = bl, v[3] = bl, v[4] = tr, v[5] = br;
}

// One tile through the tileset's region draw (trimmed page regions): the cell's corner plus the
// adjustment that keeps a mirrored, flipped or turned image on its cell.
void DrawTilePart(const TilesetAsset* ts, uint32_t d, uint32_t word, float x, float y,
                  uint32_t colour, float alpha) {
  const float tw = static_cast<float>(ts->tileWidth), th = static_cast<float>(ts->tileHeight);
  const bool mirror = (word & kTileMirror) != 0, flip = (word & kTileFlip) != 0;
  const bool rotate = (word & kTileRotate) != 0;
  float ax, ay;
  if (rotate) {
    ax = flip ? 0 : th;
    ay = mirror ? tw : 0;
  } else {
    ax = mirror ? tw : 0;
    ay = flip ? th : 0;
  }
  const int32_t column = static_cast<int32_t>(d % static_cast<uint32_t>(ts->columns));
  const int32_t row = static_cast<int32_t>(d / static_cast<uint32_t>(ts->columns));
  const float left = static_cast<float>(column * (2 * ts->separatorX + ts->tileWidth) + ts->separatorX);
  const float top = static_cast<float>(row * (2 * ts->separatorY + ts->tileHeight) + ts->separatorY);
  // The region draw maps frame pixels onto the page itself, so the scales are only the signs.
  ts->DrawPart(left, top, tw, th, x + ax, y + ay, mirror ? -1.0f : 1.0f, flip ? -1.0f : 1.0f,
               rotate ? -90.0f : 0.0f, colour, colour, colour, colour, alpha);
}

// Region draws take their z from the drawing depth: hold it at the tile's depth meanwhile.
class DepthScope {
 public:
  explicit DepthScope(float depth) : saved_(Base_DrawGetDepth()) { Draw_SetDepth(depth); }
  ~DepthScope() { Draw_SetDepth(saved_); }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  float saved_;
};

// A tilemap's vertices kept on the device while nothing they are made from changes: the map, its
// tileset and texture, the animation frame, the map's and the global masks, the origin and depth, the corner colours,
// the range of cells in view and those cells' words. A room's tile layers then cost a frame one
// comparison of their cells in view and one draw each, instead of their vertices written, handed
// over and indexed again every frame.
struct KeptMap {
  const TilemapElement* map = nullptr;
  const TilesetAsset* tileset = nullptr;
  int32_t tileWidth = 0, tileHeight = 0, tileCount = 0, framesPerTile = 0;
  const uint32_t* frames = nullptr;
  TileLayout layout;
  int32_t frame = 0;
  uint32_t mask = 0, globalMask = 0;
  float x = 0, y = 0, depth = 0;
  uint32_t colours[4] = {0, 0, 0, 0};
  int32_t column0 = 0, columnEnd = 0, row0 = 0, rowEnd = 0;
  std::vector<uint32_t> cells;  // the words of the cells in view, row by row
  int32_t quads = 0;
  DeviceVertexBuffer record;  // four vertices a tile: top-left, top-right, bottom-left, bottom-right
  int32_t capacity = 0;       // the tiles the record has room for
  uint64_t used = 0;          // the draw that used it last
  bool listed = false;        // handed to the batch to be released with its buffers
};
// A few cells in view cost less written into the batch, where they share the draw of what goes
// before and after them, than a draw of their own.
constexpr int64_t kLeastKeptCells = 256;
// A room draws a few dozen tilemaps at most; the one drawn longest ago gives way.
constexpr int32_t kKeptMaps = 64;
KeptMap g_kept[kKeptMaps];
uint64_t g_keptDraws = 0;

// One index list serves every kept map: tile q's triangles are its vertices (0, 1, 2) and
// (2, 1, 3) counted from 4q, the order in which the batch indexes the six vertices it is handed.
constexpr int32_t kMostKeptQuads = 65536 / 4;
const std::vector<uint16_t>& QuadIndices() {
  static const std::vector<uint16_t> indices = [] {
    std::vector<uint16_t> list(static_cast<size_t>(kMostKeptQuads) * 6);
    for (int32_t q = 0; q < kMostKeptQuads; ++q) {
      const auto v = static_cast<uint16_t>(q * 4);
      uint16_t* at = list.data() + static_cast<size_t>(q) * 6;
      at[0] = v, at[1] = static_cast<uint16_t>(v + 1), at[2] = static_cast<uint16_t>(v + 2);
      at[3] = static_cast<uint16_t>(v + 2), at[4] = static_cast<uint16_t>(v + 1), at[5] = static_cast<uint16_t>(v + 3);
    }
    return list;
  }();
  return indices;
}

bool SameLayout(const TileLayout& a, const TileLayout& b) {
  return a.texture == b.texture && a.uSize == b.uSize && a.uBorder == b.uBorder && a.uStride == b.uStride &&
         a.vSize == b.vSize && a.vBorder == b.vBorder && a.vStride == b.vStride && a.uInset == b.uInset &&
         a.vInset == b.vInset && a.columns == b.columns && a.batched == b.batched;
}

// Whether the kept vertices are those of the map as it stands; copies its cells in view into
// `k` as it compares them, so that a false answer leaves `k` holding the new words.
bool StillKept(KeptMap& k, const TilemapElement* map, const TilesetAsset* ts, const TileLayout& l, int32_t frame,
               float x, float y, float depth, const uint32_t* colours, int32_t column0, int32_t columnEnd,
               int32_t row0, int32_t rowEnd) {
  bool same = k.map == map && k.tileset == ts && k.tileWidth == ts->tileWidth && k.tileHeight == ts->tileHeight &&
              k.tileCount == ts->tileCount && k.framesPerTile == ts->framesPerTile && k.frames == ts->frames &&
              SameLayout(k.layout, l) && k.frame == frame && k.mask == map->mask && k.globalMask == TileGlobalMask &&
              k.x == x && k.y == y && k.depth == depth && std::memcmp(k.colours, colours, sizeof k.colours) == 0 &&
              k.column0 == column0 && k.columnEnd == columnEnd && k.row0 == row0 && k.rowEnd == rowEnd &&
              k.record.buffer != 0;
  const auto columns = static_cast<size_t>(columnEnd - column0);
  const size_t words = static_cast<size_t>(rowEnd - row0) * columns;
  if (k.cells.size() != words) same = false, k.cells.resize(words);
  for (int32_t row = row0; row < rowEnd; ++row) {
    const uint32_t* line = map->cells + int64_t{row} * map->width + column0;
    uint32_t* copy = k.cells.data() + static_cast<size_t>(row - row0) * columns;
    if (same && std::memcmp(copy, line, columns * sizeof(uint32_t)) == 0) continue;
    same = false;
    std::memcpy(copy, line, columns * sizeof(uint32_t));
  }
  return same;
}

// Writes the map's tiles in view afresh from the words copied into `k` onto the device, four
// corners a tile (the batch's six with the repeated two left out); false when they are more than
// one kept draw holds or the device gave no room.
bool MakeKept(KeptMap& k, const TilesetAsset* ts, const TileLayout& l, int32_t frame, float x, float y, float depth,
              const uint32_t* colours) {
  const int32_t tw = ts->tileWidth, th = ts->tileHeight;
  const auto columns = static_cast<size_t>(k.columnEnd - k.column0);
  static std::vector<Vertex> corners;
  corners.clear();
  for (int32_t row = k.row0; row < k.rowEnd; ++row) {
    const uint32_t* line = k.cells.data() + static_cast<size_t>(row - k.row0) * columns;
    const float cy = static_cast<float>(row) * static_cast<float>(th) + y;
    for (int32_t column = k.column0; column < k.columnEnd; ++column) {
      const uint32_t t = TileWord_Effective(k.map, line[column - k.column0]);
      const uint32_t d = Shown(ts, t, frame);
      if (d == 0) continue;
      Vertex six[6];
      WriteTile(six, l, d, t, static_cast<float>(column) * static_cast<float>(tw) + x, cy, static_cast<float>(tw),
                static_cast<float>(th), depth, colours);
      corners.insert(corners.end(), {six[0], six[1], six[2], six[5]});
    }
  }
  k.quads = static_cast<int32_t>(corners.size() / 4);
  if (k.quads > kMostKeptQuads) return false;
  if (k.quads == 0) return k.record.buffer != 0 || k.record.Create(Graphics::kFormatTextured, 4, 0);
  if (k.quads > k.capacity || k.record.buffer == 0) {
    k.record.Release();
    k.capacity = std::max(k.quads, k.capacity);
    k.record.Create(Graphics::kFormatTextured, k.capacity * 4, 0);
    if (k.record.buffer == 0) return false;
  }
  if (!k.record.Rewrite(corners.data(), k.quads * 4 * static_cast<int32_t>(sizeof(Vertex)))) {
    k.record.Release();
    return false;
  }
  return true;
}

// Draws the map's tiles in view from their kept vertices, making them first when anything they
// come from changed; false (nothing drawn) when they cannot be kept.
bool DrawKept(const TilemapElement* map, const TilesetAsset* ts, const TileLayout& l, int32_t frame, float x,
              float y, float depth, const uint32_t* colours, int32_t column0, int32_t columnEnd, int32_t row0,
              int32_t rowEnd) {
  // A map drawn in more than one view (or pass) a frame keeps a set of vertices for each range.
  KeptMap* k = nullptr;
  for (KeptMap& one : g_kept) {
    if (one.map == map && one.column0 == column0 && one.columnEnd == columnEnd && one.row0 == row0 &&
        one.rowEnd == rowEnd)
      k = &one;
  }
  if (k == nullptr) {
    k = &g_kept[0];
    for (KeptMap& one : g_kept) {
      if (one.used < k->used) k = &one;
    }
  }
  k->used = ++g_keptDraws;
  if (!k->listed) Graphics_VertexBatchKeepRecord(&k->record), k->listed = true;
  if (!StillKept(*k, map, ts, l, frame, x, y, depth, colours, column0, columnEnd, row0, rowEnd)) {
    k->map = map, k->tileset = ts, k->layout = l;
    k->tileWidth = ts->tileWidth, k->tileHeight = ts->tileHeight, k->tileCount = ts->tileCount;
    k->framesPerTile = ts->framesPerTile, k->frames = ts->frames;
    k->frame = frame, k->mask = map->mask, k->globalMask = TileGlobalMask;
    k->x = x, k->y = y, k->depth = depth;
    std::memcpy(k->colours, colours, sizeof k->colours);
    k->column0 = column0, k->columnEnd = columnEnd, k->row0 = row0, k->rowEnd = rowEnd;
    if (!MakeKept(*k, ts, l, frame, x, y, depth, colours)) {
      k->map = nullptr;
      return false;
    }
  }
  if (k->quads > 0)
    Graphics_VertexBatchDrawKept(l.texture, Graphics::kFormatTextured, k->record, k->quads * 4, QuadIndices().data(),
                             k->quads * 6);
  return true;
}

}  // namespace

void Layer_DrawTilemap(const RoomLayer* layer, TilemapElement* map, float x, float y, float depth) {
  const TilesetAsset* ts = bw::Tileset_Get(map->tileset);
  if (!bw::TileDrawingDrawable(ts)) return;
  if (map->cells == nullptr) bw::Room_TilemapEnsureOwnCells(map);
  if (map->cells == nullptr || map->width <= 0 || map->height <= 0) return;
  if (layer != nullptr) {
    x = layer->xoffset + map->x;
    y = layer->yoffset + map->y;
    depth = bw::Base_DrawGetDepth();
  }
  bw::TileLayout l;
  if (!bw::Layout(ts, &l)) return;
  // A frame number a script set beyond any count (or undefined) shows the first frame.
  const float f = map->frame;
  const int32_t frame = std::fabs(f) < 1e15f ? bw::Sprite_WrapFrame(static_cast<int64_t>(f), ts->framesPerTile) : 0;
  const int32_t tw = ts->tileWidth, th = ts->tileHeight;
  const uint32_t* cells = map->cells;
  const int32_t width = map->width;

  if (!l.batched) {
    bw::DepthScope scope(depth);
    for (int32_t row = 0; row < map->height; ++row)
      for (int32_t column = 0; column < width; ++column) {
        const uint32_t t = bw::TileWord_Effective(map, cells[int64_t{row} * width + column]);
        const uint32_t d = bw::Shown(ts, t, frame);
        if (d != 0)
          bw::DrawTilePart(ts, d, t, static_cast<float>(column) * static_cast<float>(tw) + x,
                            static_cast<float>(row) * static_cast<float>(th) + y, 0xFFFFFFu, 1.0f);
      }
    return;
  }

  int32_t column0 = 0, columnEnd = width, row0 = 0, rowEnd = map->height;
  if (!ViewCullOff) {
    const bw::CellsInView in = bw::Cells(bw::Graphics_GetViewCullRect(), x, y, tw, th, width, map->height);
    column0 = in.column0, columnEnd = in.columnEnd, row0 = in.row0, rowEnd = in.rowEnd;
  }
  if (row0 >= rowEnd || column0 >= columnEnd) return;

  const uint32_t* white = bw::Draw_QuadColours(0xFFFFFFFFu, 1.0f);
  const uint32_t colours[4] = {white[0], white[1], white[2], white[3]};
  if (int64_t{rowEnd - row0} * (columnEnd - column0) >= bw::kLeastKeptCells && bw::Graphics_VertexBatchCanDrawKept() &&
      bw::DrawKept(map, ts, l, frame, x, y, depth, colours, column0, columnEnd, row0, rowEnd))
    return;
  const int32_t perRun = std::max(1, bw::Graphics::GetMaxBatchVerts() / 6);
  int64_t remaining = int64_t{rowEnd - row0} * (columnEnd - column0);
  bw::Vertex* v = nullptr;
  int32_t left = 0;  // tiles the current run still has room for
  for (int32_t row = row0; row < rowEnd; ++row) {
    const uint32_t* line = cells + int64_t{row} * width;
    const float cy = static_cast<float>(row) * static_cast<float>(th) + y;
    for (int32_t column = column0; column < columnEnd; ++column, --remaining) {
      const uint32_t t = bw::TileWord_Effective(map, line[column]);
      const uint32_t d = bw::Shown(ts, t, frame);
      if (d == 0) continue;
      if (left == 0) {
        left = static_cast<int32_t>(std::min<int64_t>(remaining, perRun));
        v = static_cast<bw::Vertex*>(
            bw::Graphics::AllocVerts(4, l.texture, bw::Graphics::kFormatTextured, left * 6));
      }
      bw::WriteTile(v, l, d, t, static_cast<float>(column) * static_cast<float>(tw) + x, cy, static_cast<float>(tw),
                     static_cast<float>(th), depth, colours);
      v += 6;
      --left;
    }
  }
  if (left > 0) bw::Graphics::UnallocVerts(left * 6);
}

void Tile_Draw(const TilesetAsset* tileset, uint32_t word, int32_t frame, float x, float y, float depth) {
  if (!bw::TileDrawingDrawable(tileset)) return;
  const uint32_t t = word & TileGlobalMask;
  const uint32_t d = bw::Shown(tileset, t, bw::Sprite_WrapFrame(frame, tileset->framesPerTile));
  if (d == 0) return;
  bw::TileLayout l;
  if (!bw::Layout(tileset, &l)) return;
  const uint32_t colour = Draw_GetColour() & 0xFFFFFFu;
  const float alpha = Draw_GetAlpha();
  if (!l.batched) {
    bw::DepthScope scope(depth);
    bw::DrawTilePart(tileset, d, t, x, y, colour, alpha);
    return;
  }
  const uint32_t* k = bw::Draw_QuadColours(colour, alpha);
  const uint32_t colours[4] = {k[0], k[1], k[2], k[3]};
  auto* v = static_cast<bw::Vertex*>(bw::Graphics::AllocVerts(4, l.texture, bw::Graphics::kFormatTextured, 6));
  bw::WriteTile(v, l, d, t, x, y, static_cast<float>(tileset->tileWidth),
                 static_cast<float>(tileset->tileHeight), depth, colours);
}
}  // namespace bw
