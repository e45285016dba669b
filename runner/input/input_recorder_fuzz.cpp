// Recorded-input files are outside data: any bytes must be refused or played without harm. The
// first byte chooses whether the rest goes in as it is (the file as read) or compressed first, so
// the fuzzer also reaches the reader of the recording inside the compression.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runner/input/input_recorder.h"
#include "runner/input/input_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    bw::Input_Init();
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const bool compress = (data[0] & 1) != 0;
  ++data;
  --size;
  std::vector<uint8_t> packed;
  if (compress) {
    uLongf length = compressBound(static_cast<uLong>(size));
    packed.resize(length);
    if (::compress(packed.data(), &length, data, static_cast<uLong>(size)) != Z_OK) return 0;
    packed.resize(length);
    data = packed.data();
    size = packed.size();
  }
  bw::InputRecorder& rec = bw::Input_RecorderGet();
  rec.Reset();
  if (rec.LoadPlaybackBytes(data, static_cast<int32_t>(size))) {
    rec.StartPlayback();
    for (int i = 0; i < 8 && rec.Playing(); ++i) rec.PlayFrame();
  }
  rec.Reset();
  return 0;
}
