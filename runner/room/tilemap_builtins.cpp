// The tile word built-ins, the global tile mask, and the tilemap built-ins: creating, finding
// and destroying tilemaps, cells by cell and by room pixel, size, position, tileset and mask.
#include <climits>
#include <cmath>
#include <cstring>

#include "runner/room/layer_room_data.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/base/draw_depth.h"
#include "runner/graphics/view_area.h"
#include "runner/tiles/backgrounds.h"
#include "runner/room/layer_builtin_support.h"
#include "runner/room/layer_builtins.h"
#include "runner/base/room.h"
#include "runner/tiles/tilemap_cell_cache.h"
#include "runner/tiles/tilemaps.h"
#include "runner/room/tile_drawing.h"
#include "runner/base/instance.h"
#include <algorithm>
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/layers/layer_records.h"

namespace bw {
namespace {

// Script calls on tile words and tilemaps. Each built-in stores a default result, usually -1 or
// false, and then checks its argument count through this helper, which reports a mismatch; the
// caller returns at once with the default in place. Map built-ins next look the element up by id,
// and those that touch cells first give the map its own word array in place of packed data.
// tilemap_get and tilemap_set try a remembered map record first, so changes to masks or tileset
// must drop that record. The pixel built-ins also need the map's layer and tileset to turn a room
// position into a cell.
bool TilemapCount(int argc, int want, const char* message) {
  if (argc == want) return true;
  Runtime_ReportError("%s", message);
  return false;
}

void SetRef(RValue& result, int32_t id) {
  // The slot may still hold a reference from earlier use, so it is released before being
  // overwritten; the other order would lose the old reference. An id of -1 gives a tilemap
  // reference that names no map, which the creating and finding built-ins use as their failure
  // result.
  RValue_ReleaseIfRef(&result);
  Value_InitRef(&result, kHandleTilemap, id);
}

// A word with a bit set or cleared by a flag read as float32 (above 0.5 sets it).
void SetBit(RValue& result, const RValue* args, uint32_t bit) {
  // The word is handled as unsigned bits but handed back as a signed number, so a word with its
  // top bit set comes out negative: 0x80000000 is returned as -2147483648. Clearing a bit that is
  // already clear, or setting one already set, leaves the word as it was.
  uint32_t word = static_cast<uint32_t>(Arg_GetInt32(args, 0));
  word = Arg_GetFloat(args, 1) > 0.5f ? word | bit : word & ~bit;
  Value_ResultSetReal(result, static_cast<int32_t>(word));
}

// The tileset's tile count test of a word against the map's masks.
inline bool IndexFits(const TilemapElement* t, const TilesetAsset* ts, uint32_t word) {
  // The masks are applied for this test alone; callers store the word as given. Valid indices run
  // from 0 to tileCount - 1, so with 64 tiles an effective index of 63 fits and 64 does not.
  return (TileWord_Effective(t, word) & kTileIndexMask) < static_cast<uint32_t>(ts->tileCount);
}
// The same against the map's own tileset; a map whose tileset is gone takes every word.
inline bool WordFits(const TilemapElement* t, uint32_t word) {
  // Looked up on each call, because a map keeps its tileset as an id and the asset behind it can
  // be gone. The pixel built-ins differ here: they need the tile size, so for them a missing
  // tileset is a failure.
  const TilesetAsset* ts = Tileset_Get(t->tileset);
  return ts == nullptr || IndexFits(t, ts, word);
}

}  // namespace

// ---- tile words ----

BW_LAYER_BUILTIN(F_tile_set_empty) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 1, "tile_set_empty() - wrong number of arguments")) return;
  // Clears just the index bits, so flip, mirror and rotate survive. The outcome has index 0, which
  // is what tile_get_empty tests for.
  Value_ResultSetReal(result, static_cast<int32_t>(static_cast<uint32_t>(Arg_GetInt32(args, 0)) & ~kTileIndexMask));
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_tile_set_index) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 2, "tile_set_index() - wrong number of arguments")) return;
  const uint32_t word = static_cast<uint32_t>(Arg_GetInt32(args, 0));
  const uint32_t index = static_cast<uint32_t>(Arg_GetInt32(args, 1));
  // The constant clears the low 19 bits of the word and keeps the upper 13, then the new index is
  // merged in. For example, word 0x00080003 with index 7 becomes 0x00080007.
  Value_ResultSetReal(result, static_cast<int32_t>((word & 0xFFF80000u) | index));
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_tile_set_flip) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 2, "tile_set_flip() - wrong number of arguments")) return;
  // Flip, mirror and rotate share SetBit and differ in the bit they pass. The word is argument 0
  // and the flag argument 1, so the count check has to come first.
  SetBit(result, args, kTileFlip);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_tile_set_mirror) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 2, "tile_set_mirror() - wrong number of arguments")) return;
  SetBit(result, args, kTileMirror);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_tile_set_rotate) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 2, "tile_set_rotate() - wrong number of arguments")) return;
  SetBit(result, args, kTileRotate);
  (void)self;
  (void)other;
}

// Defines a one-argument reader of a tile word. The expression is evaluated where the local named
// word is in scope, so it must use that name. Reading the word as unsigned keeps the bit tests
// free of sign effects. A wrong argument count leaves -1, which no valid answer can equal, since
// the flags give 0 or 1 and the index is an unsigned value.
#define BW_TILE_GETTER(fn, message, expr)                                      \
  BW_LAYER_BUILTIN(F_##fn) {                                                   \
    Value_ResultSetReal(result, -1);                                                \
    if (!TilemapCount(argc, 1, message)) return;                                 \
    const uint32_t word = static_cast<uint32_t>(Arg_GetInt32(args, 0));        \
    Value_ResultSetReal(result, (expr));                                            \
    (void)self;                                                                \
    (void)other;                                                               \
  }

// Empty depends on the index bits alone: a word with index 0 and its flip bit set still counts as
// empty.
BW_TILE_GETTER(tile_get_empty, "tilemap_tile_get_empty() - wrong number of arguments",
               (word & kTileIndexMask) == 0 ? 1 : 0)
BW_TILE_GETTER(tile_get_index, "tilemap_tile_get_index() - wrong number of arguments",
               static_cast<double>(word & kTileIndexMask))
BW_TILE_GETTER(tile_get_flip, "tilemap_tile_get_flip() - wrong number of arguments",
               (word & kTileFlip) != 0 ? 1 : 0)
BW_TILE_GETTER(tile_get_mirror, "tilemap_tile_get_mirror() - wrong number of arguments",
               (word & kTileMirror) != 0 ? 1 : 0)
BW_TILE_GETTER(tile_get_rotate, "tilemap_tile_get_rotate() - wrong number of arguments",
               (word & kTileRotate) != 0 ? 1 : 0)

BW_LAYER_BUILTIN(F_tilemap_get_global_mask) {
  // Converted to double from the mask's own value, so no bits are lost to a signed 32-bit
  // conversion on the way out.
  Value_ResultSetReal(result, static_cast<double>(TileGlobalMask));
  (void)self;
  (void)other;
  (void)argc;
  (void)args;
}

BW_LAYER_BUILTIN(F_tilemap_set_global_mask) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 1, "tilemap_set_global_mask() - wrong number of arguments")) return;
  TileGlobalMask = Arg_GetUInt32(args, 0);
  // The remembered record lets tilemap_get and tilemap_set skip the general checks, so it must not
  // outlive a change to the mask those checks use. The next call that takes the general routine
  // and finds its map fills the record again.
  Tiles_TilemapCellsForget();
  (void)self;
  (void)other;
}

// ---- tilemap elements ----

BW_LAYER_BUILTIN(F_layer_tilemap_create) {
  // Arguments are layer, x, y, tileset, width and height. The result starts as a reference to -1
  // rather than a plain number, so scripts receive the same kind of value on failure as on
  // success.
  SetRef(result, -1);
  if (!TilemapCount(argc, 6, "layer_tilemap_create() - wrong number of arguments")) return;
  CRoom* room = Layer_GetTargetRoom();
  RoomLayer* layer = room != nullptr ? Room_LayerArgFind(room, args, 0) : nullptr;
  if (layer == nullptr) {
    Runtime_ReportError("layer_tilemap_create() - could not find specified layer in current room\n");
    return;
  }
  // Both sizes are tested for a negative value on their own as well as through the product,
  // because two negatives multiply to a positive: -2 by -3 would pass as 6 cells. The product is
  // taken in 64 bits, since 100000 by 100000 gives 10000000000, which does not fit in 32.
  const int32_t width = Arg_GetInt32(args, 4), height = Arg_GetInt32(args, 5);
  // A negative size, or more cells than a map holds, makes an empty map.
  const int64_t cells = int64_t{width} * height;
  TilemapElement* t = ElementPool_TakeTilemap();
  t->tileset = Arg_GetInt32(args, 3);
  t->x = Arg_GetFloat(args, 1);
  t->y = Arg_GetFloat(args, 2);
  if (width < 0 || height < 0 || cells > kMaxTilemapCells) {
    t->width = t->height = 0;
  } else {
    t->width = width;
    t->height = height;
    // The trailing parentheses zero the array, so a new map starts with index 0, meaning empty, in
    // each cell. A 0 by 5 map keeps its stated size but gets no array, so code that reads cells
    // must test for that case before using the pointer.
    if (cells > 0) t->cells = new uint32_t[static_cast<size_t>(cells)]();
  }
  // The id is set before the element is attached and instantiated, so both steps see the final
  // one. Attaching hands the element to the layer; instantiating is done just for the current
  // room, as the target room may be a different one.
  t->id = Layers_RoomLayersNextElementId();
  RoomLayers_AttachElement(room, layer, t, false);
  if (room == g_currentRoom) RoomLayers_InstantiateElement(room, layer, t);
  SetRef(result, t->id);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_tilemap_destroy) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 1, "layer_tilemap_destroy() - wrong number of arguments")) return;
  CRoom* room = Layer_GetTargetRoom();
  // The result stays -1 whether or not a map was removed, so a script cannot learn the outcome
  // from it. With no target room the call does nothing.
  if (room != nullptr) RoomLayers_RemoveElement(room, Arg_GetInt32(args, 0), true, false);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_tilemap_exists) {
  Value_ResultSetReal(result, 0);
  if (!TilemapCount(argc, 2, "layer_tilemap_exists() - wrong number of arguments")) return;
  CRoom* room = Layer_GetTargetRoom();
  RoomLayer* layer = room != nullptr ? Room_LayerArgFind(room, args, 0) : nullptr;
  if (layer == nullptr) {
    Value_MainConsolePrintf("layer_tilemap_exists() - specified tilemap not found\n");
    return;
  }
  // Just the given layer is searched, so a map on another layer of the room counts as not
  // existing. The first element with a matching id settles the answer: if it is a sprite or other
  // kind, the result is 0.
  const int32_t id = Arg_GetInt32(args, 1);
  for (LayerElement* e = layer->firstElement; e != nullptr; e = e->next) {
    if (e->id != id) continue;
    Value_ResultSetReal(result, e->kind == kElementTilemap ? 1 : 0);
    return;
  }
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_tilemap_get_id) {
  SetRef(result, -1);
  if (!TilemapCount(argc, 1, "layer_tilemap_get_id() - wrong number of arguments")) return;
  CRoom* room = Layer_GetTargetRoom();
  RoomLayer* layer = room != nullptr ? Room_LayerArgFind(room, args, 0) : nullptr;
  if (layer == nullptr) {
    Value_MainConsolePrintf("layer_tilemap_get_id() - specified tilemap not found\n");
    return;
  }
  // Walks backwards from the end of the list, so when a layer holds several tilemaps the one
  // nearest the end is returned. Its packed cells are unpacked before the reference is given out.
  // A layer without a tilemap leaves the -1 reference and prints nothing.
  for (LayerElement* e = layer->lastElement; e != nullptr; e = e->prev) {
    if (e->kind != kElementTilemap) continue;
    Room_TilemapEnsureOwnCells(static_cast<TilemapElement*>(e));
    SetRef(result, e->id);
    return;
  }
  (void)self;
  (void)other;
}

// ---- cells by cell ----
// tilemap_get and tilemap_set run once per cell in scripts' loops. Their common case (the map
// of the checked record, number cells and word, a cell inside the map, a result that holds no
// reference) is answered from the record with no call and no report; everything else takes the
// general routine, which stores the default result before its checks and fills the record when
// it finds the map. Both give the same results, so a call cannot tell which one answered.
namespace {

// Kept out of line, so that the common case needs no stack frame.
[[gnu::noinline]] BW_LAYER_BUILTIN(TilemapGet_General);
[[gnu::noinline]] BW_LAYER_BUILTIN(TilemapSet_General);

BW_LAYER_BUILTIN(TilemapGet_General) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 3, "tilemap_get() - wrong number of arguments")) return;
  TilemapElement* t = Tiles_TilemapFindFast(Arg_GetInt32(args, 0), false);
  if (t == nullptr) {
    Value_MainConsolePrintf("tilemap_get() - couldn't find specified tilemap\n");
    return;
  }
  // A map with no cells is reported as an error here, while tilemap_set prints a console line for
  // the same state and carries on. Keep the two apart when changing either.
  if (!t->HasCells()) {
    Runtime_ReportError("tilemap_get() - tilemap element corrupted");
    return;
  }
  if (t->cells == nullptr) Room_TilemapEnsureOwnCells(t);
  // Remembered after the map has its own cells, since the record is there to serve direct reads
  // and writes of words. The target room is passed along with the map because ids are looked up in
  // that room.
  Tiles_TilemapCellsRemember(Layer_GetTargetRoom(), t);
  // A column or row outside the map yields no cell and leaves -1 without a message. A found word
  // is returned unsigned, so even a cell of 0xFFFFFFFF reads as 4294967295 and cannot be confused
  // with -1.
  const uint32_t* cell = Tiles_TilemapCell(t, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
  if (cell == nullptr) return;
  Value_ResultSetReal(result, static_cast<double>(*cell));
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(TilemapSet_General) {
  Value_ResultSetBool(result, false);
  if (!TilemapCount(argc, 4, "tilemap_set() - wrong number of arguments\n")) return;
  TilemapElement* t = Tiles_TilemapFindFast(Arg_GetInt32(args, 0), false);
  if (t == nullptr) {
    Value_MainConsolePrintf("tilemap_set() - couldn't find specified tilemap\n");
    return;
  }
  if (!t->HasCells()) {
    Value_MainConsolePrintf("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
    return;
  }
  // Cells still in the data image are never written as words.
  if (t->cells == nullptr) Room_TilemapEnsureOwnCells(t);
  // The map is remembered before the cell and word are checked, so a call that is then refused
  // still speeds up the next one on the same map.
  Tiles_TilemapCellsRemember(Layer_GetTargetRoom(), t);
  // The word is argument 1, ahead of column and row. The cell is located first and the word tested
  // second: a position outside the map returns false silently, even if the word would also have
  // been refused. Nothing is written until both tests have passed.
  const uint32_t word = static_cast<uint32_t>(Arg_GetInt32(args, 1));
  uint32_t* cell = Tiles_TilemapCell(t, Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
  if (cell == nullptr) return;
  if (!WordFits(t, word)) {
    Value_MainConsolePrintf("tilemap_set() - tile index outside tile set size\n");
    return;
  }
  *cell = word;
  Value_ResultSetBool(result, true);
  (void)self;
  (void)other;
}

}  // namespace

BW_LAYER_BUILTIN(F_tilemap_get) {
  // The count is tested first so that args[2] is not read from a shorter list. A result holding a
  // reference is sent to the general routine, as the quick path does not release it. When the
  // quick path returns false, the general routine starts over from the arguments.
  if (argc == 3 && !Value_KindIsReleased(result.kind) && Tiles_TilemapCellsGet(result, args[0], args[1], args[2])) return;
  TilemapGet_General(result, self, other, argc, args);
}

BW_LAYER_BUILTIN(F_tilemap_set) {
  // Note the order handed on: map, word, column, row, the same as the script's arguments.
  if (argc == 4 && !Value_KindIsReleased(result.kind) && Tiles_TilemapCellsSet(result, args[0], args[1], args[2], args[3]))
    return;
  TilemapSet_General(result, self, other, argc, args);
}

// Entry for callers that hold the operands separately instead of in an argument array. False means
// not answered, not a failed read, so the caller must then run the full built-in. The kind of the
// result is not tested here as it is in F_tilemap_get. The unnamed last parameter keeps the
// signature equal to that of the set version.
bool Room_TilemapGetDirect(RValue& result, const RValue* map, const RValue* x, const RValue* y, const RValue*) {
  return Tiles_TilemapCellsGet(result, *map, *x, *y);
}

bool Room_TilemapSetDirect(RValue& result, const RValue* map, const RValue* word, const RValue* x, const RValue* y) {
  return Tiles_TilemapCellsSet(result, *map, *word, *x, *y);
}

// The shared start of the pixel built-ins: the map with its layer, own cells and tileset.
namespace {
// Filled by FindPixelMap and usable only when that returns true. Both pointers are borrowed from
// the room and the tileset table, so they are meant for use within a single call.
struct PixelMap {
  TilemapElement* t;
  const TilesetAsset* ts;
};
// On success the map has a size, its own cells and a tileset, so callers need no further tests of
// those. On false the cause has already been printed or reported and the caller just returns,
// keeping its default result. The name goes into the messages, and lineEnds decides whether the
// reported errors finish with a line break.
bool FindPixelMap(const RValue* args, const char* name, bool lineEnds, PixelMap* m) {
  m->t = Tiles_TilemapFindFast(Arg_GetInt32(args, 0), true);
  if (m->t == nullptr) {
    Value_MainConsolePrintf("%s() - couldn't find specified tilemap\n", name);
    return false;
  }
  // Size is tested before unpacking, so an empty map fails here and does not reach the unpacking
  // step or the pixel arithmetic.
  if (!m->t->HasCells()) {
    Runtime_ReportError("%s() - tilemap element corrupted%s", name, lineEnds ? "\n" : "");
    return false;
  }
  Room_TilemapEnsureOwnCells(m->t);
  m->ts = Tileset_Get(m->t->tileset);
  if (m->ts == nullptr) {
    Runtime_ReportError("%s() - could not find tileset for this map%s", name, lineEnds ? "\n" : "");
    return false;
  }
  return true;
}
}  // namespace

BW_LAYER_BUILTIN(F_tilemap_set_at_pixel) {
  Value_ResultSetBool(result, false);
  if (!TilemapCount(argc, 4, "tilemap_set_at_pixel() - wrong number of arguments")) return;
  PixelMap m;
  if (!FindPixelMap(args, "tilemap_set_at_pixel", true, &m)) return;
  int32_t cx, cy;
  // Arguments are map, word, x and y, so the pixel starts at argument 2. A pixel off the map
  // returns false with no message, before the word is looked at.
  if (!Tilemap_CellAtPixel(m.t, m.t->layer, m.ts->tileWidth, m.ts->tileHeight, Arg_GetFloat(args, 2),
                           Arg_GetFloat(args, 3), &cx, &cy))
    return;
  const uint32_t word = static_cast<uint32_t>(Arg_GetInt32(args, 1));
  // FindPixelMap has already supplied the tileset, so this uses IndexFits directly instead of
  // WordFits, which would look it up again and accept any word if it were missing.
  if (!IndexFits(m.t, m.ts, word)) {
    Value_MainConsolePrintf("tilemap_set_at_pixel() - tile index outside tile set count\n");
    return;
  }
  uint32_t* cell = Tiles_TilemapCell(m.t, cx, cy);
  if (cell == nullptr) return;
  *cell = word;
  Value_ResultSetBool(result, true);
  (void)self;
  (void)other;
}

namespace {
// The word of the cell under a room pixel of a found map with its own cells, or -1 off the map.
double WordAtPixel(TilemapElement* t, const TilesetAsset* ts, float px, float py) {
  // Shared by the full built-in and the direct entry, so both give the same number for the same
  // pixel. The caller must have made sure that the map has its own cells, as they are read here
  // without unpacking.
  int32_t cx, cy;
  if (!Tilemap_CellAtPixel(t, t->layer, ts->tileWidth, ts->tileHeight, px, py, &cx, &cy)) return -1;
  const uint32_t* cell = Tiles_TilemapCell(t, cx, cy);
  return cell != nullptr ? static_cast<double>(*cell) : -1;
}
}  // namespace

BW_LAYER_BUILTIN(F_tilemap_get_at_pixel) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 3, "tilemap_get_at_pixel() - wrong number of arguments")) return;
  PixelMap m;
  if (!FindPixelMap(args, "tilemap_get_at_pixel", false, &m)) return;
  Value_ResultSetReal(result, WordAtPixel(m.t, m.ts, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2)));
  (void)self;
  (void)other;
}

bool Room_TilemapGetAtPixelDirect(RValue& result, const RValue* map, const RValue* px, const RValue* py, const RValue*) {
  // The kind test below relies on the real kind being zero: the XOR turns a reference kind into
  // zero, so OR-ing the three kinds gives zero exactly when the map is a reference and both
  // coordinates are real. One branch then covers three checks. Were the value of KIND_REAL to
  // change, the test would have to be rewritten.
  static_assert(KIND_REAL == 0);
  // A tilemap reference and two reals, a map of the room with its own cells and a tileset: what
  // an enemy's water test asks every step. A map named by a number, packed cells (the routine
  // decodes them) and every failure the routine reports are left to it.
  if ((((map->kind ^ KIND_REF) | px->kind | py->kind) & KIND_MASK) != 0) [[unlikely]]
    return false;
  // Nothing has been written to the result at this point or in the tests after it, so returning
  // false lets the full routine start clean and issue its own messages.
  TilemapElement* t = Tiles_TilemapFindFast(map->i32, true);
  if (t == nullptr || t->cells == nullptr) [[unlikely]]
    return false;
  const TilesetAsset* ts = Tileset_Get(t->tileset);
  if (ts == nullptr) [[unlikely]]
    return false;
  // A pixel off the map still counts as answered: -1 is stored and true returned. The result is
  // overwritten without a release, so the caller must pass one that holds no reference.
  result.real = WordAtPixel(t, ts, static_cast<float>(px->real), static_cast<float>(py->real));
  Value_SetFlagsAndKind(&result, 0, KIND_REAL);
  return true;
}

namespace {
// The column (or row) under a pixel without keeping it inside the map; -1 outside.
void CellAt(RValue& result, const RValue* args, const char* name, bool row) {
  PixelMap m;
  if (!FindPixelMap(args, name, false, &m)) return;
  int32_t cx, cy;
  const float px = Arg_GetFloat(args, 1), py = Arg_GetFloat(args, 2);
  // Used here as an inside test; the cell it finds is not read. On failure the function returns
  // without touching the result, so the -1 seen by scripts is the default stored by the caller.
  if (!Tilemap_CellAtPixel(m.t, m.t->layer, m.ts->tileWidth, m.ts->tileHeight, px, py, &cx, &cy))
    return;
  const RoomLayer* l = m.t->layer;
  // The map's origin in the room is its own position plus its layer's offset. With map x 32,
  // offset 0, tiles 16 wide and pixel 70, the distance is 38, times 0.0625 is 2.375, and the
  // column is 2. Multiplying by the reciprocal can round differently from a division when the tile
  // size is not a power of two, so swapping one for the other may shift results at cell edges.
  const float d = row ? py - (m.t->y + l->yoffset) : px - (m.t->x + l->xoffset);
  const float inv = 1.0f / static_cast<float>(row ? m.ts->tileHeight : m.ts->tileWidth);
  Value_ResultSetReal(result, std::floor(d * inv));
}
}  // namespace

BW_LAYER_BUILTIN(F_tilemap_get_cell_x_at_pixel) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 3, "tilemap_get_cell_x_at_pixel() - wrong number of arguments")) return;
  CellAt(result, args, "tilemap_get_cell_x_at_pixel", false);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_tilemap_get_cell_y_at_pixel) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 3, "tilemap_get_cell_y_at_pixel() - wrong number of arguments")) return;
  CellAt(result, args, "tilemap_get_cell_y_at_pixel", true);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_tilemap_clear) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 2, "tilemap_clear() - wrong number of arguments")) return;
  TilemapElement* t = Tiles_TilemapFindFast(Arg_GetInt32(args, 0), true);
  if (t == nullptr) return;
  if (!t->HasCells()) {
    Runtime_ReportError("tilemap_clear() - tilemap element corrupted");
    return;
  }
  // Needed before the loop, which writes straight through the cells pointer; a map whose cells are
  // still packed has none.
  if (t->cells == nullptr) Room_TilemapEnsureOwnCells(t);
  const uint32_t word = static_cast<uint32_t>(Arg_GetInt32(args, 1));
  // The count is taken in 64 bits so that the product cannot overflow an int. The array itself
  // stays in place and just its words change. The result remains -1 after a successful clear too.
  const int64_t n = int64_t{t->width} * t->height;
  for (int64_t i = 0; i < n; ++i) t->cells[i] = word;
  (void)self;
  (void)other;
}

// Defines a one-argument reader of a map field; the expression must refer to the map as t. An
// unknown map gives -1 with no message. For x and y that is also a possible position, so -1 alone
// does not prove that the map is missing.
#define BW_TILEMAP_GETTER(fn, expr)                                               \
  BW_LAYER_BUILTIN(F_##fn) {                                                      \
    Value_ResultSetReal(result, -1);                                                   \
    if (!TilemapCount(argc, 1, #fn "() - wrong number of arguments")) return;       \
    const TilemapElement* t = Tiles_TilemapFindFast(Arg_GetInt32(args, 0), false);         \
    if (t != nullptr) Value_ResultSetReal(result, (expr));                             \
    (void)self;                                                                   \
    (void)other;                                                                  \
  }

// None of these fields depends on the cells, so a map with packed cells is read without being
// unpacked.
BW_TILEMAP_GETTER(tilemap_get_width, t->width)
BW_TILEMAP_GETTER(tilemap_get_height, t->height)
BW_TILEMAP_GETTER(tilemap_get_x, t->x)
BW_TILEMAP_GETTER(tilemap_get_y, t->y)
BW_TILEMAP_GETTER(tilemap_get_tileset, t->tileset)

namespace {
// The caller stores -1 first, and both failures leave it there. They differ in noise: an unknown
// map is silent, while a map whose tileset cannot be found raises the given error.
void TileSize(RValue& result, const RValue* args, const char* error, bool height) {
  const TilemapElement* t = Tiles_TilemapFindFast(Arg_GetInt32(args, 0), false);
  if (t == nullptr) return;
  const TilesetAsset* ts = Tileset_Get(t->tileset);
  if (ts == nullptr) {
    Runtime_ReportError("%s", error);
    return;
  }
  Value_ResultSetReal(result, height ? ts->tileHeight : ts->tileWidth);
}
}  // namespace

BW_LAYER_BUILTIN(F_tilemap_get_tile_width) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 1, "tilemap_get_tile_width() - wrong number of arguments")) return;
  TileSize(result, args, "tilemap_get_tile_width() - could not find tileset for this map", false);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_tilemap_get_tile_height) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 1, "tilemap_get_tile_height() - wrong number of arguments")) return;
  TileSize(result, args, "tilemap_get_tile_height() - could not find tileset for this map", true);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_tilemap_get_frame) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 1, "tilemap_get_frame() - wrong number of arguments")) return;
  const TilemapElement* t = Tiles_TilemapFindFast(Arg_GetInt32(args, 0), false);
  // Unlike the plain field readers, this one prints a console line for an unknown map, which is
  // why it is written out and not made by the macro.
  if (t == nullptr) {
    Value_MainConsolePrintf("tilemap_get_frame() - couldn't find specified tilemap\n");
    return;
  }
  Value_ResultSetReal(result, t->frame);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_tilemap_get_mask) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 1, "tilemap_get_mask() - wrong number of arguments")) return;
  if (const TilemapElement* t = Tiles_TilemapFindFast(Arg_GetInt32(args, 0), false))
    Value_ResultSetReal(result, static_cast<double>(t->mask));
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_tilemap_set_mask) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 2, "tilemap_set_mask() - wrong number of arguments")) return;
  TilemapElement* t = Tiles_TilemapFindFast(Arg_GetInt32(args, 0), false);
  if (t == nullptr) {
    Value_MainConsolePrintf("tilemap_set_mask() - couldn't find specified tilemap\n");
    return;
  }
  t->mask = Arg_GetUInt32(args, 1);
  // The tile count test depends on the map's masks, so a record made under the old mask must go.
  // This drops it for the one map, whereas a change of the global mask affects all maps and
  // forgets without naming one.
  Tiles_TilemapCellsForgetMap(t);
  (void)self;
  (void)other;
}

// Defines a two-argument change to a map; the statement uses t, and the new value is argument 1.
// The braces let it hold several statements, as the tileset setter does. The result is -1 even
// when the change was made, and an unknown map is ignored silently.
#define BW_TILEMAP_SETTER(fn, stmt)                                               \
  BW_LAYER_BUILTIN(F_##fn) {                                                      \
    Value_ResultSetReal(result, -1);                                                   \
    if (!TilemapCount(argc, 2, #fn "() - wrong number of arguments")) return;       \
    if (TilemapElement* t = Tiles_TilemapFindFast(Arg_GetInt32(args, 0), false)) { stmt; } \
    (void)self;                                                                   \
    (void)other;                                                                  \
  }

// Moving a map leaves its cells and valid indices alone, so x and y need no follow-up. A new
// tileset can change the tile count that words are tested against, so that setter also forgets the
// map's record. The size setters each pass the other dimension unchanged.
BW_TILEMAP_SETTER(tilemap_x, t->x = Arg_GetFloat(args, 1))
BW_TILEMAP_SETTER(tilemap_y, t->y = Arg_GetFloat(args, 1))
BW_TILEMAP_SETTER(tilemap_tileset, t->tileset = Arg_GetInt32(args, 1); Tiles_TilemapCellsForgetMap(t))
BW_TILEMAP_SETTER(tilemap_set_width, Room_TilemapResize(t, Arg_GetInt32(args, 1), t->height))
BW_TILEMAP_SETTER(tilemap_set_height, Room_TilemapResize(t, t->width, Arg_GetInt32(args, 1)))

// ---- tile drawing ----

BW_LAYER_BUILTIN(F_draw_tile) {
  // Argument 0 is a tileset, not a map, so the word is checked and drawn without any map of its
  // own. The result stays -1 after drawing as well.
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 5, "draw_tile() - wrong number of arguments")) return;
  const TilesetAsset* ts = Tileset_Get(Arg_GetInt32(args, 0));
  if (ts == nullptr) {
    Value_MainConsolePrintf("draw_tile() - couldn't find specified tilemap\n");
    return;
  }
  const uint32_t word = static_cast<uint32_t>(Arg_GetInt32(args, 1));
  // The raw index bits are compared here, not the masked word that IndexFits uses, because that
  // helper needs a map. With 64 tiles, index 63 is drawn and 64 is refused.
  if ((word & kTileIndexMask) >= static_cast<uint32_t>(ts->tileCount)) {
    Value_MainConsolePrintf("draw_tile() - tile index outside tile set count\n");
    return;
  }
  const int32_t frame = Arg_GetInt32(args, 2);
  const float x = Arg_GetFloat(args, 3), y = Arg_GetFloat(args, 4);
  // A forced depth takes priority and is used exactly as set, without the clamp. Otherwise the
  // calling instance's depth is used, or the current drawing depth when there is no instance,
  // limited to the range -16000 to 16000: a depth of 20000 draws at 16000.
  float depth = ForcedDrawDepthValue;
  if (!ForcedDrawDepth) depth = std::clamp(self != nullptr ? self->depth : Base_DrawGetDepth(), -16000.0f, 16000.0f);
  Tile_Draw(ts, word, frame, x, y, depth);
  (void)other;
}

BW_LAYER_BUILTIN(F_draw_tilemap) {
  Value_ResultSetReal(result, -1);
  if (!TilemapCount(argc, 3, "draw_tilemap() - wrong number of arguments")) return;
  TilemapElement* t = Tiles_TilemapFindFast(Arg_GetInt32(args, 0), false);
  if (t == nullptr) {
    Value_MainConsolePrintf("draw_tilemap() - couldn't find specified tilemap\n");
    return;
  }
  if (!t->HasCells()) {
    Runtime_ReportError("draw_tilemap() - tilemap element corrupted");
    return;
  }
  // Unpacking happens ahead of the draw call, so the cells are words by the time they are drawn.
  if (t->cells == nullptr) Room_TilemapEnsureOwnCells(t);
  // The same forced depth rule and clamp as draw_tile, except that the calling instance's depth is
  // not considered. The position comes from arguments 1 and 2, so the map's stored x and y are not
  // changed by drawing it elsewhere.
  const float depth = ForcedDrawDepth ? ForcedDrawDepthValue : std::clamp(Base_DrawGetDepth(), -16000.0f, 16000.0f);
  Layer_DrawTilemap(nullptr, t, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), depth);
  (void)self;
  (void)other;
}

}  // namespace bw
