// Line breaking, measuring, text-element layout, the text state and the measuring and state
// built-ins, on a sprite font whose every glyph advances 10 pixels on lines 16 pixels high.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/draw/fonts.h"
#include "runner/draw/string_list.h"
#include "runner/draw/text_break_lines.h"
#include "runner/draw/text_builtins.h"
#include "runner/draw/text_layout_element.h"
#include "runner/draw/text_measure.h"
#include "runner/draw/text_state.h"
#include "tests/fixtures/runner/io/builtin_by_name_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/objects/function_registry.h"
#include "runner/base/consoles.h"

namespace bw::text_layout_test {

using testing_io::Num;
using testing_io::Str;

std::string& ConsoleText() {
  static std::string text;
  return text;
}

// "a".."z" and "A".."Z"; the space is added by the font. U+25AF only in the boxed font.
const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

class TextLayout : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    Draw_FontsClear();
    Sprite_TableClear();
    sprite_.frameCount = 60;
    sprite_.width = 10;
    sprite_.height = 16;
    Sprite_TablePut(0, &sprite_);
    font_ = Font_AddSpriteExt(0, kLetters, false, 0);
    boxed_ = Font_AddSpriteExt(0, (std::string(kLetters) + "\xE2\x96\xAF").c_str(), false, 2);
    Text_SetFont(font_);
    Text_SetHAlign(0);
    Text_SetVAlign(0);
    ConsoleText().clear();
    Base_ConsoleSetHostCallback([](const char* text) { ConsoleText() += text; });
    Draw_TextBuiltinsRegister();
  }
  void TearDown() override {
    Base_ConsoleSetHostCallback(nullptr);
    Text_ResetState();
    Draw_FontsClear();
    Sprite_TableClear();
    CodeTest::TearDown();
  }
  static BuiltinRoutine Builtin(const char* name) {
    return testing_io::RoutineNamed(name);
  }
  static std::vector<std::string> Lines(const char* text, int32_t limit) {
    TStringList list;
    Text_SelectFont();
    Text_BreakLines(text, limit, &list);
    return Texts(list);
  }
  static std::vector<std::string> Texts(const TStringList& list) {
    std::vector<std::string> out;
    for (const TextLine* l = list.first; l != nullptr; l = l->next) {
      std::string s;
      for (const uint32_t* c = l->text; *c != 0; ++c) s += *c < 128 ? char(*c) : '?';
      out.push_back(s);
    }
    EXPECT_EQ(static_cast<int32_t>(out.size()), list.count);
    return out;
  }

  CSprite sprite_;
  int32_t font_ = -1, boxed_ = -1;
};

using V = std::vector<std::string>;

TEST_F(TextLayout, LinesEndAtEachBreakAndPairsCountOnce) {
  struct Case {
    const char* text;
    V lines;
  };
  const Case cases[] = {
      {"a\r\nb", {"a", "b"}},      {"a\n\rb", {"a", "b"}},    {"a\nb", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}}, {"a\r\rb", {"a", "", "b"}}, {"a\n", {"a"}},
      {"", {}},                    {"\nab", {"", "ab"}},      {"a#b-c", {"a#b-c"}},
      {"x\xC3\xA9\ny", {"x?", "y"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Lines(c.text, -1), c.lines) << c.text;
    EXPECT_EQ(Lines(c.text, 1000), c.lines) << c.text << " wrapped";
  }
  EXPECT_EQ(Lines(nullptr, -1), V{});
}

TEST_F(TextLayout, WrappingBreaksAtSpacesAndKeepsLongWordsWhole) {
  struct Case {
    const char* text;
    int32_t limit;
    V lines;
  };
  const Case cases[] = {
      // The limit fits eight characters: the space ends the first word's line.
      {"hello world", 80, {"hello", "world"}},
      // Too long for any line: whole on its own line, the next starting after its space.
      {"abcdefghij kl", 50, {"abcdefghij", "kl"}},
      // Crossed inside a run of spaces: the spaces before the crossing one are cut, those after
      // it begin the next line.
      {"abc    def", 55, {"abc", " def"}},
      {"one two three", 75, {"one two", "three"}},
      {"ab\ncd ef", 45, {"ab", "cd", "ef"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.limit), c.lines) << c.text;
}

TEST_F(TextLayout, ALimitTooSmallForOneCharacterStopsWithAConsoleLine) {
  EXPECT_EQ(Lines("ab", 0), V{});
  EXPECT_EQ(ConsoleText(), "string \"ab\" with width 0 - unable to fit\ncallstack - \n");
  ConsoleText().clear();
  // The lines made before the failure are kept.
  EXPECT_EQ(Lines("\nab", 0), V{""});
  EXPECT_NE(ConsoleText().find("unable to fit"), std::string::npos);
}

TEST_F(TextLayout, WhitespaceIsTheListedCodePoints) {
  for (uint32_t c : {0u, 9u, 10u, 11u, 12u, 13u, 32u, 0x85u, 0x1680u, 0x180Eu, 0x2000u, 0x2006u,
                     0x2008u, 0x200Du, 0x2028u, 0x2029u, 0x205Fu, 0x3000u})
    EXPECT_TRUE(Text_IsWhitespace(c)) << c;
  for (uint32_t c : {0x2007u, 0xA0u, 0x200Eu, uint32_t('a'), 0xFEFFu, 8u, 14u})
    EXPECT_FALSE(Text_IsWhitespace(c)) << c;
}

TEST_F(TextLayout, MeasuringUsesAdvancesScaleAndTheBoxForMissingCharacters) {
  CFontBw* font = Font_Get(font_);
  const uint32_t ab[] = {'a', 'b', 0}, snow[] = {'a', 0x2603, 'b', 0};
  EXPECT_EQ(font->MeasureLine(ab, 0.0f), 20);
  EXPECT_EQ(font->MeasureLine(ab, 3.0f), 23);  // spacing between characters, not after the last
  EXPECT_EQ(font->MeasureLine(snow, 0.0f), 20);  // no box glyph: a missing character is 0 wide
  EXPECT_EQ(Font_Get(boxed_)->MeasureLine(snow, 0.0f), 36);  // 12 each with the box
  EXPECT_EQ(font->GetCharAdvance(0x2603), 0);
  EXPECT_EQ(Font_Get(boxed_)->GetCharAdvance(0x2603), 12);
  // The running total is truncated after every step.
  font->scaleX = 0.35f;
  EXPECT_EQ(font->MeasureLine(ab, 0.5f), 6);
  EXPECT_FLOAT_EQ(font->MeasureRun(ab, 1, 0.5f), 4.0f);  // the spacing after the run counts
  font->scaleX = 1.0f;
  font->scaleY = 1.5f;
  EXPECT_EQ(font->GetLineHeight(), 24);
}

TEST_F(TextLayout, StringMeasuresFollowLinesSeparationAndLimits) {
  auto real = [](BuiltinRoutine fn, std::vector<RValue> args) {
    return testing_io::Invoke(fn, std::move(args)).real();
  };
  const BuiltinRoutine width = Builtin("string_width"), height = Builtin("string_height");
  const BuiltinRoutine widthExt = Builtin("string_width_ext");
  const BuiltinRoutine heightExt = Builtin("string_height_ext");
  EXPECT_EQ(real(height, {Str("")}), 0.0);
  EXPECT_EQ(real(height, {Str("a")}), 16.0);
  EXPECT_EQ(real(heightExt, {Str("a\nb"), Num(20), Num(-1)}), 36.0);
  EXPECT_EQ(real(width, {Str("")}), 0.0);
  EXPECT_EQ(real(width, {Str("ab\nabcd\nabc")}), 40.0);
  EXPECT_EQ(real(heightExt, {Str("hello world"), Num(-1), Num(80)}), 32.0);
  EXPECT_EQ(real(widthExt, {Str("ab"), Num(0), Num(-0.5)}), 20.0);  // -1: no wrapping
  EXPECT_EQ(real(widthExt, {Str("ab"), Num(0), Num(2.5)}), 0.0);    // 3: nothing fits
  EXPECT_NE(ConsoleText().find("with width 3 - unable"), std::string::npos);
  Font_Get(font_)->scaleY = 2.0f;
  EXPECT_EQ(real(height, {Str("a")}), 32.0);
}

TEST_F(TextLayout, TextStateKeepsOnlyKnownValuesAndFallsBackToTheDefaultFont) {
  auto call = [](BuiltinRoutine fn, std::vector<RValue> args) {
    return testing_io::Invoke(fn, std::move(args)).value;
  };
  call(Builtin("draw_set_halign"), {Num(5)});
  EXPECT_EQ(call(Builtin("draw_get_halign"), {}).real, 0.0);
  call(Builtin("draw_set_halign"), {Num(2)});
  EXPECT_EQ(call(Builtin("draw_get_halign"), {}).real, 2.0);
  call(Builtin("draw_set_valign"), {Num(1)});
  EXPECT_EQ(call(Builtin("draw_get_valign"), {}).real, 1.0);
  call(Builtin("draw_set_valign"), {Num(-1)});
  EXPECT_EQ(Text_GetVAlign(), 0);

  call(Builtin("draw_set_font"), {Num(boxed_)});
  RValue font = call(Builtin("draw_get_font"), {});
  EXPECT_EQ(font.Kind(), KIND_REF);
  EXPECT_EQ(static_cast<uint64_t>(font.i64), (0x1000006ull << 32) | uint32_t(boxed_));
  // An index past the table is let through by the reader and ends with the default font.
  call(Builtin("draw_set_font"), {Num(40)});
  font = call(Builtin("draw_get_font"), {});
  EXPECT_EQ(static_cast<uint64_t>(font.i64), (0x1000006ull << 32) | 0xFFFFFFFFull);
  Text_SelectFont();
  EXPECT_NE(Draw_TextFontInUse(), nullptr);
  EXPECT_EQ(Draw_TextFontInUse(), Draw_TextFontInUse());

  // A current font deleted later falls back to the default font at the next measure.
  Direct_draw_set_font(font_);
  EXPECT_EQ(Text_MeasureWidth("ab", -1, -1), 20);
  Font_Delete(font_);
  EXPECT_EQ(Text_GetFont(), font_);
  // The default font is the built-in one: "ab" measures its two advances.
  const CFontBw* builtin = Draw_FontGetBuiltin();
  EXPECT_EQ(Text_MeasureWidth("ab", -1, -1),
            builtin->GetGlyph('a')->shift + builtin->GetGlyph('b')->shift);

  Direct_draw_set_halign(1);
  Direct_draw_set_valign(2);
  Text_ResetState();
  EXPECT_EQ(Text_GetFont(), -1);
  EXPECT_EQ(Text_GetHAlign(), 0);
  EXPECT_EQ(Text_GetVAlign(), 0);
}

TEST_F(TextLayout, ElementLayoutWrapsCollapsesDoubleSpacesAndStretches) {
  TStringList list;
  float widest = 0, total = 0;
  // Frame 55 fits "aa bb" (50); the two spaces before "cc" become one.
  Text_LayoutElement("aa bb  cc", &list, 55, 100, 3, true, 0, 0, 0, &widest, &total);
  EXPECT_EQ(Texts(list), (V{"aa bb", "cc"}));
  ASSERT_EQ(list.count, 2);
  const TextLine* first = list.first;
  const TextLine* second = first->next;
  EXPECT_EQ(first->wordCount, 2);
  EXPECT_EQ(second->wordCount, 1);
  EXPECT_FLOAT_EQ(first->width, 50.0f);
  EXPECT_FLOAT_EQ(second->width, 20.0f);
  EXPECT_FLOAT_EQ(first->extraSpaceWidth, 5.0f);
  EXPECT_FLOAT_EQ(second->extraSpaceWidth, 0.0f);  // ends the paragraph
  EXPECT_FALSE(first->endsParagraph);
  EXPECT_TRUE(second->endsParagraph);
  EXPECT_FLOAT_EQ(first->yOffset, 0.0f);
  EXPECT_FLOAT_EQ(second->yOffset, 16.0f);
  EXPECT_FLOAT_EQ(widest, 50.0f);
  EXPECT_FLOAT_EQ(total, 32.0f);

  // A word too long for the frame is a line of its own; the double space after it leaves one
  // space at the start of the next line. Middle alignment moves every line by half the slack.
  Text_LayoutElement("abcdefgh   xy\n\nz", &list, 40, 100, 0x101, true, 0, 3, 7, &widest, &total);
  EXPECT_EQ(Texts(list), (V{"abcdefgh", " xy", "z"}));
  // Lines at 0, 19, then the empty paragraph (19 + 7), then z: 19 + 19 + 7 + 19 + 7.
  const float expectedTotal = 19 + 19 + 7 + 19 + 7 + 19 + 7 - 3 - 7;
  EXPECT_FLOAT_EQ(total, expectedTotal);
  const float move = (100 - expectedTotal) * 0.5f;
  EXPECT_FLOAT_EQ(list.first->yOffset, move);
  EXPECT_FLOAT_EQ(list.last->yOffset, 19 + 19 + 7 + 19 + 7 + move);
  EXPECT_FLOAT_EQ(list.first->xOffset, (40 - 80) * 0.5f);
  EXPECT_FLOAT_EQ(widest, 80.0f);
}

TEST_F(TextLayout, ElementLayoutWithoutWrappingIgnoresParagraphSpacingAndVerticalAlignment) {
  TStringList list;
  float widest = 0, total = 0;
  Text_LayoutElement("ab\r\nabcd", &list, 10, 100, 0x202, false, 1, 3, 7, &widest, &total);
  EXPECT_EQ(Texts(list), (V{"ab", "abcd"}));
  EXPECT_FLOAT_EQ(total, 16 + 16 + 3);
  EXPECT_FLOAT_EQ(widest, 43.0f);  // character spacing between the four characters
  EXPECT_FLOAT_EQ(list.first->yOffset, 0.0f);
  EXPECT_FLOAT_EQ(list.first->xOffset, 43.0f - 21.0f);  // right against the widest line
  EXPECT_FLOAT_EQ(list.last->xOffset, 0.0f);
  EXPECT_EQ(list.first->wordCount, 0);
}

}  // namespace bw::text_layout_test
