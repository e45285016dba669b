#pragma once
// The process-wide pseudo-random generator (WELL512, tempering mask 0xDA442D24). Its sequence
// is fully determined by the 16 state words and the index, so input recordings and rollback can
// save and replay it. No lock: used from the main thread only.

#include <cstdint>
#include <utility>

namespace bw {
// Seeds as a linear congruential walk; returns the seed.
uint32_t Random_SetSeed(uint32_t seed);
uint32_t Random_Next();
// Random_Next() modulo |n| (n = INT32_MIN divides by 2^31); 0 for n = 0.
uint32_t Random_IntBelow(int32_t n);
// A real in [0, x).
double Random_Real(double x);

struct RandomState {
  uint32_t words[16];
  int32_t index;
  uint32_t seed;
};

void Io_RandomSave(RandomState& out);
void Io_RandomRestore(const RandomState& in);
// The last seed given to Random_SetSeed (what random_get_seed reports).
uint32_t Io_RandomGetSeed();

}  // namespace bw

namespace bw::io {

extern RandomState g_state;

// One step of the generator on a copy of the state whose words are rotated so that the step's
// index is I: the words and operations of Random_Next, which leave the index at I - 1 (mod 16).
template <int I>
inline uint32_t StepAt(uint32_t* R) {
  constexpr int i = I & 15, next = (I + 15) & 15;
  uint32_t u = R[i];
  uint32_t w = R[(i + 13) & 15];
  const uint32_t v = u ^ w ^ (u << 16) ^ (w << 15);
  w = R[(i + 9) & 15];
  w = w ^ (w >> 11);
  u = v ^ w;
  R[i] = u;
  const uint32_t t = u ^ ((u << 5) & 0xDA442D24u);
  u = R[next];
  const uint32_t r = u ^ v ^ t ^ (u << 2) ^ (v << 18) ^ (w << 28);
  R[next] = r;
  return r;
}

// r % divisor without a division: with m = ceil(2^64 / divisor), the high half of
// ((m * r) mod 2^64) * divisor is exactly r % divisor for every 32-bit r and divisor. m wraps to
// 0 for divisor 1 (remainder 0) and is kept 0 for divisor 0 (no modulo: 0, the draw spent).
inline uint32_t Below(uint32_t r, uint64_t m, uint32_t divisor) {
  return static_cast<uint32_t>((static_cast<unsigned __int128>(m * r) * divisor) >> 64);
}

// Pair J of eight (steps 2J and 2J + 1 from rotated index 0), first draw first.
template <int J, class Visit>
inline void PairAt(uint32_t* R, uint64_t m, uint32_t divisor, Visit& visit) {
  const uint32_t a = Below(StepAt<16 - 2 * J>(R), m, divisor);
  const uint32_t b = Below(StepAt<15 - 2 * J>(R), m, divisor);
  visit(a, b);
}
template <class Visit, int... J>
inline void EightPairs(uint32_t* R, uint64_t m, uint32_t divisor, Visit& visit, std::integer_sequence<int, J...>) {
  (PairAt<J>(R, m, divisor, visit), ...);
}

}  // namespace bw::io

// Draws `pairs` pairs of Random_IntBelow(n), in the order those calls would, and gives each pair
// to visit(first, second); the generator ends where the calls would leave it. For the shuffles,
// which draw thousands of places at once: the state stays in registers (sixteen steps unrolled,
// after which the index is back where it was), no division, and the caller's work on a pair
// overlaps the generator's next steps.
namespace bw {
template <class Visit>
void Io_RandomPairsBelow(int32_t n, int64_t pairs, Visit visit) {
  namespace rgd = bw::io;
  const uint32_t divisor = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  const uint64_t m = divisor == 0 ? 0 : UINT64_MAX / divisor + 1;
  const uint32_t start = static_cast<uint32_t>(rgd::g_state.index) & 15;
  uint32_t R[16];
  for (uint32_t k = 0; k < 16; ++k) R[k] = rgd::g_state.words[(start + k) & 15];
  for (; pairs >= 8; pairs -= 8) rgd::EightPairs(R, m, divisor, visit, std::make_integer_sequence<int, 8>{});
  // The rest one step at a time, from rotated index 0.
  uint32_t i = 0;
  auto step = [&R, &i]() {
    uint32_t u = R[i];
    uint32_t w = R[(i + 13) & 15];
    const uint32_t v = u ^ w ^ (u << 16) ^ (w << 15);
    w = R[(i + 9) & 15];
    w = w ^ (w >> 11);
    u = v ^ w;
    R[i] = u;
    const uint32_t t = u ^ ((u << 5) & 0xDA442D24u);
    i = (i + 15) & 15;
    u = R[i];
    R[i] = u ^ v ^ t ^ (u << 2) ^ (v << 18) ^ (w << 28);
    return R[i];
  };
  for (; pairs > 0; --pairs) {
    const uint32_t a = rgd::Below(step(), m, divisor);
    const uint32_t b = rgd::Below(step(), m, divisor);
    visit(a, b);
  }
  for (uint32_t k = 0; k < 16; ++k) rgd::g_state.words[(start + k) & 15] = R[k];
  rgd::g_state.index = static_cast<int32_t>((start + i) & 15);
}
}  // namespace bw
