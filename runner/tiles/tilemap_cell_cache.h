#pragma once
// The checked maps of the cell built-ins. tilemap_get and tilemap_set run once per cell in
// scripts' loops, nearly always on the map of the call before, or on two maps in turn (one read,
// another written). A call that resolves an id to its tilemap in the current room tests its
// cells, resolves its tileset and joins its masks, and keeps the outcome in one of two records;
// the calls after it on that map answer from the record alone.
//
// Whatever could change an answer forgets the record: the map going back to its pool (destroyed
// by id, its layer or its room destroyed), its cells, size, tileset or mask changing, the global
// tile mask changing, the tileset table changing, a layer target room being set (records are
// only filled while there is none). The current room is compared on every call, as it is
// switched in many places.

#include <emmintrin.h>

#include <climits>
#include <cstdint>

#include "runner/tiles/tilemaps.h"
#include "runner/value/heap/rvalue.h"

namespace bw {

struct TilemapCellCache {
  const CRoom* room;  // the current room the map was found in; a room no pointer equals when empty
  int32_t id;         // the map's element id; the int32 minimum, which names no map, when empty
  // Columns and rows, as wide as the cell numbers they bound (see CellNumber).
  uint64_t width, height;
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
// and the map has its own cells, in the first record, which calls test first (the map there
// before moves to the second, in place of the one kept longest); otherwise keeps nothing new.
void Tiles_TilemapCellsRemember(const CRoom* room, TilemapElement* map);
// Forgets every kept map.
void Tiles_TilemapCellsForget();
// Forgets the map when it is kept.
void Tiles_TilemapCellsForgetMapSlow(const LayerElement* map);
inline void Tiles_TilemapCellsForgetMap(const LayerElement* map) {
  if (g_tilemapCells[0].map == map || g_tilemapCells[1].map == map) Tiles_TilemapCellsForgetMapSlow(map);
}

namespace tiles {

// A real truncated to an int32 as the argument reader reads it, or the int32 minimum for a
// real outside the int32 range or NaN (the conversion's own answer for those). A real that
// truly truncates to the minimum gives it too, so words with it are left to the reader.
inline int32_t Truncate32(double real) { return _mm_cvttsd_si32(_mm_set_sd(real)); }
constexpr int32_t kNotTruncated = INT32_MIN;

// The record holding the map that the tilemap argument names in the current room, when that
// argument is a tilemap reference (what layer_tilemap_get_id and layer_tilemap_create give
// scripts) and every other argument is a real: `otherKinds` is their kind words joined by OR.
// One test covers every kind, because each kind load and test is a good part of a call's cost;
// a map named by a real id, or any other kind, is left to the general routine. The tests on the
// way to a cell are marked so that the answering path falls straight through.
inline const TilemapCellCache* For(const RValue& map, uint32_t otherKinds) {
  static_assert(KIND_REAL == 0);
  if (((otherKinds | (map.kind ^ KIND_REF)) & KIND_MASK) != 0) [[unlikely]]
    return nullptr;
  const int32_t id = map.i32;
  const TilemapCellCache* c = &g_tilemapCells[0];
  if (id != c->id) [[unlikely]] {
    c = &g_tilemapCells[1];
    if (id != c->id) return nullptr;
  }
  if (c->room != g_currentRoom) [[unlikely]]
    return nullptr;
  return c;
}

// A cell number from a real, truncated to 64 bits: every real that truncates to a cell inside a
// map (0 up to the map's width or height, below 2^31) gives that cell, and every other one,
// negative, too large or NaN, gives a number no map reaches when read unsigned. Such numbers go
// to the general routine, which reads them as int32 (wrapping, for some) and answers for itself.
// Cells are reckoned in 64 bits because the conversion fills the whole register: the row-major
// index then needs no extension of its parts.
inline uint64_t CellNumber(double real) { return static_cast<uint64_t>(_mm_cvttsd_si64(_mm_set_sd(real))); }
inline uint64_t CellIndex(const TilemapCellCache* c, uint64_t cx, uint64_t cy) { return cy * c->width + cx; }

// true as a result: the payload written as an integer immediate, which costs no load of the
// constant, then flags and kind.
inline void StoreTrue(RValue& result) {
  result.i64 = 0x3FF0000000000000;  // 1.0
  Value_SetFlagsAndKind(&result, 0, KIND_BOOL);
}

}  // namespace tiles

// tilemap_get's answer from the record: true with the cell word stored in the result, or false
// having changed nothing when the record does not hold the map or a number is not a real that
// names a cell inside it. The arguments are read before the result is written.
inline bool Tiles_TilemapCellsGet(RValue& result, const RValue& map, const RValue& x, const RValue& y) {
  namespace d = tiles;
  const TilemapCellCache* c = d::For(map, x.kind | y.kind);
  if (c == nullptr) [[unlikely]]
    return false;
  const uint64_t cx = d::CellNumber(x.real), cy = d::CellNumber(y.real);
  if (cx >= c->width || cy >= c->height) [[unlikely]]
    return false;
  result.real = static_cast<double>(c->cells[d::CellIndex(c, cx, cy)]);
  Value_SetFlagsAndKind(&result, 0, KIND_REAL);
  return true;
}

// tilemap_set's answer from the record: true with the word stored and true in the result, or
// false having changed nothing (also for a word outside the tileset, which the general routine
// reports, and for a word with bit 31 set).
inline bool Tiles_TilemapCellsSet(RValue& result, const RValue& map, const RValue& word, const RValue& x,
                             const RValue& y) {
  namespace d = tiles;
  const TilemapCellCache* c = d::For(map, word.kind | x.kind | y.kind);
  if (c == nullptr) [[unlikely]]
    return false;
  const int32_t w = d::Truncate32(word.real);
  const uint64_t cx = d::CellNumber(x.real), cy = d::CellNumber(y.real);
  if (cx >= c->width || cy >= c->height ||
      (static_cast<uint32_t>(w) & c->wordMask) >= c->tileLimit) [[unlikely]]
    return false;
  c->cells[d::CellIndex(c, cx, cy)] = static_cast<uint32_t>(w);
  d::StoreTrue(result);
  return true;
}

}  // namespace bw
