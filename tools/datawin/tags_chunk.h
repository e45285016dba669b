#pragma once
// The asset tags chunk ("TAGS"): the tag names and the tags of each asset key.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bw::datawin {

class Writer;

struct TagsChunk {
  int32_t version = 1;
  std::vector<std::string> tags;
  std::vector<std::pair<int32_t, std::vector<std::string>>> assets;  // key, tags
};
void WriteTagsChunk(Writer& w, const TagsChunk& t);

}  // namespace bw::datawin
