#pragma once
// A colour of the skeleton kit: four float components, 0..1 once clamped.

namespace bw::kit {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  void Set(float red, float green, float blue, float alpha) {
    r = red;
    g = green;
    b = blue;
    a = alpha;
  }
  void Set(const Color& other) { *this = other; }
  void Add(float red, float green, float blue, float alpha) {
    r += red;
    g += green;
    b += blue;
    a += alpha;
  }
  void Clamp() {
    r = r < 0 ? 0 : (r > 1 ? 1 : r);
    g = g < 0 ? 0 : (g > 1 ? 1 : g);
    b = b < 0 ? 0 : (b > 1 ? 1 : b);
    a = a < 0 ? 0 : (a > 1 ? 1 : a);
  }
};

}  // namespace bw::kit
