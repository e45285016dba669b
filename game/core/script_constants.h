#pragma once
// The script language's built-in constants that game routines use by name.

#include <cstdint>

#include "runner/value/objects/variable_access.h"

namespace bw::game {

constexpr int32_t noone = kTargetNoone;
constexpr int32_t c_white = 0xFFFFFF;
constexpr int32_t c_black = 0;

}  // namespace bw::game
