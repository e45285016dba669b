#pragma once
// Typed entry points that compiled scripts call instead of going through the built-in table for
// the busiest math and random built-ins. Each gives its built-in's result.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

namespace bw {
double Direct_abs(double x);
double Direct_sign(double x);
double Direct_clamp(double value, double low, double high);
double Direct_cos(double x);
double Direct_degtorad(double x);
// The winning argument copied into *result (the real 0 for none); returns result.
RValue* Direct_min(RValue* result, int argc, RValue** args);
RValue* Direct_max(RValue* result, int argc, RValue** args);
RValue* Direct_choose(RValue* result, int argc, RValue** args);
double Direct_random(double x);
double Direct_random_range(double a, double b);
double Direct_irandom(int64_t n);
double Direct_irandom_range(int64_t a, int64_t b);
float Direct_point_direction(float x1, float y1, float x2, float y2);
float Direct_lengthdir_x(float length, float direction);
float Direct_lengthdir_y(float length, float direction);
}  // namespace bw
