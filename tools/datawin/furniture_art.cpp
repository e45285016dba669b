/*
 * Finds the furniture piece a sprite's name asks for and paints it over a bitmap. A name goes
 * through FurnitureOfName first, and the value it gives is passed to DrawFurniture with a bitmap
 * already at the sprite's size. Positions are worked out from that bitmap's width and height, and
 * shapes are laid back to front, so a later call covers an earlier one. No state is kept between
 * calls.
 */
#include "tools/datawin/furniture_art.h"

#include <cstring>
#include <iterator>

#include "tools/datawin/art_canvas.h"

namespace bw::datawin::art {

namespace {

constexpr uint32_t kFurnitureWood = Rgb(140, 90, 50);
constexpr uint32_t kFurnitureWoodDark = Rgb(95, 58, 32);
constexpr uint32_t kFurnitureWoodLight = Rgb(185, 130, 75);

struct FurnitureNameRow {
  const char* word;
  Furniture piece;
};
// A word may match anywhere in the name and the first matching row wins, so a word that contains
// another must stand before it.
constexpr FurnitureNameRow kFurnitureNames[] = {
    {"furniture_bookshelf", Furniture::Bookshelf}, {"furniture_barcounter", Furniture::BarCounter},
    {"furniture_table", Furniture::Table},         {"furniture_bed", Furniture::Bed},
    {"furniture_potioncounter", Furniture::PotionCounter}, {"furniture_seat", Furniture::Seat},
    {"furniture_rug", Furniture::Rug},             {"chesstable", Furniture::ChessTable},
    {"furniture_shopcounter", Furniture::ShopCounter},
};

// A counter: a light top, a front of dark planks; `top` rows of top.
void FurnitureCounter(CBitmap32& p, int32_t top) {
  const int32_t w = p.width, h = p.height;
  Box(p, 0, 0, w, h, kFurnitureWood);
  Box(p, 0, 0, w, top, kFurnitureWoodLight);
  Box(p, 0, top, w, 1, kFurnitureWoodDark);
  // With h = 24 and top = 8 the seams start at row 10 and are 13 high, ending at row 22; row 23 is
  // left to the ink edge.
  for (int32_t x = 6; x < w - 1; x += 8) Box(p, x, top + 2, 1, h - top - 3, kFurnitureWoodDark);
  Edge(p, 0, 0, w, h, kInk);
}

// A bottle standing on a counter, its foot at (x, y).
void PotionBottle(CBitmap32& p, int32_t x, int32_t y, uint32_t colour) {
  Disc(p, x - 2, y - 5, 5, 5, colour);
  Box(p, x - 1, y - 8, 2, 3, Shade(colour, 3, 4));
  Put(p, x - 1, y - 4, kWhite);
}

}  // namespace

const char* FurnitureName(Furniture piece) {
  // The texts stand in the enum's order, so a new piece needs its text at the same place; Count
  // and anything beyond it give "?".
  static const char* const kText[] = {"bookshelf", "bar counter", "table", "bed", "potion counter",
                                      "seat",      "rug",         "chess table", "shop counter"};
  return static_cast<size_t>(piece) < std::size(kText) ? kText[static_cast<size_t>(piece)] : "?";
}

// Leaves *piece untouched when it returns false. The match is case-sensitive, so the name must
// already be in lower case.
bool FurnitureOfName(const char* lower, Furniture* piece) {
  for (const FurnitureNameRow& row : kFurnitureNames)
    if (std::strstr(lower, row.word) != nullptr) {
      *piece = row.piece;
      return true;
    }
  return false;
}

void DrawFurniture(CBitmap32& p, Furniture piece) {
  const int32_t w = p.width, h = p.height;
  switch (piece) {
    case Furniture::Bookshelf: {
      Box(p, 0, 0, w, h, kFurnitureWoodDark);
      Edge(p, 0, 0, w, h, kInk);
      // Shelves of books, each book a colour and a height of its own.
      const int32_t rows = h >= 32 ? 4 : 2, rowH = (h - 2) / rows;
      // With h = 32 there are four rows of 30 / 4 = 7, so base is 8, 15, 22 and 29 and each board
      // lies one row above it.
      for (int32_t r = 0; r < rows; ++r) {
        const int32_t base = 1 + (r + 1) * rowH;
        Box(p, 1, base - 1, w - 2, 1, kFurnitureWoodLight);
        // x is at most w - 4 here, so even a book 3 wide ends at w - 2, clear of the right edge.
        for (int32_t x = 2; x < w - 3;) {
          // Hashing the book's place, instead of drawing random numbers, gives the same shelves
          // for the same size.
          const uint32_t k = Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(r));
          const int32_t bw = 2 + static_cast<int32_t>(k % 2), bh = rowH - 3 + static_cast<int32_t>(k % 3) - 1;
          Box(p, x, base - 1 - bh, bw, bh, Hue(static_cast<int32_t>(k % 360), 150, 190));
          Put(p, x, base - 1 - bh, kInk);
          x += bw + 1;
        }
      }
      break;
    }
    case Furniture::BarCounter:
      FurnitureCounter(p, h / 3);
      for (int32_t x = 6; x < w - 4; x += 14) {
        Box(p, x, 1, 4, 5, Rgb(230, 220, 190));  // a mug
        Put(p, x + 4, 3, Rgb(230, 220, 190));
        Box(p, x, 1, 4, 1, kWhite);
      }
      break;
    case Furniture::Table:
      Box(p, 2, h - 6, 2, 6, kFurnitureWoodDark), Box(p, w - 4, h - 6, 2, 6, kFurnitureWoodDark);
      Disc(p, 0, 0, w, h - 4, kFurnitureWood);
      Disc(p, 2, 1, w - 4, h - 8, kFurnitureWoodLight);
      Box(p, w / 2 - 2, (h - 4) / 2 - 3, 4, 4, Rgb(230, 220, 190));  // a mug
      Outline(p);
      break;
    case Furniture::Bed:
      Box(p, 0, 0, w, h, kFurnitureWood);
      Box(p, 2, 2, w - 4, h - 4, Rgb(235, 230, 220));             // the sheet
      Disc(p, 3, 3, w - 6, 8, kWhite);                              // the pillow
      // Laid after the pillow so that it covers the pillow's lower end: with h = 30 the blanket
      // starts at row 10, the pillow's last row.
      Box(p, 2, h / 3, w - 4, h - h / 3 - 2, Rgb(150, 70, 120));    // the blanket
      for (int32_t y = h / 3 + 3; y < h - 3; y += 4) Box(p, 3, y, w - 6, 1, Rgb(190, 110, 160));
      Edge(p, 0, 0, w, h, kInk);
      break;
    case Furniture::PotionCounter: {
      FurnitureCounter(p, h / 3);
      static const uint32_t kPotions[] = {Rgb(230, 60, 60), Rgb(70, 110, 240), Rgb(80, 200, 90), Rgb(230, 200, 60)};
      int32_t k = 0;
      for (int32_t x = 6; x < w - 4; x += 10) PotionBottle(p, x, h / 3 + 1, kPotions[k++ % 4]);
      break;
    }
    case Furniture::Seat:
      Box(p, 2, 0, w - 4, h * 2 / 3, Rgb(120, 40, 50));             // the high back
      Edge(p, 2, 0, w - 4, h * 2 / 3, Rgb(220, 180, 70));
      Box(p, 0, h / 2, w, h / 3, Rgb(160, 50, 60));                 // the cushion
      Box(p, 1, h - h / 6, 3, h / 6, kFurnitureWoodDark), Box(p, w - 4, h - h / 6, 3, h / 6, kFurnitureWoodDark);
      Outline(p);
      break;
    case Furniture::Rug:
      Box(p, 0, 0, w, h, Rgb(200, 170, 70));
      Box(p, 2, 2, w - 4, h - 4, Rgb(140, 30, 40));
      Edge(p, 5, 5, w - 10, h - 10, Rgb(200, 170, 70));
      Disc(p, w / 2 - 5, h / 2 - 5, 10, 10, Rgb(200, 170, 70));
      break;
    case Furniture::ChessTable:
      Box(p, 0, 0, w, h, kFurnitureWood);
      // Halving x + y makes the squares alternate both ways: with w = 32, row 1 has sums 9, 11 and
      // halves 4, 5, while row 3 starts at 11 and 5.
      for (int32_t y = 1; y < h - 3; y += 2)
        for (int32_t x = w / 2 - 8; x < w / 2 + 8; x += 2)
          Box(p, x, y, 2, 2, ((x + y) / 2) % 2 ? Rgb(235, 225, 200) : Rgb(60, 45, 35));
      Box(p, 0, h - 3, w, 3, kFurnitureWoodDark);
      Edge(p, 0, 0, w, h, kInk);
      break;
    case Furniture::ShopCounter:
      // A wide top for the goods to stand on above a front of planks.
      FurnitureCounter(p, h / 2);
      break;
    case Furniture::Count:
      break;
  }
}

}  // namespace bw::datawin::art
