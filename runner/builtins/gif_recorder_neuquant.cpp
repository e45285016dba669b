/*
 * Reduces a frame's pixels to 256 colours with a small self-organising network and maps colours to
 * the result. Quantise runs the stages in order: Learn pulls neurons towards sampled pixels, using
 * Contest to choose one and MoveNeighbours to drag those beside it, Fix rounds the neurons to
 * bytes, and BuildIndex sorts them by green. PaletteEntry and MapColour read the sorted table, so
 * they are meaningful only after Quantise. The pixel array is borrowed and must stay alive until
 * learning ends.
 */
#include "runner/builtins/gif_recorder_neuquant.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace bw {
namespace {
constexpr int32_t kReserved = 3;
constexpr int32_t kSampling = 30;
constexpr int32_t kCycles = 100;
constexpr int32_t kRadiusBiasShift = 6;
// Radii are held in 64ths of a neuron, so the start value is 32 * 64 = 2048 and can shrink by
// fractions.
constexpr int32_t kInitialRadius = 32 << kRadiusBiasShift;
constexpr int32_t kRadiusDecrease = 30;
// Alpha is a rate in 1024ths, so learning starts at a full 1.0.
constexpr int32_t kInitialAlpha = 1024;
constexpr int32_t kAlphaDecrease = 30 + (kSampling - 1) / 3;
constexpr double kBeta = 1.0 / 1024.0;
constexpr double kFar = 3.4028234663852886e38;

// Whole neurons of reach. Below 128 the result is 0, not 1, because MoveNeighbours excludes its
// bounds and a reach of 1 would move nothing.
int32_t Rad(int32_t radius) {
  const int32_t rad = radius >> kRadiusBiasShift;
  return rad <= 1 ? 0 : rad;
}
}  // namespace
}  // namespace bw

NeuQuantNet::NeuQuantNet(const uint32_t* pixels, int32_t count) : pixels_(pixels), count_(count) {
  for (int32_t c = 0; c < 3; ++c) {
    network_[0][c] = 0;
    network_[1][c] = 255;
    network_[2][c] = 0;
  }
  for (int32_t i = bw::kReserved; i < kNeurons; ++i) {
    // The other neurons start as a ramp of greys, from 0 at neuron 3 to just under 254 at neuron
    // 255.
    for (int32_t c = 0; c < 3; ++c) network_[i][c] = (i - bw::kReserved) * 255.0 / (kNeurons - bw::kReserved);
  }
  for (int32_t i = 0; i < kNeurons; ++i) {
    freq_[i] = 1.0 / kNeurons;
    bias_[i] = 0;
  }
  for (int32_t& g : greenIndex_) g = 0;
}

void NeuQuantNet::Quantise() {
  Learn();
  Fix();
  BuildIndex();
}

int32_t NeuQuantNet::Contest(double b, double g, double r) {
  double best = bw::kFar, bestBiased = bw::kFar;
  int32_t bestPos = -1, bestBiasedPos = -1;
  for (int32_t i = bw::kReserved; i < kNeurons; ++i) {
    const double* n = network_[i];
    // The sum of the three channel differences, at most 765 for byte colours.
    const double dist = std::fabs(n[0] - b) + std::fabs(n[1] - g) + std::fabs(n[2] - r);
    if (dist < best) {
      best = dist;
      bestPos = i;
    }
    // A neuron with a high bias looks closer than it is, so rarely chosen neurons get a chance to
    // learn. The returned winner can therefore differ from the nearest neuron.
    const double biased = dist - bias_[i];
    if (biased < bestBiased) {
      bestBiased = biased;
      bestBiasedPos = i;
    }
    freq_[i] -= freq_[i] * bw::kBeta;
    bias_[i] += freq_[i];
  }
  // The nearest neuron, not the biased winner, pays for the contest: losing 1.0 of bias makes it
  // look one unit further away next time.
  freq_[bestPos] += bw::kBeta;
  bias_[bestPos] -= 1.0;
  return bestBiasedPos;
}

void NeuQuantNet::MoveNeighbours(int32_t rad, int32_t winner, double alpha, double b, double g, double r) {
  // Both bounds are exclusive. The lower one stops at 2, so the reserved neurons 0 to 2 never
  // move.
  const int32_t hi = std::min(winner + rad, kNeurons);
  const int32_t lo = std::max(winner - rad, bw::kReserved - 1);
  const double radSquared = static_cast<double>(rad) * rad;
  int32_t up = winner + 1, down = winner - 1;
  for (int32_t m = 0; up < hi || down > lo; ++m) {
    // The pull fades with distance from the winner: with rad 32, the adjacent neurons get the full
    // alpha and those at m = 16 get 0.75 of it. rad must be above 0, which Learn checks before
    // calling.
    const double a = alpha * (radSquared - static_cast<double>(m) * m) / radSquared;
    if (up < hi) {
      double* n = network_[up++];
      n[0] -= (n[0] - b) * a;
      n[1] -= (n[1] - g) * a;
      n[2] -= (n[2] - r) * a;
    }
    if (down > lo) {
      double* n = network_[down--];
      n[0] -= (n[0] - b) * a;
      n[1] -= (n[1] - g) * a;
      n[2] -= (n[2] - r) * a;
    }
  }
}

void NeuQuantNet::Learn() {
  if (count_ <= 0) return;
  // Under 30 pixels there are no samples, and the network keeps its starting colours.
  const int32_t samples = count_ / bw::kSampling;
  // Frames under 3000 pixels take fewer than a hundred samples: the schedule then cools after
  // every sample.
  const int32_t delta = std::max(samples / bw::kCycles, 1);
  int32_t alpha = bw::kInitialAlpha;
  int32_t radius = bw::kInitialRadius;
  int32_t rad = bw::Rad(radius);
  // The step is a prime that does not divide the pixel count, so the walk spreads over the frame
  // without soon repeating. For 640 x 480 = 307200 pixels 499 will do; for 4990 pixels, a multiple
  // of 499, it is 491.
  int32_t step = 503;
  if (count_ % 499 != 0) step = 499;
  else if (count_ % 491 != 0) step = 491;
  else if (count_ % 487 != 0) step = 487;
  int64_t position = 0;
  for (int32_t i = 0; i < samples; ++i) {
    const uint32_t p = pixels_[position];
    const double b = (p >> 16) & 0xff, g = (p >> 8) & 0xff, r = p & 0xff;
    if (i == 0) {
      network_[2][0] = b;
      network_[2][1] = g;
      network_[2][2] = r;
    }
    int32_t winner = -1;
    // A sample that exactly equals a reserved colour teaches nothing, as that colour is already in
    // the palette. The first sample always ends here, having just been stored in neuron 2.
    for (int32_t k = 0; k < bw::kReserved && winner < 0; ++k) {
      if (network_[k][0] == b && network_[k][1] == g && network_[k][2] == r) winner = k;
    }
    if (winner < 0) winner = Contest(b, g, r);
    if (winner >= bw::kReserved) {
      // While alpha is still 1024 the winner lands exactly on the sampled colour; later it moves
      // only part of the way.
      const double a = alpha / 1024.0;
      double* n = network_[winner];
      n[0] -= (n[0] - b) * a;
      n[1] -= (n[1] - g) * a;
      n[2] -= (n[2] - r) * a;
      if (rad > 0) MoveNeighbours(rad, winner, a, b, g, r);
    }
    // In a small frame one step can pass the end several times: with 100 pixels, 499 wraps to 99.
    position += step;
    while (position >= count_) position -= count_;
    if ((i + 1) % delta == 0) {
      // The first cooling takes alpha from 1024 to 998 and radius from 2048 to 1980, a reach of
      // 30. Early samples thus shape whole stretches of the network and late ones only refine
      // single neurons.
      alpha -= alpha / bw::kAlphaDecrease;
      radius -= radius / bw::kRadiusDecrease;
      rad = bw::Rad(radius);
    }
  }
}

void NeuQuantNet::Fix() {
  for (int32_t j = 0; j < kNeurons; ++j) {
    for (int32_t c = 0; c < 3; ++c) {
      colourMap_[j][c] = std::clamp(static_cast<int32_t>(network_[j][c] + 0.5), 0, 255);
    }
    colourMap_[j][3] = j;
  }
}

// Selection-sorts the colours by green and records, for each green value, where MapColour should
// start. A green in use points to the middle of its run, and an unused one to the next higher
// entry. If green 40 fills entries 10 to 13 and entry 14 has green 45, then 40 maps to (10 + 14)
// >> 1 = 12 and 41 to 44 map to 14.
void NeuQuantNet::BuildIndex() {
  int32_t previous = 0, start = 0;
  for (int32_t i = 0; i < kNeurons; ++i) {
    int32_t smallest = i;
    for (int32_t j = i + 1; j < kNeurons; ++j) {
      if (colourMap_[j][1] < colourMap_[smallest][1]) smallest = j;
    }
    if (smallest != i) {
      for (int32_t c = 0; c < 4; ++c) std::swap(colourMap_[i][c], colourMap_[smallest][c]);
    }
    const int32_t green = colourMap_[i][1];
    if (green != previous) {
      greenIndex_[previous] = (start + i) >> 1;
      for (int32_t j = previous + 1; j < green; ++j) greenIndex_[j] = i;
      previous = green;
      start = i;
    }
  }
  // The last run has no successor to close it in the loop; greens above it start at the final
  // entry.
  greenIndex_[previous] = (start + kNeurons - 1) >> 1;
  for (int32_t j = previous + 1; j < 256; ++j) greenIndex_[j] = kNeurons - 1;
}

void NeuQuantNet::PaletteEntry(int32_t k, uint8_t* red, uint8_t* green, uint8_t* blue) const {
  *red = static_cast<uint8_t>(colourMap_[k][2]);
  *green = static_cast<uint8_t>(colourMap_[k][1]);
  *blue = static_cast<uint8_t>(colourMap_[k][0]);
}

int32_t NeuQuantNet::MapColour(int32_t b, int32_t g, int32_t r) const {
  // 1000 exceeds the largest possible distance of 765, so the first entry examined always becomes
  // an answer.
  int32_t best = 1000, answer = -1;
  int32_t i = greenIndex_[g & 0xff], j = i - 1;
  // Searches outwards from the starting entry, i upwards and j downwards, until both sides are
  // exhausted.
  while (i < kNeurons || j >= 0) {
    if (i < kNeurons) {
      const int32_t* p = colourMap_[i];
      int32_t dist = p[1] - g;
      // Green alone already reaches the best distance, and entries further up are no closer in
      // green, so this side can stop. With best at 12, an entry 12 greens above ends it.
      if (dist >= best) {
        i = kNeurons;
      } else {
        // The difference is negative when the wanted green lies above every entry and the search
        // starts at the last one. Red is added only if green and blue together still beat the
        // best.
        dist = std::abs(dist) + std::abs(p[0] - b);
        if (dist < best) {
          dist += std::abs(p[2] - r);
          if (dist < best) {
            best = dist;
            answer = i;
          }
        }
        ++i;
      }
    }
    if (j >= 0) {
      const int32_t* p = colourMap_[j];
      int32_t dist = g - p[1];
      if (dist >= best) {
        j = -1;
      } else {
        dist = std::abs(dist) + std::abs(p[0] - b);
        if (dist < best) {
          dist += std::abs(p[2] - r);
          if (dist < best) {
            best = dist;
            answer = j;
          }
        }
        --j;
      }
    }
  }
  return answer;
}
