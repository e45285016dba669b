#pragma once
// The process-wide pseudo-random generator (WELL512, tempering mask 0xDA442D24). Its sequence
// is fully determined by the 16 state words and the index, so input recordings and rollback can
// save and replay it. No lock: used from the main thread only.

#include <cstdint>

// Seeds as a linear congruential walk; returns the seed.
uint32_t Random_SetSeed(uint32_t seed);
uint32_t Random_Next();
// Random_Next() modulo |n| (n = INT32_MIN divides by 2^31); 0 for n = 0.
uint32_t Random_IntBelow(int32_t n);
// A real in [0, x).
double Random_Real(double x);

namespace bw {

struct RandomState {
  uint32_t words[16];
  int32_t index;
  uint32_t seed;
};

void Random_Save(RandomState& out);
void Random_Restore(const RandomState& in);
// The last seed given to Random_SetSeed (what random_get_seed reports).
uint32_t Random_GetSeed();

}  // namespace bw
