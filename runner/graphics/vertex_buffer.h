#pragma once
// Script vertex buffers: written vertex by vertex in a vertex format between vertex_begin and
// vertex_end, drawn through the batch or, once frozen, straight from a device buffer.

#include <cstdint>

#include "runner/value/memory/runtime_hooks.h"  // VertexBufferView

struct DeviceVertexBuffer;
struct VertexFormat;

struct VertexBuffer {
  uint8_t* data = nullptr;
  int32_t capacity = 0;
  int32_t writePosition = 0;
  int32_t elementCounter = 0;
  int32_t elementsPerVertex = 0;
  uint32_t writtenMask = 0;
  int32_t vertexCount = 0;
  bool frozen = false;
  int32_t buildingFormat = -1;
  int32_t format = -1;
  VertexFormat* buildingRecord = nullptr;
  DeviceVertexBuffer* device = nullptr;
};

namespace bw {
int32_t VertexBuffer_Create(int32_t capacity);
VertexBuffer* VertexBuffer_Get(int32_t index);
int32_t VertexBuffer_Freeze(VertexBuffer* buffer);
void VertexBuffer_Submit(int32_t index, int32_t type, const RValue& texture, int32_t first,
                                 int32_t count);
void VertexBuffer_Resize(VertexBuffer* buffer, int32_t capacity);
void VertexBuffer_ReleaseDeviceBuffers();
// Registers the checked forms of the writers (checks on) or the fast forms.
void Vertex_SelectWriters(bool checksOn);

// What the buffer built-ins read of a vertex buffer.
struct VertexBufferView {
  const uint8_t* bytes = nullptr;
  int32_t vertexCount = 0;
  int32_t stride = 0;  // 0 when the buffer has no vertex format
  bool frozen = false;
};
bool Graphics_VertexBufferDescribe(int32_t index, VertexBufferView& out);
// Game end: every vertex buffer deleted.
void Graphics_VertexBuffersFree();
void Graphics_VertexBufferDelete(int32_t index);
// The built-ins of the vertex buffers.
void Graphics_VertexBufferBuiltinsRegister();
}  // namespace bw
