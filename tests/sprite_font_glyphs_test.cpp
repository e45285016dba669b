// The sprite fonts of the shipped data file (build/data.win) as the game draws them: every font
// sprite of the game's manifest is made into a font by the runner, and each character of its
// declared range is cut from the texture page at the frame the font's glyph names. At the size
// the game draws them,
// - no two characters of a font share one picture, and only a space and the control characters
//   a range runs through are blank;
// - the dialogue font draws its answer cursor, U+0088, as a mark pointing right;
// - no letter or digit has its strokes run together into a solid block (a 3 x 3 square of ink
//   is more than any stroke of these sizes is wide, so one means the counters between strokes
//   filled in: an M drawn as a block, an X as an I);
// - the letters and digits whose shape encloses counters show them, as many as the shape has
//   (B and 8 two, A, D, O, P, Q, R one), so that B is no E and 8 no 3 or 0.

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runner/base/utf8_text.h"
#include "runner/draw/fonts.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/texture_table.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "tests/support/shipped_data.h"

namespace bw::sprite_font_glyphs_test {

namespace {

// The dialogue box's answer cursor, U+0088.
constexpr char32_t kAnswerCursor = U'\x88';

// A glyph as a picture of rows, '#' where the frame has ink.
using Picture = test::FrameInk;

struct ShippedFont {
  std::string name;
  std::vector<std::pair<char32_t, Picture>> glyphs;  // in the order of its range, each character once
};

struct FontSprite {
  int32_t index = -1;
  std::string name;
  std::u32string range;
};

// The font sprites of the game's manifest and the characters each one's frames hold.
std::vector<FontSprite> ManifestFonts() {
  std::vector<FontSprite> out;
  json_object* root = json_object_from_file((std::string(BW_SOURCE_DIR) + "/game/data/sprites.json").c_str());
  json_object* entries = nullptr;
  if (root == nullptr || !json_object_object_get_ex(root, "entries", &entries)) return out;
  for (size_t i = 0; i < json_object_array_length(entries); ++i) {
    json_object* e = json_object_array_get_idx(entries, i);
    json_object* v = nullptr;
    FontSprite f;
    if (json_object_object_get_ex(e, "glyphs", &v)) {
      for (const char* p = json_object_get_string(v); *p != 0;) f.range.push_back(char32_t(Utf8_GetChar(&p)));
    } else if (json_object_object_get_ex(e, "glyphsFrom", &v)) {
      const int first = json_object_get_int(v);
      json_object* frames = nullptr;
      const int n = json_object_object_get_ex(e, "frames", &frames) ? json_object_get_int(frames) : 1;
      for (int k = 0; k < n; ++k) f.range.push_back(char32_t(first + k));
    } else {
      continue;
    }
    json_object_object_get_ex(e, "index", &v);
    f.index = json_object_get_int(v);
    json_object_object_get_ex(e, "name", &v);
    f.name = json_object_get_string(v);
    out.push_back(f);
  }
  json_object_put(root);
  return out;
}

std::string Utf8(char32_t c) {
  char bytes[8] = {};
  char* end = bytes;
  Utf8_PutChar(&end, c);
  return std::string(bytes, end);
}

// Every font sprite of the manifest made into a font from the shipped file, its glyphs cut out.
bool ReadShippedFonts(std::vector<ShippedFont>* out, std::string* why) {
  std::vector<uint8_t> file, image;
  bool read = test::LoadShippedData(&file, &image, why);
  std::map<int32_t, CBitmap32> pages;
  for (const FontSprite& f : ManifestFonts()) {
    if (!read) break;
    const CSprite* s = Sprite_Get(f.index);
    std::string map;
    for (char32_t c : f.range) map += Utf8(c);
    const CFontBw* font = Font_Get(Font_AddSpriteExt(f.index, map.c_str(), true, 0));
    if (s == nullptr || font == nullptr) {
      *why = f.name + " is no sprite font in data.win";
      read = false;
      break;
    }
    ShippedFont shipped{f.name, {}};
    std::set<char32_t> seen;
    for (char32_t c : f.range) {
      if (!seen.insert(c).second) continue;
      const FontGlyph* g = font->GetGlyph(c);
      const int32_t frame = g != nullptr ? g->width : -1;
      const TexturePageEntry* e = frame >= 0 && frame < s->frameCount ? s->frames[frame] : nullptr;
      const TextureEntry* t = e != nullptr ? GR_Texture_GetEntry(e->textureIndex) : nullptr;
      if (t == nullptr) {
        *why = f.name + " has no frame for U+" + std::to_string(uint32_t(c));
        read = false;
        break;
      }
      if (pages.count(t->pageIndex) == 0 && !test::DecodeShippedPage(file, t->pageIndex, &pages[t->pageIndex])) {
        *why = "texture page " + std::to_string(t->pageIndex) + " does not decode";
        read = false;
        break;
      }
      shipped.glyphs.emplace_back(c, test::CutFrame(pages[t->pageIndex], *e, s->width, s->height));
    }
    out->push_back(std::move(shipped));
  }
  Draw_FontsClear();
  test::UnloadShippedData();
  return read;
}

bool Ink(const Picture& p, int32_t x, int32_t y) {
  return y >= 0 && x >= 0 && y < static_cast<int32_t>(p.size()) && x < static_cast<int32_t>(p[y].size()) &&
         p[y][x] == '#';
}

bool HasSolidSquare(const Picture& p) {
  for (int32_t y = 0; y + 2 < static_cast<int32_t>(p.size()); ++y)
    for (int32_t x = 0; x + 2 < static_cast<int32_t>(p[y].size()); ++x) {
      bool solid = true;
      for (int32_t k = 0; k < 9 && solid; ++k) solid = Ink(p, x + k % 3, y + k / 3);
      if (solid) return true;
    }
  return false;
}

// The clear regions that touch neither the frame's edge nor (through clear pixels, side by side)
// a region that does: the counters the ink encloses.
int Counters(const Picture& p) {
  const int32_t h = static_cast<int32_t>(p.size()), w = h > 0 ? static_cast<int32_t>(p[0].size()) : 0;
  std::vector<bool> seen(static_cast<size_t>(w) * h, false);
  int counters = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      if (Ink(p, x, y) || seen[static_cast<size_t>(y) * w + x]) continue;
      bool open = false;
      std::vector<std::pair<int32_t, int32_t>> stack{{x, y}};
      seen[static_cast<size_t>(y) * w + x] = true;
      while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        open = open || cx == 0 || cy == 0 || cx == w - 1 || cy == h - 1;
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
          const int32_t nx = cx + dx, ny = cy + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || Ink(p, nx, ny) || seen[static_cast<size_t>(ny) * w + nx]) continue;
          seen[static_cast<size_t>(ny) * w + nx] = true;
          stack.emplace_back(nx, ny);
        }
      }
      counters += open ? 0 : 1;
    }
  return counters;
}

std::string Shown(const Picture& p) {
  std::string s;
  for (const std::string& row : p) s += "\n  " + row;
  return s;
}

std::string Named(char32_t c) { return "'" + Utf8(c) + "'"; }

class ShippedSpriteFonts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { read_ = ReadShippedFonts(&fonts_, &why_); }
  void SetUp() override {
    ASSERT_TRUE(read_) << why_;
    ASSERT_GE(fonts_.size(), 5u) << "the game's sprite fonts";
  }
  static std::vector<ShippedFont> fonts_;
  static bool read_;
  static std::string why_;
};
std::vector<ShippedFont> ShippedSpriteFonts::fonts_;
bool ShippedSpriteFonts::read_ = false;
std::string ShippedSpriteFonts::why_;

TEST_F(ShippedSpriteFonts, EveryCharacterOfAFontHasAPictureOfItsOwn) {
  for (const ShippedFont& f : fonts_) {
    std::map<Picture, char32_t> owner;
    for (const auto& [c, picture] : f.glyphs) {
      bool blank = true;
      for (const std::string& row : picture) blank = blank && row.find('#') == std::string::npos;
      // The control characters a code range runs through are blank, but for the answer cursor.
      if (c == U' ' || (c >= 127 && c < 160 && c != kAnswerCursor)) {
        EXPECT_TRUE(blank) << f.name << ": " << Named(c) << " has ink" << Shown(picture);
        continue;
      }
      EXPECT_FALSE(blank) << f.name << ": " << Named(c) << " is blank";
      const auto [other, fresh] = owner.emplace(picture, c);
      EXPECT_TRUE(fresh) << f.name << ": " << Named(c) << " looks like " << Named(other->second) << Shown(picture);
    }
  }
}

// The dialogue box marks the chosen answer with this character of its font.
TEST_F(ShippedSpriteFonts, TheDialogueFontDrawsTheAnswerCursorAsAMarkPointingRight) {
  const ShippedFont* blue = nullptr;
  for (const ShippedFont& f : fonts_) blue = f.name == "sFont_Blue" ? &f : blue;
  ASSERT_NE(blue, nullptr);
  const Picture* cursor = nullptr;
  for (const auto& [c, picture] : blue->glyphs) cursor = c == kAnswerCursor ? &picture : cursor;
  ASSERT_NE(cursor, nullptr) << "the dialogue font has no glyph for U+0088";
  // Its columns of ink, left to right: the tallest first, none taller than the one before.
  std::vector<int> column;
  for (size_t x = 0; x < (*cursor)[0].size(); ++x) {
    int ink = 0;
    for (const std::string& row : *cursor) ink += row[x] == '#';
    if (ink > 0) column.push_back(ink);
  }
  ASSERT_GE(column.size(), 2u) << Shown(*cursor);
  EXPECT_GE(column[0], 5) << Shown(*cursor);
  for (size_t k = 1; k < column.size(); ++k) EXPECT_LT(column[k], column[k - 1]) << Shown(*cursor);
}

TEST_F(ShippedSpriteFonts, NoLetterOrDigitHasItsStrokesRunTogether) {
  for (const ShippedFont& f : fonts_)
    for (const auto& [c, picture] : f.glyphs) {
      const bool alnum = (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
      if (!alnum) continue;
      EXPECT_FALSE(HasSolidSquare(picture)) << f.name << ": " << Named(c) << " is a block" << Shown(picture);
    }
}

TEST_F(ShippedSpriteFonts, LettersAndDigitsShowTheCountersTheirShapesEnclose) {
  const std::map<char32_t, int> kCounters = {{U'A', 1}, {U'B', 2}, {U'D', 1}, {U'O', 1}, {U'P', 1}, {U'Q', 1},
                                             {U'R', 1}, {U'8', 2}, {U'b', 1}, {U'd', 1}, {U'o', 1}, {U'p', 1},
                                             {U'q', 1}};
  int checked = 0;
  for (const ShippedFont& f : fonts_)
    for (const auto& [c, picture] : f.glyphs) {
      const auto want = kCounters.find(c);
      if (want == kCounters.end()) continue;
      ++checked;
      EXPECT_EQ(Counters(picture), want->second) << f.name << ": " << Named(c) << Shown(picture);
    }
  EXPECT_GT(checked, 0);
}

}  // namespace

}  // namespace bw::sprite_font_glyphs_test
