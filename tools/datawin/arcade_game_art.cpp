/*
 * Paints the fixed pictures of the arcade's game screens straight into a bitmap. A sprite name is
 * first looked up in one table, which gives a piece; the recipe code keeps that piece as an
 * integer and later hands it back to the draw function, whose switch runs the painter for it. The
 * painters hold no state and take their measures from the bitmap's width and height, mixed with
 * fixed pixel offsets. Later strokes cover earlier ones, so the order of calls inside a painter is
 * part of the picture.
 */
#include "tools/datawin/arcade_game_art.h"

#include <algorithm>

#include "tools/datawin/art_canvas.h"
#include "tools/datawin/pixel_font.h"

namespace bw::datawin::art {

namespace {

// Read in both directions, name to piece and piece to name. A new enumerator needs a row here, or
// no name will select it and its own name comes back as "?". Names must be lower case, as the
// comparison is exact.
const struct {
  const char* name;
  ArcadeGamePiece piece;
} kPieces[] = {
    {"vespira_line1", ArcadeGamePiece::SlotLine1},       {"vespira_line2", ArcadeGamePiece::SlotLine2},
    {"vespira_line3", ArcadeGamePiece::SlotLine3},       {"vespira_line4", ArcadeGamePiece::SlotLine4},
    {"vespira_line5", ArcadeGamePiece::SlotLine5},       {"vespira_line6", ArcadeGamePiece::SlotLine6},
    {"vespira_reelframe", ArcadeGamePiece::ReelFrame},   {"vespira_paylinemarker", ArcadeGamePiece::PayLineMarker},
    {"vespira_reelshadetop", ArcadeGamePiece::ReelShadeTop},
    {"vespira_reelshadebottom", ArcadeGamePiece::ReelShadeBottom},
    {"vespira_reelsymbols", ArcadeGamePiece::ReelSymbols},
    {"arcadegame_stakepanel", ArcadeGamePiece::StakePanel}, {"vespira_spinpanel", ArcadeGamePiece::SpinPanel},
    {"poker_dealpanel", ArcadeGamePiece::DealPanel},     {"poker_holdpanel", ArcadeGamePiece::HoldPanel},
    {"poker_holdcursor", ArcadeGamePiece::HoldCursor},   {"poker_emptycardslot", ArcadeGamePiece::EmptyCardSlot},
    {"poker_cards", ArcadeGamePiece::Cards},             {"shreddertv_backdrop", ArcadeGamePiece::TvBackdrop},
    {"shreddertv_face", ArcadeGamePiece::TvFace},        {"shreddertv_strip", ArcadeGamePiece::TvStrip},
    {"shreddertv_overlay", ArcadeGamePiece::TvOverlay},
};

constexpr uint32_t kGold = Rgb(250, 200, 60);
constexpr uint32_t kRed = Rgb(215, 40, 45);

// Reel symbol k (1 cherries, 2 lemon, 3 bell, 4 bar, 5 seven, 6 the top prize, a diamond) in the
// square of side s at (x, y).
void DrawSymbol(CBitmap32& p, int32_t x, int32_t y, int32_t s, int32_t k) {
  const int32_t cx = x + s / 2;
  switch (k) {
    case 1:
      // Both stalks end at the same point right of centre and are drawn before the fruit, so the
      // discs cover their lower ends. For s = 24 they run from (6, 15) and (18, 15) to (15, 1).
      Line(p, x + s / 4, y + s * 5 / 8, cx + s / 8, y + 1, Rgb(60, 160, 60), std::max(1, s / 12));
      Line(p, x + s * 3 / 4, y + s * 5 / 8, cx + s / 8, y + 1, Rgb(60, 160, 60), std::max(1, s / 12));
      Disc(p, x, y + s / 2, s / 2, s / 2, kRed);
      Disc(p, x + s / 2, y + s / 2, s / 2, s / 2, kRed);
      Put(p, x + s / 6, y + s * 5 / 8, kWhite);
      Put(p, x + s / 2 + s / 6, y + s * 5 / 8, kWhite);
      break;
    case 2:
      Disc(p, x, y + s / 6, s, s * 2 / 3, Rgb(245, 225, 50));
      Disc(p, x + s / 5, y + s / 4, s / 3, s / 5, Rgb(255, 250, 170));
      break;
    case 3:
      Disc(p, x + s / 6, y, s * 2 / 3, s * 2 / 3, kGold);
      // Squares off the lower half of the dome. For s = 24 the disc fills rows 0 to 15 and this
      // box rows 8 to 15, so the sides fall straight to the rim.
      Box(p, x + s / 6, y + s / 3, s * 2 / 3, s / 3, kGold);
      Box(p, x, y + s * 2 / 3 - 1, s, std::max(1, s / 8), Rgb(220, 160, 40));
      Disc(p, cx - s / 8, y + s * 3 / 4, s / 4, s / 4, Rgb(150, 100, 30));
      break;
    case 4:
      Box(p, x, y + s / 4, s, s / 2, Rgb(30, 30, 40));
      Box(p, x + 1, y + s / 4 + 1, s - 2, std::max(1, s / 2 - 2), Rgb(70, 70, 90));
      // The word is drawn only from 16 pixels up; a smaller symbol gets a single white stroke in
      // its place.
      if (s >= 16) DrawPixelText(p, cx - PixelTextWidth("BAR") / 2, y + s / 2 - 2, "BAR", kWhite);
      else Box(p, x + 1, y + s / 2, s - 2, 1, kWhite);
      break;
    case 5: {
      const int32_t t = std::max(1, s / 6);
      Box(p, x + s / 6, y + s / 8, s * 2 / 3, t + 1, kRed);
      // The stem starts under the bar's right end and slants down to the left. For s = 24, t is 4
      // and it runs from (18, 7) to (9, 23), 5 thick.
      Line(p, x + s * 5 / 6 - t / 2, y + s / 8 + t, cx - s / 8, y + s - 1, kRed, t + 1);
      break;
    }
    // Takes 6 and also every other value without a case of its own.
    default: {
      // The diamond: a crown of facets over a point.
      const uint32_t blue = Rgb(90, 190, 250), light = Rgb(200, 240, 255);
      const int32_t top = y + s / 6, mid = y + s / 2;
      for (int32_t j = top; j <= mid; ++j) {
        // The crown widens from a quarter to half of s on each side: for s = 24 half is 6 in the
        // top row, 9 midway and 12 at mid.
        const int32_t half = s / 4 + (s / 4) * (j - top) / std::max(1, mid - top);
        Box(p, cx - half, j, 2 * half, 1, j == top ? light : blue);
      }
      for (int32_t j = mid; j < y + s; ++j) {
        // Narrows from s / 2 at mid to almost nothing in the last row. Row mid is painted by both
        // loops, and this darker shade is the one that stays.
        const int32_t half = (s / 2) * (y + s - j) / std::max(1, y + s - mid);
        Box(p, cx - half, j, 2 * half, 1, Shade(blue, 4, 5));
      }
      Line(p, cx - s / 4, mid, cx, y + s - 1, light);
      break;
    }
  }
}

// A raised button with a label; the stake panel leaves a light box at its right for the stake
// number its screen writes there.
void DrawButton(CBitmap32& p, const char* label, uint32_t colour, bool numberBox) {
  const int32_t w = p.width, h = p.height;
  Box(p, 0, 0, w, h, Shade(colour, 1, 2));
  Box(p, 1, 1, w - 2, h - 2, colour);
  Box(p, 1, 1, w - 2, 1, Mix(colour, kWhite, 120));
  const int32_t textW = PixelTextWidth(label);
  if (numberBox) {
    DrawPixelText(p, 3, (h - 5) / 2, label, kWhite);
    // The box starts at a fixed column and is painted after the label, so a label that starts at
    // column 3 must fit in 13 pixels or its end is covered. The width w - 18 leaves two pixels
    // free at the right.
    Box(p, 16, 2, w - 18, h - 4, kWhite);
  } else {
    DrawPixelText(p, (w - textW) / 2, (h - 5) / 2, label, kWhite);
  }
}

// Card n: suit n div 13 (clubs, diamonds, hearts, spades), rank n mod 13 (0 the two, 12 the ace).
void DrawCard(CBitmap32& p, int32_t n) {
  const int32_t w = p.width, h = p.height;
  // Two overlapping boxes, one narrower and one shorter, leave the four corner pixels untouched,
  // which rounds the card's corners.
  Box(p, 1, 0, w - 2, h, Rgb(245, 245, 240));
  Box(p, 0, 1, w, h - 2, Rgb(245, 245, 240));
  Edge(p, 0, 1, w, h - 2, Rgb(120, 120, 130));
  // Card 51 gives suit 3 and rank 12, the ace of spades; from 52 on the suits start again at
  // clubs. n must not be negative, since the remainder would then be negative too and index before
  // kRanks.
  const int32_t suit = (n / 13) % 4, rank = n % 13;
  const uint32_t ink = (suit == 1 || suit == 2) ? kRed : Rgb(25, 25, 35);
  static const char* const kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
  DrawPixelText(p, 2, 2, kRanks[rank], ink);
  // The second rank stands upright like the first; h - 7 allows for five rows of text and a margin
  // of two.
  DrawPixelText(p, w - 2 - PixelTextWidth(kRanks[rank]), h - 7, kRanks[rank], ink);
  // The suit's mark, large in the middle.
  const int32_t s = std::min(w, h) * 5 / 8, x = (w - s) / 2, y = (h - s) / 2;
  const int32_t cx = x + s / 2;
  switch (suit) {
    case 0:  // clubs: three leaves and a stem
      Disc(p, cx - s / 4, y, s / 2, s / 2, ink);
      Disc(p, x, y + s / 3, s / 2, s / 2, ink);
      Disc(p, x + s / 2, y + s / 3, s / 2, s / 2, ink);
      Box(p, cx - 1, y + s / 2, 2, s / 2, ink);
      Box(p, cx - s / 5, y + s - 2, 2 * (s / 5), 2, ink);
      break;
    case 1:  // diamonds
      for (int32_t j = 0; j < s; ++j) {
        // Grows to the middle row and shrinks again: for s = 20 half runs 0 to 9, then 9 back to
        // 0. The extra 1 in the box width keeps the tips one pixel wide instead of empty.
        const int32_t half = (s / 2) * (j < s / 2 ? j : s - 1 - j) / std::max(1, s / 2);
        Box(p, cx - half, y + j, 2 * half + 1, 1, ink);
      }
      break;
    case 2:  // hearts: two lobes over a point
      Disc(p, x, y, s / 2 + 1, s / 2 + 1, ink);
      Disc(p, cx - 1, y, s / 2 + 1, s / 2 + 1, ink);
      // Starts a quarter of the way down so that the widest rows lie across the lobes and close
      // the gap between them. For s = 20 half is 10 at row 5 and 1 at row 18.
      for (int32_t j = s / 4; j < s; ++j) {
        const int32_t half = (s / 2) * (s - j) / std::max(1, s - s / 4);
        Box(p, cx - half, y + j, 2 * half, 1, ink);
      }
      break;
    default:  // spades: a point over two lobes, and a stem
      for (int32_t j = 0; j < s * 2 / 3; ++j) {
        // For s = 20 the point covers 13 rows and half grows from 0 to 9; the lobes drawn next
        // overlap its lower part.
        const int32_t half = (s / 2) * j / std::max(1, s * 2 / 3);
        Box(p, cx - half, y + j, 2 * half + 1, 1, ink);
      }
      Disc(p, x, y + s / 3, s / 2 + 1, s / 2, ink);
      Disc(p, cx - 1, y + s / 3, s / 2 + 1, s / 2, ink);
      Box(p, cx - 1, y + s / 2, 2, s / 2, ink);
      Box(p, cx - s / 5, y + s - 2, 2 * (s / 5), 2, ink);
      break;
  }
}

// The programme's studio: a night skyline behind a window, panelled walls, the news desk.
void DrawTvBackdrop(CBitmap32& p) {
  const int32_t w = p.width, h = p.height;
  // The blend runs from 0 in the top row to just under 256 in the last, within the range Mix
  // accepts; with h = 100, row 50 gives 128, an even mix.
  for (int32_t y = 0; y < h; ++y) Box(p, 0, y, w, 1, Mix(Rgb(40, 20, 70), Rgb(90, 30, 90), static_cast<uint32_t>(y * 256 / h)));
  for (int32_t x = 0; x < w; x += 16) Box(p, x, 0, 1, h, Rgb(30, 15, 50));
  // The window on the city at night.
  Box(p, 16, 10, w - 32, 46, Rgb(15, 20, 45));
  Edge(p, 15, 9, w - 30, 48, Rgb(160, 150, 190));
  // Twelve buildings stand 8 pixels apart, 6 to 11 wide and 12 to 37 high, all ending at row 56,
  // the window's lower edge. A wide one is partly covered by its right neighbour. Hash replaces a
  // random source, so the skyline is the same on every run; its second argument keeps width and
  // height independent.
  for (int32_t i = 0; i < 12; ++i) {
    const int32_t bw = 6 + static_cast<int32_t>(Hash(static_cast<uint32_t>(i), 7) % 6);
    const int32_t bh = 12 + static_cast<int32_t>(Hash(static_cast<uint32_t>(i), 9) % 26);
    const int32_t bx = 16 + i * 8;
    Box(p, bx, 56 - bh, bw, bh, Rgb(35, 40, 75));
    // Panes lie on a grid that starts two rows under the roof, and about one in three is lit,
    // decided by the pane's own pixel position.
    for (int32_t wy = 56 - bh + 2; wy < 54; wy += 4)
      for (int32_t wx = bx + 1; wx < bx + bw - 1; wx += 3)
        if (Hash(static_cast<uint32_t>(wx), static_cast<uint32_t>(wy)) % 3 == 0) Put(p, wx, wy, Rgb(250, 220, 120));
  }
  Disc(p, w - 36, 14, 8, 8, Rgb(240, 240, 210));  // the moon
  // The channel's mark in the corner.
  Box(p, 4, 4, 22, 9, kRed);
  DrawPixelText(p, 6, 6, "TV3", kWhite);
  // The news desk the presenter sits behind.
  Box(p, 20, 74, w - 40, 6, Rgb(150, 150, 170));
  Box(p, 20, 74, w - 40, 1, Rgb(220, 220, 235));
  Box(p, 24, 80, w - 48, h - 80, Rgb(60, 60, 80));
}

// The presenter: head and shoulders, his mouth and eyebrows moving through six frames.
void DrawTvFace(CBitmap32& p, int32_t frame) {
  const int32_t w = p.width, h = p.height, cx = w / 2;
  const uint32_t skin = Rgb(230, 185, 150), suit = Rgb(50, 60, 110), hair = Rgb(60, 40, 30);
  // Painted from back to front: the head covers the top of the neck, and the hair covers the top
  // of the head. The body is placed from the bottom edge but the face from the top, so a change of
  // height alters only the distance between them.
  Box(p, 2, h - 8, w - 4, 8, suit);                 // shoulders
  Box(p, cx - 3, h - 8, 6, 8, kWhite);              // shirt
  Box(p, cx - 1, h - 7, 2, 7, kRed);                // tie
  Box(p, cx - 3, h - 12, 6, 5, skin);               // neck
  Disc(p, cx - 9, 2, 18, 20, skin);                 // head
  Disc(p, cx - 10, 0, 20, 9, hair);                 // hair
  Box(p, cx - 10, 4, 3, 6, hair);
  Box(p, cx + 7, 4, 3, 6, hair);
  // The brows rise on frames 2 and 5 and the mouth opens on odd frames, so the two together repeat
  // every six frames.
  const int32_t brow = (frame % 3 == 2) ? 8 : 9;    // raised now and then
  Box(p, cx - 6, brow, 4, 1, hair);
  Box(p, cx + 2, brow, 4, 1, hair);
  Box(p, cx - 5, 11, 2, 2, kInk);                   // eyes
  Box(p, cx + 3, 11, 2, 2, kInk);
  Put(p, cx, 15, Shade(skin, 4, 5));                // nose
  const int32_t open = (frame % 2 == 1) ? 3 : 1;    // talking
  Box(p, cx - 3, 18, 6, open, Rgb(120, 40, 40));
  // Must come last, because it darkens the clear pixels that border whatever has been painted so
  // far.
  Outline(p);
}

// The visor over the presenter's eyes: a steel band with a glint that moves between frames.
void DrawTvOverlay(CBitmap32& p, int32_t frame) {
  const int32_t w = p.width, h = p.height;
  Box(p, 0, 0, w, h, Rgb(150, 160, 175));
  Box(p, 0, 0, w, 1, Rgb(220, 225, 235));
  Box(p, 0, h - 1, w, 1, Rgb(80, 85, 100));
  Box(p, 5, h / 2 - 1, 8, 3, Rgb(230, 40, 40));     // the eye slits
  Box(p, w - 13, h / 2 - 1, 8, 3, Rgb(230, 40, 40));
  // Even frames put the glint near the left end, odd frames near the right.
  const int32_t gx = frame % 2 == 0 ? 3 : w - 8;
  Box(p, gx, 1, 4, 1, kWhite);
  Outline(p);
}

// The news strip along the bottom: a red band of headline bars moving left.
void DrawTvStrip(CBitmap32& p) {
  const int32_t w = p.width, h = p.height;
  Box(p, 0, 0, w, h, Rgb(20, 20, 35));
  Box(p, 0, 2, w, 12, kRed);
  Box(p, 0, 2, w, 1, Rgb(250, 120, 110));
  // Ten rows inside the twelve of the band, so a row of the band shows above and below the plate.
  Box(p, 2, 3, 22, 10, kWhite);
  DrawPixelText(p, 4, 5, "NEWS", kRed);
  // The ticker, below: a line of headline words.
  Box(p, 0, 16, w, 10, Rgb(240, 235, 210));
  DrawPixelText(p, 4, 18, "SHREDDER WINS AGAIN * HISCORES", Rgb(30, 30, 45));
}

}  // namespace

// On false *piece is left as it was, so a caller may read it only after true.
bool ArcadeGamePieceOfName(const std::string& lower, ArcadeGamePiece* piece) {
  for (const auto& e : kPieces)
    if (lower == e.name) {
      *piece = e.piece;
      return true;
    }
  return false;
}

// Used to build the recipe's family text, which makes the table's names part of that text.
const char* ArcadeGamePieceName(ArcadeGamePiece piece) {
  for (const auto& e : kPieces)
    if (e.piece == piece) return e.name;
  return "?";
}

// Only the reel symbols, the cards, the presenter and his visor look at frame; the other pieces
// give the same picture for each one. The frame must not be negative, as it picks the card's rank.
void DrawArcadeGamePiece(CBitmap32& p, ArcadeGamePiece piece, int32_t frame, int32_t frames) {
  (void)frames;
  const int32_t w = p.width, h = p.height;
  switch (piece) {
    case ArcadeGamePiece::SlotLine1:
    case ArcadeGamePiece::SlotLine2:
    case ArcadeGamePiece::SlotLine3:
    case ArcadeGamePiece::SlotLine4:
    case ArcadeGamePiece::SlotLine5:
    case ArcadeGamePiece::SlotLine6: {
      // Relies on the six line enumerators being consecutive and in order: SlotLine3 gives k = 3,
      // the bell.
      const int32_t k = static_cast<int32_t>(piece) - static_cast<int32_t>(ArcadeGamePiece::SlotLine1) + 1;
      // The largest square that fits three times across and once down. For 80 x 24, s is 24 and
      // gap 4, so the symbols start at 0, 28 and 56.
      const int32_t s = std::min(h, w / 3);
      const int32_t gap = (w - 3 * s) / 2;
      for (int32_t i = 0; i < 3; ++i) DrawSymbol(p, i * (s + gap), (h - s) / 2, s, k);
      break;
    }
    case ArcadeGamePiece::ReelFrame:
      // Each box is painted over the one before, leaving rings of 1, 2 and 1 pixels round the
      // white face.
      Box(p, 0, 0, w, h, Rgb(70, 40, 20));
      Box(p, 1, 1, w - 2, h - 2, kGold);
      Box(p, 3, 3, w - 6, h - 6, Rgb(120, 80, 30));
      Box(p, 4, 4, w - 8, h - 8, kWhite);  // the reel's face behind its symbols
      break;
    case ArcadeGamePiece::PayLineMarker:
      for (int32_t j = 0; j < h; ++j) {
        // A diamond, widest in the middle row: for 20 x 20 half is 0 at row 0, 10 at row 10 and 1
        // at row 19.
        const int32_t half = std::max(0, (w / 2) - std::abs(j - h / 2) * w / std::max(1, h));
        Box(p, w / 2 - half, j, 2 * half, 1, kRed);
      }
      Box(p, 0, h / 2 - 1, w, 2, kRed);
      break;
    case ArcadeGamePiece::ReelShadeTop:
    case ArcadeGamePiece::ReelShadeBottom:
      for (int32_t j = 0; j < h; ++j) {
        // The top shade is densest in its first row and the bottom one in its last. With h = 22
        // the alpha goes from 220 to 10. Box stores the alpha in the picture without blending, so
        // the fade takes effect only when the sprite is drawn over something.
        const int32_t dark = piece == ArcadeGamePiece::ReelShadeTop ? h - j : j + 1;
        Box(p, 0, j, w, 1, Rgb(20, 15, 10, static_cast<uint32_t>(220 * dark / h)));
      }
      break;
    case ArcadeGamePiece::ReelSymbols:
      // Always 24 pixels, centred whatever the picture's size; frame 0 is the cherries and frame 5
      // the diamond.
      DrawSymbol(p, (w - 24) / 2, (h - 24) / 2, 24, frame + 1);
      Outline(p);
      break;
    case ArcadeGamePiece::StakePanel: DrawButton(p, "BET", Rgb(40, 120, 200), true); break;
    case ArcadeGamePiece::SpinPanel: DrawButton(p, "SPIN", Rgb(40, 160, 70), false); break;
    case ArcadeGamePiece::DealPanel: DrawButton(p, "DEAL", Rgb(40, 160, 70), false); break;
    case ArcadeGamePiece::HoldPanel: DrawButton(p, "HOLD", Rgb(200, 120, 30), false); break;
    case ArcadeGamePiece::HoldCursor:
      for (int32_t j = 0; j < h; ++j) {
        // A triangle with its point at the top: for 16 x 8 the rows widen from 2 to 16 pixels. The
        // + 1 keeps the first row from being empty when w / 2 is at least h.
        const int32_t half = (w / 2) * (j + 1) / h;
        Box(p, w / 2 - half, j, 2 * half, 1, Rgb(255, 230, 80));
      }
      break;
    case ArcadeGamePiece::EmptyCardSlot:
      // Box replaces pixels, so where these two half-clear boxes overlap the alpha stays 160 and
      // does not build up.
      Box(p, 1, 0, w - 2, h, Rgb(120, 20, 10, 160));
      Box(p, 0, 1, w, h - 2, Rgb(120, 20, 10, 160));
      Edge(p, 0, 1, w, h - 2, Rgb(250, 200, 180));
      for (int32_t j = 3; j < h - 3; j += 4) Box(p, 3, j, w - 6, 1, Rgb(160, 50, 30, 160));
      break;
    case ArcadeGamePiece::Cards: DrawCard(p, frame); break;
    case ArcadeGamePiece::TvBackdrop: DrawTvBackdrop(p); break;
    case ArcadeGamePiece::TvFace: DrawTvFace(p, frame); break;
    case ArcadeGamePiece::TvStrip: DrawTvStrip(p); break;
    case ArcadeGamePiece::TvOverlay: DrawTvOverlay(p, frame); break;
  }
}

}  // namespace bw::datawin::art
