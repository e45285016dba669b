#pragma once
// The options chunk ("OPTN"): option flags, window colour and the named constants.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bw::datawin {

class Writer;

struct OptionsChunk {
  int32_t marker = -1;  // negative: the newer layout
  int32_t version = 2;
  uint64_t flags = (1ull << 4) | (1ull << 9) | (1ull << 29);
  uint32_t windowColour = 0xFFFFFF;
  std::vector<std::pair<std::string, std::string>> constants;
};
void WriteOptionsChunk(Writer& w, const OptionsChunk& o);

}  // namespace bw::datawin
