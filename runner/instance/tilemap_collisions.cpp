/*
 * Tests a point, rectangle, ellipse, line segment or instance against the non-empty cells of one
 * tilemap. Each public function first has Start fill a Map with the tilemap, its tileset, the mask
 * sprite and the room origin, and gives up if that fails. The point test works out its single cell
 * directly, while the others hand a cell test to WalkCells, which stops at the first hit. Where
 * masks matter, CellQuads pairs a cell's room corners with its tile's corners in the tileset image
 * for the mask routines. A hit ends in TilemapCollisionsHit, which also adds the tilemap's handle
 * to the optional list.
 */
#include "runner/instance/tilemap_collisions.h"

#include <cmath>
#include <utility>

#include "runner/ds/ds_services.h"
#include "runner/ds/ds_list.h"
#include "runner/base/instance.h"
#include "runner/tiles/backgrounds.h"
#include "runner/tiles/tilemaps.h"
#include "runner/sprite/precise_collisions.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_masks.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/instance/instance_bbox.h"

namespace bw {
namespace {

// The four corners of a tile's rectangle in its tileset image (top-left, top-right, bottom-right,
// bottom-left), at (column x tile width, row x tile height) and the opposite corner; the tile
// word's mirror (bit 28), flip (bit 29) and rotate bits (from bit 30) permute the corners.
void Tile_BuildImageQuad(TileQuad& quad, int32_t row, int32_t column, int32_t w, int32_t h,
                                 uint32_t word) {
  const float x0 = static_cast<float>(column * w), y0 = static_cast<float>(row * h);
  TilePoint* q = quad.corner;
  q[0] = {x0, y0};
  q[1] = {x0 + w, y0};
  q[2] = {x0 + w, y0 + h};
  q[3] = {x0, y0 + h};
  // A tile with none of these bits keeps its plain corners. Otherwise mirror and flip must come
  // before the rotation, because turning first would give a different corner order.
  if (!(word & (kTileMirror | kTileFlip | kTileRotate))) return;
  if (word & kTileMirror) {
    std::swap(q[0], q[1]);
    std::swap(q[3], q[2]);
  }
  if (word & kTileFlip) {
    std::swap(q[0], q[3]);
    std::swap(q[1], q[2]);
  }
  const uint32_t turns = (word >> 30) & 3;
  if (turns == 0) return;
  const TilePoint old[4] = {q[0], q[1], q[2], q[3]};
  // One turn puts old[3], the bottom-left image corner, at the top-left slot, which shows the tile
  // a quarter turn clockwise. The copy in old is needed because q is overwritten during the loop.
  for (uint32_t k = 0; k < 4; ++k) q[k] = old[(k + 4 - turns) % 4];
}

constexpr uint32_t kIndexBits = 0x7FFFF;

// What one test reads of the tilemap, its tileset and the tileset's mask sprite.
struct Map {
  int32_t id;
  const TilemapElement* t;
  const TilesetAsset* ts;
  const CSprite* spr;
  MaskSubject tileset;  // the tileset sprite's first mask, as the tile tests read it
  // Room position of the top-left corner of cell (0, 0).
  float ox, oy;
  int32_t tw, th;
  // When false, a non-empty cell counts as a solid rectangle.
  bool perPixel;

  float CellLeft(int32_t c) const { return ox + static_cast<float>(c * tw); }
  float CellTop(int32_t r) const { return oy + static_cast<float>(r * th); }

  // The tile number in the tileset's image of a cell, 0 when the cell is empty. A tile index or
  // animation frame beyond the tileset's frame table reads as empty rather than past its end.
  uint32_t TileAt(int32_t c, int32_t r, uint32_t* word) const {
    *word = TileWord_Effective(t, t->cells[c + r * t->width]);
    const uint32_t index = *word & kIndexBits;
    if (index == 0) return 0;
    // Without a frame table the index is itself the tile number.
    if (ts->frames == nullptr || ts->framesPerTile <= 0) return index;
    // With 4 frames per tile, index 3 and frame 2 give entry 14. If tileCount is 3 the table holds
    // 12 entries, so that cell reads as empty. The 64-bit product cannot wrap around and slip
    // under the limit.
    const uint64_t entry = uint64_t{index} * uint32_t(ts->framesPerTile) +
                           static_cast<uint32_t>(static_cast<int32_t>(t->frame));
    if (entry >= uint64_t(ts->tileCount) * uint32_t(ts->framesPerTile)) return 0;
    return ts->frames[entry];
  }
};

// Fills m for one query. After a false return m may be only partly set and must not be used. Only
// a missing tileset raises an error; every other failure simply means no collision.
bool Start(int32_t id, const char* missingTileset, Map& m) {
  m.id = id;
  m.t = Tilemap_Find(id, true);
  // Cells still packed in the data image are never read as words.
  if (m.t == nullptr || m.t->cells == nullptr) return false;
  m.ts = Tileset_Get(m.t->tileset);
  if (m.ts == nullptr) {
    Runtime_ReportError("%s", missingTileset);
    return false;
  }
  m.spr = Sprite_Get(m.ts->maskSprite);
  if (m.spr == nullptr) return false;
  m.tw = m.ts->tileWidth;
  m.th = m.ts->tileHeight;
  // Later code divides by both sizes, so zero must be stopped here.
  if (m.tw <= 0 || m.th <= 0) return false;
  m.ox = m.t->x + m.t->layer->xoffset;
  m.oy = m.t->y + m.t->layer->yoffset;
  m.perPixel = m.spr->collisionKind == 1;
  m.tileset = Sprite_MaskSubject(*m.spr, 0);
  return true;
}

// The cell's rectangle in the room and the matching corners of its tile in the tileset image.
bool CellQuads(const Map& m, int32_t c, int32_t r, uint32_t tile, uint32_t word, TileQuad& room,
               TileQuad& image) {
  // Tiles per row of the tileset image. With 5 per row and 16 by 16 tiles, tile 13 is row 2,
  // column 3, so its image corner is (48, 32). A sprite narrower than one tile gives 0 and is
  // turned away before the division.
  const int32_t cols = m.spr->width / m.tw;
  if (cols <= 0) return false;
  Tile_BuildImageQuad(image, static_cast<int32_t>(tile) / cols, static_cast<int32_t>(tile) % cols,
                              m.tw, m.th, word);
  const float l = m.CellLeft(c), t = m.CellTop(r), rt = l + m.tw, b = t + m.th;
  // Corners run in the same order as in Tile_BuildImageQuad, so corner k here matches corner k of
  // the image; mirror, flip and rotation show up only in the image quad.
  room = TileQuad{{{l, t}, {rt, t}, {rt, b}, {l, b}}};
  return true;
}

// The mask bit under the point (px, py) of a cell, read through the tile's corners.
bool MaskAt(const Map& m, int32_t c, int32_t r, uint32_t tile, uint32_t word, float px, float py) {
  TileQuad room, image;
  if (!CellQuads(m, c, r, tile, word, room, image)) return false;
  // A line whose two ends are the same point serves as the point test.
  return TileMask_CollidesWithLine(m.tileset, room, image, px, py, px, py);
}

// Always returns true, so callers can end with it. As the walk stops at its first hit, one query
// adds the tilemap at most once, however many cells overlap.
bool TilemapCollisionsHit(const Map& m, CDS_List* list) {
  if (list != nullptr) {
    RValue v{};
    Value_InitRef(&v, kHandleTilemap, m.id);
    list->Add(&v);
  }
  return true;
}

// Walks the cells of the range covering [left, right] × [top, bottom], column by column, each
// top to bottom; cell(c, r, tile, word) returns true on a hit.
template <typename Cell>
bool WalkCells(const Map& m, float left, float top, float right, float bottom, Cell&& cell) {
  // Room edges become fractional cell numbers. With the origin at 0 and 16-wide cells, 20 to 32
  // gives 1.25 to 2, so columns 1 and 2 are visited: a far edge lying exactly on a boundary
  // includes the next cell.
  float c0 = (left - m.ox) / m.tw, c1 = (right - m.ox) / m.tw;
  float r0 = (top - m.oy) / m.th, r1 = (bottom - m.oy) / m.th;
  // Clamping the start to 0 lets the cast below act as a floor. A range wholly left of the map
  // keeps a negative c1, and one wholly to the right starts beyond the last column, so neither
  // visits a cell or indexes outside the array.
  if (c0 < 0) c0 = 0;
  if (r0 < 0) r0 = 0;
  if (c1 > m.t->width - 1) c1 = static_cast<float>(m.t->width - 1);
  if (r1 > m.t->height - 1) r1 = static_cast<float>(m.t->height - 1);
  for (int32_t c = static_cast<int32_t>(c0); static_cast<float>(c) <= c1; ++c)
    for (int32_t r = static_cast<int32_t>(r0); static_cast<float>(r) <= r1; ++r) {
      uint32_t word;
      const uint32_t tile = m.TileAt(c, r, &word);
      if (tile != 0 && cell(c, r, tile, word)) return true;
    }
  return false;
}

// The cell's right and bottom edges are exclusive and the rectangle's are inclusive: a cell
// spanning 0 to 16 misses a rectangle starting at 16, but a cell starting at the rectangle's right
// edge does not.
bool CellMissesRect(const Map& m, int32_t c, int32_t r, float l, float t, float rt, float b) {
  const float cl = m.CellLeft(c), ct = m.CellTop(r);
  return cl + m.tw <= l || cl > rt || ct + m.th <= t || ct > b;
}

// Pixel centres of the overlap of [l, r] × [t, b] with a cell, as long as fn says go on.
template <typename Fn>
bool AnyPixelCentre(const Map& m, int32_t c, int32_t row, float l, float t, float r, float b,
                    Fn&& fn) {
  // fn returns true for a hit, which ends the scan. Centres lie at whole numbers plus 0.5 in room
  // coordinates, whatever the cell's own offset. For a cell starting at 10.75 the scan begins at
  // 10.5, which the px >= cl check drops, so 11.5 is the first one tried. A centre slightly before
  // l or t can still reach fn, which has to judge it.
  const float cl = m.CellLeft(c), ct = m.CellTop(row);
  const float x0 = std::floor(std::max(l, cl)), x1 = std::min(r, cl + m.tw);
  const float y0 = std::floor(std::max(t, ct)), y1 = std::min(b, ct + m.th);
  for (float py = y0 + 0.5f; py < y1; py += 1.0f)
    for (float px = x0 + 0.5f; px < x1; px += 1.0f)
      if (px >= cl && py >= ct && fn(px, py)) return true;
  return false;
}

bool InEllipse(float px, float py, float l, float t, float r, float b) {
  const float rx = (r - l) / 2, ry = (b - t) / 2;
  // An ellipse with no width or height contains nothing, and this also avoids dividing by zero.
  if (rx <= 0 || ry <= 0) return false;
  // Scales the offset from the centre by the radii. In a 20 by 10 box at the origin, (16, 8) gives
  // 0.6 and 0.6, whose squares sum to 0.72, so it is inside.
  const float dx = (px - (l + r) / 2) / rx, dy = (py - (t + b) / 2) / ry;
  return dx * dx + dy * dy <= 1;
}

// Whether the segment meets the rectangle (Liang-Barsky clipping).
bool SegmentMeetsRect(float x1, float y1, float x2, float y2, float l, float t, float r, float b) {
  // t0 to t1 is the part of the segment still inside all edges tested so far, as fractions of its
  // length. From (0, 8) to (32, 8) against x 16 to 24, y 0 to 16, the left edge raises t0 to 0.5
  // and the right edge lowers t1 to 0.75, so they meet.
  float t0 = 0, t1 = 1;
  const float dx = x2 - x1, dy = y2 - y1;
  const float p[4] = {-dx, dx, -dy, dy};
  const float q[4] = {x1 - l, r - x1, y1 - t, b - y1};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this edge, so it is either outside for its whole length or not
    // limited by it. A zero-length segment takes this path four times and becomes a point test
    // with inclusive edges.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const float k = q[i] / p[i];
    // A negative p means the segment is entering across this edge, a positive one that it is
    // leaving. Entering after it has left, or the reverse, means no contact.
    if (p[i] < 0) {
      if (k > t1) return false;
      if (k > t0) t0 = k;
    } else {
      if (k < t0) return false;
      if (k < t1) t1 = k;
    }
  }
  return true;
}

}  // namespace
}  // namespace bw

bool bw::Tilemap_PointPlace(float x, float y, int32_t elementId, CDS_List* list) {
  bw::Map m;
  if (!bw::Start(elementId, "Tilemap_PointPlace() - could not find tileset for this map", m))
    return false;
  const float fx = (x - m.ox) / m.tw, fy = (y - m.oy) / m.th;
  // Checked before the casts, since -0.5 would truncate to 0 and wrongly pick the first cell.
  if (fx < 0 || fy < 0 || fx >= m.t->width || fy >= m.t->height) return false;
  const int32_t c = static_cast<int32_t>(fx), r = static_cast<int32_t>(fy);
  uint32_t word;
  const uint32_t tile = m.TileAt(c, r, &word);
  if (tile == 0) return false;
  if (m.perPixel && !bw::MaskAt(m, c, r, tile, word, x, y)) return false;
  return bw::TilemapCollisionsHit(m, list);
}

bool bw::Tilemap_CollisionRect(float x1, float y1, float x2, float y2, int32_t elementId,
                                       CDS_List* list, bool precise) {
  bw::Map m;
  if (!bw::Start(elementId, "Tilemap_CollisionRect() - could not find tileset for this map", m))
    return false;
  const float l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  const bool hit = bw::WalkCells(m, l, t, r, b, [&](int32_t c, int32_t row, uint32_t tile, uint32_t word) {
    // WalkCells has already limited the cells to the rectangle's range, so being non-empty is
    // enough for a hit.
    if (!m.perPixel || !precise) return true;
    // The mask test below receives r and b moved one unit out, but the walk and this check use the
    // original edges, so the extra unit brings in no further cells.
    if (bw::CellMissesRect(m, c, row, l, t, r, b)) return false;
    TileQuad room, image;
    return bw::CellQuads(m, c, row, tile, word, room, image) &&
           TileMask_CollidesWithRectangle(m.tileset, room, image, l, t, r + 1, b + 1);
  });
  return hit && bw::TilemapCollisionsHit(m, list);
}

bool bw::Tilemap_CollisionEllipse(float x1, float y1, float x2, float y2, int32_t elementId,
                                          CDS_List* list, bool precise) {
  bw::Map m;
  if (!bw::Start(elementId, "Tilemap_CollisionRect() - could not find tileset for this map", m))
    return false;
  const float l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
  const bool hit = bw::WalkCells(m, l, t, r, b, [&](int32_t c, int32_t row, uint32_t tile, uint32_t word) {
    const bool maskTest = m.perPixel && precise;
    if (maskTest && bw::CellMissesRect(m, c, row, l, t, r, b)) return false;
    if (maskTest) {
      TileQuad room, image;
      return bw::CellQuads(m, c, row, tile, word, room, image) &&
             TileMask_CollidesWithEllipse(m.tileset, room, image, l, t, r, b);
    }
    // Without a mask test the cell is solid, but it still needs a pixel centre inside the ellipse.
    // A cell touching only a corner of the ellipse's bounding box is therefore no hit.
    return bw::AnyPixelCentre(m, c, row, l, t, r, b,
                               [&](float px, float py) { return bw::InEllipse(px, py, l, t, r, b); });
  });
  return hit && bw::TilemapCollisionsHit(m, list);
}

bool bw::Tilemap_CollisionLine(float x1, float y1, float x2, float y2, int32_t elementId,
                                       CDS_List* list, bool precise) {
  bw::Map m;
  if (!bw::Start(elementId, "Tilemap_CollisionLine() - could not find tileset for this map", m))
    return false;
  // Orders the ends left to right, swapping y along with x so it stays the same segment. The
  // clipping below relies on x1 <= x2; y may still run either way, hence the separate t and b.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const float t = std::min(y1, y2), b = std::max(y1, y2);
  const bool hit = bw::WalkCells(m, x1, t, x2, b, [&](int32_t c, int32_t row, uint32_t tile, uint32_t word) {
    const float cl = m.CellLeft(c), ct = m.CellTop(row);
    if (!m.perPixel || !precise)
      return bw::SegmentMeetsRect(x1, y1, x2, y2, cl, ct, cl + m.tw, ct + m.th);
    if (bw::CellMissesRect(m, c, row, x1, t, x2, b)) return false;
    float ax = x1, ay = y1, bx = x2, by = y2;
    // Trims the segment to the cell's columns; a vertical one is skipped because the slope would
    // divide by zero. For (0, 0) to (64, 32) and a cell covering x 16 to 32, the start becomes
    // (16, 8) and the end (32, 16). The new end is measured from the already moved start, which
    // lies on the same line.
    if (x1 != x2) {
      if (ax < cl) {
        ay += (cl - ax) * (y2 - y1) / (x2 - x1);
        ax = cl;
      }
      if (bx > cl + m.tw) {
        by = ay + (cl + m.tw - ax) * (y2 - y1) / (x2 - x1);
        bx = cl + m.tw;
      }
    }
    // Drops the cell only when the trimmed segment is wholly above or wholly below it; y itself is
    // not trimmed.
    if ((ay < ct && by < ct) || (ay >= ct + m.th && by >= ct + m.th)) return false;
    TileQuad room, image;
    return bw::CellQuads(m, c, row, tile, word, room, image) &&
           TileMask_CollidesWithLine(m.tileset, room, image, ax, ay, bx, by);
  });
  return hit && bw::TilemapCollisionsHit(m, list);
}

bool bw::Tilemap_InstancePlace(CInstance* inst, float x, float y, int32_t elementId, CDS_List* list,
                                       bool precise) {
  if (inst == nullptr || inst->objectKind != OBJECT_KIND_INSTANCE) return false;
  // Everything the test changes on the instance is put back exactly on every exit.
  const float savedX = inst->x, savedY = inst->y;
  const float savedBox[4] = {inst->bboxLeft, inst->bboxTop, inst->bboxRight, inst->bboxBottom};
  const uint32_t savedFlags = inst->instanceFlags;
  // Declared before the first change to the instance, so its destructor covers each later return.
  // It points at savedBox, which is declared earlier and so outlives it.
  struct Restore {
    CInstance* i;
    float x, y;
    const float* box;
    uint32_t flags;
    ~Restore() {
      i->x = x;
      i->y = y;
      i->bboxLeft = box[0];
      i->bboxTop = box[1];
      i->bboxRight = box[2];
      i->bboxBottom = box[3];
      i->instanceFlags = flags;
    }
  } restore{inst, savedX, savedY, savedBox, savedFlags};

  bw::Map m;
  if (!bw::Start(elementId, "Tilemap_InstancePlace() - could not find tileset for this map", m))
    return false;
  inst->x = x;
  inst->y = y;
  // Must follow the move, as the tests below read the box for the new position.
  bw::Instance_ComputeBoundingBox(inst, false);
  // A mask index of 0 or more takes the place of the instance's own sprite.
  const CSprite* own = Sprite_Get(inst->maskIndex >= 0 ? inst->maskIndex : inst->spriteIndex);
  if (own == nullptr) return false;
  const float mapRight = m.ox + static_cast<float>(m.t->width * m.tw);
  const float mapBottom = m.oy + static_cast<float>(m.t->height * m.th);
  // Limits the walk to where the box and the map overlap. The cell tests below go back to the full
  // box.
  const float l = std::max(inst->bboxLeft, m.ox), t = std::max(inst->bboxTop, m.oy);
  const float r = std::min(inst->bboxRight, mapRight), b = std::min(inst->bboxBottom, mapBottom);
  if (l > r || t > b) return false;
  // One per-pixel side is enough to need the mask routine; a tileset that is not per-pixel passes
  // null in place of its mask bits.
  const bool maskTest = precise && (m.perPixel || own->collisionKind == 1);
  const bool hit = bw::WalkCells(m, l, t, r, b, [&](int32_t c, int32_t row, uint32_t tile, uint32_t word) {
    const float cl = m.CellLeft(c), ct = m.CellTop(row);
    if (maskTest) {
      TileQuad room, image;
      if (!bw::CellQuads(m, c, row, tile, word, room, image)) return false;
      const float box[4] = {inst->bboxLeft, inst->bboxTop, inst->bboxRight, inst->bboxBottom};
      return own->CollidesWithTile(inst->imageIndex, box, inst->x, inst->y, inst->xscale,
                                   inst->yscale, inst->angle, &room, &image,
                                   m.perPixel ? m.tileset.mask.bits : nullptr, m.spr);
    }
    // Rounds the overlap to whole pixels, and an overlap that rounds to nothing is a miss. For a
    // cell ending at 16, a box starting at 15.6 gives 16 and 16, a miss, while 15.5 gives 15 and
    // 16, an overlap. The slightly smaller 0.49999 makes an exact half round down on the near
    // edge, while 0.5 rounds it up on the far edge.
    const float left = std::floor(std::max(inst->bboxLeft, cl) + 0.49999f);
    const float right = std::floor(std::min(inst->bboxRight, cl + m.tw) + 0.5f);
    if (left == right) return false;
    const float top = std::floor(std::max(inst->bboxTop, ct) + 0.49999f);
    const float bottom = std::floor(std::min(inst->bboxBottom, ct + m.th) + 0.5f);
    return top != bottom;
  });
  return hit && bw::TilemapCollisionsHit(m, list);
}
