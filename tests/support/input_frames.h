#pragma once
// Test support: writes the runner's raw frame file ("-playback FILE"), one record per step, from
// the keys held in each step. A key's press is the first step it is held in, its release the
// first step it is no longer held in; the step's current key is the last key that went down and
// is still held (0 when none is).

#include <string>
#include <vector>

namespace bw::test {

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
