/*
 * Checks the CRC-32 and Base64 helpers against fixed inputs with known results. The checksum cases
 * pin a variant without the usual final inversion. The Base64 cases cover both directions and the
 * length calculation, including padding, early stops and output limits. Buffers pre-filled with
 * marker bytes show which positions a call left alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runner/io/base64.h"
#include "runner/io/crc32.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"

namespace {

// The usual CRC-32 of "abc" is 0x352441C2, and inverting its bits gives 0xCADBBE3D. Null gives the
// same value as empty text.
TEST(Crc32, ComplementOfTheUsualChecksum) {
  EXPECT_EQ(bw::Crc32_Block(reinterpret_cast<const uint8_t*>("abc"), 3), 0xCADBBE3Du);
  EXPECT_EQ(bw::Crc32_String("abc"), 0xCADBBE3Du);
  EXPECT_EQ(bw::Crc32_String(""), 0xFFFFFFFFu);
  EXPECT_EQ(bw::Crc32_String(nullptr), 0xFFFFFFFFu);
}

TEST(Base64, EncodesWithPadding) {
  struct Case {
    const char* bytes;
    const char* text;
  } cases[] = {{"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {"Many", "TWFueQ=="}};
  for (const Case& c : cases) {
    char out[16];
    bw::Base64_Encode(reinterpret_cast<const uint8_t*>(c.bytes), static_cast<int32_t>(std::strlen(c.bytes)), out,
                        sizeof out);
    EXPECT_STREQ(out, c.text);
  }
}

// "Man" encodes to 4 characters, yet a size of 4 is refused because the terminator needs a fifth
// byte.
TEST(Base64, TooSmallOutputWritesNothingAndReports) {
  char out[5] = "keep";
  const std::string error = bw::value_test::CaughtError(
      [&] { bw::Base64_Encode(reinterpret_cast<const uint8_t*>("Man"), 3, out, 4); });
  EXPECT_NE(error.find("base64_encode:: error too small a buffer passed in to base64_encode, "
                       "encoded size 4, buffer size 4"),
            std::string::npos);
  EXPECT_STREQ(out, "keep");
}

// A lone "T" carries only 6 bits, less than one byte, so it decodes to nothing.
TEST(Base64, DecodeStopsAtPaddingOrForeignCharacters) {
  struct Case {
    const char* text;
    const char* bytes;
  } cases[] = {{"TWFu", "Man"}, {"TWE=", "Ma"}, {"TQ", "M"}, {"TWFu TWFu", "Man"},
               {"TWFu\nTWFu", "Man"}, {"T", ""}, {"", ""}};
  for (const Case& c : cases) {
    uint8_t out[32] = {};
    bw::Base64_Decode(c.text, sizeof out, out, true);
    EXPECT_STREQ(reinterpret_cast<char*>(out), c.bytes) << c.text;
  }
}

TEST(Base64, DecodeKeepsWithinTheCapacity) {
  uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  bw::Base64_Decode("TWFueQ==", 3, out, true);  // terminated: at most 2 bytes, then the NUL
  EXPECT_EQ(std::memcmp(out, "Ma\0", 3), 0);
  EXPECT_EQ(out[3], 0xAA);
  uint8_t plain[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  bw::Base64_Decode("TWFueQ==", 3, plain, false);
  EXPECT_EQ(std::memcmp(plain, "Man", 3), 0);
  // With the terminator turned off, all 3 bytes of capacity hold data and the fourth keeps its
  // marker.
  EXPECT_EQ(plain[3], 0xAA);
}

TEST(Base64, DecodedLength) {
  EXPECT_EQ(bw::Base64_DecodedLength(""), 0);
  EXPECT_EQ(bw::Base64_DecodedLength("TWFu"), 3);
  EXPECT_EQ(bw::Base64_DecodedLength("TWFueQ=="), 4);
  EXPECT_EQ(bw::Base64_DecodedLength("TWFueWE="), 5);
  EXPECT_EQ(bw::Base64_DecodedLength("TWFueWFu"), 6);
}

}  // namespace
