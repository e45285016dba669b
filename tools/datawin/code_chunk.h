#pragma once
// The code chunk ("CODE"): one entry per code number. Older layout (V below 15): name, length,
// bytecode inline; newer: name, length, locals, argument count, bytecode offset relative to its
// field, 0.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datawin/datawin_writer.h"

namespace bw::datawin {

struct CodeEntry {
  std::string name;
  std::vector<uint32_t> words;  // bytecode
  uint16_t locals = 0, arguments = 0;
};
// Returns, per entry, the place of its first bytecode word (for FUNC and VARI chains).
std::vector<Label> WriteCodeChunk(Writer& w, bool newer, const std::vector<CodeEntry>& code);

}  // namespace bw::datawin
