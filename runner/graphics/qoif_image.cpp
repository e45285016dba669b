#include "runner/graphics/qoif_image.h"

#include <bzlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace bw {
namespace {

constexpr uint32_t kPlain = 0x716F6966;       // "fioq"
constexpr uint32_t kCompressed = 0x716F7A32;  // "2zoq"

uint32_t QoifImageWord(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Half(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Sign-extends the low `bits` bits.
int32_t Signed(uint32_t v, int bits) {
  const uint32_t m = 1u << (bits - 1);
  v &= (1u << bits) - 1;
  return static_cast<int32_t>((v ^ m)) - static_cast<int32_t>(m);
}

// Decodes the operation stream of a plain image into out (w * h words).
void DecodeOps(const uint8_t* p, const uint8_t* end, uint32_t* out, size_t total) {
  uint8_t px[4] = {0, 0, 0, 255};  // red, green, blue, alpha
  uint32_t index[64] = {};
  size_t n = 0;
  auto word = [&] { return uint32_t{px[0]} | uint32_t{px[1]} << 8 | uint32_t{px[2]} << 16 | uint32_t{px[3]} << 24; };
  auto emit = [&](size_t count) {
    const uint32_t w = word();
    while (count-- > 0 && n < total) out[n++] = w;
  };
  auto remember = [&] { index[(px[0] ^ px[1] ^ px[2] ^ px[3]) & 63] = word(); };
  while (n < total && p < end) {
    const uint8_t b = *p++;
    if ((b & 0xC0) == 0x00) {
      const uint32_t w = index[b & 63];
      std::memcpy(px, &w, 4);
      emit(1);
    } else if ((b & 0xE0) == 0x40) {
      emit(1 + (b & 31));
    } else if ((b & 0xE0) == 0x60) {
      if (p >= end) break;
      emit(1 + ((b & 31) * 256 + *p++) + 32);
    } else if ((b & 0xC0) == 0x80) {
      px[0] = static_cast<uint8_t>(px[0] + Signed(b >> 4, 2));
      px[1] = static_cast<uint8_t>(px[1] + Signed(b >> 2, 2));
      px[2] = static_cast<uint8_t>(px[2] + Signed(b, 2));
      emit(1);
      remember();
    } else if ((b & 0xE0) == 0xC0) {
      if (p >= end) break;
      const uint8_t c = *p++;
      px[0] = static_cast<uint8_t>(px[0] + Signed(b, 5));
      px[1] = static_cast<uint8_t>(px[1] + Signed(c >> 4, 4));
      px[2] = static_cast<uint8_t>(px[2] + Signed(c, 4));
      emit(1);
      remember();
    } else if ((b & 0xF0) == 0xE0) {
      if (end - p < 2) break;
      const uint32_t v = uint32_t{b} << 16 | uint32_t{p[0]} << 8 | p[1];
      p += 2;
      px[0] = static_cast<uint8_t>(px[0] + Signed(v >> 15, 5));
      px[1] = static_cast<uint8_t>(px[1] + Signed(v >> 10, 5));
      px[2] = static_cast<uint8_t>(px[2] + Signed(v >> 5, 5));
      px[3] = static_cast<uint8_t>(px[3] + Signed(v, 5));
      emit(1);
      remember();
    } else {
      for (int c = 0; c < 4; ++c) {
        if ((b & (8 >> c)) == 0) continue;
        if (p >= end) return;
        px[c] = *p++;
      }
      emit(1);
      remember();
    }
  }
}

// Decompresses a bzip2 stream of the given length. The output grows only as the stream really
// yields bytes, so a header announcing a large image over a few bytes of input costs nothing.
bool Inflate(const uint8_t* in, size_t inSize, unsigned int length, std::vector<uint8_t>* out) {
  bz_stream z;
  std::memset(&z, 0, sizeof z);
  if (BZ2_bzDecompressInit(&z, 0, 0) != BZ_OK) return false;
  z.next_in = const_cast<char*>(reinterpret_cast<const char*>(in));
  z.avail_in = static_cast<unsigned int>(std::min<size_t>(inSize, 0xFFFFFFFFu));
  out->resize(std::min<unsigned int>(length, 1u << 16));
  size_t done = 0;
  int rc = BZ_OK;
  while (rc == BZ_OK) {
    if (done == out->size()) {
      if (done >= length) break;  // more than announced
      out->resize(std::min<size_t>(out->size() * 2, length));
    }
    z.next_out = reinterpret_cast<char*>(out->data() + done);
    z.avail_out = static_cast<unsigned int>(out->size() - done);
    const unsigned int before = z.avail_out;
    const unsigned int inBefore = z.avail_in;
    rc = BZ2_bzDecompress(&z);
    done += before - z.avail_out;
    if (rc == BZ_OK && z.avail_out == before && z.avail_in == inBefore) break;  // no progress: input ended
  }
  BZ2_bzDecompressEnd(&z);
  if (rc != BZ_STREAM_END) return false;
  out->resize(done);
  return true;
}

}  // namespace
}  // namespace bw

bool bw::Qoif_GetSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
  if (data == nullptr || size < 12) return false;
  const uint32_t magic = bw::QoifImageWord(data);
  if (magic != bw::kPlain && magic != bw::kCompressed) return false;
  if (width) *width = bw::Half(data + 4);
  if (height) *height = bw::Half(data + 6);
  return true;
}

std::vector<uint32_t> bw::Qoif_Decode(const uint8_t* data, size_t size, int32_t* width,
                                              int32_t* height) {
  if (data == nullptr || size < 12) return {};
  const uint32_t magic = bw::QoifImageWord(data);
  std::vector<uint8_t> inflated;
  if (magic == bw::kCompressed) {
    // The decompressed size comes from the file: bounded by what the outer size can need (five
    // bytes per pixel at most) and by 1 GiB, so a damaged header cannot ask for any amount.
    const unsigned int length = bw::QoifImageWord(data + 8);
    const uint64_t limit = 12 + uint64_t{bw::Half(data + 4)} * bw::Half(data + 6) * 5;
    if (length < 12 || length > limit || length > (1u << 30)) return {};
    if (!bw::Inflate(data + 12, size - 12, length, &inflated) || inflated.size() < 12) return {};
    data = inflated.data();
    size = inflated.size();
  } else if (magic != bw::kPlain) {
    return {};
  }
  if (bw::QoifImageWord(data) != bw::kPlain) return {};
  const int32_t w = bw::Half(data + 4), h = bw::Half(data + 6);
  if (w == 0 || h == 0 || w > 16384 || h > 16384) return {};
  // No stream fills more than 4112 pixels per byte (a two-byte run of 8224): a header asking for
  // more than its stream can give is damaged, and is refused before anything is allocated.
  if (uint64_t(w) * uint64_t(h) > uint64_t(size - 12) * 4112) return {};
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  bw::DecodeOps(data + 12, data + size, pixels.data(), pixels.size());
  if (width) *width = w;
  if (height) *height = h;
  return pixels;
}
