// The "-playback" frame file is outside data: any record's bytes unpack into a step state whose
// text stays terminated, and packing it again gives the record back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runner/input/input_state.h"
#include "runner/input/raw_input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size != static_cast<size_t>(bw::kRawInputRecordSize)) return 0;
  bw::InputStepState state{};
  bw::Input_RawInputUnpack(data, &state);
  if (std::memchr(state.text, 0, sizeof state.text) == nullptr) std::abort();
  uint8_t again[bw::kRawInputRecordSize];
  bw::Input_RawInputPack(state, again);
  bw::InputStepState twice{};
  bw::Input_RawInputUnpack(again, &twice);
  uint8_t third[bw::kRawInputRecordSize];
  bw::Input_RawInputPack(twice, third);
  if (std::memcmp(again, third, sizeof again) != 0) std::abort();
  return 0;
}
