// The buffer built-ins: argument reading and result packing around IBuffer and the buffer table.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "runner/value/memory/handle_type.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_builtins.h"
#include "runner/io/buffer_internal.h"
#include "runner/io/buffer_table.h"
#include "runner/io/mutex.h"
#include "runner/io/base64.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bi = bw::buffer_internal;

namespace bw {
namespace {


void Real(RValue& r, double d) { bi::SetReal(r, d); }

void Bool(RValue& r, bool b) {
  RValue_Release(&r);
  r.real = b ? 1.0 : 0.0;
  r.flags = 0;
  r.kind = KIND_BOOL;
}

// The handle reader checks only that the index lies in the table: an empty entry (a deleted
// buffer) is each built-in's own case, with its own message or none at all.
int32_t BufferIndexArg(RValue* args, int i) {
  return Arg_GetHandleInRange(args, i, bw::kHandleBuffer, Io_BufferTableCapacity(), nullptr, false,
                                   false);
}

// Reads a buffer argument through the handle reader; null (after "Illegal Buffer Index %d")
// when the index holds no buffer.
IBuffer* BufferArg(RValue* args, int i, int32_t* indexOut = nullptr, bool report = true) {
  const int32_t index = BufferIndexArg(args, i);
  if (indexOut) *indexOut = index;
  IBuffer* b = Buffer_Get(index);
  if (b == nullptr && report) Runtime_ReportError("Illegal Buffer Index %d", index);
  return b;
}

// The kinds buffer_exists and the property readers look at; others give their quiet answer.
bool QuietIndexKind(const RValue& v) {
  switch (v.Kind()) {
    case KIND_REAL: case KIND_STRING: case KIND_INT32: case KIND_INT64: case KIND_BOOL: case KIND_REF:
      return true;
    default:
      return false;
  }
}

IBuffer* QuietBufferArg(RValue* args) {
  if (!QuietIndexKind(args[0])) return nullptr;
  const int32_t index = Arg_GetHandleInRange(args, 0, bw::kHandleBuffer, Io_BufferTableCapacity(),
                                                  nullptr, true, true);
  return Buffer_Get(index);
}

// The built-ins that turn a range of a buffer (offset, count) into a value: digests, checksum,
// base64 text.
template <void (IBuffer::*Over)(RValue&, int32_t, int32_t)>
void RangeToValue(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  if (b == nullptr) return;
  (b->*Over)(result, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

}  // namespace

void Io_Builtin_buffer_create(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t size = Arg_GetInt32(args, 0);
  const int32_t kind = Arg_GetInt32(args, 1);
  const int32_t alignment = Arg_GetInt32(args, 2);
  Real(result, -1);
  if (size < 0) {
    Runtime_ReportError("buffer_create: Illegal size %d", size);
    return;
  }
  if (alignment < 1 || alignment > 1024) {
    Runtime_ReportError("buffer_create: Illegal alignment size %d", alignment);
    return;
  }
  const int32_t index = Buffer_Create(size, kind, alignment);
  if (index >= 0) Io_BufferMakeReference(result, index);
}

void Io_Builtin_buffer_delete(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t users = Io_BufferDeleteUnlessInUse(BufferIndexArg(args, 0));
  if (users > 0) Runtime_ReportError("Cannot delete buffer, it's in use by %d others", users);
}

void Io_Builtin_buffer_write(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  int32_t index;
  IBuffer* b = BufferArg(args, 0, &index);
  Real(result, -1);
  if (b == nullptr) return;
  const int32_t type = Arg_GetInt32(args, 1);
  if (args[2].Kind() == KIND_UNDEFINED)
    Runtime_ReportError("%s: argument 3 incorrect type (%s) expecting a Number (ZaDA)",
                             "buffer_write", "undefined");
  Real(result, b->Write(type, args[2]));
}

void Io_Builtin_buffer_read(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  Real(result, 0);
  if (b == nullptr) return;
  const int32_t type = Arg_GetInt32(args, 1);
  if (b->Read(type, result) != 0 && result.Kind() == KIND_REAL && result.real == -3.0) {
    Real(result, 0);
    Runtime_ReportError("Attempting to read from outside the buffer, returning 0");
  }
}

void Io_Builtin_buffer_poke(RValue&, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  if (b == nullptr) return;
  b->Poke(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), args[3]);
}

void Io_Builtin_buffer_peek(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  if (b == nullptr) return;
  b->Peek(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), result);
}

void Io_Builtin_buffer_seek(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  Real(result, -1);
  if (b == nullptr) return;
  Real(result, b->Seek(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

void Io_Builtin_buffer_save(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Real(result, 0);
  IBuffer* b = BufferArg(args, 0);
  if (b == nullptr) return;
  b->SaveRegion(Arg_GetString(args, 1), 0, -1);
}

void Io_Builtin_buffer_save_ext(RValue&, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  if (b == nullptr) return;
  b->SaveRegion(Arg_GetString(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
}

void Io_Builtin_buffer_load(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* name = Arg_GetString(args, 0);
  Real(result, -1);
  auto* b = new Buffer_Standard();
  if (!b->LoadRegion(name, 0, -1, 0)) {
    delete b;
    Console_DebugPrintf("ERROR!!! :: Failed to open file: %s for buffer_load()\n", name);
    return;
  }
  b->m_Position = 0;
  const int32_t index = Io_BufferAddToTable(b);
  if (index >= 0) Io_BufferMakeReference(result, index);
}

void Io_Builtin_buffer_load_ext(RValue&, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  if (b == nullptr) return;
  b->LoadRegion(Arg_GetString(args, 1), 0, -1, Arg_GetInt32(args, 2));
}

void Io_Builtin_buffer_load_partial(RValue&, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  if (b == nullptr) return;
  b->LoadRegion(Arg_GetString(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                Arg_GetInt32(args, 4));
}

void Io_Builtin_buffer_copy(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Real(result, 0);
  int32_t srcIndex, dstIndex;
  IBuffer* src = BufferArg(args, 0, &srcIndex, false);
  IBuffer* dst = BufferArg(args, 3, &dstIndex, false);
  if (src == nullptr) {
    Runtime_ReportError("Illegal Source Buffer Index %d", srcIndex);
    return;
  }
  if (dst == nullptr) {
    Runtime_ReportError("Illegal Destination Buffer Index %d", dstIndex);
    return;
  }
  if (src == dst) {
    Runtime_ReportError("Source and Destination buffers can't be the same");
    return;
  }
  src->CopyTo(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), dst, Arg_GetInt32(args, 4));
}

void Io_Builtin_buffer_copy_stride(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Real(result, 0);
  const int32_t srcIndex = Arg_GetInt32(args, 0);
  int64_t srcOffset = Arg_GetInt32(args, 1);
  const int64_t size = Arg_GetInt32(args, 2);
  const int64_t srcStride = Arg_GetInt32(args, 3);
  const int64_t count = Arg_GetInt32(args, 4);
  const int32_t dstIndex = Arg_GetInt32(args, 5);
  int64_t dstOffset = Arg_GetInt32(args, 6);
  const int64_t dstStride = Arg_GetInt32(args, 7);
  IBuffer* src = Buffer_Get(srcIndex);
  IBuffer* dst = Buffer_Get(dstIndex);
  if (src == nullptr) {
    Runtime_ReportError("Illegal Source Buffer Index %d", srcIndex);
    return;
  }
  if (dst == nullptr) {
    Runtime_ReportError("Illegal Destination Buffer Index %d", dstIndex);
    return;
  }
  if (src == dst) {
    Runtime_ReportError("Source and Destination buffers can't be the same");
    return;
  }
  if (srcOffset < 0 && src->m_Size > 0) srcOffset = bi::Mod(srcOffset, src->m_Size);
  if (size < 0) {
    Runtime_ReportError("Size cannot be a negative number");
    return;
  }
  if (count < 0) {
    Runtime_ReportError("Count cannot be a negative number");
    return;
  }
  if (size == 0 || count == 0) return;
  if (dstOffset < 0 && dst->m_Size > 0) dstOffset = bi::Mod(dstOffset, dst->m_Size);
  if (dst->m_Kind == buffer_grow) {
    const int64_t need = std::max(dstOffset, dstOffset + dstStride * (count - 1)) + size;
    if (need <= INT32_MAX && dst->m_Size < need) dst->Resize(static_cast<int32_t>(need));
  }
  const bool srcWrap = src->m_Kind == buffer_wrap;
  const bool dstWrap = dst->m_Kind == buffer_wrap;
  for (int64_t block = 0; block < count; ++block) {
    for (int64_t i = 0; i < size; ++i) {
      int64_t s = srcOffset + i;
      int64_t d = dstOffset + i;
      if (s < 0 || s >= src->m_Size) {
        if (!srcWrap || src->m_Size <= 0) return;
        s = bi::Mod(s, src->m_Size);
      }
      if (d < 0 || d >= dst->m_Size) {
        if (!dstWrap || dst->m_Size <= 0) return;
        d = bi::Mod(d, dst->m_Size);
      }
      dst->m_pData[d] = src->m_pData[s];
      dst->m_UsedSize = std::max<int32_t>(dst->m_UsedSize, static_cast<int32_t>(d + 1));
    }
    srcOffset += srcStride;
    dstOffset += dstStride;
  }
}

void Io_Builtin_buffer_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Bool(result, QuietBufferArg(args) != nullptr);
}

void Io_Builtin_buffer_get_type(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = QuietBufferArg(args);
  Real(result, b ? b->m_Kind : -1);
}

void Io_Builtin_buffer_get_alignment(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = QuietBufferArg(args);
  Real(result, b ? b->m_Alignment : -1);
}

void Io_Builtin_buffer_fill(RValue&, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  if (b == nullptr) return;
  b->Fill(Arg_GetInt32(args, 1), Arg_GetInt32(args, 4), Arg_GetInt32(args, 2), args[3], -1, true);
}

void Io_Builtin_buffer_get_size(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  Real(result, b ? b->m_Size : -1);
}

void Io_Builtin_buffer_tell(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  Real(result, b ? b->m_Position : -1);
}

void Io_Builtin_buffer_resize(RValue&, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  if (b == nullptr) return;
  b->Resize(Arg_GetInt32(args, 1));
}

void Io_Builtin_buffer_md5(RValue& r, CInstance* a, CInstance* b, int n, RValue* args) {
  RangeToValue<&IBuffer::MD5>(r, a, b, n, args);
}

void Io_Builtin_buffer_sha1(RValue& r, CInstance* a, CInstance* b, int n, RValue* args) {
  RangeToValue<&IBuffer::SHA1>(r, a, b, n, args);
}

void Io_Builtin_buffer_crc32(RValue& r, CInstance* a, CInstance* b, int n, RValue* args) {
  RangeToValue<&IBuffer::CRC32>(r, a, b, n, args);
}

void Io_Builtin_buffer_base64_encode(RValue& r, CInstance* a, CInstance* b, int n, RValue* args) {
  RangeToValue<&IBuffer::Base64Encode>(r, a, b, n, args);
}

void Io_Builtin_buffer_base64_decode(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* text = Arg_GetString(args, 0);
  Real(result, -1);
  auto* b = new Buffer_Standard(0, buffer_grow, 1);
  if (!b->Base64DecodeInto(text, 0, -1)) {
    delete b;
    return;
  }
  const int32_t index = Io_BufferAddToTable(b);
  if (index >= 0) Io_BufferMakeReference(result, index);
}

void Io_Builtin_buffer_base64_decode_ext(RValue&, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  if (b == nullptr) return;
  b->Base64DecodeInto(Arg_GetString(args, 1), Arg_GetInt32(args, 2), -1);
}

IBuffer* Io_BufferBuiltinArg(RValue* args, int i, int32_t* indexOut, bool report) {
  return BufferArg(args, i, indexOut, report);
}

void Io_Builtin_buffer_sizeof(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Real(result, Buffer_DataTypeSize(Arg_GetInt32(args, 0)));
}

void Io_Builtin_buffer_get_address(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  RValue_Release(&result);
  result.ptr = b ? b->m_pData : nullptr;
  result.flags = 0;
  result.kind = KIND_PTR;
}

void Io_Builtin_buffer_set_used_size(RValue&, CInstance*, CInstance*, int, RValue* args) {
  IBuffer* b = BufferArg(args, 0);
  if (b == nullptr) return;
  const int32_t size = Arg_GetInt32(args, 1);
  if (size < 0) {
    Runtime_ReportError("Illegal size passed to buffer_set_used_size %d", size);
    return;
  }
  b->m_UsedSize = std::min(std::max(b->m_UsedSize, size), b->m_Size);
}


namespace {

void WrapNewBlock(RValue& result, IBuffer* source, uint8_t* block, int32_t size) {
  if (block == nullptr || size <= 0) {
    std::free(block);
    return;
  }
  const bool fast = source->m_Kind == buffer_fast;
  const int32_t index = Buffer_CreateFromMemory(block, size, true, source->m_Kind, source->m_Alignment);
  if (fast) std::free(block);  // the fast buffer copied the bytes
  if (index >= 0) Io_BufferMakeReference(result, index);
}

}  // namespace

void Io_Builtin_buffer_compress(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Real(result, -1);
  IBuffer* b = BufferArg(args, 0, nullptr, false);
  if (b == nullptr) {
    Runtime_ReportError("Error in buffer_compress(): Illegal Buffer Index");
    return;
  }
  int32_t size = 0;
  uint8_t* block = b->Compress(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), size);
  WrapNewBlock(result, b, block, size);
}

void Io_Builtin_buffer_decompress(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Real(result, -1);
  IBuffer* b = BufferArg(args, 0, nullptr, false);
  if (b == nullptr) {
    Runtime_ReportError("Error in buffer_decompress(): Illegal Buffer Index");
    return;
  }
  int32_t size = 0;
  uint8_t* block = b->Decompress(size);
  WrapNewBlock(result, b, block, size);
}

void Io_BufferDecompressSoundPart(RValue& result, const RValue& buffer) {
  Real(result, -1);
  IBuffer* b = BufferArg(const_cast<RValue*>(&buffer), 0, nullptr, false);
  if (b == nullptr) return;
  int32_t size = 0;
  bool whole = false;
  uint8_t* block = b->DecompressSoundPart(size, whole);
  WrapNewBlock(result, b, block, size);
}

}  // namespace bw
