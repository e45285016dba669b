#include "tools/datawin/tile_art.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

#include "tools/datawin/art_canvas.h"

namespace bw::datawin::art {

const char* TileKindName(TileKind kind) {
  static const char* const kNames[] = {"empty", "floor", "wall", "wall top", "trim", "door", "stairs", "water",
                                       "water edge", "pit", "hole", "carpet", "ceiling", "block", "decoration", "lava", "counter",
                                       "counter front", "roof", "house wall", "door frame", "window", "arcade carpet",
                                       "monument", "monument item", "spikes", "mural", "deck", "banner"};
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

// The walls that hand-placed objects stamp into the wall layer from the single-room rows: the
// floor objects' plain and chequered blocks, their random wall texture with its corners and edges
// (the dungeon set, and the town's corners and edges), their square blocks and rows and columns of
// wall pieces, and the hot-coal enclosure's rim. Only the tiles they take: the tiles between them
// belong to other pieces.
struct TileRect {
  int32_t column, row, w, h;
};
constexpr TileRect kPlacedWalls[] = {
    {32, 80, 1, 1}, {32, 82, 1, 4}, {33, 80, 2, 2}, {35, 76, 5, 3}, {36, 79, 3, 2},
    {89, 76, 1, 2}, {91, 76, 1, 2}, {89, 79, 1, 2}, {91, 79, 1, 2}, {90, 76, 1, 1}, {90, 80, 1, 1},
    {88, 78, 1, 1}, {92, 78, 1, 1}, {44, 89, 2, 2}, {122, 76, 6, 4}, {118, 76, 4, 4}};

// The scenery that placed objects stamp from the single-room rows with an invisible wall over
// it (furniture, wells, crates, statues and the like, on the wall, decor or higher layer): solid
// blocks, whatever each one is.
constexpr TileRect kSolidScenery[] = {
    {42, 82, 4, 4}, {26, 86, 4, 3}, {27, 89, 3, 3}, {50, 80, 4, 6}, {58, 80, 4, 5}, {66, 76, 3, 4},
    {46, 83, 4, 2}, {50, 76, 4, 4}, {72, 76, 4, 4}, {80, 76, 6, 3}, {62, 80, 6, 5}, {58, 85, 4, 5},
    {66, 85, 3, 5}, {58, 90, 4, 3}, {66, 90, 2, 3}, {68, 81, 6, 4}, {26, 82, 2, 2}, {48, 91, 2, 2},
    {74, 81, 6, 4}, {81, 86, 4, 4}, {40, 76, 5, 6}, {46, 85, 4, 4}, {48, 89, 2, 2}, {34, 89, 2, 4},
    {36, 87, 4, 6}, {40, 86, 4, 7}, {48, 80, 2, 3}, {74, 90, 2, 3}, {30, 89, 4, 4}, {18, 78, 1, 1},
    // The block grids repeated over their objects (the pink and the plain crates, the barrels).
    {34, 82, 8, 4}, {47, 76, 3, 4}, {45, 76, 2, 6}};

// The structures that span both floor levels, stamped into the upper walls and the top layers:
// walls from their tops down to their feet, all but the start level's floor block among them.
constexpr TileRect kTwoLevelWalls[] = {{94, 76, 6, 10}, {93, 77, 1, 7}, {100, 77, 1, 7}, {88, 87, 1, 7},
                                       {89, 81, 4, 13}, {93, 87, 1, 1},
                                       // The lower level's solid pieces and the walls of the one
                                       // that climbs to the upper level out of its water.
                                       {10, 94, 2, 3}, {13, 96, 3, 3}, {19, 95, 2, 1}, {18, 96, 4, 2}};
// Their blocked decor piece, and the water the lower level's pieces hold.
constexpr TileRect kTwoLevelBlocks[] = {{13, 92, 2, 2}};
constexpr TileRect kTwoLevelWater[] = {{6, 94, 3, 1}, {18, 98, 4, 1}};

// The walls of the final halls: one wall theme of 17 columns by 6 rows, its corners, edges and
// jutting corners, laid by the same rules as a level band's walls. The floor block beside it is
// the halls' floor.
constexpr int32_t kFinalWallColumn = 118, kFinalWallRow = 88;

// What placed pieces hang overhead for the hero to walk beneath: the beam over a pillared span and
// the posts of a fence, drawn as timber.
constexpr TileRect kOverheadTimber[] = {{30, 86, 6, 3}, {18, 76, 1, 2}};

// The rails of a railed walkway (its long sides and end pieces, both ways it is laid) and the posts
// and rails of the low fences: timber a hero cannot pass, though a shot flies over a fence.
constexpr TileRect kRails[] = {{26, 76, 4, 2}, {26, 79, 4, 2}, {26, 78, 1, 1}, {29, 78, 1, 1}, {30, 76, 2, 4},
                               {33, 76, 2, 4}, {26, 84, 1, 2}, {27, 84, 1, 1}, {29, 84, 1, 2}};

// The decks that are walked on between rails or over a hole, each with the way its planks run:
// the bridges' decks and the walkways' middle runs.
struct DeckPiece {
  int32_t column, row, w, h;
  bool across;  // laid left to right: the planks stand upright, the edges run along the top and bottom
  bool edged;   // a bridge's deck shows its own edges; a walkway's lies between rail tiles
};
constexpr DeckPiece kDecks[] = {{134, 94, 1, 4, true, true}, {130, 98, 4, 1, false, true}, {28, 78, 1, 1, true, false},
                                {32, 76, 1, 4, false, false}};

const DeckPiece* DeckAt(int32_t column, int32_t row) {
  for (const DeckPiece& d : kDecks)
    if (column >= d.column && column < d.column + d.w && row >= d.row && row < d.row + d.h) return &d;
  return nullptr;
}

// The final halls' four hangings beside their doorways, each 3 x 4 tiles in the shared rows.
constexpr int32_t kBannerColumn = 74, kBannerCount = 4, kBannerW = 3, kBannerH = 4;

bool InRects(int32_t column, int32_t row, const TileRect* begin, const TileRect* end) {
  return std::any_of(begin, end, [&](const TileRect& r) {
    return column >= r.column && column < r.column + r.w && row >= r.row && row < r.row + r.h;
  });
}

const HousePiece* HousePieceAt(int32_t column, int32_t row) {
  for (const HousePiece& piece : kHousePieces)
    if (column >= piece.column && column < piece.column + piece.w && row >= piece.row && row < piece.row + piece.h)
      return &piece;
  return nullptr;
}

// The monuments: every level band holds four 4 x 4 statues side by side from column 116 (one
// per style) with the things laid on them below, in the band's last two rows; outside the bands
// stand the fairy statue, the final hall's statue and the two pedestals of the rod pieces.
enum MonumentLook : int32_t { kPlinth, kStatue, kSlab, kObelisk, kFairy, kPedestal, kCharger };
constexpr int32_t kMonumentColumn = 116, kMonumentColumns = 16;

struct MonumentPlace {
  int32_t column, row;  // the block's top-left tile
  MonumentLook look;
};
constexpr MonumentPlace kLoneMonuments[] = {
    {28, 0, kFairy}, {32, 0, kPedestal}, {36, 0, kCharger}, {134, 84, kStatue}};

// The monument block the tile belongs to, if any.
bool MonumentAt(int32_t column, int32_t row, MonumentPlace* out) {
  if (row >= 4 && row < 76 && (row - 4) % 6 < 4 && column >= kMonumentColumn &&
      column < kMonumentColumn + kMonumentColumns) {
    const int32_t style = (column - kMonumentColumn) / 4;
    *out = {kMonumentColumn + 4 * style, row - (row - 4) % 6, static_cast<MonumentLook>(style)};
    return true;
  }
  for (const MonumentPlace& m : kLoneMonuments)
    if (column >= m.column && column < m.column + 4 && row >= m.row && row < m.row + 4) {
      *out = m;
      return true;
    }
  return false;
}

}  // namespace

TileKind KindOfTile(int32_t column, int32_t row) {
  if (column == 0 && row == 0) return TileKind::Empty;
  if (MonumentPlace m; MonumentAt(column, row, &m)) return TileKind::Monument;
  if (row < 4) {
    // The shared rows: the obstacle block, water styles and floor decorations.
    if (column < 4) return TileKind::Block;
    if (column >= kBannerColumn && column < kBannerColumn + kBannerCount * kBannerW) return TileKind::Banner;
    // The spike floor's two tiles, laid as a checkerboard: a hazard that must never pass for floor.
    if (column == 20 && row < 2) return TileKind::Spikes;
    // The rails a curtain hangs from, drawn over the doorway it hides.
    if (column >= 121 && column < 129 && row < 2) return TileKind::Door;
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
    // The wide wall panels, laid into a top wall.
    if (column >= 118 && column < 134 && row >= 84 && row < 87) return TileKind::Mural;
    if (InRects(column, row, std::begin(kPlacedWalls), std::end(kPlacedWalls))) return TileKind::Wall;
    if (InRects(column, row, std::begin(kSolidScenery), std::end(kSolidScenery))) return TileKind::Block;
    if (InRects(column, row, std::begin(kTwoLevelWalls), std::end(kTwoLevelWalls))) return TileKind::Wall;
    if (InRects(column, row, std::begin(kTwoLevelBlocks), std::end(kTwoLevelBlocks))) return TileKind::Block;
    if (InRects(column, row, std::begin(kTwoLevelWater), std::end(kTwoLevelWater))) return TileKind::Water;
    if (InRects(column, row, std::begin(kOverheadTimber), std::end(kOverheadTimber))) return TileKind::Door;
    if (InRects(column, row, std::begin(kRails), std::end(kRails))) return TileKind::Door;
    if (DeckAt(column, row) != nullptr) return TileKind::Deck;
    if (column >= kFinalWallColumn && column < kFinalWallColumn + 17 && row >= kFinalWallRow && row < kFinalWallRow + 6)
      return row - kFinalWallRow < 3 ? TileKind::WallTop : TileKind::Wall;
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
  // The cracks laid over walls: more wall, never water.
  if (column >= 94 && column < 96 && r >= 4) return TileKind::Wall;
  if (column < 104) return (column - 86) % 6 < 2 ? TileKind::Water : TileKind::WaterEdge;
  // The frame of an altar (and of the other rimmed platforms): a low wall round the altar floor.
  if (column >= 110 && column < 113 && r >= 1 && r <= 3 && !(column == 111 && r == 2)) return TileKind::Trim;
  // A raised platform's stairs in the middle of its bottom edge, and the rim pieces either side.
  if (column == 111 && r == 0) return TileKind::Stairs;
  if ((column == 110 || column == 112) && r == 0) return TileKind::Trim;
  if (column < 113) return TileKind::Decor;
  if (column < kMonumentColumn) return TileKind::Trim;
  if (column < kMonumentColumn + kMonumentColumns) return TileKind::MonumentItem;  // rows 4 and 5 of the band
  if (column < 132) return TileKind::Floor;
  // The murals of the four wall sides and the fountains set into walls, with the water each
  // fountain pours onto the floor before it.
  if ((column >= 152 && column < 154 && r == 3) || (column >= 154 && r == 0) || (column == 155 && r >= 4) ||
      (column == 148 && r >= 4))
    return TileKind::Water;
  return TileKind::Mural;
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
    case TileKind::Monument: {
      // Carved stone paler than the band's floor, outlined in the band's darkest shade.
      const uint32_t stone = Mix(b, Rgb(225, 220, 205), 120);
      return {stone, Mix(stone, kWhite, 120), Shade(b, 1, 3), Shade(stone, 3, 4)};
    }
    // Bone, gold, ink and leaf: the offerings and remains laid on a monument, whatever its level.
    case TileKind::MonumentItem: return {Rgb(225, 218, 195), Rgb(245, 200, 70), Rgb(40, 30, 30), Rgb(80, 145, 65)};
    case TileKind::Mural:
      return {Shade(b, 3, 5), Mix(b, Rgb(240, 200, 90), 110), Shade(b, 1, 3), Mix(b, Rgb(80, 130, 200), 120)};
    case TileKind::Spikes: return {Rgb(70, 70, 80), Rgb(230, 230, 240), Rgb(25, 25, 32), Rgb(150, 150, 165)};
    // Weathered planks, paler than a door's timber, with dark gaps and a darker rail.
    case TileKind::Deck: return {Rgb(165, 120, 70), Rgb(200, 160, 105), Rgb(60, 38, 20), Rgb(105, 70, 38)};
    // Royal cloth with gold thread on a dark rod.
    case TileKind::Banner: return {Rgb(110, 40, 120), Rgb(235, 190, 70), Rgb(30, 20, 30), Rgb(165, 70, 170)};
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
    case TileKind::Mural: {
      // A mosaic set into the wall: small squares of gold, blue and stone in dark grout.
      if (gx % 4 == 3 || gy % 4 == 3) return c.dark;
      const uint32_t h = Hash(static_cast<uint32_t>(gx / 4), static_cast<uint32_t>(gy / 4), 7) % 5;
      return h < 2 ? c.base : h < 4 ? c.light : c.accent;
    }
    case TileKind::Spikes: {
      // Four steel points to a tile, lit on the upper left, in a dark plate.
      const int32_t px = x * 8 / tw % 4, py = y * 8 / th % 4;
      if (px == 3 || py == 3) return c.base;
      if (px + py <= 1) return c.light;
      return px + py == 2 ? c.accent : c.dark;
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

// A deck's pixel: planks across the way it is walked, with a dark gap between them, and a rail in a
// colour of its own along each of its long edges, so that where the deck ends a hero sees it.
uint32_t DeckPixel(const DeckPiece& deck, const TilePalette& c, int32_t column, int32_t row, int32_t gx, int32_t gy,
                   int32_t x, int32_t y, int32_t tw, int32_t th) {
  const int32_t along = deck.across ? y : x, size = deck.across ? th : tw;
  const bool first = deck.across ? row == deck.row : column == deck.column;
  const bool last = deck.across ? row == deck.row + deck.h - 1 : column == deck.column + deck.w - 1;
  if (deck.edged && ((first && along < 2) || (last && along >= size - 2))) return c.accent;
  const int32_t plank = deck.across ? gx : gy;
  if (plank % 4 == 3) return c.dark;
  if (plank % 4 == 0) return c.light;
  return (Hash(static_cast<uint32_t>(gx), static_cast<uint32_t>(gy), 3) & 31) < 3 ? c.dark : c.base;
}

}  // namespace

namespace {

constexpr int32_t kArt = 32;  // monuments are drawn on a 32 x 32 picture and scaled to the tiles

// A plinth under a statue: a lit top edge, a front, a dark foot.
void Plinth(CBitmap32& p, const TilePalette& c, int32_t top) {
  Box(p, 3, top, 26, kArt - top, c.base);
  Box(p, 3, top, 26, 2, c.light);
  Box(p, 3, kArt - 3, 26, 3, c.accent);
}

// One monument, outlined so that it stands out of any floor: a plinth, a statue on a plinth, a
// grave slab, an obelisk, the winged fairy, and the two pedestals of the rod pieces. Each look
// leans to one side, so a mirrored one still reads as the same thing turned round.
CBitmap32 MonumentArt(MonumentLook look, const TilePalette& c) {
  CBitmap32 p(kArt, kArt);
  switch (look) {
    case kPlinth:
    case kPedestal:
    case kCharger:
      Box(p, 2, 4, 28, 9, c.light);
      Box(p, 2, 13, 28, 19, c.base);
      Edge(p, 6, 16, 20, 10, c.accent);
      Line(p, 7, 17, 7, 24, c.light);
      Box(p, 2, 29, 28, 3, c.accent);
      if (look == kPedestal) Disc(p, 9, 5, 14, 6, c.accent);  // the socket the piece stands in
      if (look == kCharger) {
        Disc(p, 8, 5, 16, 7, c.dark);
        Disc(p, 11, 6, 10, 5, c.light);
      }
      break;
    case kStatue:
    case kFairy:
      // The niche the figure stands in fills the block the hero cannot enter.
      Disc(p, 1, 0, 30, 22, c.accent);
      Box(p, 1, 11, 30, 21, c.accent);
      Line(p, 4, 12, 4, 28, c.light);
      if (look == kFairy) {
        Disc(p, 2, 5, 13, 15, c.light);
        Disc(p, 17, 5, 13, 15, c.light);
        Disc(p, 5, 8, 7, 9, c.accent);
        Disc(p, 20, 8, 7, 9, c.accent);
      }
      Plinth(p, c, 22);
      Box(p, 11, 10, 10, 13, c.base);
      Line(p, 12, 11, 12, 21, c.light);
      Disc(p, 10, 1, 12, 11, c.light);
      Line(p, 20, 12, 26, 3, c.base, 3);  // the raised arm
      Line(p, 11, 12, 8, 21, c.accent, 3);
      break;
    case kSlab:
      // A low kerb round the grave, as wide and deep as the block.
      Box(p, 1, 1, 30, 30, c.accent);
      Box(p, 4, 4, 24, 24, c.dark);
      Disc(p, 5, 1, 22, 18, c.base);
      Box(p, 5, 10, 22, 18, c.base);
      Line(p, 7, 8, 7, 25, c.light, 2);
      Line(p, 17, 6, 17, 20, c.accent, 2);
      Line(p, 12, 10, 22, 10, c.accent, 2);
      Box(p, 2, 26, 28, 6, c.accent);
      Box(p, 2, 26, 28, 2, c.light);
      break;
    case kObelisk:
      // The square dais the obelisk rises from, seen from above, fills the block.
      Box(p, 1, 2, 30, 29, c.accent);
      Box(p, 1, 2, 30, 2, c.light);
      Edge(p, 4, 5, 24, 22, c.dark);
      for (int32_t y = 0; y < 24; ++y) {
        const int32_t w = y < 6 ? 2 + 2 * y : 8 + (y - 6) / 3;
        Box(p, 16 - w / 2, y, w, 1, c.base);
        Put(p, 16 - w / 2, y, c.light);
        Put(p, 17 - w / 2, y, c.light);
      }
      Line(p, 18, 9, 18, 20, c.accent);
      Plinth(p, c, 24);
      break;
  }
  Outline(p, c.dark);
  return p;
}

// The things laid on monuments, one to every two columns: flowers, candles, a skull, crossed
// bones, an urn, a wreath, a skull on bones, coins. Clear round them, so the stone shows through.
CBitmap32 MonumentItemArt(int32_t which, const TilePalette& c) {
  CBitmap32 p(16, 16);
  switch (which % 8) {
    case 0:
      for (int32_t k = 0; k < 3; ++k) {
        Line(p, 4 + 4 * k, 14, 3 + 5 * k, 6 + 2 * (k & 1), c.accent);
        Disc(p, 1 + 5 * k, 3 + 2 * (k & 1), 5, 5, c.light);
      }
      break;
    case 1:
      Box(p, 3, 7, 4, 8, c.base);
      Box(p, 10, 5, 4, 10, c.base);
      Disc(p, 4, 3, 3, 4, c.light);
      Disc(p, 11, 1, 3, 4, c.light);
      break;
    case 2:
    case 6:
      if (which % 8 == 6) {
        Line(p, 1, 14, 14, 11, c.base, 2);
        Line(p, 2, 10, 14, 15, c.base, 2);
      }
      Disc(p, 3, 1, 10, 9, c.base);
      Box(p, 5, 8, 6, 4, c.base);
      Box(p, 5, 4, 2, 2, c.dark);
      Box(p, 9, 4, 2, 2, c.dark);
      break;
    case 3:
      Line(p, 2, 3, 13, 13, c.base, 2);
      Line(p, 2, 13, 13, 3, c.base, 2);
      for (const auto& [x, y] : {std::pair{1, 2}, std::pair{13, 2}, std::pair{1, 13}, std::pair{13, 13}})
        Disc(p, x, y, 3, 3, c.base);
      break;
    case 4:
      Disc(p, 3, 4, 10, 11, c.light);
      Box(p, 5, 1, 6, 4, c.light);
      Line(p, 4, 9, 11, 9, c.dark);
      break;
    case 5:
      Disc(p, 2, 2, 12, 12, c.accent);
      Disc(p, 5, 5, 6, 6, kClear);
      Put(p, 4, 4, c.light);
      Put(p, 11, 5, c.light);
      Put(p, 7, 12, c.light);
      break;
    default:
      Disc(p, 1, 8, 7, 6, c.light);
      Disc(p, 7, 6, 7, 6, c.light);
      Disc(p, 4, 3, 7, 6, c.light);
      break;
  }
  Outline(p, c.dark);
  return p;
}

// One of the final halls' hangings, 24 x 32: a cloth on a rod with a gold border and an emblem,
// its foot cut in a point (the first pair) or a swallowtail (the second), clear round it.
CBitmap32 BannerArt(int32_t which, const TilePalette& c) {
  CBitmap32 p(24, 32);
  Box(p, 1, 1, 22, 3, c.dark);  // the rod
  Put(p, 0, 2, c.light);
  Put(p, 23, 2, c.light);
  Box(p, 4, 4, 16, 22, c.base);
  if (which < 2) {
    for (int32_t y = 26; y < 31; ++y) Box(p, 4 + (y - 26) * 2, y, 16 - (y - 26) * 4, 1, c.base);
  } else {
    for (int32_t y = 26; y < 31; ++y) {
      Box(p, 4, y, 7 - (y - 26), 1, c.base);
      Box(p, 13 + (y - 26), y, 7 - (y - 26), 1, c.base);
    }
  }
  Box(p, 4, 4, 2, 22, c.light);
  Box(p, 18, 4, 2, 22, c.light);
  Box(p, 8, 6, 8, 1, c.light);
  Disc(p, 8, 10, 8, 8, c.light);
  Disc(p, 10, 12, 4, 4, c.accent);
  Line(p, 12, 19, 12, 23, c.light);
  Outline(p, c.dark);
  return which % 2 == 1 ? Mirrored(p) : p;
}

// The pixel of a monument or monument item tile at tile-local (x, y), clear where no stone or
// offering covers it.
using MonumentPictures = std::map<std::pair<int32_t, int32_t>, CBitmap32>;  // by (band, look), (-100, item)

uint32_t MonumentPixel(MonumentPictures& pictures, TileKind kind, int32_t column, int32_t row, int32_t x, int32_t y,
                       int32_t tw, int32_t th) {
  const int32_t band = BandOfRow(row);
  if (kind == TileKind::Monument) {
    MonumentPlace m;
    MonumentAt(column, row, &m);
    auto it = pictures.find({band, m.look});
    if (it == pictures.end())
      it = pictures.emplace(std::pair{band, int32_t{m.look}}, MonumentArt(m.look, PaletteOf(kind, band))).first;
    return At(it->second, ((column - m.column) * tw + x) * kArt / (4 * tw), ((row - m.row) * th + y) * kArt / (4 * th));
  }
  const int32_t which = (column - kMonumentColumn) / 2;
  auto it = pictures.find({-100, which});
  if (it == pictures.end())
    it = pictures.emplace(std::pair{-100, which}, MonumentItemArt(which, PaletteOf(kind, band))).first;
  const int32_t lx = (column - kMonumentColumn) % 2 * tw + x, ly = ((row - 4) % 6 - 4) * th + y;
  return At(it->second, lx * 16 / (2 * tw), ly * 16 / (2 * th));
}

}  // namespace

std::vector<uint32_t> TileColours(int32_t column, int32_t row) {
  const TileKind kind = KindOfTile(column, row);
  if (kind == TileKind::Empty) return {0};
  const HousePiece* piece = HousePieceAt(column, row);
  const TilePalette c = piece != nullptr && piece->kind == TileKind::Roof ? RoofPalette(piece->look)
                                                                          : PaletteOf(kind, BandOfRow(row));
  if (kind == TileKind::Monument || kind == TileKind::MonumentItem || kind == TileKind::Banner)
    return {c.base, c.light, c.dark, c.accent, kClear};
  return {c.base, c.light, c.dark, c.accent};
}

CBitmap32 TilesetArt(int32_t columns, int32_t rows, int32_t tileW, int32_t tileH) {
  CBitmap32 p(columns * tileW, rows * tileH);
  MonumentPictures monuments;
  std::vector<CBitmap32> banners;
  for (int32_t b = 0; b < kBannerCount; ++b) banners.push_back(BannerArt(b, PaletteOf(TileKind::Banner, -1)));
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
          if (kind == TileKind::Monument || kind == TileKind::MonumentItem) {
            line[x] = MonumentPixel(monuments, kind, col, r, x, y, tileW, tileH);
            continue;
          }
          if (kind == TileKind::Banner) {
            const int32_t b = (col - kBannerColumn) / kBannerW, bx = (col - kBannerColumn) % kBannerW * tileW + x;
            const int32_t by = r * tileH + y;
            line[x] = At(banners[static_cast<size_t>(b)], bx * 24 / (kBannerW * tileW), by * 32 / (kBannerH * tileH));
            continue;
          }
          const int32_t gx = col * tileW + x, gy = r * tileH + y;
          if (kind == TileKind::Deck) {
            line[x] = DeckPixel(*DeckAt(col, r), c, col, r, gx, gy, x, y, tileW, tileH) | 0xFF000000u;
            continue;
          }
          line[x] = (piece != nullptr ? HousePixel(*piece, c, col, r, gx, gy, x, y, tileW, tileH)
                                      : Pattern(kind, c, gx, gy, x, y, tileW, tileH)) |
                    0xFF000000u;
        }
      }
    }
  return p;
}

}  // namespace bw::datawin::art
