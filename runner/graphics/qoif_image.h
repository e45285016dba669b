#pragma once
// The engine's own compact image format, plain ("fioq") or bzip2-compressed ("2zoq"): a 12-byte
// header (magic, 16-bit width and height, the decompressed size of the compressed form) and a
// stream of pixel operations in row order.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bw {
// Width and height from the header; false for data too short or of another kind.
bool Qoif_GetSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
// The pixels (red, green, blue, alpha bytes, rows top to bottom), empty on failure. A stream
// that ends before the image is full leaves the rest transparent black.
std::vector<uint32_t> Qoif_Decode(const uint8_t* data, size_t size, int32_t* width,
                                          int32_t* height);
}  // namespace bw
