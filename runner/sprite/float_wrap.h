#pragma once
// Wrapping of frame indices and angles into [0, range), shared by sprites, sequences,
// skeletons, layers and motion.

namespace bw {
// The value unchanged when range <= 0 or 0 <= value < range; else
// fmod(fmod(value, range) + range, range), in single precision.
float Sprite_FloatWrap(float value, float range);
}  // namespace bw
