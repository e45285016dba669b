#include "runner/io/buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "runner/io/base64.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

RValue BufferReal(double d) {
  RValue v;
  v.real = d;
  v.flags = 0;
  v.kind = KIND_REAL;
  return v;
}

RValue BufferUndefined() {
  RValue v;
  v.i64 = 0;
  v.flags = 0;
  v.kind = KIND_UNDEFINED;
  return v;
}

// Owns a string value for the test's duration.
struct BufferText {
  RValue v = BufferUndefined();
  explicit BufferText(const char* s) { RValue_AssignString(&v, s); }
  ~BufferText() { RValue_Release(&v); }
};

std::string TextOf(RValue& v) {
  EXPECT_EQ(v.Kind(), KIND_STRING);
  return Arg_GetString(&v, 0);
}

struct Out {
  RValue v = BufferUndefined();
  ~Out() { RValue_Release(&v); }
};

TEST(BufferConstruction, AlignmentRoundsToPowerOfTwoOfLowNineBits) {
  const struct {
    int32_t requested, expected;
  } cases[] = {{0, 1}, {1, 1}, {3, 4}, {4, 4}, {300, 512}, {511, 512}, {512, 1}, {1024, 1}};
  for (auto c : cases) {
    Buffer_Standard b(16, buffer_fixed, c.requested);
    EXPECT_EQ(b.m_Alignment, c.expected) << c.requested;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b.m_pData) % c.expected, 0u);
  }
}

TEST(BufferWrite, GrowBufferFromZeroDoublesToFit) {
  Buffer_Standard b(0, buffer_grow, 1);
  EXPECT_EQ(b.Write(buffer_s16, BufferReal(-2)), 0);
  EXPECT_EQ(b.m_Size, 4);
  EXPECT_EQ(b.Write(buffer_s32, BufferReal(7)), 0);  // at position 2: 6 bytes needed
  EXPECT_EQ(b.m_Size, 8);
  EXPECT_EQ(b.m_UsedSize, 6);
  EXPECT_EQ(b.m_Position, 6);
}

TEST(BufferWrite, FixedBufferAlignsThenRefusesWhatDoesNotFit) {
  Buffer_Standard b(6, buffer_fixed, 4);
  EXPECT_EQ(b.Write(buffer_u8, BufferReal(1)), 0);
  EXPECT_EQ(b.Write(buffer_s32, BufferReal(2)), -2);
  EXPECT_EQ(b.m_Position, 4);
  EXPECT_EQ(b.m_UsedSize, 1);
  EXPECT_EQ(b.Write(99, BufferReal(1)), -1);
}

TEST(BufferWrite, WrapBufferLapsWithPhase) {
  Buffer_Standard b(10, buffer_wrap, 4);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(b.Write(buffer_s32, BufferReal(0x01010101 * i)), 0);
  EXPECT_EQ(b.m_Position, 2);
  EXPECT_EQ(b.m_WrapPhase, 2);
  EXPECT_EQ(b.m_pData[8], 3);
  EXPECT_EQ(b.m_pData[1], 3);  // third value's last bytes went round to 0 and 1
  EXPECT_EQ(b.Write(buffer_s32, BufferReal(0x04040404)), 0);  // stream offset 12 = position 2
  EXPECT_EQ(b.m_pData[2], 4);
  EXPECT_EQ(b.m_pData[5], 4);
  EXPECT_EQ(b.m_Position, 6);
}

TEST(BufferReadWrite, EveryDataTypeRoundTripsWithItsReadKind) {
  BufferText hello("hello");
  const struct {
    int32_t type;
    RValue value;
    uint32_t kind;
    double expected;
  } cases[] = {
      {buffer_u8, BufferReal(300), KIND_INT32, 44},       {buffer_s8, BufferReal(-3), KIND_INT32, -3},
      {buffer_u16, BufferReal(-1), KIND_INT32, 65535},    {buffer_s16, BufferReal(-300), KIND_INT32, -300},
      {buffer_u32, BufferReal(-1), KIND_INT64, 4294967295.0}, {buffer_s32, BufferReal(-5), KIND_INT32, -5},
      {buffer_f16, BufferReal(1.5), KIND_REAL, 1.5},      {buffer_f32, BufferReal(0.25), KIND_REAL, 0.25},
      {buffer_f64, BufferReal(0.1), KIND_REAL, 0.1},      {buffer_bool, BufferReal(0.7), KIND_INT32, 1},
      {buffer_u64, BufferReal(-2), KIND_INT64, -2},
  };
  for (auto& c : cases) {
    Buffer_Standard b(0, buffer_grow, 1);
    ASSERT_EQ(b.Write(c.type, c.value), 0) << c.type;
    EXPECT_EQ(b.m_Position, Buffer_DataTypeSize(c.type));
    b.Seek(buffer_seek_start, 0);
    Out out;
    ASSERT_EQ(b.Read(c.type, out.v), 0) << c.type;
    ASSERT_EQ(out.v.Kind(), c.kind) << c.type;
    double got = c.kind == KIND_REAL ? out.v.real : c.kind == KIND_INT32 ? out.v.i32 : double(out.v.i64);
    EXPECT_EQ(got, c.expected) << c.type;
    Out peeked;
    b.Peek(0, c.type, peeked.v);
    EXPECT_EQ(peeked.v.Kind(), c.kind) << c.type;
  }
}

TEST(BufferReadWrite, TextsWithAndWithoutNul) {
  Buffer_Standard b(0, buffer_grow, 1);
  BufferText abc("abc");
  ASSERT_EQ(b.Write(buffer_string, abc.v), 0);
  ASSERT_EQ(b.Write(buffer_text, abc.v), 0);
  EXPECT_EQ(b.m_Position, 7);
  EXPECT_EQ(std::memcmp(b.m_pData, "abc\0abc", 7), 0);
  b.Seek(buffer_seek_start, 0);
  Out out;
  ASSERT_EQ(b.Read(buffer_text, out.v), 0);  // consumes the NUL
  EXPECT_EQ(TextOf(out.v), "abc");
  EXPECT_EQ(b.m_Position, 4);
  // The tail has no NUL: the text runs to the end and the position ends one past the size.
  Buffer_Standard tail(3, buffer_fixed, 1);
  std::memcpy(tail.m_pData, "xyz", 3);
  ASSERT_EQ(tail.Read(buffer_string, out.v), 0);
  EXPECT_EQ(TextOf(out.v), "xyz");
  EXPECT_EQ(tail.m_Position, 4);
}

TEST(BufferReadWrite, ReadPastEndGivesMinusThree) {
  Buffer_Standard b(3, buffer_fixed, 1);
  Out out;
  EXPECT_EQ(b.Read(buffer_s32, out.v), -1);
  EXPECT_EQ(out.v.real, -3.0);
  b.Seek(buffer_seek_start, 3);
  EXPECT_EQ(b.Read(buffer_u8, out.v), -1);
  EXPECT_EQ(out.v.real, -3.0);
  EXPECT_EQ(b.Read(0, out.v), -1);
}

TEST(BufferSeek, StartRelativeEndRules) {
  Buffer_Standard b(10, buffer_fixed, 1);
  EXPECT_EQ(b.Seek(buffer_seek_end, 0), 10);
  EXPECT_EQ(b.Seek(buffer_seek_end, 25), 0);
  EXPECT_EQ(b.Seek(buffer_seek_end, 3), 7);
  EXPECT_EQ(b.Seek(buffer_seek_relative, -20), 0);
  EXPECT_EQ(b.Seek(buffer_seek_start, 50), 50);
  EXPECT_EQ(b.Write(buffer_u8, BufferReal(1)), -2);
  EXPECT_EQ(b.Seek(7, 3), 50);
  Buffer_Standard w(10, buffer_wrap, 1);
  EXPECT_EQ(w.Seek(buffer_seek_relative, 23), 3);
  EXPECT_EQ(w.Seek(buffer_seek_relative, -5), 8);
}

TEST(BufferPeekPoke, BoundsAndWrap) {
  Buffer_Standard b(8, buffer_fixed, 4);
  Out out;
  out.v = BufferReal(123);
  b.Peek(-1, buffer_u8, out.v);
  EXPECT_EQ(out.v.real, 123);  // untouched
  b.Peek(5, buffer_s32, out.v);
  EXPECT_EQ(out.v.real, 123);  // 5 > 8 - 4
  b.Poke(4, buffer_s32, BufferReal(-1));
  EXPECT_EQ(b.m_UsedSize, 8);
  EXPECT_EQ(b.m_Position, 0);
  b.Peek(8, buffer_string, out.v);
  EXPECT_EQ(TextOf(out.v), "");
  // A text never runs past the end of a fixed buffer.
  BufferText longText("abcdefghij");
  b.Poke(6, buffer_string, longText.v);
  EXPECT_EQ(b.m_pData[6], 0xff);
  b.Peek(0, 42, out.v);
  EXPECT_EQ(out.v.Kind(), KIND_REAL);
  EXPECT_EQ(out.v.real, 0);

  Buffer_Standard w(4, buffer_wrap, 1);
  w.Poke(6, buffer_s32, BufferReal(0x04030201));  // starts at 2, wraps round
  EXPECT_EQ(w.m_pData[2], 1);
  EXPECT_EQ(w.m_pData[1], 4);
  w.Peek(14, buffer_s32, out.v);
  EXPECT_EQ(out.v.i32, 0x04030201);
}

TEST(BufferFast, OneByteValuesOnly) {
  Buffer_Fast b(2, buffer_fast, 8);
  EXPECT_EQ(b.Write(buffer_s32, BufferReal(1)), -4);
  EXPECT_EQ(b.Write(buffer_u8, BufferReal(257)), 0);
  EXPECT_EQ(b.Write(buffer_u8, BufferReal(2)), 0);
  EXPECT_EQ(b.Write(buffer_u8, BufferReal(3)), -2);
  b.Seek(buffer_seek_start, 0);
  Out out;
  EXPECT_EQ(b.Read(buffer_u8, out.v), 0);
  EXPECT_EQ(out.v.Kind(), KIND_REAL);
  EXPECT_EQ(out.v.real, 1);
  b.Seek(buffer_seek_start, 2);
  EXPECT_EQ(b.Read(buffer_u8, out.v), -2);
  EXPECT_EQ(out.v.real, 0);  // no -3, so buffer_read stays silent
}

TEST(BufferBlocks, ReadAndWriteBlocksPerKind) {
  Buffer_Standard g(0, buffer_grow, 1);
  EXPECT_EQ(g.WriteBlock("abcdef", 2, 3), 6);
  EXPECT_EQ(g.m_Size, 6);
  Buffer_Standard f(4, buffer_fixed, 1);
  EXPECT_EQ(f.WriteBlock("abcdef", 1, 6), 4);
  EXPECT_EQ(f.WriteBlock("x", 1, 1), 0);
  Buffer_Standard w(4, buffer_wrap, 1);
  w.Seek(buffer_seek_start, 3);
  EXPECT_EQ(w.WriteBlock("abcdef", 1, 6), 6);  // 3,0,1,2,3,0
  EXPECT_EQ(std::string(reinterpret_cast<char*>(w.m_pData), 4), "fcde");
  EXPECT_EQ(w.m_Position, 1);
  char got[10] = {};
  EXPECT_EQ(w.ReadBlock(got, 1, 6), 6);
  EXPECT_EQ(std::string(got, 6), "cdefcd");
  EXPECT_EQ(f.ReadBlock(got, 1, 6), 0);  // at the end
  f.Seek(buffer_seek_start, 1);
  EXPECT_EQ(f.ReadBlock(got, 1, 6), 3);
  EXPECT_EQ(f.WriteBytes(buffer_s16, "a", 1), -4);
  EXPECT_EQ(f.WriteBytes(buffer_u8, "a", 1), -2);
}

TEST(BufferResize, KeepsBytesAndResetsPositionPastEnd) {
  Buffer_Standard b(8, buffer_fixed, 1);
  b.Write(buffer_s32, BufferReal(0x11223344));
  b.Write(buffer_s32, BufferReal(5));
  EXPECT_EQ(b.Resize(6), 6);  // the position 8 is past the new size and returns to 0
  EXPECT_EQ(b.m_Position, 0);
  EXPECT_EQ(b.m_UsedSize, 6);
  EXPECT_EQ(b.m_pData[0], 0x44);
  EXPECT_EQ(b.Resize(-5), 6);
  EXPECT_EQ(b.m_Size, 6);
}

TEST(BufferHalf, ConversionTable) {
  const struct {
    double in;
    uint16_t out;
  } cases[] = {{65504, 0x7BFF}, {65519, 0x7BFF}, {65520, 0x7C00}, {70000, 0x7C00},
               {1.00048828125, 0x3C01}, {5.9604644775390625e-08, 0x0001},
               {2.98023223876953125e-08, 0}, {-2, 0xC000}, {0, 0}};
  for (auto c : cases) EXPECT_EQ(Half_FromDouble(c.in), c.out) << c.in;
  EXPECT_EQ(Half_FromDouble(std::nan("")) & 0x7fff, 0x7E00);
  float f;
  uint32_t bits = Half_ToFloat(0x0001);
  std::memcpy(&f, &bits, 4);
  EXPECT_EQ(f, 5.9604644775390625e-08f);
  EXPECT_EQ(Half_ToFloat(0xFC00), 0xFF800000u);
}

TEST(BufferDigests, Md5Sha1Crc32OfRegions) {
  Buffer_Standard b(3, buffer_fixed, 1);
  std::memcpy(b.m_pData, "abc", 3);
  Out out;
  b.CRC32(out.v, 0, -1);
  EXPECT_EQ(out.v.real, 3403398717.0);
  b.MD5(out.v, 0, -1);
  EXPECT_EQ(TextOf(out.v), "900150983cd24fb0d6963f7d28e17f72");
  b.SHA1(out.v, 0, 3);
  EXPECT_EQ(TextOf(out.v), "a9993e364706816aba3e25717850c26c9cd0d89d");
  Buffer_Standard empty(0, buffer_fixed, 1);
  RValue_Release(&out.v);
  out.v = BufferUndefined();
  empty.MD5(out.v, 0, -1);
  EXPECT_EQ(out.v.Kind(), KIND_UNDEFINED);
  empty.CRC32(out.v, 0, -1);
  EXPECT_EQ(out.v.real, 4294967295.0);
  empty.SHA1(out.v, 0, -1);
  EXPECT_EQ(TextOf(out.v), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  // A wrap buffer's region runs round its end.
  Buffer_Standard w(3, buffer_wrap, 1);
  std::memcpy(w.m_pData, "cab", 3);
  w.MD5(out.v, 1, 3);
  EXPECT_EQ(TextOf(out.v), "900150983cd24fb0d6963f7d28e17f72");
  w.CRC32(out.v, 4, 3);
  EXPECT_EQ(out.v.real, 3403398717.0);
}

TEST(BufferBase64, EncodesUsedBytesAndDecodesIntoKinds) {
  Buffer_Standard b(8, buffer_fixed, 1);
  Out out;
  b.Base64Encode(out.v, 0, -1);
  EXPECT_EQ(TextOf(out.v), "");
  b.WriteBlock("abc", 1, 3);
  b.Base64Encode(out.v, 0, -1);
  EXPECT_EQ(TextOf(out.v), "YWJj");
  Buffer_Standard g;
  EXPECT_TRUE(g.Base64DecodeInto("aGVsbG8=", 0, -1));
  EXPECT_EQ(g.m_Size, 5);
  EXPECT_EQ(g.m_UsedSize, 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(g.m_pData), 5), "hello");
  EXPECT_FALSE(g.Base64DecodeInto("", 0, -1));
  EXPECT_FALSE(g.Base64DecodeInto(nullptr, 0, -1));
  Buffer_Standard f(2, buffer_fixed, 1);
  EXPECT_TRUE(f.Base64DecodeInto("aGVsbG8=", 5, -1));  // decoded, nothing placed
  EXPECT_EQ(f.m_UsedSize, 0);
}

TEST(BufferZlib, CompressRoundTripAndGarbageFails) {
  Buffer_Standard b(0, buffer_grow, 1);
  for (int i = 0; i < 5000; ++i) b.Write(buffer_u8, BufferReal(i % 7));
  int32_t csize = 0;
  uint8_t* packed = b.Compress(0, -1, csize);
  ASSERT_NE(packed, nullptr);
  EXPECT_LT(csize, 5000);
  Buffer_Standard c(packed, csize, buffer_fixed, 1, true);
  c.m_UsedSize = csize;
  int32_t dsize = 0;
  uint8_t* unpacked = c.Decompress(dsize);
  ASSERT_NE(unpacked, nullptr);
  ASSERT_EQ(dsize, 5000);
  EXPECT_EQ(std::memcmp(unpacked, b.m_pData, 5000), 0);
  std::free(unpacked);
  // Truncated stream and garbage: no block, and the inflate message.
  c.m_UsedSize = csize / 2;
  EXPECT_EQ(c.Decompress(dsize), nullptr);
  Buffer_Standard junk(0, buffer_grow, 1);
  junk.WriteBlock("not zlib", 1, 8);
  EXPECT_EQ(junk.Decompress(dsize), nullptr);
  Buffer_Standard none(0, buffer_grow, 1);
  EXPECT_EQ(none.Compress(0, -1, csize), nullptr);
}

class BufferFiles : public bw::testing_io::GameFolders {};

TEST_F(BufferFiles, SaveWritesUsedSizeAndLoadFillsGrowBuffer) {
  const std::string path = "buffer_save.bin";
  Buffer_Standard b(100, buffer_fixed, 1);
  b.WriteBlock("0123456789", 1, 10);
  ASSERT_TRUE(b.SaveRegion(path.c_str(), 0, -1));
  Buffer_Standard g;
  ASSERT_TRUE(g.LoadRegion(path.c_str(), 0, -1, 0));
  EXPECT_EQ(g.m_Size, 10);
  EXPECT_EQ(g.m_UsedSize, 10);
  EXPECT_EQ(g.m_Position, 0);
  Buffer_Standard w(4, buffer_wrap, 1);
  ASSERT_TRUE(w.LoadRegion(path.c_str(), 4, 6, 2));  // "456789" from 2 round the end
  EXPECT_EQ(std::string(reinterpret_cast<char*>(w.m_pData), 4), "6789");
  EXPECT_FALSE(w.LoadRegion("https://example.invalid/x", 0, -1, 0));
  EXPECT_FALSE(w.LoadRegion((path + ".missing").c_str(), 0, -1, 0));
  Buffer_Standard empty(0, buffer_fixed, 1);
  ASSERT_TRUE(empty.SaveRegion(path.c_str(), 0, -1));
  Buffer_Standard g2;
  EXPECT_TRUE(g2.LoadRegion(path.c_str(), 0, -1, 0));
  EXPECT_EQ(g2.m_Size, 0);
  // A bundle file is found when the save area has none.
  Write(game_ + "bundled.bin", "xyz");
  Buffer_Standard g3;
  ASSERT_TRUE(g3.LoadRegion("bundled.bin", 1, -1, 0));
  EXPECT_EQ(g3.m_Size, 2);
  EXPECT_EQ(g3.m_pData[0], 'y');
}

// A whole file loaded into an empty grow buffer: the buffer holds exactly the file's bytes, reads a
// text that runs to the end of the file as ending there, and grows on from that size keeping them;
// a buffer that already holds bytes, or keeps an alignment, takes the file the same way.
TEST_F(BufferFiles, AWholeFileLoadedIntoABufferKeepsItsBytesAndGrowsOnFromThem) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t alignment;
    int32_t heldBefore;  // bytes the buffer holds before the load
  };
  const Case cases[] = {
      {"text without a terminator", "room templates", 1, 0},
      {"one byte", "x", 1, 0},
      {"bytes with a zero inside", std::string("ab\0cd", 5), 1, 0},
      {"into a buffer that holds bytes", "room templates", 1, 20},
      {"into an aligned buffer", "room templates", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(game_ + "whole.bin", c.bytes);
    Buffer_Standard b(c.heldBefore, buffer_grow, c.alignment);
    ASSERT_TRUE(b.LoadRegion("whole.bin", 0, -1, 0));
    const int32_t n = static_cast<int32_t>(c.bytes.size());
    const int32_t size = std::max(n, c.heldBefore);
    EXPECT_EQ(b.m_Size, size);
    EXPECT_EQ(b.m_UsedSize, n);
    EXPECT_EQ(b.m_Position, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.m_pData), c.bytes.size()), c.bytes);
    // The last text of the file ends where the file does.
    const size_t lastZero = c.bytes.rfind('\0');
    b.m_Position = lastZero == std::string::npos ? 0 : static_cast<int32_t>(lastZero) + 1;
    char* text = b.ReadStringCopy();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), lastZero == std::string::npos ? c.bytes : c.bytes.substr(lastZero + 1));
    std::free(text);
    // Writing on past the end grows the buffer with the file's bytes kept.
    b.m_Position = size;
    EXPECT_EQ(b.WriteBlock("!!", 1, 2), 2);
    EXPECT_GE(b.m_Size, size + 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.m_pData), c.bytes.size()), c.bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.m_pData) + size, 2), "!!");
  }
}

TEST(BufferCopy, CopyFromMemoryRules) {
  const uint8_t src[] = {1, 2, 3, 4, 5};
  Buffer_Standard f(4, buffer_fixed, 1);
  EXPECT_EQ(Buffer_CopyFromMemory(&f, src, 5, 1, -1, 2, true, false, false), 4);
  EXPECT_EQ(f.m_pData[2], 2);
  EXPECT_EQ(f.m_pData[3], 3);
  EXPECT_EQ(f.m_UsedSize, 4);
  EXPECT_EQ(Buffer_CopyFromMemory(&f, src, 5, 0, 2, 4, true, false, false), -1);
  EXPECT_EQ(Buffer_CopyFromMemory(&f, src, 0, 0, 2, 0, true, false, false), -1);
  Buffer_Standard w(4, buffer_wrap, 1);
  EXPECT_EQ(Buffer_CopyFromMemory(&w, src, 5, 3, 4, 7, false, true, true), 3);  // 4,5,1,2 at 3,0,1,2
  EXPECT_EQ(w.m_pData[3], 4);
  EXPECT_EQ(w.m_pData[0], 5);
  EXPECT_EQ(w.m_pData[2], 2);
  Buffer_Standard g(0, buffer_grow, 1);
  EXPECT_EQ(Buffer_CopyFromMemory(&g, src, 5, 0, -1, 3, true, false, false), 8);
  EXPECT_EQ(g.m_Size, 8);
  EXPECT_EQ(g.m_Position, 0);
  uint8_t plain[3] = {};
  EXPECT_EQ(Bytes_CopyRegion(plain, 3, src, 5, 0, 5, 1, false, false), 3);
  EXPECT_EQ(plain[2], 2);
}

TEST(BufferCopy, CopyToGrowsOnlyGrowDestinations) {
  Buffer_Standard src(4, buffer_fixed, 1);
  src.WriteBlock("wxyz", 1, 4);
  Buffer_Standard g(0, buffer_grow, 1);
  src.CopyTo(0, -1, &g, 2);
  EXPECT_EQ(g.m_Size, 6);
  Buffer_Standard f(2, buffer_fixed, 1);
  src.CopyTo(0, 0, &f, 0);  // zero count copies nothing
  EXPECT_EQ(f.m_UsedSize, 0);
  src.CopyTo(1, 4, &f, 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(f.m_pData), 2), "xy");
}

TEST(BufferFill, AlignmentGapsAndValues) {
  Buffer_Standard a4(16, buffer_fixed, 4);
  std::memset(a4.m_pData, 0xAA, 16);
  a4.Fill(1, 8, buffer_u8, BufferReal(7), -1, true);
  const uint8_t want4[] = {0xAA, 0, 0, 0, 7, 0, 0, 0, 7, 0xAA};
  EXPECT_EQ(std::memcmp(a4.m_pData, want4, sizeof want4), 0);
  EXPECT_EQ(a4.m_UsedSize, 9);
  Buffer_Standard a1(16, buffer_fixed, 1);
  a1.Fill(1, 8, buffer_u8, BufferReal(7), -1, true);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(a1.m_pData[i], 7) << i;
  EXPECT_EQ(a1.m_pData[9], 0);
  // Wider values; a tail shorter than the width is left alone.
  Buffer_Standard s(7, buffer_fixed, 1);
  std::memset(s.m_pData, 0xAA, 7);
  s.Fill(0, -1, buffer_s16, BufferReal(0x0102), -1, true);
  const uint8_t want2[] = {2, 1, 2, 1, 2, 1, 0xAA};
  EXPECT_EQ(std::memcmp(s.m_pData, want2, 7), 0);
  s.Fill(9, -1, buffer_u8, BufferReal(1), -1, true);  // outside: nothing
  EXPECT_EQ(s.m_pData[6], 0xAA);
  Buffer_Standard w(4, buffer_wrap, 1);
  w.Fill(6, 4, buffer_u8, BufferReal(9), -1, true);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.m_pData[i], 9);
}

// Fills of values laid end to end take a block copy; the bytes and the used size must be those of
// the value-at-a-time walk, written out here as the rule: a value at every aligned place (or every
// stride) while a whole one fits, gaps zeroed, nothing past the count or a short tail.
TEST(BufferFill, PackedFillsMatchTheValueByValueRule) {
  struct Case {
    int size, alignment, offset, count, type, stride;
    double value;
    std::vector<uint8_t> want;  // the first `size` bytes over a buffer of 0xAA
    int used;
  };
  const uint8_t x = 0xAA;
  const Case cases[] = {
      // u32 words from an aligned place, the picture's row fill
      {12, 1, 4, 8, buffer_u32, -1, double(0x04030201), {x, x, x, x, 1, 2, 3, 4, 1, 2, 3, 4}, 12},
      // a count that is not a whole number of values leaves the tail
      {12, 1, 0, 10, buffer_u32, -1, double(0x04030201), {1, 2, 3, 4, 1, 2, 3, 4, x, x, x, x}, 8},
      // one byte values: a run
      {6, 1, 1, 4, buffer_u8, -1, 5, {x, 5, 5, 5, 5, x}, 5},
      // three values, the doubling copy's uneven last step
      {7, 1, 1, 6, buffer_u16, -1, double(0x0201), {x, 1, 2, 1, 2, 1, 2}, 7},
      // aligned words in an aligned buffer: packed too
      {8, 4, 0, 8, buffer_u32, -1, double(0x04030201), {1, 2, 3, 4, 1, 2, 3, 4}, 8},
      // bytes in a buffer aligned to 2: a gap after each, zeroed
      {6, 2, 0, 6, buffer_u8, -1, 7, {7, 0, 7, 0, 7, 0}, 6},
      // an unaligned start: the first gap runs to the next aligned place
      {6, 2, 1, 5, buffer_u16, -1, double(0x0201), {x, 0, 1, 2, 1, 2}, 6},
      // a stride: each value starts a stride after the last, the rest of the stride zeroed
      {8, 1, 0, 8, buffer_u16, 3, double(0x0201), {1, 2, 0, 1, 2, 0, 1, 2}, 8},
      // a value wider than the count: nothing
      {4, 1, 0, 3, buffer_u32, -1, 1, {x, x, x, x}, 0},
  };
  for (const Case& c : cases) {
    Buffer_Standard b(c.size, buffer_fixed, c.alignment);
    std::memset(b.m_pData, 0xAA, static_cast<size_t>(c.size));
    b.m_UsedSize = 0;
    b.Fill(c.offset, c.count, c.type, BufferReal(c.value), c.stride, true);
    EXPECT_EQ(std::vector<uint8_t>(b.m_pData, b.m_pData + c.size), c.want)
        << "offset " << c.offset << " count " << c.count << " type " << c.type << " alignment " << c.alignment;
    EXPECT_EQ(b.m_UsedSize, c.used) << "offset " << c.offset << " count " << c.count << " type " << c.type;
  }
  // A wrap buffer's fill that passes its end goes on from its start.
  Buffer_Standard w(6, buffer_wrap, 1);
  std::memset(w.m_pData, 0xAA, 6);
  w.Fill(4, 4, buffer_u16, BufferReal(double(0x0201)), -1, true);
  EXPECT_EQ(std::vector<uint8_t>(w.m_pData, w.m_pData + 6), (std::vector<uint8_t>{1, 2, x, x, 1, 2}));
}

TEST(BufferStrings, WriteStringAndReadStringCopy) {
  Buffer_Standard b(0, buffer_grow, 1);
  EXPECT_EQ(b.WriteString("save"), 0);
  EXPECT_EQ(b.WriteString(nullptr), 0);
  b.Seek(buffer_seek_start, 0);
  char* a = b.ReadStringCopy();
  char* c = b.ReadStringCopy();
  EXPECT_STREQ(a, "save");
  EXPECT_STREQ(c, "\x04");
  b.Seek(buffer_seek_end, 0);
  EXPECT_EQ(b.ReadStringCopy(), nullptr);
  std::free(a);
  std::free(c);
}

TEST(BufferEmptyWrap, SizeZeroWrapBufferNeitherHangsNorTouchesMemory) {
  Buffer_Standard w(0, buffer_wrap, 4);
  Out out;
  EXPECT_EQ(w.Write(buffer_s32, BufferReal(1)), -2);
  EXPECT_EQ(w.Read(buffer_s32, out.v), -1);
  w.Seek(buffer_seek_relative, 5);
  w.Peek(3, buffer_u8, out.v);
  w.Poke(3, buffer_u8, BufferReal(1));
  w.Fill(0, 10, buffer_u8, BufferReal(1), -1, true);
  char tmp[4];
  EXPECT_EQ(w.ReadBlock(tmp, 1, 4), 0);
  EXPECT_EQ(w.WriteBlock(tmp, 1, 4), 0);
  w.MD5(out.v, 0, 5);
  w.CRC32(out.v, 0, 5);
  EXPECT_EQ(out.v.real, 4294967295.0);
}

}  // namespace
}  // namespace bw
