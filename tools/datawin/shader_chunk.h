#pragma once
// The shader chunk ("SHDR"): one entry per shader with its name, type, GLSL vertex and fragment
// texts and vertex attribute names. A stage left out writes a null offset; the reader then takes
// the other stage's text as that shader's compile error.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

struct ShaderRecord {
  std::string name;
  int32_t type = 0;  // 1: matrices are handed over column by column
  std::optional<std::string> vertex;
  std::optional<std::string> fragment;
  std::vector<std::string> attributes;
  // With a value, an extension block follows the attribute names: this word, then (when it is 1
  // or more) four empty offset and size pairs.
  std::optional<int32_t> extension;
};
void WriteShaderChunk(Writer& w, const std::vector<ShaderRecord>& shaders,
                      const std::vector<bool>& emptySlots = {});

}  // namespace bw::datawin
