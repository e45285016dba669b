// MD5 and SHA-1, written out so both work on caller-owned contexts without allocating.

#include "runner/io/digest.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace bw {
namespace {

inline uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// RFC 1321 sine-derived constants and per-round shifts.
constexpr uint32_t kMd5T[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kMd5S[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

void Md5Block(Md5Context* ctx, const uint8_t* p) {
  uint32_t w[16];
  for (int i = 0; i < 16; ++i)
    w[i] = p[i * 4] | (p[i * 4 + 1] << 8) | (p[i * 4 + 2] << 16) | (uint32_t(p[i * 4 + 3]) << 24);
  Md5_Transform(ctx->state, w);
}

}  // namespace
}  // namespace bw

void bw::Md5_Init(Md5Context* ctx) {
  ctx->bits[0] = ctx->bits[1] = 0;
  ctx->state[0] = 0x67452301;
  ctx->state[1] = 0xEFCDAB89;
  ctx->state[2] = 0x98BADCFE;
  ctx->state[3] = 0x10325476;
}

void bw::Md5_Transform(uint32_t state[4], const uint32_t x[16]) {
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    const int round = i / 16;
    switch (round) {
      case 0: f = (b & c) | (~b & d); g = i; break;
      case 1: f = (d & b) | (~d & c); g = (5 * i + 1) % 16; break;
      case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
      default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
    }
    const uint32_t t = d;
    d = c;
    c = b;
    b = b + bw::Rotl(a + f + bw::kMd5T[i] + x[g], bw::kMd5S[round][i % 4]);
    a = t;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void bw::Md5_Update(Md5Context* ctx, const uint8_t* bytes, uint32_t length) {
  uint32_t used = (ctx->bits[0] >> 3) & 63;
  const uint32_t low = ctx->bits[0] + (length << 3);
  if (low < ctx->bits[0]) ctx->bits[1]++;
  ctx->bits[0] = low;
  ctx->bits[1] += length >> 29;
  if (used != 0) {
    const uint32_t room = 64 - used;
    if (length < room) {
      std::memcpy(ctx->block + used, bytes, length);
      return;
    }
    std::memcpy(ctx->block + used, bytes, room);
    bw::Md5Block(ctx, ctx->block);
    bytes += room;
    length -= room;
  }
  while (length >= 64) {
    bw::Md5Block(ctx, bytes);
    bytes += 64;
    length -= 64;
  }
  std::memcpy(ctx->block, bytes, length);
}

void bw::Md5_Final(Md5Context* ctx) {
  uint8_t count[8];
  for (int i = 0; i < 4; ++i) {
    count[i] = static_cast<uint8_t>(ctx->bits[0] >> (8 * i));
    count[4 + i] = static_cast<uint8_t>(ctx->bits[1] >> (8 * i));
  }
  static const uint8_t kPad[64] = {0x80};
  const uint32_t used = (ctx->bits[0] >> 3) & 63;
  Md5_Update(ctx, kPad, used < 56 ? 56 - used : 120 - used);
  Md5_Update(ctx, count, 8);
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) ctx->digest[i * 4 + k] = static_cast<uint8_t>(ctx->state[i] >> (8 * k));
}

void bw::Sha1_Reset(Sha1Context* ctx) {
  ctx->hash[0] = 0x67452301;
  ctx->hash[1] = 0xEFCDAB89;
  ctx->hash[2] = 0x98BADCFE;
  ctx->hash[3] = 0x10325476;
  ctx->hash[4] = 0xC3D2E1F0;
  ctx->lengthLow = ctx->lengthHigh = 0;
  ctx->blockIndex = 0;
  ctx->computed = 0;
  ctx->corrupted = 0;
}

void bw::Sha1_ProcessBlock(Sha1Context* ctx) {
  static const uint32_t kK[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};
  uint32_t w[80];
  for (int t = 0; t < 16; ++t)
    w[t] = (uint32_t(ctx->block[t * 4]) << 24) | (ctx->block[t * 4 + 1] << 16) |
           (ctx->block[t * 4 + 2] << 8) | ctx->block[t * 4 + 3];
  for (int t = 16; t < 80; ++t) w[t] = bw::Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
  uint32_t a = ctx->hash[0], b = ctx->hash[1], c = ctx->hash[2], d = ctx->hash[3], e = ctx->hash[4];
  for (int t = 0; t < 80; ++t) {
    uint32_t f;
    if (t < 20) f = (b & c) | (~b & d);
    else if (t < 40) f = b ^ c ^ d;
    else if (t < 60) f = (b & c) | (b & d) | (c & d);
    else f = b ^ c ^ d;
    const uint32_t temp = bw::Rotl(a, 5) + f + e + w[t] + kK[t / 20];
    e = d;
    d = c;
    c = bw::Rotl(b, 30);
    b = a;
    a = temp;
  }
  ctx->hash[0] += a;
  ctx->hash[1] += b;
  ctx->hash[2] += c;
  ctx->hash[3] += d;
  ctx->hash[4] += e;
  ctx->blockIndex = 0;
}

void bw::Sha1_Input(Sha1Context* ctx, const uint8_t* bytes, uint32_t length) {
  if (length == 0) return;
  if (ctx->computed || ctx->corrupted) {
    ctx->corrupted = 1;
    return;
  }
  // Whole runs up to the end of the block at a time; the bit length counts as byte by byte.
  while (length > 0) {
    const uint32_t n = std::min<uint32_t>(length, 64 - static_cast<uint32_t>(ctx->blockIndex));
    std::memcpy(ctx->block + ctx->blockIndex, bytes, n);
    const uint32_t before = ctx->lengthLow;
    ctx->lengthLow += n * 8;
    if (ctx->lengthLow < before && ++ctx->lengthHigh == 0) {
      ctx->corrupted = 1;
      return;
    }
    ctx->blockIndex += static_cast<int32_t>(n);
    bytes += n;
    length -= n;
    if (ctx->blockIndex == 64) Sha1_ProcessBlock(ctx);
  }
}

int bw::Sha1_Result(Sha1Context* ctx) {
  if (ctx->corrupted) return 0;
  if (ctx->computed) return 1;
  if (ctx->blockIndex > 55) {
    ctx->block[ctx->blockIndex++] = 0x80;
    while (ctx->blockIndex < 64) ctx->block[ctx->blockIndex++] = 0;
    Sha1_ProcessBlock(ctx);
  } else {
    ctx->block[ctx->blockIndex++] = 0x80;
  }
  while (ctx->blockIndex < 56) ctx->block[ctx->blockIndex++] = 0;
  for (int i = 0; i < 4; ++i) {
    ctx->block[56 + i] = static_cast<uint8_t>(ctx->lengthHigh >> (24 - 8 * i));
    ctx->block[60 + i] = static_cast<uint8_t>(ctx->lengthLow >> (24 - 8 * i));
  }
  Sha1_ProcessBlock(ctx);
  ctx->computed = 1;
  return 1;
}

namespace bw {

void Io_Md5ToHex(const Md5Context& ctx, char out[33]) {
  for (int i = 0; i < 16; ++i) std::snprintf(out + i * 2, 3, "%02x", ctx.digest[i]);
}

void Io_Sha1ToHex(const Sha1Context& ctx, char out[41]) {
  for (int i = 0; i < 5; ++i) std::snprintf(out + i * 8, 9, "%08x", ctx.hash[i]);
}

}  // namespace bw
