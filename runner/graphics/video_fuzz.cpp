// Fuzzes the video reader with files from outside: whatever the bytes, opening either fails with
// its report or plays frames until the end, and the player closes.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runner/graphics/video_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/bw_video_fuzz_" + std::to_string(getpid());
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  bw::VideoPlayer_Open(path.c_str());
  std::vector<uint32_t> pixels(64 * 64);
  for (int tick = 0; tick < 64 && bw::Video_GetStatus() == 2; ++tick) {
    const int32_t w = bw::Video_GetWidth(), h = bw::Video_GetHeight();
    if (w > 0 && h > 0 && w <= 64 && h <= 64) bw::Video_ReadFrame(pixels.data(), w, h);
    else bw::Video_ReadFrame(pixels.data(), 1, 1);
    bw::Video_Tick();
  }
  bw::Graphics_VideoDestroy();
  return 0;
}
