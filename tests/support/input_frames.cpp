/*
 * Turns per-step lists of held keys into raw input records. The encoder carries one state and a
 * press-order list between calls, so steps must be encoded in order, one encoder per recording.
 * The file writer feeds each step through it and appends the packed record.
 */
#include "tests/support/input_frames.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "runner/input/input_state.h"
#include "runner/input/raw_input_file.h"

namespace bw::test {

bool WriteInputFrames(const std::string& path, const std::vector<std::vector<int>>& held, std::string* error) {
  return WriteInputFrames(path, held, {}, error);
}

InputStepEncoder::InputStepEncoder() : state_(std::make_unique<InputStepState>()) {
  std::memset(state_.get(), 0, sizeof *state_);
}

InputStepEncoder::~InputStepEncoder() = default;

void InputStepEncoder::Encode(const std::vector<int>& held, int mouseX, int mouseY, uint8_t* record,
                              const std::vector<int>& tapped) {
  InputStepState& state = *state_;
  state.mouseX = mouseX;
  state.mouseY = mouseY;
  uint8_t now[256] = {};
  for (int key : held)
    if (key >= 0 && key < 256) now[key] = 1;
  // Edges compare against the previous step, so keyHeld is overwritten last. Key 65 held in steps
  // 0 and 1 is pressed in 0, released in 2.
  for (int k = 0; k < 256; ++k) {
    state.keyPressed[k] = now[k] && !state.keyHeld[k];
    state.keyReleased[k] = !now[k] && state.keyHeld[k];
    if (state.keyPressed[k]) order_.push_back(k);
    state.keyHeld[k] = now[k];
  }
  // Runs after the edge loop, which would clear these flags; keyHeld stays 0, so the next step
  // sees no second release.
  for (int key : tapped)
    if (key >= 0 && key < 256 && !now[key]) {
      state.keyPressed[key] = state.keyReleased[key] = 1;
      state.lastKey = key;
    }
  // With 37 then 39 held, releasing 39 makes 37 current again.
  std::erase_if(order_, [&](int k) { return !now[k]; });
  state.key = order_.empty() ? 0 : order_.back();
  // A held key overrides a tap's lastKey.
  if (!order_.empty()) state.lastKey = order_.back();
  Input_RawInputPack(state, record);
}

bool WriteInputFrames(const std::string& path, const std::vector<std::vector<int>>& held,
                      const std::vector<MousePosition>& mouse, std::string* error) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) {
    *error = "cannot write " + path;
    return false;
  }
  InputStepEncoder encoder;
  std::vector<uint8_t> record(kRawInputRecordSize);
  MousePosition at;
  for (size_t s = 0; s < held.size(); ++s) {
    if (s < mouse.size()) at = mouse[s];
    encoder.Encode(held[s], at.x, at.y, record.data());
    if (std::fwrite(record.data(), 1, record.size(), file.get()) != record.size()) {
      *error = "short write to " + path;
      return false;
    }
  }
  return true;
}

}  // namespace bw::test
