#pragma once
// The checked maps of the cell built-ins. tilemap_get and tilemap_set run once per cell in
// scripts' loops, nearly always on the map of the call before, or on two maps in turn (one read,
// another written). A call that resolves an id to its tilemap in the current room tests its
// cells, resolves its tileset and joins its masks, and keeps the outcome in one of two records;
// the calls after it on that map answer from the record alone.
//
// Whatever could change an answer forgets the record: the map going back to its pool (destroyed
// by id, its layer or its room destroyed), its cells, size, tileset or mask changing, the global
// tile mask changing, the tileset table changing. The current room and the layer target room are
// compared on every call, so switching rooms needs no hook.

#include <emmintrin.h>

#include <climits>
#include <cstdint>

#include "runner/room/tilemaps.h"
#include "runner/value/rvalue.h"

namespace bw {

struct TilemapCellCache {
  const CRoom* room;  // the current room the map was found in; a room no pointer equals when empty
  int32_t id;         // the map's element id; the int32 minimum, which names no map, when empty
  int32_t width, height;
  // The map's mask, the global tile mask and the index bits together, with bit 31 added: a word
  // with bit 31 set (the int32 minimum among them, which may stand for a real the conversion
  // does not take) never passes the limit and is left to the general routine.
  uint32_t wordMask;
  uint32_t tileLimit;  // a word fits while its masked bits are below it (no tileset: bit 31)
  uint32_t* cells;
  const LayerElement* map;
};
constexpr int kTilemapCellCacheCount = 2;
extern TilemapCellCache g_tilemapCells[kTilemapCellCacheCount];

// Keeps the map found in the room, when the room is the current one with no layer target room
// and the map has its own cells (in place of the record kept longest); otherwise keeps nothing
// new.
void TilemapCells_Remember(const CRoom* room, TilemapElement* map);
// Forgets every kept map.
void TilemapCells_Forget();
// Forgets the map when it is kept.
void TilemapCells_ForgetMapSlow(const LayerElement* map);
inline void TilemapCells_ForgetMap(const LayerElement* map) {
  if (g_tilemapCells[0].map == map || g_tilemapCells[1].map == map) TilemapCells_ForgetMapSlow(map);
}

namespace tilemap_cell_cache_detail {

// A real truncated to an int32 as the argument reader reads it, or the int32 minimum for a
// real outside the int32 range or NaN (the conversion's own answer for those). A real that
// truly truncates to the minimum gives it too, so callers treat the minimum as "ask the
// reader": cells and ids compare it away, words test it.
inline int32_t Truncate32(double real) { return _mm_cvttsd_si32(_mm_set_sd(real)); }
constexpr int32_t kNotTruncated = INT32_MIN;

// The tilemap argument: a tilemap reference (its lower 32 bits) or a real element id. Scripts
// hold the references that layer_tilemap_get_id and layer_tilemap_create give.
inline int32_t MapArg(const RValue& v) {
  const uint32_t kind = v.kind & KIND_MASK;
  if (kind == KIND_REF) [[likely]]
    return v.i32;
  return kind == KIND_REAL ? Truncate32(v.real) : kNotTruncated;
}

// The record, when one holds the map the argument names in the room lookups would search.
// The tests on the way to a cell are marked so that the answering path falls straight through.
inline const TilemapCellCache* For(const RValue& map) {
  const int32_t id = MapArg(map);
  const TilemapCellCache* c = &g_tilemapCells[0];
  if (id != c->id) [[unlikely]] {
    c = &g_tilemapCells[1];
    if (id != c->id) return nullptr;
  }
  if (c->room != g_currentRoom || LayerTargetRoom != -1) [[unlikely]]
    return nullptr;
  return c;
}

}  // namespace tilemap_cell_cache_detail

// tilemap_get's answer from the record: true with the cell word stored in the result, or false
// having changed nothing when the record does not hold the map or a number is not a real that
// names a cell inside it. The arguments are read before the result is written.
inline bool TilemapCells_Get(RValue& result, const RValue& map, const RValue& x, const RValue& y) {
  namespace d = tilemap_cell_cache_detail;
  if (((x.kind | y.kind) & KIND_MASK) != KIND_REAL) [[unlikely]]
    return false;
  const TilemapCellCache* c = d::For(map);
  if (c == nullptr) [[unlikely]]
    return false;
  const uint32_t cx = static_cast<uint32_t>(d::Truncate32(x.real));
  const uint32_t cy = static_cast<uint32_t>(d::Truncate32(y.real));
  if (cx >= static_cast<uint32_t>(c->width) || cy >= static_cast<uint32_t>(c->height)) [[unlikely]]
    return false;
  result.real = static_cast<double>(c->cells[cy * static_cast<uint32_t>(c->width) + cx]);
  SetFlagsAndKind(&result, 0, KIND_REAL);
  return true;
}

// tilemap_set's answer from the record: true with the word stored and true in the result, or
// false having changed nothing (also for a word outside the tileset, which the general routine
// reports, and for a word with bit 31 set).
inline bool TilemapCells_Set(RValue& result, const RValue& map, const RValue& word, const RValue& x,
                             const RValue& y) {
  namespace d = tilemap_cell_cache_detail;
  if (((word.kind | x.kind | y.kind) & KIND_MASK) != KIND_REAL) [[unlikely]]
    return false;
  const TilemapCellCache* c = d::For(map);
  if (c == nullptr) [[unlikely]]
    return false;
  const int32_t w = d::Truncate32(word.real);
  const uint32_t cx = static_cast<uint32_t>(d::Truncate32(x.real));
  const uint32_t cy = static_cast<uint32_t>(d::Truncate32(y.real));
  if (cx >= static_cast<uint32_t>(c->width) || cy >= static_cast<uint32_t>(c->height) ||
      (static_cast<uint32_t>(w) & c->wordMask) >= c->tileLimit) [[unlikely]]
    return false;
  c->cells[cy * static_cast<uint32_t>(c->width) + cx] = static_cast<uint32_t>(w);
  result.real = 1.0;
  SetFlagsAndKind(&result, 0, KIND_BOOL);
  return true;
}

}  // namespace bw
