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

bool WriteInputFrames(const std::string& path, const std::vector<std::vector<int>>& held,
                      const std::vector<MousePosition>& mouse, std::string* error) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) {
    *error = "cannot write " + path;
    return false;
  }
  auto state = std::make_unique<InputStepState>();
  std::memset(state.get(), 0, sizeof *state);
  std::vector<uint8_t> record(kRawInputRecordSize);
  std::vector<int> order;  // held keys, the latest pressed last
  for (size_t s = 0; s < held.size(); ++s) {
    const std::vector<int>& step = held[s];
    if (s < mouse.size()) {
      state->mouseX = mouse[s].x;
      state->mouseY = mouse[s].y;
    }
    uint8_t now[256] = {};
    for (int key : step)
      if (key >= 0 && key < 256) now[key] = 1;
    for (int k = 0; k < 256; ++k) {
      state->keyPressed[k] = now[k] && !state->keyHeld[k];
      state->keyReleased[k] = !now[k] && state->keyHeld[k];
      if (state->keyPressed[k]) order.push_back(k);
      state->keyHeld[k] = now[k];
    }
    std::erase_if(order, [&](int k) { return !now[k]; });
    state->key = order.empty() ? 0 : order.back();
    if (!order.empty()) state->lastKey = order.back();
    RawInput_Pack(*state, record.data());
    if (std::fwrite(record.data(), 1, record.size(), file.get()) != record.size()) {
      *error = "short write to " + path;
      return false;
    }
  }
  return true;
}

}  // namespace bw::test
