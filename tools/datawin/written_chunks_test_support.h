#pragma once
// Test support: finds a chunk in a file the writer finished, so a test can hand that chunk's body
// to its reader.

#include <cstdint>
#include <cstring>
#include <vector>

namespace bw::datawin {

// The body offset and length of the first chunk tagged `tag`; false when the file has none.
inline bool FindWrittenChunk(const std::vector<uint8_t>& file, const char* tag, uint32_t* body,
                             uint32_t* length) {
  for (size_t at = 8; at + 8 <= file.size();) {
    uint32_t n;
    std::memcpy(&n, file.data() + at + 4, 4);
    if (std::memcmp(file.data() + at, tag, 4) == 0) {
      *body = static_cast<uint32_t>(at + 8);
      *length = n;
      return true;
    }
    at += 8 + n;
  }
  return false;
}

}  // namespace bw::datawin
