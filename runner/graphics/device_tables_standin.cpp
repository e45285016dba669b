// Stand-in until runner/graphics builds the surface table (see
// device_tables_standin.h).

#include "runner/graphics/device_tables_standin.h"

#include "runner/graphics/vertex_buffer.h"

#include <cstring>
#include <utility>

#include "runner/io/buffer.h"

namespace bw::device_tables_standin_detail {

struct SurfaceEntry {
  bool live = false;
  bool ready = false;
  bool hasDepth = false;
  int32_t width = 0;
  int32_t height = 0;
  int32_t format = 6;
  std::vector<uint8_t> colour;
  std::vector<uint8_t> depth;
};


std::vector<SurfaceEntry> g_surfaces;

template <class T>
T* LiveEntry(std::vector<T>& table, int32_t id) {
  if (id < 0 || static_cast<size_t>(id) >= table.size()) return nullptr;
  T& e = table[static_cast<size_t>(id)];
  return e.live ? &e : nullptr;
}

template <class T>
T& SlotFor(std::vector<T>& table, int32_t id) {
  if (static_cast<size_t>(id) >= table.size()) table.resize(static_cast<size_t>(id) + 1);
  return table[static_cast<size_t>(id)];
}

// The colour or depth block of a surface whose texture is ready; null otherwise.
std::vector<uint8_t>* ReadyBlock(int32_t id, bool depth) {
  SurfaceEntry* s = LiveEntry(g_surfaces, id);
  if (s == nullptr || !s->ready) return nullptr;
  if (depth && !s->hasDepth) return nullptr;
  return depth ? &s->depth : &s->colour;
}

}  // namespace bw::device_tables_standin_detail

namespace sgt = bw::device_tables_standin_detail;

bool Surface_Exists(int32_t id) { return sgt::LiveEntry(sgt::g_surfaces, id) != nullptr; }

namespace bw {

bool Surface_Describe(int32_t surface, SurfacePixels& out) {
  const sgt::SurfaceEntry* s = sgt::LiveEntry(sgt::g_surfaces, surface);
  if (s == nullptr || !s->ready) return false;
  out.width = s->width;
  out.height = s->height;
  out.format = s->format;
  return true;
}

// The whole texture moves at once, so a size other than the texture's is refused.
bool Surface_ReadPixels(int32_t surface, bool depth, uint8_t* dst, int32_t size) {
  const std::vector<uint8_t>* block = sgt::ReadyBlock(surface, depth);
  if (block == nullptr || dst == nullptr || size < 0 || static_cast<size_t>(size) != block->size())
    return false;
  if (size > 0) std::memcpy(dst, block->data(), block->size());
  return true;
}

bool Surface_WritePixels(int32_t surface, bool depth, const uint8_t* src, int32_t size) {
  std::vector<uint8_t>* block = sgt::ReadyBlock(surface, depth);
  if (block == nullptr || src == nullptr || size < 0 || static_cast<size_t>(size) != block->size())
    return false;
  if (size > 0) std::memcpy(block->data(), src, block->size());
  return true;
}

void SurfaceTable_Add(int32_t id, int32_t width, int32_t height, int32_t format, bool withDepth) {
  if (id < 0 || width < 0 || height < 0) return;
  sgt::SurfaceEntry& s = sgt::SlotFor(sgt::g_surfaces, id);
  s = sgt::SurfaceEntry{};
  s.live = true;
  s.ready = true;
  s.hasDepth = withDepth;
  s.width = width;
  s.height = height;
  s.format = format;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  s.colour.assign(pixels * static_cast<size_t>(Surface_FormatBytesPerPixel(format)), 0);
  if (withDepth) s.depth.assign(pixels * kSurfaceDepthBytesPerPixel, 0);
}

void SurfaceTable_SetReady(int32_t id, bool ready) {
  if (sgt::SurfaceEntry* s = sgt::LiveEntry(sgt::g_surfaces, id)) s->ready = ready;
}

void SurfaceTable_Remove(int32_t id) {
  if (sgt::SurfaceEntry* s = sgt::LiveEntry(sgt::g_surfaces, id)) *s = sgt::SurfaceEntry{};
}

void SurfaceTable_Clear() { sgt::g_surfaces.clear(); }

std::vector<uint8_t>* SurfaceTable_Bytes(int32_t id, bool depth) {
  sgt::SurfaceEntry* s = sgt::LiveEntry(sgt::g_surfaces, id);
  if (s == nullptr || (depth && !s->hasDepth)) return nullptr;
  return depth ? &s->depth : &s->colour;
}

void Graphics_FillRuntimeHooks() {
  RuntimeHooks& hooks = Runtime_Hooks();
  hooks.surfaceExists = &Surface_Exists;
  hooks.surfaceDescribe = &Surface_Describe;
  hooks.surfaceReadPixels = &Surface_ReadPixels;
  hooks.surfaceWritePixels = &Surface_WritePixels;
  hooks.vertexBufferDescribe = &VertexBuffer_Describe;
}

}  // namespace bw
