#include "runner/audio/mixer/smoothed_value.h"

#include <cmath>

SmoothedValue::SmoothedValue() : a(std::exp(-0.02617993950843811)) { b = 1.0 - a; }
