// Tile blocks cut from the dungeon tileset (156 tiles of 8 x 8 pixels to a row) and the tests that
// ask which tile lies under a point. A tile word keeps the tile index in bits 0-18 and mirror,
// flip and rotate in bits 28-30; the tests compare whole words, so a transformed tile matches no
// range.

#include "game/core/routine.h"

namespace bw::game::tile_blocks {

BW_FUNCTION(tilemap_set_at_pixel);
BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(GetTileID);
BW_FUNCTION(DrawTileBlock);
BW_FUNCTION(DrawTileBlockRotate);
BW_FUNCTION(ClearTileBlock);
BW_FUNCTION(CollideTileBlock);
BW_FUNCTION(OnSpikeTile);
BW_FUNCTION(OnWaterTile);
BW_FUNCTION(OnSandTile);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelTMID);
BW_VAR_AS(GetTileID_global, "GetTileID");
BW_VAR_AS(DrawTileBlock_global, "DrawTileBlock");
BW_VAR_AS(DrawTileBlockRotate_global, "DrawTileBlockRotate");
BW_VAR_AS(ClearTileBlock_global, "ClearTileBlock");
BW_VAR_AS(CollideTileBlock_global, "CollideTileBlock");
BW_VAR_AS(OnSpikeTile_global, "OnSpikeTile");
BW_VAR_AS(OnWaterTile_global, "OnWaterTile");
BW_VAR_AS(OnSandTile_global, "OnSandTile");
BW_VAR_AS(GetFloorLevelString_global, "GetFloorLevelString");
BW_VAR_AS(GetFloorLevelID_global, "GetFloorLevelID");
BW_VAR_AS(GetFloorLevelTMID_global, "GetFloorLevelTMID");
BW_VAR(SpikeTileID);
BW_VAR(WaterTileStart1);
BW_VAR(WaterTileStart2);
BW_VAR(WaterTileStart3);
BW_VAR(WaterTileStart4);
BW_VAR(WaterTileStart5);
BW_VAR(WaterTileStart6);
BW_VAR(SandTile);

constexpr int32_t kTilesetColumns = 156;
constexpr int64_t kMirrorBit = 0x10000000;
constexpr int64_t kFlipBit = 0x20000000;
constexpr int64_t kRotateBit = 0x40000000;

BW_GLOBAL_SCRIPT(__Tiles) {
  Global(GetTileID_global) = FunctionValue(GetTileID);
  Global(DrawTileBlock_global) = FunctionValue(DrawTileBlock);
  Global(DrawTileBlockRotate_global) = FunctionValue(DrawTileBlockRotate);
  Global(ClearTileBlock_global) = FunctionValue(ClearTileBlock);
  Global(CollideTileBlock_global) = FunctionValue(CollideTileBlock);
  Global(OnSpikeTile_global) = FunctionValue(OnSpikeTile);
  Global(OnWaterTile_global) = FunctionValue(OnWaterTile);
  Global(OnSandTile_global) = FunctionValue(OnSandTile);
  Global(GetFloorLevelString_global) = FunctionValue(GetFloorLevelString);
  Global(GetFloorLevelID_global) = FunctionValue(GetFloorLevelID);
  Global(GetFloorLevelTMID_global) = FunctionValue(GetFloorLevelTMID);
}

BW_SCRIPT(GetTileID) { Return(Arg(1) * Value(kTilesetColumns) + Arg(0)); }

// A flag argument as the tile setters read it: set when above 0.5; absent or undefined is clear.
bool FlagOf(const Value& v) { return !v.IsUndefined() && v.Real() > 0.5; }

BW_SCRIPT(DrawTileBlock) {
  const Value tilemap = Arg(0);
  const double x = Arg(1).Real(), y = Arg(2).Real();
  const int64_t base = int64_t(Arg(4).Real() * kTilesetColumns + Arg(3).Real());
  // The sizes stay real: a size that is not a whole number of tiles (an object's width / 8) covers
  // one more column or row, as the counters run while below it.
  const double w = Arg(5).Real(), h = Arg(6).Real();
  const bool mirror = FlagOf(Arg(7)), flip = FlagOf(Arg(8)), rotate = FlagOf(Arg(9));
  const int64_t flags = (mirror ? kMirrorBit : 0) | (flip ? kFlipBit : 0) | (rotate ? kRotateBit : 0);
  for (int32_t j = 0; j < h; ++j) {
    for (int32_t i = 0; i < w; ++i) {
      const int64_t word = ((base + int64_t(j) * kTilesetColumns + i) & ~(kMirrorBit | kFlipBit | kRotateBit)) | flags;
      double cx, cy;
      if (!rotate) {
        cx = mirror ? w - 1 - i : i;
        cy = flip ? h - 1 - j : j;
      } else if (!mirror && !flip) {
        cx = h - 1 - j, cy = i;
      } else if (mirror && !flip) {
        cx = h - 1 - j, cy = w - 1 - i;
      } else if (!mirror) {
        cx = j, cy = i;
      } else {
        cx = j, cy = w - 1 - i;
      }
      Call(tilemap_set_at_pixel, tilemap, double(word), x + 8.0 * cx, y + 8.0 * cy);
    }
  }
}

BW_SCRIPT(DrawTileBlockRotate) {
  const Value angle = Arg(7).IsUndefined() ? Value(0) : Arg(7);
  bool mirror = false, flip = false, rotate = false;
  if (angle == 90) {
    flip = true;
  } else if (angle == 180) {
    mirror = true;
    flip = true;
  } else if (angle == 270) {
    rotate = true;
  }
  Call(DrawTileBlock, Arg(0), Arg(1), Arg(2), Arg(3), Arg(4), Arg(5), Arg(6), mirror, flip, rotate);
}

BW_SCRIPT(ClearTileBlock) {
  const Value tilemap = Arg(0);
  const double x = Arg(1).Real(), y = Arg(2).Real();
  const int32_t w = Arg(3).Int(), h = Arg(4).Int();
  const Value tile = Arg(5).IsUndefined() ? Value(0) : Arg(5);
  for (int32_t j = 0; j < h; ++j)
    for (int32_t i = 0; i < w; ++i) Call(tilemap_set_at_pixel, tilemap, tile, x + 8.0 * i, y + 8.0 * j);
}

BW_SCRIPT(CollideTileBlock) {
  const Value base = Call(GetTileID, Arg(3), Arg(4));
  const int32_t w = Arg(5).Int(), h = Arg(6).Int();
  const Value t = Call(tilemap_get_at_pixel, Arg(0), Arg(1), Arg(2));
  for (int32_t j = 0; j < h; ++j)
    for (int32_t i = 0; i < w; ++i)
      if (t == base + Value(j * kTilesetColumns + i)) return Return(true);
  Return(false);
}

BW_SCRIPT(OnSpikeTile) {
  const Value t = Call(tilemap_get_at_pixel, Arg(0), Arg(1), Arg(2));
  for (int32_t k = 0; k < 2; ++k) {
    const Value s = Global(SpikeTileID)[k];
    if (s <= t && t <= s + Value(4)) return Return(true);
  }
  Return(false);
}

// The first tiles of the six water runs; each run is six tiles long.
constexpr VariableName* kWaterStarts[] = {&WaterTileStart1, &WaterTileStart2, &WaterTileStart3,
                                          &WaterTileStart4, &WaterTileStart5, &WaterTileStart6};
constexpr double kWaterRunLength = 5;

BW_SCRIPT(OnWaterTile) {
  const Value t = Call(tilemap_get_at_pixel, Arg(0), Arg(1), Arg(2));
  for (VariableName* name : kWaterStarts) {
    const Value s = Global(*name);
    if (s <= t && t <= s + Value(kWaterRunLength)) return Return(true);
  }
  Return(false);
}

BW_SCRIPT(OnSandTile) {
  const Value t = Call(tilemap_get_at_pixel, Arg(0), Arg(1), Arg(2));
  for (int32_t i = 0; i < 8; ++i)
    if (t == Global(SandTile)[i]) return Return(true);
  Return(false);
}

}  // namespace bw::game::tile_blocks
