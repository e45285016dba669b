#pragma once
// The script chunk ("SCPT"): one entry per script slot, its name and code number (bit 31 marks
// a constructor). A script's id is 100000 plus its slot.

#include <cstdint>
#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

struct ScriptRecord {
  std::string name;
  int32_t code = 0;
  bool constructor = false;
};
void WriteScriptChunk(Writer& w, const std::vector<ScriptRecord>& scripts);

}  // namespace bw::datawin
