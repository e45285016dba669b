#include "runner/io/digest.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>
#include <vector>

namespace bw {
namespace {

std::string Md5Hex(const std::string& text) {
  Md5Context ctx;
  Md5_Init(&ctx);
  Md5_Update(&ctx, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
  Md5_Final(&ctx);
  char hex[33];
  Io_Md5ToHex(ctx, hex);
  return hex;
}

std::string Sha1Hex(const std::string& text, int pieces = 1) {
  Sha1Context ctx;
  Sha1_Reset(&ctx);
  const size_t step = text.size() / pieces + 1;
  for (size_t at = 0; at < text.size(); at += step) {
    const size_t n = std::min(step, text.size() - at);
    Sha1_Input(&ctx, reinterpret_cast<const uint8_t*>(text.data() + at), static_cast<uint32_t>(n));
  }
  EXPECT_EQ(Sha1_Result(&ctx), 1);
  char hex[41];
  Io_Sha1ToHex(ctx, hex);
  return hex;
}

std::string OpenSslHex(const EVP_MD* md, const std::string& text) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), out, &n, md, nullptr);
  std::string hex;
  char two[3];
  for (unsigned i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02x", out[i]);
    hex += two;
  }
  return hex;
}

TEST(Md5, Rfc1321TestSuite) {
  const struct {
    const char* text;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (auto c : cases) EXPECT_EQ(Md5Hex(c.text), c.digest) << c.text;
}

TEST(Sha1, Rfc3174TestSuite) {
  EXPECT_EQ(Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(Sha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 3),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  EXPECT_EQ(Sha1Hex(std::string(1000000, 'a'), 7), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
  std::string repeated;
  for (int i = 0; i < 10; ++i) repeated += "0123456701234567012345670123456701234567012345670123456701234567";
  EXPECT_EQ(Sha1Hex(repeated), "dea356a2cddd90c7a7ecedc5ebb563934f460452");
}

TEST(Digests, PaddingBoundariesAgreeWithLibcrypto) {
  // 55 bytes pad within one block, 56 need a second; every length round them is checked.
  for (size_t n = 50; n <= 130; ++n) {
    std::string text(n, '\0');
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>(i * 37 + n);
    EXPECT_EQ(Md5Hex(text), OpenSslHex(EVP_md5(), text)) << n;
    EXPECT_EQ(Sha1Hex(text, 2), OpenSslHex(EVP_sha1(), text)) << n;
  }
}

TEST(Sha1, InputAfterResultCorruptsTheContext) {
  Sha1Context ctx;
  Sha1_Reset(&ctx);
  const uint8_t byte = 'x';
  Sha1_Input(&ctx, &byte, 1);
  ASSERT_EQ(Sha1_Result(&ctx), 1);
  EXPECT_EQ(Sha1_Result(&ctx), 1);  // already computed
  Sha1_Input(&ctx, &byte, 0);        // nothing given: no change
  EXPECT_EQ(Sha1_Result(&ctx), 1);
  Sha1_Input(&ctx, &byte, 1);
  EXPECT_EQ(ctx.corrupted, 1);
  EXPECT_EQ(Sha1_Result(&ctx), 0);
}

}  // namespace
}  // namespace bw
