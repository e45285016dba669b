/*
 * Collects labelled sprite frames and lays them out as rows of cells on one picture, for looking
 * over by eye. Starting a sprite opens an entry, added frames go to the latest entry, and
 * composing reads the entries without changing them. The tileset sheet and the PNG writer work on
 * their own, sharing only the drawing helpers or the error convention.
 */
#include "tools/datawin/contact_sheet.h"

#include <algorithm>
#include <fstream>

#include "tools/datawin/art_canvas.h"
#include "tools/datawin/font_raster.h"
#include "tools/datawin/texture_page_chunk.h"

namespace bw::datawin {

namespace {
// Frames past this count are dropped without an error, which bounds a cell's width.
constexpr int32_t kMostFrames = 12;
constexpr int32_t kLabelPixels = 9;
constexpr int32_t kGap = 4;

// A checkerboard of 4-pixel squares, so transparent parts of a picture can be told from dark ones.
void Backdrop(CBitmap32& p, int32_t x, int32_t y, int32_t w, int32_t h) {
  for (int32_t j = 0; j < h; ++j)
    for (int32_t i = 0; i < w; ++i)
      art::Put(p, x + i, y + j, (((i >> 2) + (j >> 2)) & 1) ? art::Rgb(70, 70, 78) : art::Rgb(96, 96, 104));
}

// Draws src over p at x, y, blending by its alpha.
void Over(CBitmap32& p, const CBitmap32& src, int32_t x, int32_t y) {
  for (int32_t j = 0; j < src.height; ++j)
    for (int32_t i = 0; i < src.width; ++i) {
      const uint32_t c = art::At(src, i, j), a = c >> 24;
      if (a == 0) continue;
      // Both colours are made opaque before mixing, so the source's alpha acts only as the weight
      // and the sheet stays opaque.
      art::Put(p, x + i, y + j, a == 255 ? c : art::Mix(art::At(p, x + i, y + j) | 0xFF000000u, c | 0xFF000000u, a));
    }
}
}  // namespace

void ContactSheet::StartSprite(const std::string& label) { entries_.push_back({label, {}}); }

void ContactSheet::AddFrame(const CBitmap32& frame) {
  // A frame added before any sprite was started goes into an entry with an empty label.
  if (entries_.empty()) entries_.push_back({"", {}});
  if (entries_.back().frames.size() < kMostFrames) entries_.back().frames.push_back(frame);
}

void ContactSheet::Add(const std::string& label, const CBitmap32& frame) {
  StartSprite(label);
  AddFrame(frame);
}

// On a false return, out is left as it was.
bool ContactSheet::Compose(int32_t width, CBitmap32* out, std::string* error) const {
  FontRaster* font = PanelFontRaster(error);
  if (font == nullptr) return false;
  // Lay the cells out in rows first, then draw them.
  struct Place {
    int32_t x, y, w, h;
  };
  std::vector<Place> places;
  int32_t x = kGap, y = kGap, rowH = 0;
  for (const Entry& e : entries_) {
    int32_t fw = 0, fh = 0;
    // Each frame takes one extra pixel as a gap, matched by the step in the drawing loop below.
    for (const CBitmap32& f : e.frames) fw += f.width + 1, fh = std::max(fh, f.height);
    const int32_t w = std::max(fw, font->TextWidth(e.label, kLabelPixels)) + kGap;
    const int32_t h = fh + kLabelPixels + 3;
    // The second test keeps a cell wider than the sheet from leaving an empty row when it is
    // already first. At width 100, a cell 40 wide at x 70 would end at 110, so it moves to the
    // next row.
    if (x + w > width && x > kGap) x = kGap, y += rowH + kGap, rowH = 0;
    places.push_back({x, y, w, h});
    x += w + kGap;
    rowH = std::max(rowH, h);
  }
  // The last row's height is not yet in y, so it is added here.
  CBitmap32 sheet(std::max(width, 1), y + rowH + kGap, art::Rgb(30, 30, 36));
  for (size_t k = 0; k < entries_.size(); ++k) {
    const Entry& e = entries_[k];
    const Place& at = places[k];
    int32_t fx = at.x, fh = 0;
    // Labels sit under the tallest frame, so frames of unequal height never run into them.
    for (const CBitmap32& f : e.frames) fh = std::max(fh, f.height);
    for (const CBitmap32& f : e.frames) {
      Backdrop(sheet, fx, at.y, f.width, f.height);
      Over(sheet, f, fx, at.y);
      fx += f.width + 1;
    }
    font->DrawText(sheet, at.x, at.y + fh + 1, e.label, kLabelPixels, art::Rgb(230, 230, 210));
  }
  *out = std::move(sheet);
  return true;
}

bool TilesetSheet(const CBitmap32& tileset, int32_t tileH, CBitmap32* out, std::string* error) {
  FontRaster* font = PanelFontRaster(error);
  if (font == nullptr) return false;
  constexpr int32_t kMargin = 56;
  CBitmap32 sheet(tileset.width + kMargin, tileset.height, art::Rgb(30, 30, 36));
  Backdrop(sheet, kMargin, 0, tileset.width, tileset.height);
  Over(sheet, tileset, kMargin, 0);
  const int32_t rows = tileH > 0 ? tileset.height / tileH : 0;
  // Rows 0 to 3 are the shared band, then each band is 6 rows: row 4 is level 1, row 76 is level
  // 13, and row 82 onwards reads "rooms". A tile height of zero or less gives no rows and leaves
  // just the shared label.
  for (int32_t r = 4; r + 6 <= rows + 6 && r < rows; r += 6) {
    const int32_t band = (r - 4) / 6;
    font->DrawText(sheet, 2, r * tileH, band < 13 ? "level " + std::to_string(band + 1) : "rooms", kLabelPixels,
                   art::Rgb(230, 230, 210));
    art::Box(sheet, 0, r * tileH, kMargin - 2, 1, art::Rgb(120, 120, 130));
  }
  font->DrawText(sheet, 2, 0, "shared", kLabelPixels, art::Rgb(230, 230, 210));
  *out = std::move(sheet);
  return true;
}

bool WritePng(const std::string& path, const CBitmap32& picture, std::string* error) {
  const std::vector<uint8_t> bytes = EncodePageImage(PageImageKind::Png, picture.width, picture.height, picture.pixels);
  std::ofstream out(path, std::ios::binary);
  // An empty encoding counts as failure; error must not be null, as it is written without a test.
  if (bytes.empty() || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace bw::datawin
