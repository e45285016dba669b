#pragma once
// Test support: writes the runner's raw frame file ("-playback FILE"), one record per step, from
// the keys held in each step. A key's press is the first step it is held in, its release the
// first step it is no longer held in; the step's current key is the last key that went down and
// is still held (0 when none is).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bw {
struct InputStepState;
}

namespace bw::test {

// The records of consecutive steps, one at a time: the edges of each step come from the keys
// held in the step before. For a program that answers a running game step by step.
class InputStepEncoder {
 public:
  InputStepEncoder();
  ~InputStepEncoder();
  InputStepEncoder(const InputStepEncoder&) = delete;
  InputStepEncoder& operator=(const InputStepEncoder&) = delete;
  // The record (kRawInputRecordSize bytes) of the next step, in which `held` are held and the
  // pointer is at `mouse` (window pixels). `tapped` went down and up again since the step before,
  // as a tap between two frames reaches the runner: pressed and released in the step, not held.
  void Encode(const std::vector<int>& held, int mouseX, int mouseY, uint8_t* record,
              const std::vector<int>& tapped = {});

 private:
  std::unique_ptr<InputStepState> state_;
  std::vector<int> order_;  // held keys, the latest pressed last
};

// held[s]: the key codes held during step s. False with the reason in *error when the file
// cannot be written.
bool WriteInputFrames(const std::string& path, const std::vector<std::vector<int>>& held, std::string* error);

// The same with the mouse: mouse[s] is the pointer's position in window pixels during step s
// (steps past the end of `mouse` keep the last position; (0, 0) before the first).
struct MousePosition {
  int x = 0, y = 0;
};
bool WriteInputFrames(const std::string& path, const std::vector<std::vector<int>>& held,
                      const std::vector<MousePosition>& mouse, std::string* error);

}  // namespace bw::test
