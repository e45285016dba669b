#pragma once
// Stand-ins for routines other branches own, until their real definitions arrive. Each entry
// names its owner; delete it when the owner's definition lands (duplicate symbol at link time).

#include <cstdint>

#include "runner/value/rvalue.h"

// --- owner: value (argument readers and conversions: declared there, not yet defined) ---
#include "runner/value/arg_readers.h"
#include "runner/value/rvalue_convert.h"

namespace bw {

// --- owner: graphics (surfaces and vertex buffers) ---
struct SurfacePixels {
  int32_t width = 0;
  int32_t height = 0;
  int32_t format = 6;  // surface_rgba8unorm
};
// True when the surface exists and has a ready texture; fills its size and format.
bool Surface_Describe(int32_t surface, SurfacePixels& out);
// Reads back the whole colour (or depth) texture into dst (width*height*bpp bytes).
bool Surface_ReadPixels(int32_t surface, bool depth, uint8_t* dst, int32_t size);
bool Surface_WritePixels(int32_t surface, bool depth, const uint8_t* src, int32_t size);

struct VertexBufferView {
  const uint8_t* bytes = nullptr;
  int32_t vertexCount = 0;
  int32_t stride = 0;  // 0 when the buffer has no vertex format
  bool frozen = false;
};
bool VertexBuffer_Describe(int32_t index, VertexBufferView& out);

}  // namespace bw

#include "runner/main/base64.h"
#include "runner/main/crc32.h"

#include "runner/main/consoles.h"

// --- owner: core built-ins (ds_map table; every async_load map is built with it) ---
// count triples {const char* key, double real, const char* text-or-null}.
int32_t DsMap_CreateFromTriples(int32_t count, ...);
void DsMap_Destroy(int32_t index);
namespace bw {
// Test support for the stand-in table: live maps and one key's value.
int32_t SeamDsMap_LiveCount();
bool SeamDsMap_Find(int32_t index, const char* key, double* real, const char** text);
}  // namespace bw

// --- owner: HTTP requests (runner/io): collects finished worker threads, starts waiting ones ---
void Http_PollThreads();

// --- event dispatch (runner/main/async_pass.cpp): performs event (7, subtype) on every
// instance of every object type that has it, skipping destroyed, deactivated and newly created
// instances ---
namespace bw {
void Async_DispatchToInstances(int32_t subtype);
}  // namespace bw

// --- owner: sequences: the current room's sequences receive the event first ---
namespace bw {
void Async_DispatchToRoomSequences(int32_t subtype);
}  // namespace bw

// --- event phases (runner/main/async_pass.cpp): the deferred script calls ---
namespace bw {
// Calls the function value with one argument, the global object as self and other.
void Async_CallDeferred(const RValue& function, RValue* argument);
}  // namespace bw
