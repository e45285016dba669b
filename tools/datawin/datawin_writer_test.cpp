/*
 * Checks the writer by reading finished files back at hand-computed offsets. The first chunk's tag
 * is at 8 and its body at 16, and stored references are absolute, so they index the file directly.
 * The last test runs the header chunk writer over several versions.
 */
#include "tools/datawin/datawin_writer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tools/datawin/header_chunk.h"

namespace bw::datawin {
namespace {

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

const char* TextAt(const std::vector<uint8_t>& b, uint32_t at) {
  return reinterpret_cast<const char*>(b.data() + at);
}

TEST(DatawinWriter, ContainerSizeAndChunkWalk) {
  Writer w;
  w.Chunk("AAAA").U32(7);
  w.Chunk("BBBB").U8(1);  // padded to 4
  std::vector<uint8_t> file = w.Finish();
  // The container header takes 8 bytes, and each chunk 8 for tag and size plus a 4-byte body.
  // BBBB's single byte is padded, and its size word counts the padding.
  ASSERT_EQ(file.size(), 8u + 12 + 12);
  EXPECT_EQ(std::memcmp(file.data(), "FORM", 4), 0);
  EXPECT_EQ(Read32(file, 4), file.size() - 8);
  EXPECT_EQ(std::memcmp(file.data() + 8, "AAAA", 4), 0);
  EXPECT_EQ(Read32(file, 12), 4u);
  EXPECT_EQ(Read32(file, 16), 7u);
  EXPECT_EQ(std::memcmp(file.data() + 20, "BBBB", 4), 0);
  EXPECT_EQ(Read32(file, 24), 4u);
}

TEST(DatawinWriter, StringsAreSharedAndPointAtTheirCharacters) {
  Writer w;
  ChunkWriter& c = w.Chunk("TEST");
  c.String("hello");
  c.String("world");
  c.String("hello");
  std::vector<uint8_t> file = w.Finish();
  uint32_t a = Read32(file, 16), b = Read32(file, 20), again = Read32(file, 24);
  EXPECT_STREQ(TextAt(file, a), "hello");
  EXPECT_STREQ(TextAt(file, b), "world");
  EXPECT_EQ(a, again);
  EXPECT_EQ(Read32(file, a - 4), 5u);  // the entry's length word precedes the text
  // The string table lists both entries, each offset pointing at the length word.
  const size_t strg = 8 + 8 + 12;
  // TEST's body is three references, so STRG starts at 28, its count is at 36 and its first slot
  // at 40.
  EXPECT_EQ(std::memcmp(file.data() + strg, "STRG", 4), 0);
  EXPECT_EQ(Read32(file, strg + 8), 2u);
  EXPECT_EQ(Read32(file, strg + 12) + 4, a);
}

TEST(DatawinWriter, ListsAndReferencesAcrossChunks) {
  Writer w;
  ChunkWriter& first = w.Chunk("LIST");
  ChunkWriter& second = w.Chunk("DATA");
  second.U32(0xDEADBEEF);
  Label target = second.Here();
  second.U32(42);
  // The target label was taken in a later chunk before this list exists, so the reference runs
  // forward in the file. The slots land at file offsets 20, 24 and 28, and slot 1 is skipped on
  // purpose.
  uint32_t list = first.List(3);
  first.BeginRecord(list, 0);
  first.Ref(target);
  first.BeginRecord(list, 2);
  first.U32(9);
  std::vector<uint8_t> file = w.Finish();
  EXPECT_EQ(Read32(file, 16), 3u);
  uint32_t rec0 = Read32(file, 20), rec1 = Read32(file, 24), rec2 = Read32(file, 28);
  EXPECT_EQ(rec1, 0u);  // an unfilled slot stays empty
  EXPECT_EQ(Read32(file, rec2), 9u);
  EXPECT_EQ(Read32(file, Read32(file, rec0)), 42u);
}

TEST(DatawinWriter, HeaderRoomOrderFollowsTheVersion) {
  // Each pair gives a version and the body offset where the room count must sit; the room numbers
  // follow it.
  struct Case {
    uint8_t version;
    uint32_t orderAt;
  } cases[] = {{7, 44}, {9, 100}, {10, 104}, {11, 112}, {12, 120}, {13, 124}, {14, 128}, {17, 128}};
  for (const Case& k : cases) {
    Writer w;
    GameHeader h;
    h.version = k.version;
    h.roomOrder = {3, 1};
    WriteHeaderChunk(w, h);
    std::vector<uint8_t> file = w.Finish();
    const size_t body = 16;
    EXPECT_EQ(HeaderRoomOrderOffset(k.version), k.orderAt);
    EXPECT_EQ(file[body + 1], k.version);
    EXPECT_EQ(Read32(file, body + k.orderAt), 2u) << int(k.version);
    EXPECT_EQ(Read32(file, body + k.orderAt + 4), 3u);
    EXPECT_EQ(Read32(file, body + k.orderAt + 8), 1u);
    if (k.version >= 14) {
      float speed;
      // The first 4 and 8 step over the count and the two room numbers.
      std::memcpy(&speed, file.data() + body + k.orderAt + 4 + 8 + 8 + 32, 4);
      EXPECT_EQ(speed, 60.0f);
    }
    EXPECT_STREQ(TextAt(file, Read32(file, body + 40)), "Brasswick");
  }
}

}  // namespace
}  // namespace bw::datawin
