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
  return Image_Decode(bytes.data(), bytes.size(), frame);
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

}  // namespace bw::test
