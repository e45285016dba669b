#pragma once
// The feature chunk ("FEAT"): a list of strings.

#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

void WriteFeatureChunk(Writer& w, const std::vector<std::string>& features);

}  // namespace bw::datawin
