// Stand-in until runner/graphics builds the vertex buffer table (see device_tables_standin.h).

#include "runner/graphics/device_tables_standin.h"

#include <cstring>
#include <utility>

#include "runner/io/buffer.h"

namespace bw::device_tables_standin_detail {

struct VertexBufferEntry {
  bool live = false;
  bool frozen = false;
  int32_t vertexCount = 0;
  int32_t stride = 0;
  std::vector<uint8_t> bytes;
};

// The index is the buffer's id; ids never added are entries that are not live.
std::vector<VertexBufferEntry> g_vertexBuffers;

template <class T>
T* LiveEntry(std::vector<T>& table, int32_t id) {
  if (id < 0 || static_cast<size_t>(id) >= table.size()) return nullptr;
  T& e = table[static_cast<size_t>(id)];
  return e.live ? &e : nullptr;
}

// The id must not be negative. Adding id 5 to an empty table makes six entries, five of them not
// live. Growth can move entries, so earlier entry pointers become invalid.
template <class T>
T& SlotFor(std::vector<T>& table, int32_t id) {
  if (static_cast<size_t>(id) >= table.size()) table.resize(static_cast<size_t>(id) + 1);
  return table[static_cast<size_t>(id)];
}

}  // namespace bw::device_tables_standin_detail

namespace sgt = bw::device_tables_standin_detail;

namespace bw {

bool VertexBuffer_Describe(int32_t index, VertexBufferView& out) {
  const sgt::VertexBufferEntry* v = sgt::LiveEntry(sgt::g_vertexBuffers, index);
  if (v == nullptr) return false;
  // The view borrows the table's bytes, so it must not be used after the entry is replaced or the
  // table cleared.
  out.bytes = v->bytes.empty() ? nullptr : v->bytes.data();
  out.vertexCount = v->vertexCount;
  out.stride = v->stride;
  out.frozen = v->frozen;
  return true;
}

void VertexBufferTable_Add(int32_t id, std::vector<uint8_t> bytes, int32_t vertexCount,
                           int32_t stride, bool frozen) {
  // A rejected call leaves any existing entry with that id as it was.
  if (id < 0 || vertexCount < 0 || stride < 0) return;
  sgt::VertexBufferEntry& v = sgt::SlotFor(sgt::g_vertexBuffers, id);
  v.live = true;
  v.frozen = frozen;
  v.vertexCount = vertexCount;
  v.stride = stride;
  v.bytes = std::move(bytes);
  const size_t need = static_cast<size_t>(vertexCount) * static_cast<size_t>(stride);
  // Short data is padded with zeros: 4 vertices of 20 bytes need 80, so 50 bytes gain 30. Longer
  // data is kept whole.
  if (v.bytes.size() < need) v.bytes.resize(need, 0);
}

void VertexBufferTable_Clear() { sgt::g_vertexBuffers.clear(); }

void Graphics_FillRuntimeHooks() {
  RuntimeHooks& hooks = Runtime_Hooks();
  hooks.vertexBufferDescribe = &VertexBuffer_Describe;
}

}  // namespace bw
