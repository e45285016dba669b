// UTF-8 routines, the sort comparators and the 64-bit random draw.
#include "runner/base/utf8_text.h"

#include <gtest/gtest.h>

#include "runner/builtins/sort_comparators.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"

namespace bw::utf8_text_test {

TEST(Utf8Text, PutAndGetAgree) {
  char buffer[8] = {0};
  char* w = buffer;
  Utf8_PutChar(&w, 0x20AC);
  EXPECT_EQ(w - buffer, 3);
  EXPECT_EQ(std::string(buffer), "\xE2\x82\xAC");
  const char* r = buffer;
  EXPECT_EQ(Utf8_GetChar(&r), 0x20ACu);
  EXPECT_EQ(r - buffer, 3);
  EXPECT_EQ(Utf8_Length("a\xC3\xA9"), 2);
  EXPECT_EQ(Utf8_Length(""), 0);
}

TEST(Utf8Text, SpacesComparesAndSearches) {
  const struct {
    const char* text;
    bool space;
  } spaces[] = {{"\t", true}, {"\r", true}, {"\xC2\xA0", true}, {"\xEF\xBB\xBF", true},
                {"\xE2\x80\x8E", false}, {"\xE3\x80\x81", false}};
  for (const auto& s : spaces) EXPECT_EQ(Utf8_IsSpaceAt(s.text), s.space) << s.text;
  EXPECT_EQ(Utf8_CompareN("abc", "abd", 2), 0);
  EXPECT_LT(Utf8_CompareN("abc", "abd", 3), 0);
  EXPECT_EQ(Utf8_CompareN("abc", "abd", 0), 0);
  EXPECT_EQ(Utf8_CompareNoCase("ABC", "abc"), 0);
  EXPECT_EQ(Utf8_CompareNoCase("a", "B"), 31);
  const char* path = "dir/sub\\file";
  EXPECT_EQ(Utf8_FindLastOfTwo(path, '\\', '/'), path + 7);
  EXPECT_EQ(Utf8_FindLastOfTwo("name", '.', '.'), nullptr);
}

TEST(Utf8Text, DescendingAndRandomBelow) {
  const RValue one = testing_io::Num(1), two = testing_io::Num(2);
  EXPECT_GT(Sort_CompareDescending(&one, &two), 0);
  EXPECT_LT(Sort_CompareAscending(&one, &two), 0);
  for (int i = 0; i < 200; ++i) {
    const int64_t neg = Random_Int64Below(-10);
    EXPECT_TRUE(neg > -10 && neg <= 0) << neg;
    const int64_t pos = Random_Int64Below(10);
    EXPECT_TRUE(pos >= 0 && pos < 10) << pos;
  }
  // No bound: the draws are spent and 0 comes back; the most negative bound keeps its sign.
  EXPECT_EQ(Random_Int64Below(0), 0);
  for (int i = 0; i < 50; ++i) EXPECT_LE(Random_Int64Below(INT64_MIN), 0);
}

// A sequence that the terminator cuts short ends before it: reading never steps past the end of
// a text, whatever its lead byte claims.
TEST(Utf8Text, TruncatedSequencesStopAtTheTerminator) {
  struct Case {
    const char* text;
    int bytes;
  } cases[] = {{"\xF0", 1}, {"\xF0\x90", 2}, {"\xF0\x90\x80", 3}, {"\xE2\x82", 2},
               {"\xBF", 1}, {"\xC3", 1},     {"\xE2\x82\xAC", 3}};
  for (const Case& c : cases) {
    const char* cursor = c.text;
    Utf8_GetChar(&cursor);
    EXPECT_EQ(cursor - c.text, c.bytes) << c.text;
  }
  EXPECT_EQ(Utf8_PeekChar("\xE2\x82"), 0x2080u);
}

}  // namespace bw::utf8_text_test
