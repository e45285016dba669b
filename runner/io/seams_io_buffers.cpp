// Stand-ins for routines other branches own (see seams_io_buffers.h). Minimal but real: they
// behave as the owners' routines do for the cases the buffer code and its tests reach.

#include "runner/io/seams_io_buffers.h"

#include "runner/io/seams_io_files.h"
#include "runner/value/runtime_error.h"
#include "runner/value/shared_string.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace bw {

// owner: graphics. No surfaces or vertex buffers exist until the graphics device lands.
bool Surface_Describe(int32_t, SurfacePixels&) { return false; }
bool Surface_ReadPixels(int32_t, bool, uint8_t*, int32_t) { return false; }
bool Surface_WritePixels(int32_t, bool, const uint8_t*, int32_t) { return false; }
bool VertexBuffer_Describe(int32_t, VertexBufferView&) { return false; }

}  // namespace bw

namespace bw {

}  // namespace bw

namespace bw::seams_io_buffers_dsmap {

struct Entry {
  std::string key;
  double real;
  bool isText;
  std::string text;
};

std::mutex g_lock;  // stands for "DsMutex"
std::vector<std::vector<Entry>*> g_maps;

}  // namespace bw::seams_io_buffers_dsmap

// owner: core built-ins
int32_t DsMap_CreateFromTriples(int32_t count, ...) {
  namespace d = bw::seams_io_buffers_dsmap;
  auto* map = new std::vector<d::Entry>;
  va_list ap;
  va_start(ap, count);
  for (int32_t i = 0; i < count; ++i) {
    const char* key = va_arg(ap, const char*);
    const double real = va_arg(ap, double);
    const char* text = va_arg(ap, const char*);
    bool present = false;
    for (const auto& e : *map) present = present || e.key == key;
    if (!present) map->push_back({key, real, text != nullptr, text ? text : ""});
  }
  va_end(ap);
  std::lock_guard<std::mutex> hold(d::g_lock);
  for (size_t i = 0; i < d::g_maps.size(); ++i) {
    if (d::g_maps[i] == nullptr) {
      d::g_maps[i] = map;
      return static_cast<int32_t>(i);
    }
  }
  d::g_maps.push_back(map);
  return static_cast<int32_t>(d::g_maps.size() - 1);
}

// owner: core built-ins
void DsMap_Destroy(int32_t index) {
  namespace d = bw::seams_io_buffers_dsmap;
  std::lock_guard<std::mutex> hold(d::g_lock);
  if (index < 0 || index >= static_cast<int32_t>(d::g_maps.size())) return;
  delete d::g_maps[index];
  d::g_maps[index] = nullptr;
}

// owner: HTTP requests
void Http_PollThreads() {}

namespace bw {

int32_t SeamDsMap_LiveCount() {
  namespace d = bw::seams_io_buffers_dsmap;
  std::lock_guard<std::mutex> hold(d::g_lock);
  int32_t n = 0;
  for (auto* m : d::g_maps) n += m != nullptr;
  return n;
}

bool SeamDsMap_Find(int32_t index, const char* key, double* real, const char** text) {
  namespace d = bw::seams_io_buffers_dsmap;
  std::lock_guard<std::mutex> hold(d::g_lock);
  if (index < 0 || index >= static_cast<int32_t>(d::g_maps.size()) || !d::g_maps[index]) return false;
  for (const auto& e : *d::g_maps[index]) {
    if (e.key == key) {
      if (real) *real = e.real;
      if (text) *text = e.isText ? e.text.c_str() : nullptr;
      return true;
    }
  }
  return false;
}

// owner: sequences. No room sequences until the sequence player lands.
void Async_DispatchToRoomSequences(int32_t) {}



}  // namespace bw
