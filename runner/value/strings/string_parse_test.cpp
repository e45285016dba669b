/*
 * Runs tables of text through the number and boolean parsers, checking both the returned success
 * flag and the value left in the output, since the number parsers write even when they fail. The
 * strict switch is one process-wide setting, so the fixture turns it back on after each test and
 * cases that need loose parsing turn it off themselves. Character and non-finite checks come last.
 */
#include "runner/value/strings/string_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bw::string_parse_test {

// Restores strict parsing after each test.
class StringParse : public ::testing::Test {
 protected:
  void TearDown() override { Value_SetStrictNumberParsing(true); }
};

struct RealCase {
  const char* text;
  bool strict;
  bool ok;
  double value;  // written even on failure
};

TEST_F(StringParse, ToRealGrammar) {
  // In "0xA_Bc" the group Bc has two digits, so the value is 10 * 256 + 188 = 0xabc. The
  // lower-case "0xff_ff" stops at 255 because f cannot open a group, and "1_000" gives 1 because
  // strtod ends at the underscore.
  const RealCase cases[] = {
      {"0x1F", true, true, 31},       {"0b1010", true, true, 10},     {"0xFF_FF", true, true, 65535},
      {"0xff_ff", false, true, 255},  {"0xff_ff", true, false, 255},  {"0xA_Bc", true, true, 0xabc},
      {"1_000", false, true, 1},      {"1_000", true, false, 1},      {"ref 12", true, true, 12},
      {"ref x", true, false, 0},      {"0x", true, false, 0},         {"0b", true, false, 0},
      {"0b1__01", true, true, 5},     {"0b1_", true, true, 1},        {"  7", true, true, 7},
      {"12abc", true, false, 12},     {"12abc", false, true, 12},     {"abc", false, false, 0},
      {"", true, false, 0},           {"-2.5e3", true, true, -2500},  {"7 ", true, false, 7},
  };
  for (const RealCase& c : cases) {
    Value_SetStrictNumberParsing(c.strict);
    // No case expects -99, so a parser that left its output alone would fail the value check.
    double out = -99;
    EXPECT_EQ(String_ToReal(c.text, &out), c.ok) << c.text << " strict " << c.strict;
    EXPECT_EQ(out, c.value) << c.text << " strict " << c.strict;
  }
}

TEST_F(StringParse, ToInt64AndToInt32) {
  // "-5" goes through the unsigned read, which wraps it, and the cast to int64_t brings back -5.
  const struct {
    const char* text;
    bool ok;
    int64_t value;
  } cases64[] = {{"1_000", true, 1000},        {"0x10_0", true, 256},   {"-5", true, -5},
                 {"0b11_11", true, 15},        {"", false, 0},          {"12abc", false, 12},
                 {"9223372036854775807", true, INT64_MAX}};
  for (const auto& c : cases64) {
    int64_t out = -99;
    EXPECT_EQ(String_ToInt64(c.text, &out), c.ok) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
  Value_SetStrictNumberParsing(false);
  int64_t loose = 0;
  EXPECT_TRUE(String_ToInt64("12abc", &loose));
  EXPECT_EQ(loose, 12);

  // The 32-bit parse always needs the whole text, whatever the strict switch says.
  const struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases32[] = {{"12abc", false, 12},         {"1_000", true, 1000},          {"0xFFFFFFFF", true, INT32_MAX},
                 {"99999999999", true, INT32_MAX}, {"-99999999999", true, INT32_MIN}, {" 5", true, 5},
                 {"0b101", true, 5},          {"x", false, 0}};
  // "0xFFFFFFFF" reads as 4294967295 and saturates to INT32_MAX instead of wrapping to -1.
  for (const auto& c : cases32) {
    int32_t out = -99;
    EXPECT_EQ(String_ToInt32(c.text, &out), c.ok) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
}

TEST_F(StringParse, ToBool) {
  // "0.5" is false because a number must exceed 0.5 to be true; "true " fails because the word
  // comparison ignores case but not a trailing space.
  const struct {
    const char* text;
    bool ok;
    bool value;
  } cases[] = {{"False", true, false}, {"2", true, true},   {"TRUE", true, true}, {"0.5", true, false},
               {"0.51", true, true},   {"yes", false, false}, {"true ", false, false}};
  for (const auto& c : cases) {
    // Starts as the opposite of the expected value, so a success that wrote nothing is caught.
    bool out = !c.value;
    EXPECT_EQ(String_ToBool(c.text, &out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, c.value) << c.text;
    }
  }
  bool untouched = true;
  EXPECT_FALSE(String_ToBool("nope", &untouched));
  EXPECT_TRUE(untouched);  // written only on success
}

TEST_F(StringParse, CharacterClasses) {
  EXPECT_TRUE(Char_IsRadixDigit('f', 16));
  EXPECT_TRUE(Char_IsRadixDigit('F', 16));
  EXPECT_FALSE(Char_IsRadixDigit('g', 16));
  EXPECT_FALSE(Char_IsRadixDigit('a', 10));
  EXPECT_TRUE(Char_IsRadixDigit('9', 10));
  EXPECT_FALSE(Char_IsRadixDigit('w', 36));  // the lower-case digit set stops at 'v'
  EXPECT_TRUE(Char_IsRadixDigit('W', 36));

  for (uint32_t cp : {0x20u, 0x09u, 0x0Du, 0xA0u, 0x2028u, 0x2029u, 0x3000u, 0x200Bu, 0xE000u, 0x0903u, 0xD800u,
                      0x10FFFDu})
    EXPECT_TRUE(Char_IsWhiteSpace(cp)) << std::hex << cp;
  // U+0301 is a non-spacing mark, unlike the spacing mark U+0903 above, and values past U+10FFFF
  // are not code points.
  for (uint32_t cp : {0x41u, 0x85u, 0x00u, 0x4E00u, 0x0301u, 0x110000u, 0xE0000u, 0x10FFFFu + 5})
    EXPECT_FALSE(Char_IsWhiteSpace(cp)) << std::hex << cp;

  EXPECT_TRUE(Double_IsNonFinite(std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(Double_IsNonFinite(std::nan("")));
  EXPECT_FALSE(Double_IsNonFinite(1e308));
}

}  // namespace bw::string_parse_test
