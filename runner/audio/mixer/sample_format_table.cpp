// The format code for a sample layout (sample_format_table.h); -1 for a layout without one.

#include "runner/audio/mixer/sample_format_table.h"

#include <unordered_map>

#include "runner/audio/mixer/al_codes.h"

int SampleFormatTable::Lookup(int channels, int bytes_per_sample) {
  // Built once on first use (thread-safe static initialisation); read-only afterwards, so the
  // decoding threads may share it.
  static const std::unordered_map<long long, int> table = [] {
    std::unordered_map<long long, int> t;
    auto put = [&t](int c, int b, int f) { t[(static_cast<long long>(c) << 32) | b] = f; };
    put(1, 1, AL_FORMAT_MONO8); put(1, 2, AL_FORMAT_MONO16);
    put(1, 4, AL_FORMAT_MONO_FLOAT32); put(1, 8, AL_FORMAT_MONO_DOUBLE_EXT);
    put(2, 1, AL_FORMAT_STEREO8); put(2, 2, AL_FORMAT_STEREO16);
    put(2, 4, AL_FORMAT_STEREO_FLOAT32); put(2, 8, AL_FORMAT_STEREO_DOUBLE_EXT);
    put(4, 1, AL_FORMAT_QUAD8); put(4, 2, AL_FORMAT_QUAD16); put(4, 4, AL_FORMAT_QUAD32);
    put(6, 1, AL_FORMAT_51CHN8); put(6, 2, AL_FORMAT_51CHN16); put(6, 4, AL_FORMAT_51CHN32);
    put(7, 1, AL_FORMAT_61CHN8); put(7, 2, AL_FORMAT_61CHN16); put(7, 4, AL_FORMAT_61CHN32);
    put(8, 1, AL_FORMAT_71CHN8); put(8, 2, AL_FORMAT_71CHN16); put(8, 4, AL_FORMAT_71CHN32);
    return t;
  }();
  if (channels < 0 || bytes_per_sample < 0) return -1;
  auto it = table.find((static_cast<long long>(channels) << 32) | bytes_per_sample);
  return it == table.end() ? -1 : it->second;
}
