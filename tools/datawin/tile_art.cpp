#include "tools/datawin/tile_art.h"

#include <algorithm>
#include <iterator>

#include "tools/datawin/art_canvas.h"

namespace bw::datawin::art {

const char* TileKindName(TileKind kind) {
  static const char* const kNames[] = {"empty", "floor", "wall", "wall top", "trim", "door", "stairs", "water",
                                       "water edge", "pit", "hole", "carpet", "ceiling", "block", "decoration", "lava", "counter",
                                       "counter front", "roof", "house wall", "door frame", "window", "arcade carpet"};
  return static_cast<size_t>(kind) < std::size(kNames) ? kNames[static_cast<size_t>(kind)] : "?";
}

int32_t BandOfRow(int32_t row) {
  if (row < 4) return -1;
  return (row - 4) / 6;
}

namespace {

// Where the house builders take their tiles from: the roofs (each a block of its own colour,
// laid out as the roof's top row, middle rows and bottom band, or as single corner, edge and
// fill tiles), the front walls, the door frames and the windows beside the doors. Earlier
// pieces win where two overlap: the stone house's wall tiles lie inside a door frame's block.
struct HousePiece {
  int32_t column, row, w, h;
  TileKind kind;
  int32_t look;  // which roof, for its colour; 0 for the other pieces
};
constexpr HousePiece kHousePieces[] = {
    // The stone house: its roof, and the walls about its door.
    {18, 89, 3, 2, TileKind::Roof, 6}, {19, 91, 1, 1, TileKind::Roof, 6},
    {15, 86, 2, 1, TileKind::HouseWall, 0}, {15, 89, 3, 3, TileKind::HouseWall, 0},
    {18, 91, 1, 1, TileKind::HouseWall, 0}, {20, 91, 1, 1, TileKind::HouseWall, 0},
    // The sized houses' roofs: four blocks of 7 x 6, and the two roofs of single tiles.
    {0, 76, 7, 6, TileKind::Roof, 0}, {7, 76, 7, 6, TileKind::Roof, 1}, {0, 84, 7, 6, TileKind::Roof, 2},
    {18, 79, 7, 6, TileKind::Roof, 3}, {7, 84, 4, 4, TileKind::Roof, 4}, {11, 82, 3, 3, TileKind::Roof, 5},
    // Their front walls, the windows beside the doors, and the door frames.
    {0, 82, 7, 2, TileKind::HouseWall, 0}, {0, 90, 7, 2, TileKind::HouseWall, 0},
    {7, 88, 4, 2, TileKind::HouseWall, 0}, {11, 87, 2, 2, TileKind::HouseWall, 0},
    {11, 85, 3, 2, TileKind::HouseWall, 0}, {7, 82, 1, 1, TileKind::Window, 0},
    {8, 82, 3, 2, TileKind::Window, 0}, {8, 90, 3, 2, TileKind::Window, 0}, {13, 87, 1, 2, TileKind::Window, 0},
    {14, 76, 4, 5, TileKind::DoorFrame, 0}, {14, 84, 4, 5, TileKind::DoorFrame, 0},
};

const HousePiece* HousePieceAt(int32_t column, int32_t row) {
  for (const HousePiece& piece : kHousePieces)
    if (column >= piece.column && column < piece.column + piece.w && row >= piece.row && row < piece.row + piece.h)
      return &piece;
  return nullptr;
}

}  // namespace

TileKind KindOfTile(int32_t column, int32_t row) {
  if (column == 0 && row == 0) return TileKind::Empty;
  if (row < 4) {
    // The shared rows: the obstacle block, water styles and floor decorations.
    if (column < 4) return TileKind::Block;
    // The open shop's floor: a rug under its goods and its keeper, bordered where the customer
    // stands, never a slab that reads as a counter he walks on.
    if (column >= 15 && column < 18 && row < 3) return TileKind::Carpet;
    if (column >= 86 && column < 104) return (column - 86) % 6 < 2 ? TileKind::Water : TileKind::WaterEdge;
    if (column >= 104 && column < 118) return TileKind::Decor;
    return TileKind::Floor;
  }
  if (row >= 76) {
    // Rows of single-room pieces: the lava pits, and floors of named rooms (the start level's,
    // the arcade's, the final halls').
    if (row >= 94 && ((column >= 84 && column < 86) || (column >= 118 && column < 126))) return TileKind::Lava;
    // The arcade's floor block: a carpet calm enough to walk across between the cabinets.
    if (column >= 85 && column < 87 && row >= 81 && row <= 82) return TileKind::ArcadeCarpet;
    // A store's counter: its top (two rows) and the front its customers stand before.
    if (column >= 80 && column < 86 && row >= 80 && row <= 82)
      return row == 82 ? TileKind::CounterFront : TileKind::Counter;
    // The village's houses, seen from outside.
    if (const HousePiece* piece = HousePieceAt(column, row)) return piece->kind;
    return TileKind::Floor;
  }
  const int32_t r = (row - 4) % 6;
  if (column == 8 && r == 2) return TileKind::Ceiling;
  if (column < 18) return r < 3 ? TileKind::WallTop : TileKind::Wall;
  if (column < 34) return TileKind::Trim;
  if (column < 36) return TileKind::Hole;
  if (column < 42) return TileKind::Pit;
  if (column < 50) return TileKind::Floor;
  if (column < 58) return TileKind::Stairs;
  if (column < 74) return TileKind::Door;
  if (column < 86) return TileKind::Carpet;
  if (column < 104) return (column - 86) % 6 < 2 ? TileKind::Water : TileKind::WaterEdge;
  if (column < 113) return TileKind::Decor;
  if (column < 118) return TileKind::Trim;
  return TileKind::Floor;
}

namespace {

// One base colour per band, far apart on the hue circle and in brightness, so that neighbouring
// levels never share a look.
uint32_t BandBase(int32_t band) {
  static const uint32_t kBases[] = {
      Rgb(120, 120, 135), Rgb(170, 140, 95),  Rgb(95, 135, 90),   Rgb(150, 90, 80),   Rgb(120, 150, 185),
      Rgb(135, 105, 160), Rgb(80, 130, 130),  Rgb(185, 120, 65),  Rgb(150, 150, 100), Rgb(110, 95, 85),
      Rgb(175, 170, 190), Rgb(90, 100, 150),  Rgb(160, 80, 120),  Rgb(130, 130, 110), Rgb(100, 150, 120),
      Rgb(150, 120, 120), Rgb(120, 110, 150)};
  if (band < 0) return Rgb(125, 125, 125);
  return kBases[static_cast<size_t>(band) % std::size(kBases)];
}

struct TilePalette {
  uint32_t base, light, dark, accent;
};

// A roof's colours by which roof it is: tiled red, slate, thatch, plum, brick, teal, and the
// stone house's dark rose. None is a floor's or the grass's colour.
TilePalette RoofPalette(int32_t look) {
  static const uint32_t kRoofs[] = {Rgb(175, 70, 55),  Rgb(70, 95, 150),  Rgb(150, 105, 60), Rgb(125, 60, 110),
                                    Rgb(160, 45, 50),  Rgb(60, 115, 125), Rgb(150, 50, 90)};
  const uint32_t b = kRoofs[static_cast<size_t>(look) % std::size(kRoofs)];
  return {b, Mix(b, kWhite, 80), Shade(b, 1, 2), Shade(b, 3, 4)};
}

TilePalette PaletteOf(TileKind kind, int32_t band) {
  const uint32_t b = BandBase(band);
  switch (kind) {
    case TileKind::Floor: return {b, Mix(b, kWhite, 50), Shade(b, 3, 4), Shade(b, 5, 6)};
    case TileKind::Wall: return {Shade(b, 3, 5), Shade(b, 4, 5), Shade(b, 1, 3), Shade(b, 2, 5)};
    case TileKind::WallTop: return {Mix(b, kWhite, 70), Mix(b, kWhite, 120), Shade(b, 4, 5), b};
    case TileKind::Trim: return {Shade(b, 4, 5), Mix(b, kWhite, 100), Shade(b, 2, 5), Mix(b, Rgb(240, 200, 90), 90)};
    case TileKind::Door: return {Rgb(120, 75, 40), Rgb(160, 105, 60), Rgb(70, 45, 25), Rgb(200, 170, 80)};
    case TileKind::Stairs: return {Shade(b, 4, 5), Mix(b, kWhite, 90), Shade(b, 2, 5), Shade(b, 1, 4)};
    case TileKind::Water: {
      const uint32_t w = Mix(Rgb(50, 100, 200), b, 50);
      return {w, Mix(w, kWhite, 90), Shade(w, 3, 4), Mix(w, kWhite, 160)};
    }
    case TileKind::WaterEdge: {
      const uint32_t w = Mix(Rgb(50, 100, 200), b, 50);
      return {Mix(w, b, 128), Mix(w, kWhite, 170), Shade(b, 3, 4), w};
    }
    case TileKind::Pit: return {Rgb(20, 18, 24), Shade(b, 1, 3), Rgb(8, 8, 10), Shade(b, 1, 2)};
    case TileKind::Hole: return {Rgb(6, 6, 8), Rgb(30, 28, 34), Rgb(0, 0, 0, 255), Shade(b, 1, 4)};
    case TileKind::Carpet: {
      const uint32_t c = Mix(Rgb(170, 40, 50), b, 40);
      return {c, Rgb(225, 185, 70), Shade(c, 2, 3), Mix(c, kWhite, 60)};
    }
    case TileKind::Ceiling: return {Shade(b, 1, 4), Shade(b, 1, 3), Shade(b, 1, 6), Shade(b, 2, 7)};
    case TileKind::Block: return {Rgb(140, 130, 120), Rgb(190, 180, 170), Rgb(80, 75, 70), Rgb(110, 100, 95)};
    case TileKind::Decor: return {b, Rgb(90, 170, 70), Shade(b, 3, 4), Rgb(230, 210, 90)};
    case TileKind::Lava: return {Rgb(220, 80, 20), Rgb(255, 190, 60), Rgb(140, 30, 10), Rgb(255, 240, 150)};
    case TileKind::Counter: return {Rgb(170, 115, 60), Rgb(205, 155, 90), Rgb(110, 70, 35), Rgb(190, 135, 75)};
    case TileKind::CounterFront: return {Rgb(95, 58, 30), Rgb(130, 85, 45), Rgb(55, 32, 16), Rgb(150, 110, 60)};
    case TileKind::HouseWall: return {Rgb(215, 200, 170), Rgb(235, 225, 200), Rgb(110, 75, 45), Rgb(125, 120, 115)};
    case TileKind::Window: return {Rgb(215, 200, 170), Rgb(175, 215, 240), Rgb(110, 75, 45), Rgb(80, 130, 185)};
    case TileKind::DoorFrame: return {Rgb(35, 25, 20), Rgb(160, 150, 140), Rgb(100, 65, 35), Rgb(140, 95, 55)};
    case TileKind::ArcadeCarpet: return {Rgb(40, 38, 84), Rgb(230, 200, 80), Rgb(28, 26, 60), Rgb(90, 200, 220)};
    default: return {0, 0, 0, 0};
  }
}

// The pixel at sheet pixel (gx, gy), tile-local (x, y) of a tile of the kind.
uint32_t Pattern(TileKind kind, const TilePalette& c, int32_t gx, int32_t gy, int32_t x, int32_t y, int32_t tw,
                 int32_t th) {
  const uint32_t noise = Hash(static_cast<uint32_t>(gx), static_cast<uint32_t>(gy), 11) & 31;
  switch (kind) {
    case TileKind::Floor: {
      // Square slabs of two tiles a side, with a dark joint and a few worn specks.
      if (gx % (2 * tw) == 0 || gy % (2 * th) == 0) return c.dark;
      if (gx % (2 * tw) == 1 || gy % (2 * th) == 1) return c.light;
      return noise < 3 ? c.accent : c.base;
    }
    case TileKind::Wall: {
      // Bricks four rows high, offset by half a brick each course.
      const int32_t course = gy / 4, bx = (gx + (course & 1) * 4) % 8;
      if (gy % 4 == 3 || bx == 7) return c.dark;
      if (gy % 4 == 0) return c.light;
      return noise < 4 ? c.accent : c.base;
    }
    case TileKind::WallTop: return ((gx + gy) % 4 == 0) ? c.dark : (y == 0 ? c.light : c.base);
    case TileKind::Trim: return y < th / 4 ? c.light : y >= th - th / 4 ? c.dark : (x % 4 == 0 ? c.accent : c.base);
    case TileKind::Door: return x % 3 == 2 ? c.dark : (y == th / 2 ? c.accent : (y == 0 ? c.light : c.base));
    case TileKind::Stairs: {
      const int32_t step = y % 4;
      return step == 0 ? c.light : step == 3 ? c.dark : c.base;
    }
    case TileKind::Water: {
      const int32_t wave = (gx + (gy / 3) * 2) % 8;
      if (gy % 3 == 0 && wave < 3) return c.light;
      return noise < 2 ? c.accent : c.base;
    }
    case TileKind::WaterEdge: {
      const int32_t wave = (gx + gy) % 4;
      return wave == 0 ? c.light : (y % 4 == 3 ? c.dark : c.base);
    }
    case TileKind::Pit: return ((x + y) % 6 == 0) ? c.light : (noise < 3 ? c.accent : c.base);
    case TileKind::Hole: {
      const int32_t dx = 2 * x + 1 - tw, dy = 2 * y + 1 - th;
      return dx * dx + dy * dy < tw * th / 2 ? c.dark : c.base;
    }
    case TileKind::Carpet: {
      // Diamonds with a gold border line every second tile.
      if (gx % (2 * tw) == 0 || gy % (2 * th) == 0) return c.light;
      const int32_t dx = std::abs(gx % tw - tw / 2), dy = std::abs(gy % th - th / 2);
      return dx + dy == tw / 2 - 1 ? c.accent : (dx + dy < 2 ? c.dark : c.base);
    }
    case TileKind::Ceiling: return ((gx % 4 == 0) && (gy % 4 == 0)) ? c.light : c.base;
    case TileKind::Block:
      if (gx % (2 * tw) == 0 || gy % (2 * th) == 0) return c.light;
      if (gx % (2 * tw) == 2 * tw - 1 || gy % (2 * th) == 2 * th - 1) return c.dark;
      return c.base;
    case TileKind::Decor: return noise < 2 ? c.light : (noise == 2 ? c.accent : c.base);
    case TileKind::Counter:
      // Polished boards running along the counter, a bright edge along its front.
      if (gy % (2 * th) == 2 * th - 1) return c.light;
      if (gy % 4 == 3) return c.dark;
      return noise < 3 ? c.accent : c.base;
    case TileKind::CounterFront:
      // The front: upright panels under a lit top rail, a dark foot where it meets the floor.
      if (y == 0) return c.light;
      if (y >= th - 2) return c.dark;
      return gx % 4 == 0 ? c.dark : (gx % 4 == 1 ? c.accent : c.base);
    case TileKind::ArcadeCarpet: {
      // A dark carpet with a few scattered bright flecks, quiet under the cabinets' screens.
      const int32_t px = gx % 16, py = gy % 16;
      if (px == 3 && py == 4) return c.accent;
      if (px == 11 && py == 12) return c.light;
      if ((px == 0 && py % 2 == 0) || (py == 8 && px % 2 == 0)) return c.dark;
      return c.base;
    }
    case TileKind::Lava: {
      const int32_t wave = (gx * 3 + gy * 5) % 11;
      return wave < 2 ? c.accent : wave < 5 ? c.light : (noise < 4 ? c.dark : c.base);
    }
    default: return 0;
  }
}

}  // namespace

namespace {

// A house piece's pixel: its pattern knows which edge of its piece a tile lies on, so a roof
// shows its ridge, eaves and sides, a front wall its lintel and footing, a door frame its posts.
uint32_t HousePixel(const HousePiece& piece, const TilePalette& c, int32_t column, int32_t row, int32_t gx,
                    int32_t gy, int32_t x, int32_t y, int32_t tw, int32_t th) {
  const bool left = column == piece.column, right = column == piece.column + piece.w - 1;
  const bool top = row == piece.row, bottom = row == piece.row + piece.h - 1;
  switch (piece.kind) {
    case TileKind::Roof: {
      if ((left && x == 0) || (right && x == tw - 1) || (bottom && y >= th - 2)) return c.dark;
      if (top && y < 2) return c.light;
      // Shingles in courses four pixels high, each course's joints half a shingle along.
      const int32_t course = gy / 4;
      if (gy % 4 == 3 || (gx + (course & 1) * 2) % 4 == 0) return c.accent;
      return gy % 4 == 0 ? c.light : c.base;
    }
    case TileKind::HouseWall:
      if ((top && y == 0) || gx % 16 == 0) return c.dark;
      if (bottom && y >= th - 2) return c.accent;
      return (Hash(static_cast<uint32_t>(gx), static_cast<uint32_t>(gy), 5) & 31) < 2 ? c.light : c.base;
    case TileKind::Window:
      if (!top) return y == 0 ? c.dark : c.base;
      if (x == 0 || x == tw - 1 || y == 0 || y == th - 1 || x == tw / 2) return c.dark;
      return (x < 3 && y < 3) ? c.light : c.accent;
    case TileKind::DoorFrame:
      if (bottom) return y < 2 ? c.light : c.dark;
      if (left || right) return (left ? x == tw - 1 : x == 0) ? c.accent : c.dark;
      if (top && y < 3) return c.dark;
      return c.base;
    default: return c.base;
  }
}

}  // namespace

std::vector<uint32_t> TileColours(int32_t column, int32_t row) {
  const TileKind kind = KindOfTile(column, row);
  if (kind == TileKind::Empty) return {0};
  const HousePiece* piece = HousePieceAt(column, row);
  const TilePalette c = piece != nullptr && piece->kind == TileKind::Roof ? RoofPalette(piece->look)
                                                                          : PaletteOf(kind, BandOfRow(row));
  return {c.base, c.light, c.dark, c.accent};
}

CBitmap32 TilesetArt(int32_t columns, int32_t rows, int32_t tileW, int32_t tileH) {
  CBitmap32 p(columns * tileW, rows * tileH);
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t col = 0; col < columns; ++col) {
      const TileKind kind = KindOfTile(col, r);
      if (kind == TileKind::Empty) continue;
      const HousePiece* piece = r >= 76 ? HousePieceAt(col, r) : nullptr;
      const TilePalette c = piece != nullptr && piece->kind == TileKind::Roof ? RoofPalette(piece->look)
                                                                              : PaletteOf(kind, BandOfRow(r));
      for (int32_t y = 0; y < tileH; ++y) {
        uint32_t* line = p.Row(r * tileH + y) + col * tileW;
        for (int32_t x = 0; x < tileW; ++x) {
          const int32_t gx = col * tileW + x, gy = r * tileH + y;
          line[x] = (piece != nullptr ? HousePixel(*piece, c, col, r, gx, gy, x, y, tileW, tileH)
                                      : Pattern(kind, c, gx, gy, x, y, tileW, tileH)) |
                    0xFF000000u;
        }
      }
    }
  return p;
}

}  // namespace bw::datawin::art
