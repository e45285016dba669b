#pragma once
// Typed entry points that compiled scripts call instead of going through the built-in table for
// the busiest math and random built-ins. Each gives its built-in's result.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

namespace bw {
double Builtins_Direct_abs(double x);
double Builtins_Direct_sign(double x);
double Builtins_Direct_clamp(double value, double low, double high);
double Builtins_Direct_cos(double x);
double Builtins_Direct_degtorad(double x);
// The winning argument copied into *result (the real 0 for none); returns result.
RValue* Builtins_Direct_min(RValue* result, int argc, RValue** args);
RValue* Builtins_Direct_max(RValue* result, int argc, RValue** args);
RValue* Builtins_Direct_choose(RValue* result, int argc, RValue** args);
double Builtins_Direct_random(double x);
double Builtins_Direct_random_range(double a, double b);
double Builtins_Direct_irandom(int64_t n);
double Builtins_Direct_irandom_range(int64_t a, int64_t b);
float Builtins_Direct_point_direction(float x1, float y1, float x2, float y2);
float Builtins_Direct_lengthdir_x(float length, float direction);
float Builtins_Direct_lengthdir_y(float length, float direction);
}  // namespace bw
