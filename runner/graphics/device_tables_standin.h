#pragma once
// Stand-in until runner/graphics builds the device's vertex buffers: a table that answers the
// vertex buffer lookups (the buffer built-ins reach it through the runtime hook table, which
// Graphics_FillRuntimeHooks sets); the table functions are test support that fills it.

#include <cstdint>
#include <vector>

#include "runner/value/runtime_hooks.h"  // VertexBufferView

namespace bw {

bool VertexBuffer_Describe(int32_t index, VertexBufferView& out);

// Sets the vertex buffer entry of the runtime hook table.
void Graphics_FillRuntimeHooks();

// Adds (or replaces) vertex buffer `id`. stride 0 stands for a buffer without a vertex format.
// The bytes are zero-extended to stride × vertexCount when shorter.
void VertexBufferTable_Add(int32_t id, std::vector<uint8_t> bytes, int32_t vertexCount,
                           int32_t stride, bool frozen);
void VertexBufferTable_Clear();

}  // namespace bw
