/*
 * Checks the built-ins that measure, index, cut, search, replace and filter texts, mainly through
 * tables of calls with their expected results. RunCases makes each call by name and compares the
 * outcome, so a new case is usually one more row. Reported errors need the message as well as the
 * result, so they have tests of their own that look at the Outcome directly. Many rows use
 * multi-byte characters to keep character positions apart from byte positions, and one test is
 * devoted to malformed UTF-8.
 */
#include <gtest/gtest.h>

#include "runner/builtins/string_builtins.h"
#include "tests/fixtures/runner/builtins/string_test_support.h"

namespace bw::string_search_edit_test {

using namespace bw::string_testing;

// The expected value is a V, so a row can ask for a text, a number or a bool.
struct Case {
  const char* builtin;
  std::vector<V> args;
  V expected;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Spells out the call with its arguments, because a failure inside the shared loop would not
    // show which row it came from.
    std::string call = c.builtin;
    for (const V& a : c.args) call += " " + Describe(a);
    EXPECT_TRUE(Gives(CallWith(c.builtin, c.args), c.expected)) << call;
  }
}

using StringSearchEdit = StringBuiltinsTest;

TEST_F(StringSearchEdit, MeasuringAndIndexing) {
  // In "h\xC3\xA9llo" the second character takes bytes 2 and 3, so it has 5 characters but 6
  // bytes, string_byte_at gives 0xC3 at 2, and string_ord_at gives the whole character, 0xE9. A
  // fractional position is cut to an integer: 2.9 reads byte 2.
  RunCases({
      {"string_length", {"h\xC3\xA9llo"}, 5},
      {"string_length", {""}, 0},
      {"string_length", {12.5}, 5},  // the text form "12.50"
      {"string_byte_length", {"h\xC3\xA9llo"}, 6},
      {"string_byte_at", {"h\xC3\xA9llo", 2}, 0xC3},
      {"string_byte_at", {"abd", 0}, 'a'},
      {"string_byte_at", {"abd", -7}, 'a'},
      {"string_byte_at", {"abd", 99}, 'd'},
      {"string_byte_at", {"abd", 2.9}, 'b'},
      {"string_byte_at", {"", 1}, 0},
      {"string_char_at", {"h\xC3\xA9llo", 2}, "\xC3\xA9"},
      {"string_char_at", {"abd", 0}, "a"},
      {"string_char_at", {"abd", -3}, "a"},
      {"string_char_at", {"abd", 3}, "d"},
      {"string_char_at", {"abd", 4}, ""},
      {"string_char_at", {"abd", 9}, ""},
      {"string_ord_at", {"abd", 1}, 'a'},
      {"string_ord_at", {"abd", 4}, 0},
      {"string_ord_at", {"abd", 5}, -1},
      {"string_ord_at", {"h\xC3\xA9llo", 2}, 0xE9},
      {"string_ord_at", {"\xE2\x82\xAC", 1}, 0x20AC},
      {"string_ord_at", {"\xF0\x9F\x98\x80", 1}, 0x1F600},
  });
}

TEST_F(StringSearchEdit, SettingBytes) {
  RunCases({
      {"string_set_byte_at", {"abd", 2, 'x'}, "axd"},
      {"string_set_byte_at", {"abd", 3, 0x178}, "abx"},  // the low 8 bits
      {"string_set_byte_at", {"abd", 2, 0}, "a"},        // a zero byte ends the text
  });
  // Takes both sides of the valid range 1 to 3 of "abd": 0 and 4 are the nearest positions outside
  // it.
  for (int position : {0, -1, 4, 100}) {
    Outcome out = CallWith("string_set_byte_at", {"abd", position, 'x'});
    EXPECT_EQ(out.error, "string_set_byte_at : index beyond end of string") << position;
    EXPECT_EQ(out.value.Kind(), KIND_UNDEFINED) << position;
  }
}

TEST_F(StringSearchEdit, CuttingAndJoining) {
  // string_copy treats positions below 1 as the first character, but string_delete counts negative
  // ones from the end, so -1 removes "g" from "abdefg". Past the end, string_copy gives an empty
  // text, string_delete takes the last character and string_insert appends.
  RunCases({
      {"string_copy", {"abdefg", 0, 2}, "ab"},
      {"string_copy", {"abdefg", 2, 3}, "bde"},
      {"string_copy", {"abdefg", 5, 100}, "fg"},
      {"string_copy", {"abd", 2, -1}, ""},
      {"string_copy", {"abd", 7, 2}, ""},
      {"string_copy", {"h\xC3\xA9llo", 2, 2}, "\xC3\xA9l"},
      {"string_delete", {"abdefg", 3, 2}, "abfg"},
      {"string_delete", {"abdefg", -1, 1}, "abdef"},
      {"string_delete", {"abdefg", 4, -2}, "abfg"},
      {"string_delete", {"abdefg", 0, 1}, "bdefg"},
      {"string_delete", {"abdefg", 1, 1}, "bdefg"},
      {"string_delete", {"abdefg", 50, 3}, "abdef"},
      {"string_delete", {"abdefg", 2, -9}, "defg"},
      {"string_delete", {"abdefg", -9, 2}, "defg"},
      {"string_delete", {"", 1, 5}, ""},
      {"string_delete", {"h\xC3\xA9llo", 2, 1}, "hllo"},
      {"string_insert", {"X", "abd", 0}, "Xabd"},
      {"string_insert", {"X", "abd", 2}, "aXbd"},
      {"string_insert", {"X", "abd", 4}, "abdX"},
      {"string_insert", {"X", "abd", 10}, "abdX"},
      {"string_insert", {"\xC3\xA9", "h\xC3\xA9llo", 3}, "h\xC3\xA9\xC3\xA9llo"},
      {"string_repeat", {"ab", 3}, "ababab"},
      {"string_repeat", {"ab", 0}, ""},
      {"string_repeat", {"ab", -2}, ""},
  });
}

TEST_F(StringSearchEdit, RepeatRefusesAResultLongerThanAStringCanHold) {
  // Four bytes times 2^30 would be 2^32 bytes, twice what a string can hold.
  Outcome out = CallWith("string_repeat", {"abcd", 1 << 30});
  EXPECT_EQ(out.error, "string_repeat :: result would exceed the longest string");
  EXPECT_EQ(out.value.Kind(), KIND_UNDEFINED);
}

TEST_F(StringSearchEdit, Searching) {
  // Empty texts are where these built-ins differ. An empty substring is found at 1 by string_pos
  // and at the last character by string_last_pos, is counted once per character, and both starts
  // and ends every text. Inside an empty text string_pos still gives 1, but string_last_pos gives
  // 0.
  RunCases({
      {"string_count", {"aa", "aaaa"}, 3},
      {"string_count", {"", "abd"}, 3},
      {"string_count", {"b", "abdabd"}, 2},
      {"string_count", {"x", ""}, 0},
      {"string_pos", {"", ""}, 1},
      {"string_pos", {"", "abd"}, 1},
      {"string_pos", {"d", "abd"}, 3},
      {"string_pos", {"abdx", "abd"}, 0},
      {"string_pos", {"l", "h\xC3\xA9llo"}, 3},
      {"string_pos_ext", {"b", "abdabd", 3}, 5},
      {"string_pos_ext", {"b", "abdabd", 2}, 2},
      {"string_pos_ext", {"b", "abdabd", 0}, 2},
      {"string_pos_ext", {"b", "abd", -1}, 0},
      {"string_pos_ext", {"", "abd", 9}, 4},
      {"string_pos_ext", {"l", "h\xC3\xA9llo", 4}, 4},
      {"string_last_pos", {"b", "abdabd"}, 5},
      {"string_last_pos", {"", "abd"}, 3},
      {"string_last_pos", {"", ""}, 0},
      {"string_last_pos", {"x", "abd"}, 0},
      {"string_last_pos", {"\xC3\xA9", "\xC3\xA9l\xC3\xA9"}, 3},
      {"string_last_pos_ext", {"b", "abdabd", 4}, 2},
      {"string_last_pos_ext", {"b", "abdabd", 5}, 5},
      {"string_last_pos_ext", {"d", "abd", 10}, 3},
      {"string_last_pos_ext", {"a", "abd", 1}, 1},
      {"string_last_pos_ext", {"a", "abd", 0}, 0},
      {"string_last_pos_ext", {"a", "abd", -1}, 0},
      {"string_starts_with", {"abd", "ab"}, V::Boolean(true)},
      {"string_starts_with", {"abd", ""}, V::Boolean(true)},
      {"string_starts_with", {"ab", "abd"}, V::Boolean(false)},
      {"string_ends_with", {"abd", "bd"}, V::Boolean(true)},
      {"string_ends_with", {"abd", ""}, V::Boolean(true)},
      {"string_ends_with", {"abd", "ab"}, V::Boolean(false)},
      {"string_ends_with", {"d", "abd"}, V::Boolean(false)},
  });
}

TEST_F(StringSearchEdit, Replacing) {
  // Matches are taken from left to right without overlap, so "aaa" becomes "ba" and not "ab".
  // Numbers are searched and inserted in their text form: 1.5 looks for "1.50", and 2 is written
  // as "2".
  RunCases({
      {"string_replace", {"x.y.z", ".", ""}, "xy.z"},
      {"string_replace_all", {"x.y.z", ".", ""}, "xyz"},
      {"string_replace_all", {"aaa", "aa", "b"}, "ba"},
      {"string_replace_all", {"abd", "", "x"}, "abd"},
      {"string_replace_all", {"abd", "abd", ""}, ""},
      {"string_replace_all", {"abdabd", "d", "\xC3\xA9\xC3\xA9"}, "ab\xC3\xA9\xC3\xA9" "ab\xC3\xA9\xC3\xA9"},
      {"string_replace_all", {"\xC3\xA9x\xC3\xA9", "\xC3\xA9", "e"}, "exe"},
      {"string_replace", {"abd", "q", "x"}, "abd"},
      {"string_replace_all", {"1.50 and 1.50", 1.5, 2}, "2 and 2"},
  });
}

TEST_F(StringSearchEdit, CaseAndFilters) {
  // Case mapping keeps one character for one character, so 0xC3 0x9F, which has no single capital
  // here, stays as it is. The filters keep ASCII letters and digits only. A "#" becomes a carriage
  // return and line feed unless a backslash stands before it, in which case the backslash is
  // dropped and the "#" stays.
  RunCases({
      {"string_upper", {"stra\xC3\x9F" "e"}, "STRA\xC3\x9F" "E"},
      {"string_upper", {"h\xC3\xA9llo"}, "H\xC3\x89LLO"},
      {"string_lower", {"\xC3\x80" "B"}, "\xC3\xA0" "b"},
      {"string_lower", {"ABC xyz 123"}, "abc xyz 123"},
      {"string_upper", {"\xF0\x90\x90\xA8"}, "\xF0\x90\x90\xA8"},  // above U+FFFF: unchanged
      {"string_lower", {"\xF0\x90\x90\x80"}, "\xF0\x90\x90\x80"},
      {"string_digits", {"a1b2\xC3\xA9" "3"}, "123"},
      {"string_letters", {"\xC3\xA9-a"}, "a"},
      {"string_lettersdigits", {"a-1_B \xC3\x89"}, "a1B"},
      {"string_hash_to_newline", {"a#b"}, "a\r\nb"},
      {"string_hash_to_newline", {"a\\#b"}, "a#b"},
      {"string_hash_to_newline", {"a\\nb#"}, "a\\nb\r\n"},
      {"string_hash_to_newline", {"##"}, "\r\n\r\n"},
  });
}

// Texts with stray continuation bytes, lead bytes without their continuation bytes, and texts that
// end inside a sequence: every built-in that walks characters stays inside the text and gives the
// result that the first-byte rule defines.
TEST_F(StringSearchEdit, InvalidUtf8IsWalkedByTheFirstByteRuleAndNeverPastTheEnd) {
  const std::string truncated = "a\xE3";      // a 3-byte lead, then the end
  // The two ways of counting disagree on this text. Walking by first bytes sees two characters,
  // 0x80 with "z" and 0xBF with "qq", while string_length counts the three bytes that are not
  // continuation bytes.
  const std::string stray = "\x80z\xBFqq";    // 0x80 takes 2 bytes, 0xBF takes 3
  // The literal is split because a hex escape takes every hex digit that follows, so "a", "b" and
  // "c" directly behind \xFF would become part of it.
  const std::string high = "\xFF" "ab" "c";   // 0xFF takes 3 bytes
  // Missing continuation bytes add nothing to a decoded value: 0xE3 alone gives its low four bits
  // shifted up by 12, which is 0x3000. In the last_pos_ext rows the forward walk takes 0xF3 and
  // three bytes as one character, so position 3 is the end. Going back, 0x04 is at 2 and 0x03 at
  // 1, and the scan stops before it reaches "a".
  RunCases({
      {"string_length", {truncated}, 2},
      {"string_length", {stray}, 3},  // bytes that are not continuation bytes
      {"string_char_at", {truncated, 2}, "\xE3"},
      {"string_char_at", {truncated, 3}, ""},
      {"string_ord_at", {truncated, 2}, 0x3000},
      {"string_ord_at", {truncated, 3}, 0},
      {"string_ord_at", {truncated, 4}, -1},
      {"string_char_at", {stray, 1}, "\x80z"},
      {"string_char_at", {stray, 2}, "\xBFqq"},
      {"string_char_at", {high, 2}, "c"},
      {"string_copy", {truncated, 2, 5}, "\xE3"},
      {"string_copy", {high, 1, 1}, "\xFF" "ab"},
      {"string_delete", {truncated, 2, 1}, "a"},
      {"string_insert", {"X", truncated, 3}, truncated + "X"},
      {"string_count", {"", stray}, 2},
      {"string_pos", {"q", stray}, 0},  // inside the second character
      {"string_pos", {"c", high}, 2},
      {"string_last_pos", {"a", truncated}, 1},
      // Stepping back counts bytes below 0x80 that a 4-byte lead swallowed going forward: the scan
      // ends at position 1 instead of giving positions below it.
      {"string_last_pos_ext", {"a", "a\xF3\x02\x03\x04", 3}, 0},
      {"string_last_pos_ext", {"\x04", "a\xF3\x02\x03\x04", 3}, 2},
      {"string_replace_all", {stray, "q", "x"}, stray},
      {"string_replace_all", {high, "c", "x"}, "\xFF" "abx"},
      {"string_upper", {truncated}, "A\xE3"},
      {"string_lower", {"\xC3"}, "\xC3"},
      // Sequences that decode to U+0000 keep their bytes: the text never gains a terminator inside.
      {"string_upper", {"\x80\x80" "a"}, "\x80\x80" "A"},
      {"string_lower", {"\xC0\x80" "B"}, "\xC0\x80" "b"},
      {"string_letters", {high}, "c"},
      {"string_hash_to_newline", {"\xE3#"}, "\xE3#"},  // the "#" is part of the character
      {"string_byte_at", {truncated, 9}, 0xE3},
  });
}

// Text arguments of any kind but unset are read as their text form; an unset one is reported with
// the built-in's name and the argument's 1-based number.
TEST_F(StringSearchEdit, AnUnsetTextArgumentIsReported) {
  RValue unset;
  unset.flags = 0;
  RValue_InitUnset(&unset);
  // The unset value has index 1 in the list, and the message calls it argument 2.
  Outcome out = CallByName("string_pos", {Make(V("a")), unset});
  EXPECT_EQ(out.error, "string_pos argument 2 incorrect type (unknown) expecting a String (VxGS)");
  EXPECT_EQ(out.value.Kind(), KIND_UNDEFINED);
}

TEST_F(StringSearchEdit, DirectByteAtGivesTheBuiltInsAnswer) {
  struct Row {
    const char* text;
    int32_t position;
  };
  // The direct function must clamp as the built-in does, so the rows go below, inside and beyond
  // the text and include the empty one.
  for (const Row& row : std::vector<Row>{{"h\xC3\xA9llo", 2}, {"abd", 0}, {"abd", -5}, {"abd", 3}, {"abd", 4},
                                         {"abd", 1000}, {"", 1}, {"", 0}}) {
    Outcome out = CallWith("string_byte_at", {row.text, row.position});
    EXPECT_EQ(Direct_string_byte_at(row.text, row.position), out.real()) << row.text << " " << row.position;
  }
  // A null text can only come through the direct call, and it reads as 0, like an empty one.
  EXPECT_EQ(Direct_string_byte_at(nullptr, 1), 0.0);
}

}  // namespace bw::string_search_edit_test
