#pragma once
// The embedded audio chunk ("AUDO"): group 0's audio data blocks (a 32-bit length and the
// sound's file image, WAV or Ogg Vorbis), and the file of another group ("audiogroup<N>.dat"),
// which holds one such table alone.

#include <cstdint>
#include <vector>

namespace bw::datawin {

class Writer;

// An empty block writes an empty slot.
void WriteAudioDataChunk(Writer& w, const std::vector<std::vector<uint8_t>>& blocks);
// A whole group file: "FORM", its size, then the AUDO chunk with offsets from the file start.
std::vector<uint8_t> AudioGroupFileImage(const std::vector<std::vector<uint8_t>>& blocks);

}  // namespace bw::datawin
