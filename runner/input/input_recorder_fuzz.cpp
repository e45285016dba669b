// Recorded-input files are outside data: any bytes must be refused or played without harm.
#include <cstddef>
#include <cstdint>

#include "runner/input/input_recorder.h"
#include "runner/input/input_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    IO_Init();
    return true;
  }();
  (void)ready;
  bw::InputRecorder& rec = bw::InputRecorder_Get();
  rec.Reset();
  if (rec.LoadPlaybackBytes(data, static_cast<int32_t>(size))) {
    rec.StartPlayback();
    for (int i = 0; i < 8 && rec.Playing(); ++i) rec.PlayFrame();
  }
  rec.Reset();
  return 0;
}
