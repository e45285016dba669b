#include "runner/debug/debugger/debugger_packet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw::debugger_packet_test {

TEST(DebuggerPacket, TextsEndAtTheirFirstNulAndNeverPastTheirCount) {
  struct Case {
    std::vector<uint8_t> bytes;
    std::string text;
    bool failed;
  };
  const std::vector<Case> cases = {
      {{4, 0, 0, 0, 'a', 'b', 'c', 0}, "abc", false},
      {{3, 0, 0, 0, 'a', 'b', 'c'}, "abc", false},          // no NUL inside its count
      {{5, 0, 0, 0, 'a', 0, 'c', 'd', 0}, "a", false},       // cut at the first NUL
      {{9, 0, 0, 0, 'a', 'b'}, "", true},                    // the count runs past the packet
      {{0xFF, 0xFF, 0xFF, 0xFF, 'a'}, "", true},             // a huge count does not wrap
      {{2, 0}, "", true},                                    // no whole count
  };
  for (const Case& c : cases) {
    DebugPacketReader in(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(in.Text(), c.text);
    EXPECT_EQ(in.failed(), c.failed);
    EXPECT_EQ(in.U32(), 0u) << "a failed or ended reader reads zeros";
  }
}

TEST(DebuggerPacket, ReplyPatchesItsSizeAndWritesNullTextsAsAPlaceholder) {
  DebugReply r;
  r.Begin(15);
  r.Text(nullptr);
  r.Text("");
  r.Finish();
  const std::vector<uint8_t> expected = {0xDE, 0xC0, 0x11, 0xBE, 28, 0, 0, 0, 15, 0, 0, 0, 7, 0, 0, 0,
                                         '<', 'n', 'u', 'l', 'l', '>', 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(r.bytes.begin(), r.bytes.begin() + 28), expected);
  EXPECT_EQ(Debug_LoadU32(r.bytes.data() + 4), r.bytes.size());
}

}  // namespace bw::debugger_packet_test
