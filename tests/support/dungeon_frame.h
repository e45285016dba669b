#pragma once
// Reading a frame the game saved (`screen_save`), and where a pixel of the dungeon room lands in it.
//
// The dungeon room has two views: view 0 shows the HUD's strip, room (-400, 0) to (0, 225), in
// port (0, 0, 1600, 900); view 1, the game's, shows its 256 x 224 camera in port
// (288, 0, 1024, 896), over the strip's middle. Four port pixels make a room pixel in both. The
// application surface fills the saved frame, and the ports are scaled by the frame's size over the
// ports' 1600 x 900 (the headless display is smaller than the ports, so a game pixel is less than
// four frame pixels).

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"

namespace bw::test {

// Reads a picture the game saved into *frame; false when the file is missing or does not decode.
inline bool ReadSavedFrame(const std::filesystem::path& file, CBitmap32* frame) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Graphics_ImageDecode(bytes.data(), bytes.size(), frame);
}

struct DungeonFrame {
  const CBitmap32& frame;

  // Frame pixel of a port position.
  int PortX(double portX) const { return int(portX * frame.width / 1600.0); }
  int PortY(double portY) const { return int(portY * frame.height / 900.0); }
  // Frame pixel at the middle of the game view's pixel (gx, gy).
  int GameX(int gx) const { return PortX(288 + (gx + 0.5) * 4); }
  int GameY(int gy) const { return PortY((gy + 0.5) * 4); }
  // Frame pixel at the middle of the HUD strip's room pixel (x, y), x from -400 to -1.
  int HudX(int x) const { return PortX((x + 400.5) * 4); }
  int HudY(int y) const { return PortY((y + 0.5) * 4); }

  // The colour (without alpha) at the middle of a game pixel and of a HUD pixel.
  uint32_t Game(int gx, int gy) const { return frame.Row(GameY(gy))[GameX(gx)] & 0xFFFFFFu; }
  uint32_t Hud(int x, int y) const { return frame.Row(HudY(y))[HudX(x)] & 0xFFFFFFu; }
};

// Whether `got` shows one of `colours` as the render object's pass leaves a tile's colour: it
// scales the picture's brightness as a whole, so the channels keep the colour's proportions.
template <typename Colours>
bool ShowsOneOf(uint32_t got, const Colours& colours) {
  for (uint32_t colour : colours) {
    int want[3], have[3];
    for (int channel = 0; channel < 3; ++channel) {
      want[channel] = int((colour >> (8 * channel)) & 0xFF);
      have[channel] = int((got >> (8 * channel)) & 0xFF);
    }
    const int brightest = want[0] >= want[1] && want[0] >= want[2] ? 0 : want[1] >= want[2] ? 1 : 2;
    if (want[brightest] == 0) continue;
    const double k = double(have[brightest]) / want[brightest];
    bool near = k > 0.75 && k < 1.05;
    for (int channel = 0; channel < 3; ++channel) near = near && std::abs(have[channel] - k * want[channel]) <= 4;
    if (near) return true;
  }
  return false;
}

}  // namespace bw::test
