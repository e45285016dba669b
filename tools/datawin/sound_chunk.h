#pragma once
// The sound chunk ("SOND"): one 40-byte record per sound asset.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

// Flags give the storage: 100 streamed from `file`, 101 raw samples, 102 kept compressed and
// decoded while playing, 103 decoded whole when the group is prepared.
struct SoundRecord {
  std::optional<std::string> name;  // none writes a zero text offset
  int32_t flags = 101;
  std::string file;  // written only for flags 100
  float volume = 1.0f;
  int32_t group = 0;
  int32_t audioIndex = -1;  // the sound's data block in its group's AUDO table
  float duration = -1.0f;
};
void WriteSoundChunk(Writer& w, const std::vector<SoundRecord>& sounds,
                     const std::vector<bool>& emptySlots = {});

}  // namespace bw::datawin
