/*
 * Advances one shared state, g_state, and derives each draw from it. Random_IntBelow and
 * Random_Real spend exactly one Random_Next per call, whatever their argument, so equal calls from
 * an equal state stay in step. StepAt and Io_RandomPairsBelow in the header repeat the arithmetic
 * of Random_Next and must change together with it.
 */
#include "runner/io/random_gen.h"

#include <cstdlib>

namespace bw {
namespace {

// The generator's state as it stands at program start: seeded with 0 before any script runs.
RandomState MakeInitialState() {
  RandomState s{};
  uint32_t x = 0;
  for (uint32_t& w : s.words) {
    // Only the upper 16 bits are kept and fed back, so the words start below 65536: 38, then 162.
    x = (x * 214013u + 2531011u) >> 16;
    w = x;
  }
  return s;
}

}  // namespace
}  // namespace bw

namespace bw::io {

RandomState g_state = MakeInitialState();

}  // namespace bw::io

namespace rgd = bw::io;

uint32_t bw::Random_SetSeed(uint32_t seed) {
  rgd::g_state.seed = seed;
  uint32_t x = seed;
  for (uint32_t& w : rgd::g_state.words) {
    x = (x * 214013u + 2531011u) >> 16;
    w = x;
  }
  rgd::g_state.index = 0;
  return seed;
}

uint32_t bw::Random_Next() {
  uint32_t* S = rgd::g_state.words;
  uint32_t i = static_cast<uint32_t>(rgd::g_state.index) & 15;
  uint32_t u = S[i];
  uint32_t w = S[(i + 13) & 15];
  const uint32_t v = u ^ w ^ (u << 16) ^ (w << 15);
  w = S[(i + 9) & 15];
  w = w ^ (w >> 11);
  u = v ^ w;
  S[i] = u;
  const uint32_t t = u ^ ((u << 5) & 0xDA442D24u);
  // The index walks downwards, 0 wrapping to 15.
  i = (i + 15) & 15;
  rgd::g_state.index = static_cast<int32_t>(i);
  u = S[i];
  S[i] = u ^ v ^ t ^ (u << 2) ^ (v << 18) ^ (w << 28);
  return S[i];
}

uint32_t bw::Random_IntBelow(int32_t n) {
  const uint32_t r = Random_Next();
  const uint32_t divisor = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  return divisor == 0 ? 0 : r % divisor;  // 0 has no modulo: the draw is spent, 0 returned
}

double bw::Random_Real(double x) {
  // The largest draw gives 4294967295 / 2^32, still below 1.
  const double r = Random_Next() * (1.0 / 4294967296.0);
  return x == 1.0 ? r : r * x;
}

namespace bw {

void Io_RandomSave(RandomState& out) { out = rgd::g_state; }
void Io_RandomRestore(const RandomState& in) {
  rgd::g_state = in;
  rgd::g_state.index &= 15;
}
uint32_t Io_RandomGetSeed() { return rgd::g_state.seed; }

}  // namespace bw
