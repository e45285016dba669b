#pragma once
// A chunk of one word list: GLOB (code numbers), BwEN.

#include <cstdint>
#include <vector>

namespace bw::datawin {

class Writer;

void WriteWordChunk(Writer& w, const char* tag, const std::vector<uint32_t>& words);

}  // namespace bw::datawin
