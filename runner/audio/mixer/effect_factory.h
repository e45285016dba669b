#pragma once
// Makes an effect of any kind: the one file that knows every effect class.
#include <memory>

#include "runner/audio/mixer/audio_effect.h"

namespace bw {
// A new effect of the kind, built from its parameters (clamped by its table) and the device
// format; empty for a kind outside 0-11 or one not built.
std::shared_ptr<AudioEffect> AudioEffect_Create(int kind, const double* parameters,
                                                const AudioDeviceFormat& format);
}  // namespace bw
