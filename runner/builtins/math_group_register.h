#pragma once
// The math group of built-ins: type tests, methods, arrays, random numbers, math, conversions,
// strings, geometry and weak references, registered as one block in its fixed order.

namespace bw {
// Adds the math group's built-ins to the built-in table.
void Builtins_MathGroupRegister();
}  // namespace bw
