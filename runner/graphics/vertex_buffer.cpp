#include "runner/graphics/vertex_buffer.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/vertex_format.h"

namespace bw::vertex_buffer_detail {

std::vector<VertexBuffer*> g_table;

}  // namespace bw::vertex_buffer_detail

namespace VertexBufferDetail = bw::vertex_buffer_detail;

int32_t VertexBuffer_Create(int32_t capacity) {
  auto& t = VertexBufferDetail::g_table;
  size_t slot = 0;
  while (slot < t.size() && t[slot] != nullptr) ++slot;
  if (slot == t.size()) t.resize(t.empty() ? 32 : t.size() * 2, nullptr);
  auto* vb = new VertexBuffer();
  vb->data = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(capacity > 0 ? capacity : 1), 1));
  vb->capacity = capacity;
  t[slot] = vb;
  return static_cast<int32_t>(slot);
}

VertexBuffer* VertexBuffer_Get(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= VertexBufferDetail::g_table.size()) return nullptr;
  return VertexBufferDetail::g_table[static_cast<size_t>(index)];
}

void VertexBuffer_Delete(int32_t index) {
  VertexBuffer* vb = VertexBuffer_Get(index);
  if (vb == nullptr) return;
  std::free(vb->data);
  if (vb->device != nullptr) {
    vb->device->Release();
    delete vb->device;
  }
  delete vb;
  VertexBufferDetail::g_table[static_cast<size_t>(index)] = nullptr;
}

void VertexBuffer_Resize(VertexBuffer* vb, int32_t capacity) {
  if (vb->capacity == capacity) return;
  vb->data = static_cast<uint8_t*>(std::realloc(vb->data, static_cast<size_t>(capacity > 0 ? capacity : 1)));
  if (capacity > vb->capacity) std::memset(vb->data + vb->capacity, 0, static_cast<size_t>(capacity - vb->capacity));
  vb->capacity = capacity;
}

void VertexBuffer_ReleaseDeviceBuffers() {
  for (VertexBuffer* vb : VertexBufferDetail::g_table) {
    if (vb == nullptr || vb->device == nullptr) continue;
    vb->device->Release();
    delete vb->device;
    vb->device = nullptr;
  }
}

void Vertex_SelectWriters(bool) {}

namespace bw {

bool VertexBuffer_Describe(int32_t index, VertexBufferView& out) {
  const VertexBuffer* vb = VertexBuffer_Get(index);
  if (vb == nullptr) return false;
  const VertexFormat* f = vb->format >= 0 ? VertexFormat_Get(static_cast<uint32_t>(vb->format)) : nullptr;
  out.bytes = vb->frozen ? nullptr : vb->data;
  out.vertexCount = vb->vertexCount;
  out.stride = f != nullptr ? f->stride : 0;
  out.frozen = vb->frozen;
  return true;
}

void VertexBuffers_Free() {
  for (size_t i = 0; i < VertexBufferDetail::g_table.size(); ++i) VertexBuffer_Delete(static_cast<int32_t>(i));
  VertexBufferDetail::g_table.clear();
}

}  // namespace bw
