/*
 * Runs the font built-ins through Invoke, which gives back the result and the error text, then
 * looks into the font table to see what the calls did. Font and sprite tables are shared by the
 * whole process, so the fixture empties both around each test and puts one ten-frame sprite at
 * index 4. The first font added in a test therefore gets index 0, and the tests name fonts by such
 * indices.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/draw/fonts.h"
#include "runner/draw/font_builtins.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::font_builtins_test {

using testing_io::Num;
using testing_io::Str;

using testing_io::Called;
using testing_io::Invoke;

RValue FontRef(int32_t index) {
  RValue v;
  v.flags = 0;
  Value_InitRef(&v, 0x1000006, index);
  return v;
}
// The low 32 bits of i64 carry the index, so a failed add reads back as -1. EXPECT is used because
// GoogleTest's ASSERT macros can't return from a function that has a value to give.
int32_t RefIndex(const RValue& v) {
  EXPECT_EQ(v.Kind(), KIND_REF);
  return static_cast<int32_t>(v.i64);
}

class FontBuiltins : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    Draw_FontsClear();
    Sprite_TableClear();
    digits_.frameCount = 10;
    digits_.width = 12;
    digits_.height = 16;
    // The table is given the address of a fixture member, which outlives the test body; TearDown
    // empties the table before the member goes.
    Sprite_TablePut(4, &digits_);
  }
  void TearDown() override {
    Draw_FontsClear();
    Sprite_TableClear();
    // One test turns this off, and the setting would otherwise carry over into later tests.
    Font_AntiAliasDefault = true;
    CodeTest::TearDown();
  }
  CSprite digits_;
};

TEST_F(FontBuiltins, SpriteFontsCoverOneCharacterPerFrameAndASpace) {
  // Ten frames from code 48 cover '0' to '9'; with the added space that makes 11 glyphs.
  const int32_t f = RefIndex(Invoke(F_font_add_sprite, {Num(4), Num(48), Num(0), Num(2)}).value);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(Invoke(F_font_exists, {FontRef(f)}).real(), 1.0);
  EXPECT_EQ(Invoke(F_font_get_name, {FontRef(f)}).text(), "__newfont0");
  EXPECT_EQ(Invoke(F_font_get_first, {FontRef(f)}).real(), 32.0);  // the appended space sorts first
  // This is first plus the glyph count, not the highest character code, which is 57 here.
  EXPECT_EQ(Invoke(F_font_get_last, {FontRef(f)}).real(), 43.0);   // 32 + 11 glyphs
  // Equal to the sprite's width of 12, not its height of 16.
  EXPECT_EQ(Invoke(F_font_get_size, {FontRef(f)}).real(), 12.0);
  EXPECT_EQ(Invoke(F_font_get_bold, {FontRef(f)}).real(), 0.0);
  const CFontBw* font = Font_Get(f);
  ASSERT_EQ(font->glyphs.size(), 11u);
  for (const FontGlyph& g : font->glyphs) EXPECT_EQ(g.shift, 14) << g.character;  // width + 2

  // More characters than frames: only ten are used; a space anywhere means none is appended.
  const int32_t g = RefIndex(
      Invoke(F_font_add_sprite_ext, {Num(4), Str("ABCDEFGHIJKLMN P"), Num(0), Num(0)}).value);
  EXPECT_EQ(g, 1);
  // The string has 16 characters and its space is the fifteenth, past the ten that get a frame. It
  // still stops a space from being appended, so the count is 10 and not 11.
  EXPECT_EQ(Font_Get(g)->glyphs.size(), 10u);
  EXPECT_EQ(Invoke(F_font_get_first, {FontRef(g)}).real(), 65.0);
}

TEST_F(FontBuiltins, DeletedFontsLeaveTheirSlotEmptyAndAddsAppend) {
  Invoke(F_font_add_sprite, {Num(4), Num(48), Num(1), Num(0)});
  Invoke(F_font_add_sprite, {Num(4), Num(65), Num(1), Num(0)});
  EXPECT_EQ(Invoke(F_font_delete, {FontRef(0)}).real(), 1.0);
  EXPECT_EQ(Invoke(F_font_exists, {FontRef(0)}).real(), 0.0);
  EXPECT_EQ(Invoke(F_font_get_name, {FontRef(0)}).text(), "<undefined>");
  // Counts slots, the emptied one included.
  EXPECT_EQ(Font_Count(), 2);
  EXPECT_EQ(Font_Find("__newfont1"), 1);
  // Slot 0 is not used again, so an old reference to the deleted font can't come to mean a new
  // one.
  EXPECT_EQ(RefIndex(Invoke(F_font_add_sprite, {Num(4), Num(48), Num(1), Num(0)}).value), 2);

  auto again = Invoke(F_font_delete, {FontRef(0)});
  EXPECT_EQ(again.error, "Trying to delete non-existing font.");
  EXPECT_EQ(Invoke(F_font_exists, {Num(-1)}).real(), 0.0);
  EXPECT_EQ(Invoke(F_font_exists, {FontRef(99)}).error, "") << "font_exists never reports";
  EXPECT_EQ(Invoke(F_font_get_name, {FontRef(99)}).text(), "<undefined>");
  // The size getter reads strictly, so the deleted font gives the argument reader's error; only a
  // part of that text is compared.
  EXPECT_NE(Invoke(F_font_get_size, {FontRef(0)}).error.find("invalid reference to (font)"),
            std::string::npos);
}

TEST_F(FontBuiltins, MissingSpritesAndFontsAreReported) {
  // Font 0 has to exist, or the replace cases with sprite 9 would stop at the font check. The last
  // case turns this round, with a good sprite and a missing font 5.
  Invoke(F_font_add_sprite, {Num(4), Num(48), Num(1), Num(0)});
  struct Case {
    BuiltinRoutine fn;
    std::vector<RValue> args;
    const char* error;
  };
  const Case cases[] = {
      {F_font_add_sprite, {Num(9), Num(48), Num(1), Num(0)},
       "Trying to create font from non-existing sprite."},
      {F_font_add_sprite_ext, {Num(9), Str("abc"), Num(1), Num(0)},
       "Trying to create font from non-existing sprite."},
      {F_font_replace_sprite, {FontRef(0), Num(9), Num(48), Num(1), Num(0)},
       "Trying to replace font from non-existing sprite."},
      {F_font_replace_sprite_ext, {FontRef(0), Num(9), Str("abc"), Num(1), Num(0)},
       "Trying to replace font from non-existing sprite."},
      {F_font_replace_sprite, {FontRef(5), Num(4), Num(48), Num(1), Num(0)},
       "Trying to replace non-existing font."},
  };
  for (const Case& c : cases) {
    auto r = Invoke(c.fn, c.args);
    EXPECT_EQ(r.error, c.error);
  }
  auto replaced = Invoke(F_font_replace_sprite, {FontRef(0), Num(4), Num(97), Num(1), Num(0)});
  EXPECT_EQ(replaced.real(), 1.0);
  // The ten frames run from 97 to 106, and the space sorts in front of them, so the last glyph is
  // 'j'.
  EXPECT_EQ(Font_Get(0)->glyphs.back().character, 106);  // 'a' .. 'j'
  EXPECT_EQ(Invoke(F_font_get_name, {FontRef(0)}).text(), "__newfont0") << "the slot keeps its name";
}

TEST_F(FontBuiltins, FontFilesAreOpenedWithFreeTypeAndMissingOnesGiveNoFont) {
  ::testing::internal::CaptureStdout();
  const int32_t missing = RefIndex(
      Invoke(F_font_add, {Str("no_such_font.ttf"), Num(12), Num(0), Num(0), Num(32), Num(127)}).value);
  const std::string console = ::testing::internal::GetCapturedStdout();
  // A missing file is a console message and an index of -1, not a runtime error.
  EXPECT_EQ(missing, -1);
  EXPECT_NE(console.find("FreeType :: unable to find font file no_such_font.ttf"),
            std::string::npos);
  EXPECT_EQ(Font_Count(), 0);

  // Turned off before the next add, which is why that font has antialias 0 below.
  Invoke(F_font_add_enable_aa, {Num(0)});
  EXPECT_EQ(Invoke(F_font_add_get_enable_aa, {}).real(), 0.0);
  // GTEST_SKIP returns from the test here, so the checks above still run on a machine without this
  // font.
  if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
    GTEST_SKIP() << "no system font to open";
  // The bare name without an extension is found among the system fonts. The range -5 to 300 is cut
  // to 0 to 255, and 14.5 survives the trip through float because it is exact in binary.
  const int32_t f = RefIndex(
      Invoke(F_font_add, {Str("DejaVuSans"), Num(14.5), Num(1), Num(0), Num(-5), Num(300)}).value);
  ASSERT_EQ(f, 0);
  EXPECT_EQ(Invoke(F_font_get_fontname, {FontRef(f)}).text(), "DejaVuSans");
  EXPECT_EQ(Invoke(F_font_get_size, {FontRef(f)}).real(), 14.5);
  EXPECT_EQ(Invoke(F_font_get_bold, {FontRef(f)}).real(), 1.0);
  EXPECT_EQ(Invoke(F_font_get_italic, {FontRef(f)}).real(), 0.0);
  EXPECT_EQ(Invoke(F_font_get_first, {FontRef(f)}).real(), 0.0);
  EXPECT_EQ(Invoke(F_font_get_last, {FontRef(f)}).real(), 255.0);
  EXPECT_EQ(Font_Get(f)->antialias, 0);
  EXPECT_GT(Font_Get(f)->lineHeight, 0);
  // A name with a folder part is never looked up among the system fonts.
  EXPECT_EQ(RefIndex(Invoke(F_font_add, {Str("../fonts/truetype/dejavu/DejaVuSans.ttf"), Num(12),
                                       Num(0), Num(0), Num(32), Num(127)})
                         .value),
            -1);
}

}  // namespace bw::font_builtins_test
