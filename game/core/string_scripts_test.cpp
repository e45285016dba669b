// The text scripts through the runtime: splitting, CSV in and out, shuffling and word wrap.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/routine.h"
#include "tests/fixtures/game/game_test_world.h"
#include "runner/main/asset_ids.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::game::string_scripts_test {

// Calls the five text scripts through the runtime and compares what they return with texts worked
// out by hand. SetUp loads the test world before each test, and the frame `f` then makes the
// calls, to scripts and built-ins alike. Two helpers turn a returned array or list into a vector
// of strings, so one comparison covers both the number of fields and their contents. The wrap
// tests depend on the current font: they set it before measuring and derive most of their line
// widths from `string_width`.
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(array_length);
BW_FUNCTION(string_width);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_get_font);
BW_FUNCTION(font_add_sprite_ext);
BW_FUNCTION(random_set_seed);
BW_FUNCTION(String_Shuffle);
BW_FUNCTION(SplitStrToArray);
BW_FUNCTION(CSVToList);
BW_FUNCTION(ArrayToCSV);
BW_FUNCTION(SplitSentenceToArray);

class StringScripts : public test::GameWorld {
 protected:
  void SetUp() override { ASSERT_TRUE(Load({})); }

  // An element that is not a string becomes a marker text, so a number cannot pass for its written
  // form.
  std::vector<std::string> Texts(const Value& array) {
    std::vector<std::string> out;
    const int n = f.Call(array_length, array).Int();
    for (int i = 0; i < n; ++i) out.push_back(array[i].Text() != nullptr ? array[i].Text() : "<not a string>");
    return out;
  }
  // Reads the list but does not destroy it; that stays with the caller.
  std::vector<std::string> ListTexts(const Value& list) {
    std::vector<std::string> out;
    const int n = f.Call(ds_list_size, list).Int();
    for (int i = 0; i < n; ++i) {
      const Value v = f.Call(ds_list_find_value, list, i);
      out.push_back(v.Text() != nullptr ? v.Text() : "<not a string>");
    }
    return out;
  }

  RoutineFrame f{nullptr, nullptr, "test"};
};

TEST_F(StringScripts, SplitStrToArrayStoresEachFieldAndNoEmptyLastOne) {
  const struct {
    const char* text;
    std::vector<std::string> fields;
  } cases[] = {
      {"red,green,blue", {"red", "green", "blue"}},
      {"red,green,", {"red", "green"}},
      {",red", {"", "red"}},
      {"red,,blue", {"red", "", "blue"}},
      {"", {}},
      {"red", {"red"}},
  };
  // In "red,green," the last comma stores "green" again at index 1 and moves to index 2, but the
  // loop ends before anything is written there, so two fields remain. In ",red" the comma itself
  // stores the empty field at index 0.
  for (const auto& c : cases) EXPECT_EQ(Texts(f.Call(SplitStrToArray, c.text, ",")), c.fields) << c.text;
  EXPECT_EQ(Texts(f.Call(SplitStrToArray, "a,b", ",,")), std::vector<std::string>{"a,b"})
      << "a longer separator never equals one character";
}

TEST_F(StringScripts, SplitStrToArrayConvertsFieldsToNumbersWhenAsked) {
  const Value numbers = f.Call(SplitStrToArray, "12|3.5|7", "|", true);
  // The script converts the partial field after each character, so 3.5 is first stored as 3 and
  // then overwritten; only the last conversion of a field shows here.
  ASSERT_EQ(f.Call(array_length, numbers).Int(), 3);
  EXPECT_EQ(numbers[0].Real(), 12);
  EXPECT_EQ(numbers[1].Real(), 3.5);
  EXPECT_EQ(numbers[2].Real(), 7);
  // The second bar arrives while the field is still empty, so the script asks `real` to convert an
  // empty text, and that raises the error.
  EXPECT_FALSE(code_test::ReportedError([&] { f.Call(SplitStrToArray, "1||2", "|", true); }).empty())
      << "an empty field is no number";
}

TEST_F(StringScripts, CSVToListLooksOneCharacterAhead) {
  const struct {
    const char* text;
    std::vector<std::string> fields;
  } cases[] = {
      {"red,green,blue", {"red", "green", "blue"}},
      {"red,", {"red", ""}},
      {"red,,blue", {"red", ",blue"}},
      {",red", {",red"}},
      {"", {""}},
  };
  for (const auto& c : cases) {
    // For "red,,blue" the script sees the first comma while it stands on "d", adds "red" and steps
    // over that comma. The second comma is then taken as ordinary text, which gives ",blue". The
    // final add after the loop runs in every case, hence the empty field for "red," and for "".
    const Value list = f.Call(CSVToList, c.text);
    EXPECT_EQ(ListTexts(list), c.fields) << c.text;
    f.Call(ds_list_destroy, list);
  }
}

TEST_F(StringScripts, ArrayToCSVJoinsTheStringFormsWithCommas) {
  const Value mixed = RoutineFrame::Array({Value(1), Value("two"), Value(3.5)});
  EXPECT_STREQ(f.Call(ArrayToCSV, mixed).Text(), "1,two,3.50") << "string() writes two decimals";
  EXPECT_STREQ(f.Call(ArrayToCSV, RoutineFrame::Array({})).Text(), "");
  EXPECT_STREQ(f.Call(ArrayToCSV, 5).Text(), "") << "not an array";
}

TEST_F(StringScripts, StringShuffleKeepsTheCharacters) {
  // A fixed seed makes the shuffle repeat from run to run, so the check that the order changed
  // cannot fail by chance now and then.
  f.Call(random_set_seed, 3);
  EXPECT_STREQ(f.Call(String_Shuffle, "").Text(), "");
  EXPECT_STREQ(f.Call(String_Shuffle, "x").Text(), "x");
  const std::string text = "abcdefghijklmnop";
  std::string shuffled = f.Call(String_Shuffle, text.c_str()).Text();
  EXPECT_NE(shuffled, text);
  // The source text is already in ascending order, so sorting the result must give it back exactly
  // if no character was lost or doubled.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, text);
}

TEST_F(StringScripts, SplitSentenceToArrayWrapsAtWordsBelowTheWidth) {
  f.Call(draw_set_font, -1);
  const double word = f.Call(string_width, "word").Real();
  ASSERT_GT(word, 0) << "the default font measures";
  // The script accepts a line only when it is strictly narrower than the limit, so the limits
  // below add one pixel to the measured width.
  const double twoWords = f.Call(string_width, "word word").Real();
  // One line when the whole text is narrower, without the added space.
  EXPECT_EQ(Texts(f.Call(SplitSentenceToArray, "word word", -1, twoWords + 1)),
            (std::vector<std::string>{"word word"}));
  // Room for two words a line.
  EXPECT_EQ(Texts(f.Call(SplitSentenceToArray, "word word word word word", -1, twoWords + 1)),
            (std::vector<std::string>{"word word", "word word", "word"}));
  // The script appends a space, finds an empty word before it and stores that as the single line;
  // its outer loop tests at the end, so there is always at least one line.
  EXPECT_EQ(Texts(f.Call(SplitSentenceToArray, "", -1, 100)), (std::vector<std::string>{""}));
  // No width at all still ends, a character a line.
  EXPECT_EQ(Texts(f.Call(SplitSentenceToArray, "a b", -1, 0)), (std::vector<std::string>{"a", "b"}));
}

// A word wider than the line is broken where the line is full and goes on on the next: every
// character is kept, in order, and each line fits (a 309-digit number in a box showed nothing).
TEST_F(StringScripts, SplitSentenceToArrayBreaksAWordWiderThanTheLine) {
  f.Call(draw_set_font, -1);
  const double word = f.Call(string_width, "word").Real();
  const double wordWord = f.Call(string_width, "word word").Real();
  const struct {
    std::string text;
    double width;
  } cases[] = {
      {"wordwordword", word + 1},
      {"it names level " + std::string(309, '9') + ", where", wordWord + 1},
      {"a " + std::string(40, 'x') + " b", word / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<std::string> lines = Texts(f.Call(SplitSentenceToArray, c.text.c_str(), -1, c.width));
    std::string joined, expected;
    for (const std::string& line : lines) {
      EXPECT_FALSE(line.empty());
      // A single character may be wider than the limit, because the script takes at least one per
      // line to keep moving forward.
      EXPECT_TRUE(line.size() == 1 || f.Call(string_width, line.c_str()).Real() < c.width) << line;
      joined += line;
    }
    // Spaces are left out on both sides, since the space at a line break belongs to neither line.
    for (char ch : c.text)
      if (ch != ' ') expected += ch;
    std::erase(joined, ' ');
    EXPECT_EQ(joined, expected);
  }
  // The first candidate is all 12 characters; the script drops characters from its end until the
  // piece is narrower than the limit, which leaves "word". The last four characters fit as they
  // are.
  EXPECT_EQ(Texts(f.Call(SplitSentenceToArray, "wordwordword", -1, word + 1)),
            (std::vector<std::string>{"word", "word", "word"}));
}

TEST_F(StringScripts, SplitSentenceToArrayMeasuresInTheFontItLeavesCurrent) {
  // A font of two 4-pixel glyphs, "a" and " ", from a two-frame sprite.
  const int32_t sprite = Sprite_AddNew();
  // The strip is 8 by 4 pixels, all opaque white, and is cut into two frames of 4 by 4, one for
  // each character of the font's text.
  std::vector<uint32_t> strip(8 * 4, 0xFFFFFFFFu);
  ASSERT_TRUE(Sprite_Get(sprite)->LoadFromPixels(strip.data(), 8, 4, 2, false, false, false, 0, 0, true));
  const Value font = f.Call(font_add_sprite_ext, Value::Asset(ASSET_SPRITE, sprite), "a ", false, 0);
  f.Call(draw_set_font, -1);
  EXPECT_EQ(Texts(f.Call(SplitSentenceToArray, "a", font, 100)), std::vector<std::string>{"a"});
  // The script sets the font it is given and does not put the earlier one back, so callers find it
  // changed.
  EXPECT_EQ(f.Call(draw_get_font).Raw()->i64, font.Raw()->i64);
  f.Call(draw_set_font, font);
  const double aa = f.Call(string_width, "aa").Real();
  // Back to the default font after measuring, so the wrap gives the right lines only if the script
  // selects its own font before it measures.
  f.Call(draw_set_font, -1);
  EXPECT_EQ(Texts(f.Call(SplitSentenceToArray, "aa aa aa", font, aa + 1)),
            (std::vector<std::string>{"aa", "aa", "aa"}))
      << "measured in the given font, not the one current before";
  EXPECT_EQ(f.Call(draw_get_font).Raw()->i64, font.Raw()->i64);
}

}  // namespace bw::game::string_scripts_test
