#include "runner/debug/debugger/source_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/value/objects/code_unit.h"

namespace bw::source_lines_test {

// A debug table over the given {offset, position} pairs.
struct Table {
  explicit Table(std::vector<int32_t> pairs) : words(std::move(pairs)) {
    buffer.bytecode = reinterpret_cast<uint8_t*>(words.data());
    buffer.size = int32_t(words.size() * 4);
  }
  ~Table() { buffer.bytecode = nullptr; }
  std::vector<int32_t> words;
  VMBuffer buffer;
};

TEST(SourceLines, LinesAndDirectivesOfPositions) {
  static const char* const kText = "a = 1\nb = 2\n#line other.txt 40\nc = 3\nd = 4";
  struct Case {
    int32_t position;
    int32_t line;
    const char* file;
    const char* text;
  };
  // Positions count code points; each newline starts the next line's record.
  const std::vector<Case> cases = {
      {0, 1, "", "a = 1"},
      {6, 2, "", "b = 2"},
      {10, 2, "", "b = 2"},
      {12, 40, "other.txt", "#line other.txt 40"},  // the directive line carries its own number
      {31, 41, "other.txt", "c = 3"},               // the next line goes on from it
      {37, 42, "other.txt", "d = 4"},
  };
  for (const Case& c : cases) {
    const SourceLineEntry entry{0, c.position};
    std::string file;
    EXPECT_EQ(SourceLines_GetLine(&entry, kText, &file), c.line) << c.position;
    EXPECT_EQ(file, c.file) << c.position;
    EXPECT_EQ(SourceLines_GetLineText(&entry, kText), c.text) << c.position;
  }
}

TEST(SourceLines, EntriesAreTheLastAtOrBeforeTheOffset) {
  Table t({8, 0, 20, 6, 40, 12});
  EXPECT_EQ(SourceLines_FindEntry(&t.buffer, 4), nullptr);  // the table starts after it
  EXPECT_EQ(SourceLines_GetLine(nullptr, "x"), -1);
  EXPECT_EQ(SourceLines_GetLineText(nullptr, "x"), "<unknown source line>");
  const std::vector<std::pair<int32_t, int32_t>> cases = {{8, 0}, {16, 0}, {20, 6}, {39, 6}, {40, 12}, {400, 12}};
  for (const auto& [offset, position] : cases) {
    const SourceLineEntry* e = SourceLines_FindEntry(&t.buffer, offset);
    ASSERT_NE(e, nullptr) << offset;
    EXPECT_EQ(e->position, position) << offset;
  }
}

TEST(SourceLines, LongLinesAreCutAt255Bytes) {
  static const std::string kText = std::string(300, 'q') + "\nnext";
  const SourceLineEntry entry{0, 10};
  EXPECT_EQ(SourceLines_GetLineText(&entry, kText.c_str()), std::string(255, 'q'));
}

}  // namespace bw::source_lines_test
