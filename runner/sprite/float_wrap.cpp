// Sprite_FloatWrap (float_wrap.h): pure and allocation-free; the animation code calls it every frame.
#include "runner/sprite/float_wrap.h"

#include <cmath>

float bw::Sprite_FloatWrap(float value, float range) {
  if (range <= 0 || (value >= 0 && value < range)) return value;
  return std::fmod(std::fmod(value, range) + range, range);
}
