/*
 * Turns bytes into Base64 text in groups of three and text back into bytes through a bit
 * accumulator. The encoder indexes the alphabet and the decoder reverses that by character ranges,
 * so the two orders must agree. Decoding and the length count stop at the first character the
 * reverse lookup refuses, '=' included.
 */
#include "runner/io/base64.h"

#include <cstring>

#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace
}  // namespace bw

void bw::Base64_Encode(const uint8_t* bytes, int32_t length, char* out, int32_t outSize) {
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, so outSize must be at
  // least 9.
  const int32_t encoded = (length + 2) / 3 * 4;
  if (encoded + 1 > outSize) {
    Runtime_ReportError(
        "base64_encode:: error too small a buffer passed in to base64_encode, encoded size %d, "
        "buffer size %d\n",
        encoded, outSize);
    return;
  }
  int32_t o = 0;
  for (int32_t i = 0; i < length; i += 3) {
    // Absent bytes count as zero bits: the single byte 77 gives indices 19 and 16, hence "TQ==".
    uint32_t n = static_cast<uint32_t>(bytes[i]) << 16;
    if (i + 1 < length) n |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (i + 2 < length) n |= bytes[i + 2];
    out[o++] = bw::kAlphabet[(n >> 18) & 63];
    out[o++] = bw::kAlphabet[(n >> 12) & 63];
    out[o++] = i + 1 < length ? bw::kAlphabet[(n >> 6) & 63] : '=';
    out[o++] = i + 2 < length ? bw::kAlphabet[n & 63] : '=';
  }
  out[o] = 0;
}

void bw::Base64_Decode(const char* text, int32_t outSize, uint8_t* out, bool terminate) {
  const int32_t limit = terminate ? outSize - 1 : outSize;
  int32_t o = 0;
  uint32_t acc = 0;
  int bits = 0;
  for (const char* p = text; *p != 0; ++p) {
    const int v = bw::Base64Value(*p);
    if (v < 0) break;
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      // acc is not cleared; the cast drops the bits already written.
      bits -= 8;
      if (o >= limit) break;
      out[o++] = static_cast<uint8_t>(acc >> bits);
    }
  }
  if (terminate && outSize > 0) out[o] = 0;
}

int32_t bw::Base64_DecodedLength(const char* text) {
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  if (length == 0) return 0;
  const int32_t rounded = (length + 3) / 4 * 4;
  int32_t n = 3 * (rounded / 4 - 1);
  const int32_t last = rounded - 4;
  // Starts at the group's second character, since one character holds just six bits: "TQ==" counts
  // 1.
  for (int32_t i = last + 1; i < length; ++i) {
    if (bw::Base64Value(text[i]) < 0) break;
    ++n;
  }
  return n;
}
