#pragma once
// A chunk with raw bytes (tests of damaged or unknown chunks).

#include <cstdint>
#include <vector>

namespace bw::datawin {

class Writer;

void WriteRawChunk(Writer& w, const char* tag, const std::vector<uint8_t>& bytes);

}  // namespace bw::datawin
