#include "runner/audio/mixer/smoothed_value.h"

#include <cmath>

// 0.02617993950843811 = 2 pi 200 / 48,000 (see smoothed_value.h).
SmoothedValue::SmoothedValue() : a(std::exp(-0.02617993950843811)) { b = 1.0 - a; }
