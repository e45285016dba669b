#pragma once
// Writes RIFF/WAVE images chunk by chunk, padded as the format asks: the data tool writes its
// sounds with it, and the audio tests their images.
#include <cstdint>
#include <utility>
#include <vector>

namespace bw {

struct WavWriter {
  std::vector<uint8_t> bytes;
  void Tag(const char* t) { bytes.insert(bytes.end(), t, t + 4); }
  void U16(uint16_t v) { bytes.push_back(v & 0xFF); bytes.push_back(v >> 8); }
  void U32(uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
  void Chunk(const char* id, const std::vector<uint8_t>& body) {
    Tag(id);
    U32(static_cast<uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    if (body.size() & 1) bytes.push_back(0);
  }
  static std::vector<uint8_t> Fmt(int tag, int channels, uint32_t rate, int bits, int extra = 0) {
    WavWriter w;
    w.U16(tag);
    w.U16(channels);
    w.U32(rate);
    w.U32(rate * channels * bits / 8);
    w.U16(channels * bits / 8);
    w.U16(bits);
    if (extra) w.U16(0);
    return w.bytes;
  }
  static std::vector<uint8_t> Image(const std::vector<std::pair<const char*, std::vector<uint8_t>>>& chunks) {
    WavWriter w;
    w.Tag("RIFF");
    w.U32(0);
    w.Tag("WAVE");
    for (auto& [id, body] : chunks) w.Chunk(id, body);
    return w.bytes;
  }
};

}  // namespace bw
