#include "runner/interp/disassembler.h"

#include <gtest/gtest.h>

#include "runner/interp/vm_exec.h"

#include <algorithm>
#include <string>
#include <vector>

namespace bw::disassembler_test {

// The text after the address column.
std::string Line(const std::vector<uint32_t>& words, int32_t offset = 0) {
  std::string out;
  Disasm_Instruction(reinterpret_cast<const uint8_t*>(words.data()), offset, &out);
  return out.substr(out.find(']') + 2);
}

TEST(Disassembler, InstructionLines) {
  struct Case {
    std::vector<uint32_t> words;
    int32_t offset;
    const char* line;
  };
  const std::vector<Case> cases = {
      {{0x8400FFFFu}, 0, "00000000 : ffff0084                 push.i.d  -1\n"},
      // A branch whose field is 0x7FFFFF goes to the word before it.
      {{0, 0xB67FFFFFu}, 4, "00000004 : ffff7fb6                 b         0x00000000\n"},
      {{0xC3040000u, 1}, 0, "00000000 : 000004c301000000         push.b.b  true\n"},
      {{0xC3040000u, 2}, 0, "00000000 : 000004c302000000         push.b.b  false\n"},
      {{0x0C000000u}, 0, "00000000 : 0000000c                 add.d.d   \n"},
      {{0x01000000u}, 0, "00000000 : 00000001                 unknown.d.d\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Line(c.words, c.offset), c.line);
}

// String operands: `.s` names the game's table, `.ds` the running block's own strings, and a
// `.ds` operand is four bytes wide as the interpreter reads it.
TEST(Disassembler, StringOperandsAndTheirWidth) {
  const char* const strings[] = {"foo", nullptr, "baz"};
  Interp_VMSetGameStrings(strings, 3);
  EXPECT_EQ(Line({0xC0060000u, 2}), "00000000 : 000006c002000000         push.s    \"baz\"\n");
  EXPECT_EQ(Line({0xC0060000u, 1}), "00000000 : 000006c001000000         push.s    \"\"\n") << "an empty entry";
  EXPECT_EQ(Line({0xC0060000u, 7}), "00000000 : 000006c007000000         push.s    \"\"\n") << "past the table";
  Interp_VMSetGameStrings(nullptr, 0);

  const std::vector<uint32_t> words = {0xC0070000u, 5, 0x0C000000u};
  std::string out;
  EXPECT_EQ(Disasm_Instruction(reinterpret_cast<const uint8_t*>(words.data()), 0, &out), 8);
  EXPECT_NE(out.find("000007c005000000         push.ds    \"\"\n"), std::string::npos)
      << "no block runs: an empty text (a suffix counts as two wide)\n" << out;
  out.clear();
  Disasm_Dump(reinterpret_cast<const uint8_t*>(words.data()), 12, &out);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
  EXPECT_NE(out.find("add.d.d"), std::string::npos) << out;
}

}  // namespace bw::disassembler_test
