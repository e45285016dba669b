#pragma once
// The byte scrambler of skeleton texts stored in the game data file: a one-byte running key starts
// at the seed; each byte is shifted by the key, then the key becomes key × (key + 1) mod 256.
// Every text starts again from the seed. The game data writer scrambles with the same seed.

#include <cstddef>
#include <cstdint>

namespace bw {

constexpr uint8_t kSkeletonScrambleSeed = 0xB7;

inline void Sprite_SkeletonUnscramble(uint8_t* data, size_t size) {
  uint8_t key = kSkeletonScrambleSeed;
  for (size_t i = 0; i < size; ++i) {
    data[i] = static_cast<uint8_t>(data[i] - key);
    key = static_cast<uint8_t>(key * (key + 1));
  }
}

inline void Sprite_SkeletonScramble(uint8_t* data, size_t size) {
  uint8_t key = kSkeletonScrambleSeed;
  for (size_t i = 0; i < size; ++i) {
    data[i] = static_cast<uint8_t>(data[i] + key);
    key = static_cast<uint8_t>(key * (key + 1));
  }
}

}  // namespace bw
