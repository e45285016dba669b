#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace bw::message_box_test {

// The longest line of a text, in characters.
size_t LongestLine(const std::string& text) {
  std::istringstream in(text);
  size_t longest = 0;
  for (std::string line; std::getline(in, line);) {
    size_t n = 0;
    for (unsigned char c : line) n += (c & 0xC0) != 0x80;
    longest = std::max(longest, n);
  }
  return longest;
}

// A text is broken into lines no longer than the box may be wide: at spaces, a path after a slash,
// a word with neither where the line is full; what the text says is kept, its own breaks too.
TEST(MessageBoxText, LongLinesAreBrokenToFitAndNothingIsLost) {
  const struct {
    const char* text;
    size_t columns;
    const char* wrapped;
  } cases[] = {
      {"short enough", 20, "short enough"},
      {"The game could not be saved: the disk is full.", 20, "The game could not\nbe saved: the disk\nis full."},
      {"kept in /home/player/.local/share/brasswick/Users_Damaged", 20,
       "kept in\n/home/player/.local/\nshare/brasswick/\nUsers_Damaged"},
      {"abcdefghijklmnopqrstuvwxyz", 10, "abcdefghij\nklmnopqrst\nuvwxyz"},
      {"first line\nsecond line that is long", 12, "first line\nsecond line\nthat is long"},
      {"ünïcödé wörds här", 8, "ünïcödé\nwörds\nhär"},
      {"", 10, ""},
  };
  for (const auto& c : cases) {
    const std::string wrapped = MessageBox_WrapText(c.text, c.columns);
    EXPECT_EQ(wrapped, c.wrapped) << c.text;
    EXPECT_LE(LongestLine(wrapped), c.columns) << c.text;
  }
}

}  // namespace bw::message_box_test
