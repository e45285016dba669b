#pragma once
// The effect descriptions chunk ("FEDS"): one word the reader skips, then a list of entries,
// each a type name and its JSON info text.

#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

struct EffectDescriptionRecord {
  std::string name;
  std::string info;  // the JSON info text
};
void WriteEffectsChunk(Writer& w, const std::vector<EffectDescriptionRecord>& effects);

}  // namespace bw::datawin
