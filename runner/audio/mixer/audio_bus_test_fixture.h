#pragma once
// Test support: the buses of a test context's mixer, with one block run through them.
#include <vector>

#include "runner/audio/mixer/audio_bus.h"
#include "runner/audio/mixer/audio_test_fixture.h"

namespace bw {

class AudioBusTest : public AudioContextTest {
 protected:
  // One block of 2 frames through the buses with every bus buffer filled with the value.
  std::vector<float> Process(float main_value, AudioBus* other, float other_value) {
    mixer_->PrepareBuffers(2, 2, 2);
    for (int i = 0; i < 4; ++i) mixer_->GetMainBus()->GetBuffer().Data()[i] = main_value;
    if (other)
      for (int i = 0; i < 4; ++i) other->GetBuffer().Data()[i] = other_value;
    std::vector<float> out(4, 0.0f);
    mixer_->ProcessBuses(out.data(), 2, 2);
    return out;
  }
};

}  // namespace bw
