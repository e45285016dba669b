#pragma once
// The audio group chunk ("AGRP"): one record per audio group, holding its name.

#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

void WriteAudioGroupChunk(Writer& w, const std::vector<std::string>& names,
                          const std::vector<bool>& emptySlots = {});

}  // namespace bw::datawin
