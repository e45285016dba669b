#pragma once
// MD5 (RFC 1321) and SHA-1 (FIPS 180-1) over caller-owned contexts; incremental, no allocation.

#include <cstdint>

struct Md5Context {
  uint32_t bits[2];  // bit count, low word then high word
  uint32_t state[4];
  uint8_t block[64];
  uint8_t digest[16];  // filled by Md5_Final
};

namespace bw {
void Md5_Init(Md5Context* ctx);
void Md5_Update(Md5Context* ctx, const uint8_t* bytes, uint32_t length);
void Md5_Final(Md5Context* ctx);
void Md5_Transform(uint32_t state[4], const uint32_t words[16]);
}  // namespace bw

struct Sha1Context {
  uint32_t hash[5];  // H0..H4, the digest once computed
  uint32_t lengthLow;
  uint32_t lengthHigh;
  int32_t blockIndex;
  uint8_t block[64];
  uint8_t computed;
  uint8_t corrupted;  // misuse, or a message longer than 2^64 - 1 bits
};

namespace bw {
void Sha1_Reset(Sha1Context* ctx);
void Sha1_Input(Sha1Context* ctx, const uint8_t* bytes, uint32_t length);
void Sha1_ProcessBlock(Sha1Context* ctx);
// 1 when the digest is available, 0 when the context is corrupted.
int Sha1_Result(Sha1Context* ctx);

// Lower-case hex forms: 32 digits for MD5, 40 for SHA-1 (plus a NUL).
void Io_Md5ToHex(const Md5Context& ctx, char out[33]);
void Io_Sha1ToHex(const Sha1Context& ctx, char out[41]);
}  // namespace bw
