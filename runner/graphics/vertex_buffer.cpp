/*
 * Keeps vertex buffers in a table whose slot numbers are the indices callers hold, and draws from
 * them. A buffer starts with zeroed heap bytes; freezing moves those bytes into a device buffer
 * and frees the heap copy, so afterwards the vertices can be drawn but not read back. Submitting
 * clips the requested range, resolves the texture, then takes one of three paths: a direct device
 * draw for a frozen buffer, one copy into the batch, or several batch copies for a list too large
 * for one request.
 */
#include "runner/graphics/vertex_buffer.h"
#include "runner/value/memory/runtime_hooks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_format.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"

namespace bw {
namespace {

// Null marks a free slot. The table owns the buffers, and a slot freed by a delete is given to a
// later create.
std::vector<VertexBuffer*> g_table;

// The texture argument of a submit: true with the texture (null for none), false after the report.
bool SubmitTexture(const RValue& arg, GPUTexture** out) {
  *out = nullptr;
  if (arg.Kind() == KIND_PTR) {
    // A texture page entry: its page's texture.
    const auto* page = static_cast<const TexturePageEntry*>(arg.ptr);
    // A null page or a page without a texture still succeeds and draws untextured, while a texture
    // id that cannot be resolved stops the submit.
    const TextureEntry* e =
        page != nullptr ? GR_Texture_Get(page->textureIndex, false, false, false, true) : nullptr;
    *out = e != nullptr ? e->texture : nullptr;
    return true;
  }
  const int32_t id = RValue_ToInt32(&arg);
  if (id == -1) return true;
  // A texture not loaded yet is queued and counts as missing for this draw.
  const TextureEntry* e = GR_Texture_EnsureLoaded(id, false, false, false, true)
                              ? GR_Texture_GetEntry(id)
                              : nullptr;
  if (e == nullptr || e->texture == nullptr) {
    Runtime_ReportError("vertex_submit: trying to use a texture that does not exist");
    return false;
  }
  *out = e->texture;
  return true;
}

}  // namespace
}  // namespace bw

int32_t bw::VertexBuffer_Create(int32_t capacity) {
  auto& t = bw::g_table;
  size_t slot = 0;
  while (slot < t.size() && t[slot] != nullptr) ++slot;
  // The search ended past a full table, so the slot is the first of the new ones: with 32 taken,
  // slot is 32 and the table grows to 64.
  if (slot == t.size()) t.resize(t.empty() ? 32 : t.size() * 2, nullptr);
  auto* vb = new VertexBuffer();
  // One byte is the least requested, so a zero capacity still gets real storage; capacity keeps
  // the value passed in.
  vb->data = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(capacity > 0 ? capacity : 1), 1));
  vb->capacity = capacity;
  t[slot] = vb;
  return static_cast<int32_t>(slot);
}

VertexBuffer* bw::VertexBuffer_Get(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= bw::g_table.size()) return nullptr;
  return bw::g_table[static_cast<size_t>(index)];
}

namespace bw {

void Graphics_VertexBufferDelete(int32_t index) {
  VertexBuffer* vb = VertexBuffer_Get(index);
  if (vb == nullptr) return;
  // A frozen buffer has null data, which free ignores; an unfrozen one has no device record.
  std::free(vb->data);
  if (vb->device != nullptr) {
    vb->device->Release();
    delete vb->device;
  }
  delete vb;
  g_table[static_cast<size_t>(index)] = nullptr;
}

}  // namespace bw

// The storage may move, so pointers into data must be taken again afterwards. Added bytes are
// zeroed, as in a new buffer.
void bw::VertexBuffer_Resize(VertexBuffer* vb, int32_t capacity) {
  if (vb->capacity == capacity) return;
  vb->data = static_cast<uint8_t*>(std::realloc(vb->data, static_cast<size_t>(capacity > 0 ? capacity : 1)));
  if (capacity > vb->capacity) std::memset(vb->data + vb->capacity, 0, static_cast<size_t>(capacity - vb->capacity));
  vb->capacity = capacity;
}

void bw::VertexBuffer_ReleaseDeviceBuffers() {
  for (VertexBuffer* vb : bw::g_table) {
    if (vb == nullptr || vb->device == nullptr) continue;
    vb->device->Release();
    delete vb->device;
    // Cleared so that a later delete of this buffer does not release the record a second time.
    vb->device = nullptr;
  }
}

// On failure the heap bytes are kept and the buffer stays writable, with -1 returned. On success
// the device holds writePosition bytes, so that field must cover the finished vertices.
int32_t bw::VertexBuffer_Freeze(VertexBuffer* vb) {
  auto* device = new DeviceVertexBuffer();
  if (!device->Create(static_cast<uint32_t>(vb->format), vb->vertexCount, 0)) {
    delete device;
    vb->frozen = false;
    return -1;
  }
  device->Upload(vb->data, vb->writePosition);
  vb->device = device;
  vb->frozen = true;
  std::free(vb->data);
  vb->data = nullptr;
  return 0;
}

void bw::VertexBuffer_Submit(int32_t index, int32_t type, const RValue& textureArg, int32_t first,
                                     int32_t count) {
  VertexBuffer* vb = VertexBuffer_Get(index);
  if (vb == nullptr) {
    bw::Runtime_ReportError("Vertex Submit being passed an invalid buffer index");
    return;
  }
  const int32_t wanted = count >= 0 ? count : vb->vertexCount;
  // Clips to the end of the buffer: with 10 vertices, first 4 and count -1, wanted is 10 and n
  // becomes 6. A first past the end gives n <= 0 and draws nothing.
  const int32_t n = first + wanted <= vb->vertexCount ? wanted : vb->vertexCount - first;
  if (n <= 0) return;
  GPUTexture* texture = nullptr;
  if (!bw::SubmitTexture(textureArg, &texture)) return;
  const VertexFormat* f = VertexFormat_Get(static_cast<uint32_t>(vb->format));
  // A frozen fan (6) falls through to the null data check below and is reported there.
  if (vb->frozen && type != 6) {
    if (f == nullptr) {
      bw::Runtime_ReportError("vertex_submit: vertex format invalid");
      return;
    }
    // Vertices already waiting go out first, so this direct draw keeps its place in the drawing
    // order.
    Graphics::FlushBatch();
    Graphics::DrawFrozenBuffer(type, n, first * f->stride, f->id, texture, vb->device);
    return;
  }
  if (f == nullptr || vb->data == nullptr) {
    bw::Runtime_ReportError("vertex_submit: vertex format invalid");
    return;
  }
  if (f->stride <= 0) return;  // a format without elements has nothing to draw
  // Bits 2 and 4 must both be set; the message ties them to position and colour.
  if ((f->usageMask & 6) != 6) {
    bw::Runtime_ReportError(
        "vertex_submit: vertex format not supported by fixed function emulation (at a minimum you need position and colour)");
    return;
  }
  const uint8_t* src = vb->data + static_cast<int64_t>(first) * f->stride;
  if (static_cast<int64_t>(n) * f->stride < Graphics::GetMaxBatchBytes() && n < Graphics::GetMaxBatchVerts()) {
    void* dst = Graphics::AllocVerts(type, texture, f->id, n);
    std::memcpy(dst, src, static_cast<size_t>(n) * static_cast<size_t>(f->stride));
    return;
  }
  // Points, lines and triangles stand alone and can be cut between primitives. Strips and fans
  // share vertices across any cut, so an oversized one is refused.
  const int32_t perPrimitive = type == 1 ? 1 : type == 2 ? 2 : type == 4 ? 3 : 0;
  if (perPrimitive == 0) {
    bw::Value_MainConsolePrintf("vertex_submit()::size exceeds maximum allowable size\n");
    return;
  }
  int32_t chunk = std::min(Graphics::GetMaxBatchVerts(), Graphics::GetMaxBatchBytes() / f->stride);
  // Rounded down to whole primitives: a limit of 1000 vertices gives chunks of 999 for triangles.
  chunk -= chunk % perPrimitive;
  for (int32_t done = 0; done < n;) {
    const int32_t k = std::min(n - done, chunk);
    void* dst = Graphics::AllocVerts(type, texture, f->id, k);
    std::memcpy(dst, src + static_cast<int64_t>(done) * f->stride, static_cast<size_t>(k) * static_cast<size_t>(f->stride));
    done += k;
  }
}

namespace bw {

bool Graphics_VertexBufferDescribe(int32_t index, VertexBufferView& out) {
  const VertexBuffer* vb = VertexBuffer_Get(index);
  if (vb == nullptr) return false;
  const VertexFormat* f = vb->format >= 0 ? VertexFormat_Get(static_cast<uint32_t>(vb->format)) : nullptr;
  // A frozen buffer still reports its count and stride, but has no bytes to show.
  out.bytes = vb->frozen ? nullptr : vb->data;
  out.vertexCount = vb->vertexCount;
  out.stride = f != nullptr ? f->stride : 0;
  out.frozen = vb->frozen;
  return true;
}


void Graphics_VertexBuffersFree() {
  // A delete empties the slot without shrinking the table, so the loop's bound holds; empty slots
  // are skipped by the delete itself.
  for (size_t i = 0; i < g_table.size(); ++i) Graphics_VertexBufferDelete(static_cast<int32_t>(i));
  g_table.clear();
}

}  // namespace bw
