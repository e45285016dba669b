#include "runner/main/frame_pictures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "platform/gl_no_raster.h"
#include "runner/base/command_line.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/image_decode.h"
#include "runner/input/input_state.h"

namespace bw {
namespace {

std::streamoff g_readTo = 0;                 // how much of the request file is read
std::string g_partial;                       // a line not yet ended
std::map<int32_t, std::string> g_requests;   // step -> path
bool g_droppingBefore = false;
int32_t g_forcedFrom = -1;  // the first step drawn for the pictures asked for, -1 while none is

void ReadRequests(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  in.seekg(g_readTo);
  std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  g_readTo += std::streamoff(chunk.size());
  g_partial += chunk;
  size_t end;
  while ((end = g_partial.find('\n')) != std::string::npos) {
    const std::string line = g_partial.substr(0, end);
    g_partial.erase(0, end + 1);
    int32_t step = 0;
    std::string path;
    if (!Main_FramePicturesParseRequest(line, &step, &path)) {
      std::fprintf(stderr, "pictures: a request is not \"STEP PATH\": %s\n", line.c_str());
      continue;
    }
    if (step <= Input_StepCount()) {
      std::fprintf(stderr, "pictures: step %d is past (step %d now); no picture of %s\n", int(step), int(Input_StepCount()),
                   path.c_str());
      continue;
    }
    g_requests[step] = path;
  }
}

void PngToString(void* user, const uint8_t* data, size_t length) {
  static_cast<std::string*>(user)->append(reinterpret_cast<const char*>(data), length);
}

bool Save(const std::string& path, std::string* why) {
  int32_t width = 0, height = 0;
  GR_GetBackbufferSize(&width, &height);
  uint32_t* pixels = nullptr;
  int32_t format = 0;
  if (width <= 0 || height <= 0 || !Screen_ReadRect(0, 0, width, height, &pixels, &format) || pixels == nullptr) {
    *why = "the frame could not be read";
    return false;
  }
  const size_t count = size_t(width) * size_t(height);
  for (size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
  std::string png;
  // Unfiltered rows at zlib's fastest level: the picture is read back once by the run that asked
  // for it, so its size matters less than the time the step it stops spends making it (the
  // library's row filters and its default level took most of that).
  const bool encoded =
      Graphics_PngWriteRgba(reinterpret_cast<const uint8_t*>(pixels), width, height, true, &PngToString, &png, nullptr, 1);
  std::free(pixels);
  if (!encoded) {
    *why = "the PNG could not be made";
    return false;
  }
  // Written beside, then moved in place: a reader that sees the file sees it whole.
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(png.data(), std::streamsize(png.size()));
    if (!out) {
      *why = "it could not be written";
      return false;
    }
  }
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    *why = "it could not be moved in place";
    return false;
  }
  return true;
}

}  // namespace

bool Main_FramePicturesParseRequest(const std::string& line, int32_t* step, std::string* path) {
  const size_t blank = line.find(' ');
  if (blank == 0 || blank == std::string::npos || blank + 1 >= line.size() || blank > 10) return false;
  int64_t value = 0;
  for (size_t i = 0; i < blank; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
    value = value * 10 + (line[i] - '0');
  }
  if (value < 1 || value > INT32_MAX) return false;
  *step = int32_t(value);
  *path = line.substr(blank + 1);
  return true;
}

void Main_FramePicturesFrameStart() {
  const std::string& file = Base_Switches().pictures;
  if (file.empty()) return;
  ReadRequests(file);
  const int32_t next = Input_StepCount() + 1;
  if (g_forcedFrom >= 0 || (g_requests.count(next) == 0 && g_requests.count(next + 1) == 0)) return;
  g_forcedFrom = next;
  g_droppingBefore = GlNoRaster_Enabled();
  if (g_droppingBefore) GlNoRaster_SetEnabled(false);
}

bool Main_FramePicturesDrawing() { return g_forcedFrom >= 0; }

void Main_FramePicturesStepDrawn() {
  const int32_t step = Input_StepCount();
  const auto found = g_requests.find(step);
  if (found != g_requests.end()) {
    std::string why;
    const bool whole = g_forcedFrom >= 0 && g_forcedFrom < step;
    const bool saved = whole ? Save(found->second, &why) : (why = "its frame and the one before were not both drawn", false);
    if (!saved) std::fprintf(stderr, "pictures: no picture of step %d at %s: %s\n", step, found->second.c_str(), why.c_str());
    g_requests.erase(found);
  }
  if (g_forcedFrom < 0 || g_requests.count(step + 1) != 0 || g_requests.count(step + 2) != 0) return;
  if (g_droppingBefore) GlNoRaster_SetEnabled(true);
  g_forcedFrom = -1;
}

}  // namespace bw
