#include "runner/io/byte_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runner/io/text_narrow.h"

namespace bw {
namespace {

std::string Hex(const ByteStream& s) {
  char* text = nullptr;
  s.ToHex(&text);
  std::string out = text ? text : "<none>";
  std::free(text);
  return out;
}

TEST(ByteStream, IntegersStringsAndHex) {
  ByteStream s(0);
  EXPECT_EQ(Hex(s), "<none>");
  s.WriteInt32(1);
  EXPECT_EQ(Hex(s), "01000000");
  s.WriteString("abc");
  EXPECT_EQ(Hex(s), "0100000003000000616263");
  s.WriteDouble(0.5);
  s.WriteInt64(-2);
  s.WriteString(nullptr);
  s.Seek(0, 0);
  EXPECT_EQ(s.ReadInt32(), 1);
  char* text = nullptr;
  s.ReadString(&text);
  EXPECT_STREQ(text, "abc");
  std::free(text);
  EXPECT_EQ(s.ReadDouble(), 0.5);
  EXPECT_EQ(s.ReadInt64(), -2);
  s.ReadString(&text);
  EXPECT_EQ(text, nullptr);
  // At the capacity: 0 and no move.
  s.Seek(0, 2);
  const int32_t at = s.Seek(0, 1);
  EXPECT_EQ(s.ReadInt32(), 0);
  EXPECT_EQ(s.Seek(0, 1), at);
}

TEST(ByteStream, GrowsToAtLeastTwiceItsCapacity) {
  ByteStream s(10);
  s.Seek(8, 0);
  EXPECT_EQ(s.Write("xyz", 3), 3);
  EXPECT_EQ(s.GetSize(), 20);
  EXPECT_EQ(s.Write("x", 0), 0);
  EXPECT_EQ(s.Write(nullptr, 3), 0);
  s.Seek(0, 0);
  char buf[32];
  EXPECT_EQ(s.Read(buf, 100), 20);
  EXPECT_EQ(buf[19], 0);  // grown space is zero
}

TEST(ByteStream, FromHexTakesWholeHexPairs) {
  const struct {
    const char* text;
    std::vector<uint8_t> bytes;
  } cases[] = {{"0a1Fzz", {0x0A, 0x1F}}, {"0A1", {0x0A}}, {"zz", {}}};
  for (const auto& c : cases) {
    ByteStream s(4);
    s.Seek(3, 0);
    s.FromHex(c.text);
    EXPECT_EQ(s.GetSize(), static_cast<int32_t>(c.bytes.size())) << c.text;
    EXPECT_EQ(s.Seek(0, 1), 0);
    for (size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(s.m_pBytes[i], c.bytes[i]) << c.text;
  }
  ByteStream keep(3);
  keep.FromHex("");
  EXPECT_EQ(keep.GetSize(), 3);
}

TEST(ByteStream, TruncatedAndOverlongReadsStayInside) {
  ByteStream s(0);
  s.WriteInt32(1000000);  // a string length far beyond the data
  s.Write("hi", 2);
  s.Seek(0, 0);
  char* text = nullptr;
  s.ReadString(&text);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "hi");
  std::free(text);
  ByteStream part(0);
  part.Write("\x05\x06", 2);
  part.Seek(0, 0);
  EXPECT_EQ(part.ReadInt32(), 0x0605);  // two bytes there, the rest counts as 0
  part.Seek(-5, 0);
  EXPECT_EQ(part.ReadInt64(), 0);
  char buf[4];
  EXPECT_EQ(part.Read(buf, 4), 0);
}

std::vector<uint8_t> Deflate(const std::string& text) {
  uLongf size = compressBound(text.size());
  std::vector<uint8_t> out(size);
  compress(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size());
  out.resize(size);
  return out;
}

TEST(ByteStreamZlib, DecompressesLengthPrefixedAndWholeStreams) {
  std::string text(70000, 'q');
  for (size_t i = 0; i < text.size(); i += 7) text[i] = static_cast<char>('a' + i % 26);
  const std::vector<uint8_t> packed = Deflate(text);
  ByteStream src(0);
  src.WriteInt32(static_cast<int32_t>(packed.size()));
  src.Write(packed.data(), static_cast<int64_t>(packed.size()));
  src.WriteInt32(77);
  src.Seek(0, 0);
  ByteStream* out = ByteStream_ZDecompress(&src);
  ASSERT_NE(out, nullptr);
  EXPECT_GE(out->GetSize(), 70000);
  EXPECT_EQ(std::memcmp(out->m_pBytes, text.data(), text.size()), 0);
  EXPECT_EQ(src.ReadInt32(), 77);  // the source moved past the block
  delete out;

  ByteStream whole(0);
  whole.WriteInt32(0);
  whole.Seek(0, 0);
  ByteStream* none = ByteStream_ZDecompress(&whole);  // zeros are not a zlib stream
  EXPECT_EQ(none, nullptr);

  // Truncated: the length claims more than is there, and the data stops early.
  ByteStream cut(0);
  cut.WriteInt32(static_cast<int32_t>(packed.size()));
  cut.Write(packed.data(), static_cast<int64_t>(packed.size() / 2));
  cut.Seek(0, 0);
  EXPECT_EQ(ByteStream_ZDecompress(&cut), nullptr);
}

TEST(TextNarrow, LowBytesOfEachUnit) {
  const char16_t wide[] = {u'a', 0x0142, u'z', 0};
  char* text = Text_NarrowCopy(wide);
  EXPECT_EQ(std::string(text), std::string("a\x42z"));
  std::free(text);
  EXPECT_EQ(Text_NarrowCopy(nullptr), nullptr);
}

}  // namespace
}  // namespace bw
