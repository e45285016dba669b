// Stand-ins for routines other branches own (see seams_frame.h). Minimal but real: they behave
// as the owners' routines do for the cases the frame and its tests reach.

#include "runner/main/seams_frame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runner/main/command_line.h"
#include "runner/main/main_loop.h"
#include "runner/value/seams_value.h"

namespace bw::seams_frame_detail {
std::vector<uint8_t> g_image;
}  // namespace bw::seams_frame_detail

namespace bw {
const uint8_t* SeamFrame_GameImage() { return seams_frame_detail::g_image.data(); }
uint32_t SeamFrame_GameImageSize() { return static_cast<uint32_t>(seams_frame_detail::g_image.size()); }
int32_t SeamFrame_WindowWidth() { return 640; }
int32_t SeamFrame_WindowHeight() { return 480; }
}  // namespace bw

// owner: data
void RunnerLoadGame() {
  auto& image = bw::seams_frame_detail::g_image;
  image.clear();
  if (g_pGameFileName == nullptr || g_pGameFileName[0] == 0) {
    bw::MainConsole_Printf("Unable to find game!!: %s\n", "(none)");
    std::exit(1);
  }
  std::FILE* f = std::fopen(g_pGameFileName, "rb");
  if (f != nullptr) {
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) image.insert(image.end(), chunk, chunk + n);
    std::fclose(f);
    bw::MainConsole_Printf("Loaded File %s(%d)\n", g_pGameFileName, static_cast<int>(image.size()));
    return;
  }
  bw::MainConsole_Printf("FAILED to load File %s\n", g_pGameFileName);
  std::fprintf(stderr, "Unable to find game!!: %s\n", g_pGameFileName);
  std::exit(1);
}

// owner: data
void GameData_PreScan(const uint8_t*, uint32_t) {}

// owner: data
bool GameData_InitGraphics() { return true; }

// owner: data. Only the outer form is checked: "FORM" and a length that fits the file.
bool LoadGameData() {
  const auto& image = bw::seams_frame_detail::g_image;
  if (image.size() < 8 || std::memcmp(image.data(), "FORM", 4) != 0) return false;
  uint32_t length;
  std::memcpy(&length, image.data() + 4, 4);
  return length <= image.size() - 8;
}

// owner: data. The game speed of the first room: 60 until rooms load.
bool PrepareGame() {
  bw::GameSpeed_SetFPS(60.0);
  return true;
}
