#include "runner/debug/disassembler.h"

#include <gtest/gtest.h>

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

}  // namespace bw::disassembler_test
