#pragma once
// The programs the runner draws with when no user shader is set: transform by the
// world-view-projection matrix, vertex colour times texture, per-vertex lighting with eight
// directional and eight point lights, linear fog by eye depth and an alpha test. Their uniform
// blocks hold the byte layouts the device state fills.

#include <cstdint>

enum BuiltinProgram : int32_t {
  kProgramPositionColour = 0,
  kProgramTextured = 1,
  kProgramNormalUnlit = 2,
  kProgramNormalLit = 3,
  kBuiltinProgramCount = 4,
};

struct BuiltinProgramText {
  const char* vertex;
  const char* fragment;
};
const BuiltinProgramText& BuiltinProgram_Text(BuiltinProgram program);
