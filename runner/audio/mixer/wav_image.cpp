// RIFF/WAVE images to AL buffers (wav_image.h). Outside input: every length is checked against the
// image before a byte is read, and any damage gives buffer id 0; the buffer refers to the image's
// own bytes. It has a fuzzer.

#include "runner/audio/mixer/wav_image.h"

#include <cstring>

#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"

namespace bw {
namespace wav_image {
uint32_t U32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
}  // namespace wav_image
}  // namespace bw

bool bw::WavImage_Parse(const void* image, size_t size, WavImageInfo* out) {
  using bw::wav_image::U16;
  using bw::wav_image::U32;
  const auto* p = static_cast<const uint8_t*>(image);
  if (!p || size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    return false;
  size_t pos = 12;
  bool have_fmt = false;
  WavImageInfo info;
  while (size - pos >= 8) {
    const uint8_t* id = p + pos;
    const uint32_t chunk = U32(p + pos + 4);
    pos += 8;
    if (chunk > size - pos) return false;  // every chunk lies inside the image
    const uint8_t* body = p + pos;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (chunk < 16 || U16(body) != 1) return false;
      info.channels = U16(body + 2);
      info.rate = U32(body + 4);
      info.bits = U16(body + 14);
      have_fmt = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!have_fmt) return false;
      info.data = body;
      info.bytes = chunk;
      *out = info;
      return true;
    }
    pos += chunk;
    if (chunk & 1) {
      if (pos >= size) return false;
      ++pos;
    }
  }
  return false;
}

int32_t bw::WavImage_ToBuffer(const void* image, size_t size) {
  WavImageInfo info;
  if (!WavImage_Parse(image, size, &info)) return 0;
  return WavData_ToBuffer(info.data, info.bytes, info.channels, info.bits, info.rate);
}

int32_t bw::WavData_ToBuffer(const void* data, uint32_t bytes, int channels, int bits, uint32_t rate) {
  int format = 0;
  if (channels == 1 && bits == 8) format = AL_FORMAT_MONO8;
  else if (channels == 1 && bits == 16) format = AL_FORMAT_MONO16;
  else if (channels == 2 && bits == 8) format = AL_FORMAT_STEREO8;
  else if (channels == 2 && bits == 16) format = AL_FORMAT_STEREO16;
  else return 0;
  int32_t id = 0;
  Audio_VxalGenBuffers(1, &id);
  if (Audio_VxalGetError() != AL_NO_ERROR || id == 0) return 0;
  Audio_VxalBufferData(id, format, data, bytes, static_cast<int>(rate));
  if (Audio_VxalGetError() != AL_NO_ERROR) {
    // A buffer that could not be filled is of no use to anyone: give it back.
    Audio_VxalDeleteBuffers(1, &id);
    return 0;
  }
  return id;
}
