#pragma once
// The colour quantiser of the GIF recorder's frames: a network of 256 neurons learns the
// frame's colours from a sample of its pixels (every 30th, in a prime-stepped order), then maps
// every pixel to the nearest of the 256 colours it settled on. Neurons 0 and 1 are kept black
// and white and neuron 2 is the first sampled pixel's colour.

#include <cstdint>

class NeuQuantNet {
 public:
  // Pixel words hold red in bits 0-7, green 8-15 and blue 16-23.
  NeuQuantNet(const uint32_t* pixels, int32_t count);

  // Learns, fixes the colours and sorts them by green: afterwards Palette and MapColour answer.
  void Quantise();
  // Red, green and blue of palette entry k (k 0-255), in the sorted order MapColour answers in.
  void PaletteEntry(int32_t k, uint8_t* red, uint8_t* green, uint8_t* blue) const;
  // The palette index nearest to the colour.
  int32_t MapColour(int32_t b, int32_t g, int32_t r) const;

  void Learn();
  // The neuron the sample moves: the nearest one by distance less its bias; also ages every
  // neuron's frequency and favours the nearest one.
  int32_t Contest(double b, double g, double r);
  void BuildIndex();

 private:
  void Fix();
  void MoveNeighbours(int32_t rad, int32_t winner, double alpha, double b, double g, double r);

  static constexpr int32_t kNeurons = 256;
  const uint32_t* pixels_;
  int32_t count_;
  double network_[kNeurons][3];  // blue, green, red
  double bias_[kNeurons];
  double freq_[kNeurons];
  int32_t colourMap_[kNeurons][4];  // blue, green, red, neuron
  int32_t greenIndex_[256];
};
