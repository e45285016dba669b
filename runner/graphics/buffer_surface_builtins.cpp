// The buffer built-ins that move bytes between a buffer and a surface or a vertex buffer: the
// device's work, so they stand with the device and read its tables directly.
#include "runner/graphics/buffer_surface_builtins.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "runner/graphics/surface_pixels.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/vertex_buffer.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_builtins.h"
#include "runner/io/buffer_internal.h"
#include "runner/io/buffer_table.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

void BufferSurfaceReal(RValue& r, double d) { buffer_internal::SetReal(r, d); }

// The old value is released before the fields are overwritten, so one result can be set twice, as
// the depth built-ins do: false at the start, the answer at the end.
void Bool(RValue& r, bool b) {
  RValue_Release(&r);
  r.real = b ? 1.0 : 0.0;
  r.flags = 0;
  r.kind = KIND_BOOL;
}

// The whole colour or depth texture, row by row at the buffer's position (get), or from an
// offset of the buffer (set); nothing when the surface has no ready texture or the sizes do not
// fit.
void GetSurface(IBuffer* b, int32_t surface) {
  SurfacePixels info;
  if (!Graphics_SurfaceDescribe(surface, info)) return;
  // Widened before multiplying: a 32768 by 32768 surface of 4-byte pixels needs 4294967296 bytes,
  // more than an int32_t holds.
  const int64_t row = int64_t(info.width) * Surface_FormatBytesPerPixel(info.format);
  const int64_t total = row * info.height;
  // The read takes its byte count as an int32_t, so a larger total stops here, before anything is
  // allocated.
  if (row <= 0 || total > INT32_MAX) return;
  std::vector<uint8_t> pixels(static_cast<size_t>(total));
  // The whole picture is read into memory of its own first, so a failed read has not written a
  // byte to the buffer.
  if (!Graphics_SurfaceReadPixels(surface, false, pixels.data(), static_cast<int32_t>(total))) return;
  // One write per row, each starting where the last one ended. A fixed buffer of 20 bytes takes
  // two 8-byte rows and skips the third, where a single write of all 24 bytes would be one block
  // that does not fit.
  for (int32_t y = 0; y < info.height; ++y)
    b->WriteBytes(buffer_u8, pixels.data() + y * row, static_cast<int32_t>(row));
}

// Works as GetSurface does but tells whether the depth could be read. The answer is about the
// surface: a row that finds no room in the buffer does not change it.
bool GetSurfaceDepth(IBuffer* b, int32_t surface) {
  SurfacePixels info;
  if (!Graphics_SurfaceDescribe(surface, info)) return false;
  // The depth texture holds one 32-bit value per pixel, whatever the colour format.
  const int64_t row = int64_t(info.width) * kSurfaceDepthBytesPerPixel;
  const int64_t total = row * info.height;
  if (row <= 0 || total > INT32_MAX) return false;
  std::vector<uint8_t> pixels(static_cast<size_t>(total));
  if (!Graphics_SurfaceReadPixels(surface, true, pixels.data(), static_cast<int32_t>(total))) return false;
  for (int32_t y = 0; y < info.height; ++y)
    b->WriteBytes(buffer_u8, pixels.data() + y * row, static_cast<int32_t>(row));
  return true;
}

// An upload goes all or nothing, unlike the row-wise read. It takes its bytes straight from the
// offset and neither uses nor moves the buffer's position.
void SetSurface(IBuffer* b, int32_t surface, int32_t offset) {
  SurfacePixels info;
  if (!Graphics_SurfaceDescribe(surface, info) || offset < 0) return;
  const int64_t total = int64_t(info.width) * info.height * Surface_FormatBytesPerPixel(info.format);
  // The block may end exactly at the size: 24 bytes at offset 6 fit a buffer of 30, at offset 7
  // they do not. The sum is made in 64 bits so that a large offset cannot wrap round and pass.
  if (int64_t(offset) + total > b->m_Size) return;
  Graphics_SurfaceWritePixels(surface, false, b->m_pData + offset, static_cast<int32_t>(total));
}

bool SetSurfaceDepth(IBuffer* b, int32_t surface, int32_t offset) {
  SurfacePixels info;
  if (!Graphics_SurfaceDescribe(surface, info) || offset < 0) return false;
  // Depth has its own pixel size: a 2 by 2 surface with one colour byte per pixel needs 4 bytes
  // for colour but 16 for depth.
  const int64_t total = int64_t(info.width) * info.height * kSurfaceDepthBytesPerPixel;
  if (int64_t(offset) + total > b->m_Size) return false;
  // The device has the last word: its refusal to write depth becomes the built-in's false.
  return Graphics_SurfaceWritePixels(surface, true, b->m_pData + offset, static_cast<int32_t>(total));
}

}  // namespace

namespace {

// Reads the buffer and the surface of the surface built-ins; false after a report.
bool SurfaceArgs(RValue* args, IBuffer** b, int32_t* surface) {
  *b = Io_BufferBuiltinArg(args, 0);
  // The buffer is tested before the surface, so a call with both wrong stops at the buffer.
  if (*b == nullptr) return false;
  *surface = Arg_GetHandle(args, 1, bw::kHandleSurface, false);
  // A surface whose texture is not ready exists; the transfer itself then does nothing.
  if (!Surface_Exists(*surface)) {
    Runtime_ReportError("surface does not exist %d", *surface);
    return false;
  }
  return true;
}

}  // namespace

void Graphics_Builtin_buffer_get_surface(RValue&, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b;
  int32_t surface;
  if (!SurfaceArgs(args, &b, &surface)) return;
  // GetSurface writes at the current position, so the seek has to come first. It also happens when
  // the surface then gives nothing.
  b->Seek(buffer_seek_start, Arg_GetInt32(args, 2));
  GetSurface(b, surface);
}

void Graphics_Builtin_buffer_get_surface_depth(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Set before the arguments are read, so that each early return below leaves a proper false in
  // the result.
  Bool(result, false);
  IBuffer* b;
  int32_t surface;
  if (!SurfaceArgs(args, &b, &surface)) return;
  b->Seek(buffer_seek_start, Arg_GetInt32(args, 2));
  Bool(result, GetSurfaceDepth(b, surface));
}

void Graphics_Builtin_buffer_set_surface(RValue&, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b;
  int32_t surface;
  if (!SurfaceArgs(args, &b, &surface)) return;
  SetSurface(b, surface, Arg_GetInt32(args, 2));
}

void Graphics_Builtin_buffer_set_surface_depth(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Bool(result, false);
  IBuffer* b;
  int32_t surface;
  if (!SurfaceArgs(args, &b, &surface)) return;
  Bool(result, SetSurfaceDepth(b, surface, Arg_GetInt32(args, 2)));
}

namespace {

// The checks shared by the vertex-buffer creators; false after a report.
bool CheckVertexSource(RValue* args, const char* prefix, VertexBufferView& vb, bool ext) {
  const int32_t index = Arg_GetHandle(args, 0, bw::kHandleVertexBuffer, false);
  // This has to be the first test, since it fills vb and the others read it.
  if (!Graphics_VertexBufferDescribe(index, vb)) {
    Runtime_ReportError("%sSpecified vertex buffer doesn't exist.", prefix);
    return false;
  }
  // Tested before the empty case, so a frozen vertex buffer without bytes is reported as frozen.
  if (vb.frozen) {
    Runtime_ReportError("%sCan't create buffer from frozen vertex buffer.", prefix);
    return false;
  }
  // The ext form lets a missing stride pass here, because CheckVertexRange reports it later with a
  // text of its own.
  if (vb.bytes == nullptr || vb.vertexCount <= 0 || (!ext && vb.stride <= 0)) {
    Runtime_ReportError("%sCan't create buffer from empty vertex buffer.", prefix);
    return false;
  }
  const int32_t alignment = Arg_GetInt32(args, 2);
  // Both ends are allowed: 1 and 1024 pass, 0 and 1025 are refused.
  if (alignment < 1 || alignment > 1024) {
    Runtime_ReportError("%sIllegal alignment size", prefix);
    return false;
  }
  return true;
}

// The vertex range of the ranged forms, counted from start and cut to the vertices there are;
// false after reporting a count, start or format that cannot give one.
bool CheckVertexRange(const char* prefix, const VertexBufferView& vb, int32_t start,
                      int32_t* count) {
  if (*count <= 0) {
    Runtime_ReportError("%sSpecified number of verts invalid.", prefix);
    return false;
  }
  // A start equal to the vertex count is refused too, so at least one vertex is left after the
  // start and the cut below cannot bring the count to 0.
  if (start < 0 || start >= vb.vertexCount) {
    Runtime_ReportError("%sSpecified start vertex out of range.", prefix);
    return false;
  }
  if (vb.stride <= 0) {
    Runtime_ReportError("%svertex format is invalid.", prefix);
    return false;
  }
  *count = std::min(*count, vb.vertexCount - start);
  // From here start + count is at most the vertex count and the stride is positive. With 3
  // vertices, start 1 and count 5, the count is now 2.
  return true;
}

// Makes a buffer of exactly the range's size and fills it. The callers put -1 in result
// beforehand, and that stays when the size is too large or no buffer could be made.
void MakeFromVertices(RValue& result, const VertexBufferView& vb, int32_t kind, int32_t alignment,
                      int32_t start, int32_t count) {
  const int64_t bytes = int64_t(vb.stride) * count;
  if (bytes > INT32_MAX) return;
  const int32_t index = Buffer_Create(static_cast<int32_t>(bytes), kind, alignment);
  if (index < 0) return;
  Io_BufferMakeReference(result, index);
  IBuffer* b = Buffer_Get(index);
  if (b == nullptr) {
    Runtime_ReportError("buffer_create_from_vertex_buffer: Error occurred created buffer");
    return;
  }
  const int64_t total = int64_t(vb.stride) * vb.vertexCount;
  // The source size is that of the whole vertex buffer, because the range is given as an offset
  // into it. Three 4-byte vertices from start 1 give source size 12, offset 4 and 8 bytes to copy.
  Buffer_CopyFromMemory(b, vb.bytes, static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)),
                          static_cast<int32_t>(int64_t(start) * vb.stride), static_cast<int32_t>(bytes), 0,
                          false, false, false);
}

}  // namespace

void Graphics_Builtin_buffer_create_from_vertex_buffer(RValue& result, CInstance*, CInstance*, int,
                                              RValue* args) {
  // Stands as the answer of a refused call; only a created buffer replaces it.
  BufferSurfaceReal(result, -1);
  VertexBufferView vb;
  if (!CheckVertexSource(args, "buffer_create_from_vertex_buffer: ", vb, false)) return;
  // The full range needs no CheckVertexRange: with ext false the source check has already asked
  // for a positive stride and vertex count.
  MakeFromVertices(result, vb, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), 0, vb.vertexCount);
}

void Graphics_Builtin_buffer_create_from_vertex_buffer_ext(RValue& result, CInstance*, CInstance*, int,
                                                  RValue* args) {
  BufferSurfaceReal(result, -1);
  VertexBufferView vb;
  const char* prefix = "buffer_create_from_vertex_buffer_ext: ";
  if (!CheckVertexSource(args, prefix, vb, true)) return;
  const int32_t start = Arg_GetInt32(args, 3);
  int32_t count = Arg_GetInt32(args, 4);
  // Cuts count in place, so the call below gets the shortened value.
  if (!CheckVertexRange(prefix, vb, start, &count)) return;
  MakeFromVertices(result, vb, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), start, count);
}

// Does its own source checks, since CheckVertexSource would read argument 2 as an alignment and
// here it is the vertex count. The order is source, start, count, destination, offset.
void Graphics_Builtin_buffer_copy_from_vertex_buffer(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const char* prefix = "buffer_copy_from_vertex_buffer: ";
  VertexBufferView vb;
  const int32_t vbIndex = Arg_GetHandle(args, 0, bw::kHandleVertexBuffer, false);
  if (!Graphics_VertexBufferDescribe(vbIndex, vb)) {
    Runtime_ReportError("%sIllegal Vertex Buffer Index", prefix);
    return;
  }
  if (vb.frozen) {
    Runtime_ReportError("%sCan't copy from frozen vertex buffer.", prefix);
    return;
  }
  // The stride is left to CheckVertexRange, which names the format as the fault.
  if (vb.bytes == nullptr || vb.vertexCount <= 0) {
    Runtime_ReportError("%sCan't copy from empty vertex buffer.", prefix);
    return;
  }
  const int32_t start = Arg_GetInt32(args, 1);
  int32_t count = Arg_GetInt32(args, 2);
  if (!CheckVertexRange(prefix, vb, start, &count)) return;
  // Looked up after the vertex checks, so a call with a bad range and a bad destination reports
  // the range.
  IBuffer* dst = Io_BufferBuiltinArg(args, 3, nullptr, false);
  if (dst == nullptr) {
    Runtime_ReportError("%sIllegal Destination Buffer Index", prefix);
    return;
  }
  const int64_t total = int64_t(vb.stride) * vb.vertexCount;
  const int64_t bytes = int64_t(vb.stride) * count;
  // One test covers all three narrowing casts below, as neither the start offset nor the byte
  // count can exceed the total.
  if (total > INT32_MAX) return;
  // The destination's kind picks what happens at its end: a grow buffer is enlarged, a wrap buffer
  // goes on at its start, and with both flags false the copy is cut.
  Buffer_CopyFromMemory(dst, vb.bytes, static_cast<int32_t>(total),
                          static_cast<int32_t>(int64_t(start) * vb.stride), static_cast<int32_t>(bytes),
                          Arg_GetInt32(args, 4), dst->m_Kind == buffer_grow, dst->m_Kind == buffer_wrap,
                          false);
}

}  // namespace bw
