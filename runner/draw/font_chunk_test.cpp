/*
 * Writes small game data files with the datawin writer, loads their FONT chunk through
 * Font_LoadChunk and checks the font table that comes out. The fixture holds the file's bytes and
 * the version they are read as, so a test fills the bytes first, may then patch them at known
 * offsets, and loads last. The tests cover a round trip in each of two record layouts, lists
 * stored out of order, damaged records, and a file built from a JSON manifest with a page image.
 * The font table is global to the process, so it is cleared around each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runner/draw/fonts.h"
#include "runner/graphics/texture_table.h"
#include "runner/base/game_data_view.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/font_chunk.h"
#include "tools/datawin/manifest.h"
#include "tools/datawin/texture_page_chunk.h"
#include "tools/datawin/texture_pages_chunk.h"
#include "tests/fixtures/tools/datawin/written_chunks_test_support.h"

namespace bw::font_chunk_test {

using datawin::FontGlyphRecord;
using datawin::FontRecord;

// Two fonts around an empty slot: "fntBody" with a page entry, kerning on 'V' and its glyphs
// given out of order; "fntTitle" with no page entry.
std::vector<FontRecord> TwoFonts() {
  FontRecord body;
  body.name = "fntBody";
  body.faceName = "Body Face";
  body.size = -14.5f;  // a negative size reads as its absolute value
  body.bold = true;
  body.first = 32;
  body.charset = 1;
  body.antialias = 2;
  body.last = 127;
  body.scaleX = 2.0f;
  body.scaleY = 0.5f;
  body.ascenderOffset = 3;
  body.ascender = 12;
  body.sdfSpread = 6;
  body.lineHeight = 0;  // the tallest glyph's height
  // A kerning pair sits on the second glyph of the two and names the character before it: {'A',
  // -2} pulls 'V' two units left after an 'A'.
  FontGlyphRecord v{'V', 10, 0, 8, 11, 9, 1, 2, {{'T', 1}, {'A', -2}}};
  // At 15 high this is the tallest of the three glyphs, which gives the line height the tests
  // expect.
  FontGlyphRecord a{'A', 0, 0, 8, 15, 9, 0, 0, {}};
  FontGlyphRecord box{0x25AF, 20, 0, 6, 9, 7, 1, 0, {}};
  body.glyphs = {v, box, a};
  FontRecord title;
  title.name = "fntTitle";
  title.faceName = "Title";
  title.size = 30.0f;
  title.italic = true;
  title.lineHeight = 40;
  title.glyphs = {{' ', 0, 0, 0, 0, 8, 0, 0, {}}};
  return {body, FontRecord{}, title};
}

// The members are public because the damage functions further down reach them through a plain
// FontChunk pointer.
class FontChunk : public ::testing::Test {
 public:
  void SetUp() override { Draw_FontsClear(); }
  void TearDown() override { Draw_FontsClear(); }

  void Build(const std::vector<FontRecord>& fonts, uint8_t version) {
    datawin::Writer w;
    // The page entry is written first because the font record needs its label to point at. The
    // long round trip reads these numbers back as x 64, y 32, width 40 and height 16.
    const std::vector<datawin::Label> entries =
        datawin::WriteTexturePagesChunk(w, {datawin::WholeFrame(64, 32, 40, 16, 0)});
    // Works on a copy, so the caller's list keeps no label from this writer. The list must not be
    // empty, as the entry goes to font 0.
    std::vector<FontRecord> withPage = fonts;
    withPage[0].pageEntry = entries[0];
    datawin::WriteFontChunk(w, withPage, version, {false, true});
    file_ = w.Finish();
    version_ = version;
  }
  // Reads the written FONT chunk; the damage text when it is refused.
  std::string Load() {
    uint32_t body = 0, length = 0;
    // This text does not contain "FONT", so the damage test cannot take a missing chunk for a
    // refused one.
    if (!datawin::FindWrittenChunk(file_, "FONT", &body, &length)) return "no chunk";
    try {
      Font_LoadChunk(
          ChunkView(static_cast<const uint8_t*>(file_.data()), static_cast<uint32_t>(file_.size()),
                    body, length, "FONT"),
          version_);
    } catch (const GameDataError& e) {
      return e.what();
    }
    return "";
  }
  uint32_t U32(uint32_t at) const {
    // Copied byte by byte because an offset in the file need not be aligned for a 32-bit read. The
    // caller keeps all four bytes inside the file.
    uint32_t v;
    std::memcpy(&v, file_.data() + at, 4);
    return v;
  }
  void PutU32(uint32_t at, uint32_t v) { std::memcpy(file_.data() + at, &v, 4); }
  // The file offset of font record i.
  uint32_t RecordAt(uint32_t i) {
    uint32_t body = 0, length = 0;
    datawin::FindWrittenChunk(file_, "FONT", &body, &length);
    // The chunk body starts with one 32-bit word, then holds one file offset per font: the offset
    // of record 2 is read at body + 12.
    return U32(body + 4 + 4 * i);
  }

  std::vector<uint8_t> file_;
  // The manifest test fills file_ without calling Build and relies on this default, which matches
  // the version 17 in its manifest header.
  uint8_t version_ = 17;
};

TEST_F(FontChunk, RoundTripOfTheLongLayout) {
  Build(TwoFonts(), 17);
  ASSERT_EQ(Load(), "");
  // The empty slot counts too, so "fntTitle" keeps index 2 instead of moving down to 1.
  ASSERT_EQ(Font_Count(), 3);
  EXPECT_FALSE(Font_Exists(1));
  EXPECT_STREQ(Font_GetName(0), "fntBody");
  EXPECT_STREQ(Font_GetName(1), "<undefined>");
  EXPECT_EQ(Font_Find("fntTitle"), 2);

  const CFontBw* f = Font_Get(0);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->GetFaceName(), "Body Face");
  EXPECT_EQ(f->GetSize(), 14.5f);
  EXPECT_TRUE(f->GetBold());
  EXPECT_FALSE(f->GetItalic());
  EXPECT_EQ(f->GetFirst(), 32);
  EXPECT_EQ(f->GetLast(), 127);
  EXPECT_EQ(f->charset, 1);
  EXPECT_EQ(f->antialias, 2);
  EXPECT_EQ(f->scaleX, 2.0f);
  EXPECT_EQ(f->scaleY, 0.5f);
  EXPECT_EQ(f->ascenderOffset, 3);
  EXPECT_EQ(f->ascender, 12);
  EXPECT_EQ(f->GetSDFSpread(), 6);
  EXPECT_TRUE(f->IsSDFEnabled());
  EXPECT_EQ(f->lineHeight, 15) << "line height 0 reads as the tallest glyph";
  EXPECT_FALSE(f->HasGlyphCache());
  // Put widens a quad by twice this pad, and UV widens the texture area to match when there is a
  // page entry. A glyph 8 wide at scale 1 spans 8 + 2 + 1 = 11.
  EXPECT_EQ(f->quadPad, 0.5f);
  ASSERT_NE(f->pageEntry, nullptr);
  EXPECT_EQ(f->pageEntry->x, 64);
  EXPECT_EQ(f->pageEntry->y, 32);
  EXPECT_EQ(f->pageWidth, 40);
  EXPECT_EQ(f->pageHeight, 16);

  ASSERT_EQ(f->glyphs.size(), 3u);
  EXPECT_EQ(f->glyphs[0].character, 'A') << "the writer sorts glyphs by character";
  const FontGlyph* v = f->GetGlyph('V');
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->x, 10);
  EXPECT_EQ(v->width, 8);
  EXPECT_EQ(v->height, 11);
  EXPECT_EQ(v->shift, 9);
  EXPECT_EQ(v->offset, 1);
  EXPECT_EQ(v->yOffset, 2);
  ASSERT_NE(f->FindKerning('A', v), nullptr);
  EXPECT_EQ(f->FindKerning('A', v)->amount, -2);
  EXPECT_EQ(f->FindKerning('T', v)->amount, 1);
  EXPECT_EQ(f->FindKerning('W', v), nullptr);
  // The font has no 'q', so the look-up falls back to the box glyph instead of returning null.
  EXPECT_EQ(f->GetGlyph('q')->character, 0x25AF);

  const CFontBw* t = Font_Get(2);
  EXPECT_TRUE(t->GetItalic());
  EXPECT_EQ(t->lineHeight, 40);
  EXPECT_EQ(t->pageEntry, nullptr);
  EXPECT_FALSE(t->IsSDFEnabled());
}

TEST_F(FontChunk, RoundTripOfTheShortLayout) {
  std::vector<FontRecord> fonts = TwoFonts();
  fonts[0].size = -9.0f;  // an integer, taken with its sign
  Build(fonts, 16);
  ASSERT_EQ(Load(), "");
  const CFontBw* f = Font_Get(0);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetSize(), -9.0f);
  // The record was given ascender 12 and SDF spread 6. Neither comes back from this layout, so the
  // ascender reads 0 and SDF is off.
  EXPECT_EQ(f->ascender, 0);
  EXPECT_FALSE(f->IsSDFEnabled());
  EXPECT_EQ(f->lineHeight, 15);
  // The title asked for 40, but its only glyph is a space of height 0.
  EXPECT_EQ(Font_Get(2)->lineHeight, 0) << "the short layout always takes the tallest glyph";
  EXPECT_EQ(f->FindKerning('A', f->GetGlyph('V'))->amount, -2);
}

// A file whose glyph list and kerning pairs are not in character order loses neither to the
// look-ups, which search by character.
TEST_F(FontChunk, GlyphsAndPairsStoredOutOfOrderAreAllFound) {
  Build(TwoFonts(), 17);
  const uint32_t record = RecordAt(0);
  // The record's head takes 60 bytes, the last four being the glyph count. The glyph offsets
  // follow, here at +60, +64 and +68.
  const uint32_t list = record + 60;
  ASSERT_EQ(U32(record + 56), 3u);
  const uint32_t firstGlyph = U32(list), lastGlyph = U32(list + 8);
  // Swapping the two ends and leaving 'V' in the middle reverses the whole list.
  PutU32(list, lastGlyph);  // 0x25AF, 'V', 'A'
  PutU32(list + 8, firstGlyph);
  // 'V' stores its pairs 'A', 'T' after the 18-byte head: swap them to 'T', 'A'.
  const uint32_t v = U32(list + 4);
  const uint32_t pairA = U32(v + 18), pairT = U32(v + 22);
  PutU32(v + 18, pairT);
  PutU32(v + 22, pairA);
  ASSERT_EQ(Load(), "");
  const CFontBw* f = Font_Get(0);
  ASSERT_NE(f, nullptr);
  for (uint32_t c : {uint32_t{'A'}, uint32_t{'V'}, uint32_t{0x25AF}})
    EXPECT_EQ(f->GetGlyph(c)->character, c);
  EXPECT_EQ(f->FindKerning('A', f->GetGlyph('V'))->amount, -2);
  EXPECT_EQ(f->FindKerning('T', f->GetGlyph('V'))->amount, 1);
}

TEST_F(FontChunk, DamagedRecordsAreRefusedAndLeaveTheTableEmpty) {
  struct Case {
    const char* what;
    void (*damage)(FontChunk* t, uint32_t record);
  };
  // Each case breaks one field of an otherwise good file. The glyph count 0x40000000 times 4 bytes
  // per offset is 2^32, which wraps to 0 in 32-bit arithmetic, so a bound computed that way would
  // let it pass. The glyph offset set to the file size less 4 leaves 4 bytes for an 18-byte head.
  const Case cases[] = {
      {"record outside the file",
       [](FontChunk* t, uint32_t) {
         uint32_t body = 0, length = 0;
         datawin::FindWrittenChunk(t->file_, "FONT", &body, &length);
         t->PutU32(body + 4, 0x7FFFFFF0u);
       }},
      {"glyph count past the file",
       [](FontChunk* t, uint32_t r) { t->PutU32(r + 56, 0x40000000u); }},
      {"glyph record missing", [](FontChunk* t, uint32_t r) { t->PutU32(r + 60, 0); }},
      {"glyph record outside the file",
       [](FontChunk* t, uint32_t r) { t->PutU32(r + 60, static_cast<uint32_t>(t->file_.size()) - 4); }},
      {"kerning pairs past the file",
       [](FontChunk* t, uint32_t r) {
         const uint32_t glyph = t->U32(r + 60 + 4 * 2);  // 'V', the third after sorting
         // The count is a little-endian 16-bit number at +16. 0x7FFF is 32767 pairs, which at 4
         // bytes each need 131068 bytes.
         t->file_[glyph + 16] = 0xFF;
         t->file_[glyph + 17] = 0x7F;
       }},
      {"negative kerning count",
       [](FontChunk* t, uint32_t r) {
         const uint32_t glyph = t->U32(r + 60);
         // Sets the sign bit of the count of 'A', first after sorting. It has no pairs, so 0
         // becomes 0x8000, or -32768.
         t->file_[glyph + 17] = 0x80;
       }},
      {"page entry outside the file",
       [](FontChunk* t, uint32_t r) { t->PutU32(r + 28, static_cast<uint32_t>(t->file_.size()) - 8); }},
      {"face name without an end",
       [](FontChunk* t, uint32_t r) {
         // With the file's last byte no longer zero and the name starting on it, reading the
         // string would run off the end.
         t->file_.back() = 'x';
         t->PutU32(r + 4, static_cast<uint32_t>(t->file_.size()) - 1);
       }},
  };
  for (const Case& c : cases) {
    // The table and file are made anew for each case, so neither fonts nor damage from the case
    // before can affect the result.
    Draw_FontsClear();
    Build(TwoFonts(), 17);
    c.damage(this, RecordAt(0));
    const std::string error = Load();
    EXPECT_NE(error.find("FONT"), std::string::npos) << c.what << ": " << error;
    // The intact "fntTitle" must not stay behind either: one bad record refuses the whole chunk.
    EXPECT_EQ(Font_Count(), 0) << c.what;
  }
}

TEST_F(FontChunk, ManifestFontsCarryTheirPageImage) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bw_font_manifest_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::vector<uint8_t> png = datawin::EncodePageImage(
      datawin::PageImageKind::Png, 4, 2, std::vector<uint32_t>(8, 0xFF00FF00u));
  // The stream is a temporary, closed at the end of the statement, so the image is complete on
  // disk before the manifest is built.
  std::ofstream(dir / "page.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::ofstream(dir / "game.json") << R"({
    "header": { "name": "fonts", "version": 17 },
    "fonts": [ { "name": "fntSmall", "face": "Small", "size": 9, "bold": 1, "lineHeight": 0,
                 "page": { "image": "page.png", "x": 0, "y": 0, "w": 4, "h": 2 },
                 "glyphs": [ { "char": 66, "x": 2, "w": 2, "h": 2, "shift": 3 },
                             { "char": 65, "w": 2, "h": 1, "shift": 3,
                               "kerning": [66, -1] } ] } ] })";
  std::string error;
  ASSERT_TRUE(datawin::BuildFromManifest((dir / "game.json").string(),
                                         (dir / "game.win").string(), &error))
      << error;
  std::ifstream in(dir / "game.win", std::ios::binary);
  file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The bytes are in memory by now, so a later assertion that ends the test early leaves no files
  // behind.
  std::filesystem::remove_all(dir);

  ASSERT_EQ(Load(), "");
  const CFontBw* f = Font_Get(Font_Find("fntSmall"));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->GetBold());
  EXPECT_EQ(f->lineHeight, 2);
  ASSERT_NE(f->pageEntry, nullptr);
  EXPECT_EQ(f->pageWidth, 4);
  EXPECT_EQ(f->pageEntry->textureIndex, 0) << "the page's place in the texture chunk";
  // The manifest's [66, -1] on character 65 means 'A' moves one unit left after a 'B'.
  EXPECT_EQ(f->FindKerning('B', f->GetGlyph('A'))->amount, -1);
  uint32_t body = 0, length = 0;
  ASSERT_TRUE(datawin::FindWrittenChunk(file_, "TXTR", &body, &length));
  const uint32_t page = U32(body + 4);
  // The page record holds the image's length at +8 and its file offset at +24. The length is
  // asserted first so that the comparison below covers exactly the stored image, which must be the
  // PNG unchanged.
  ASSERT_EQ(U32(page + 8), png.size());
  EXPECT_EQ(std::memcmp(file_.data() + U32(page + 24), png.data(), png.size()), 0);
}

}  // namespace bw::font_chunk_test
