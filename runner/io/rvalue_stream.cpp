#include "runner/io/rvalue_stream.h"

#include "runner/io/buffer.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// Nested arrays deeper than this are read as empty: a damaged or hostile save cannot exhaust the
// stack. Real data never nests anywhere near it.
constexpr int kMaxArrayNesting = 1000;

void WriteScratch(IBuffer* buffer, int32_t type, const RValue& value) {
  RValue_ReleaseIfRef(&buffer->m_Scratch);
  buffer->m_Scratch = value;
  buffer->Write(type, buffer->m_Scratch);
}

void WriteReal(IBuffer* buffer, int32_t type, double d) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, d);
  WriteScratch(buffer, type, v);
}

void WriteU64(IBuffer* buffer, int64_t n) {
  RValue v;
  v.flags = 0;
  RValue_InitInt64(&v, n);
  WriteScratch(buffer, buffer_u64, v);
}

void RvalueStreamWriteValue(const RValue* v, IBuffer* buffer) {
  const uint32_t kind = v->kind;
  WriteReal(buffer, buffer_u32, static_cast<double>(kind));
  switch (kind) {
    case KIND_REAL:
    case KIND_BOOL:
      WriteReal(buffer, buffer_f64, v->real);
      break;
    case KIND_STRING:
      buffer->WriteString(bw::Value_StringText(v));
      break;
    case KIND_ARRAY: {
      const ScriptArray* a = v->arr;
      // The reader always expects a length: an array value without a record is written as empty,
      // so the values after it are not read out of step.
      WriteReal(buffer, buffer_s32, a == nullptr ? 0.0 : static_cast<double>(a->length));
      if (a == nullptr) break;
      for (int32_t i = 0; i < a->length; ++i) RvalueStreamWriteValue(&a->elements[i], buffer);
      break;
    }
    case KIND_PTR:
    case KIND_INT64:
    case KIND_REF:
      WriteU64(buffer, v->i64);
      break;
    case KIND_INT32:
      WriteReal(buffer, buffer_s32, static_cast<double>(v->i32));
      break;
    default:
      break;
  }
}

double ReadReal(IBuffer* buffer, int32_t type) {
  buffer->Read(type, buffer->m_Scratch);
  return RValue_ToReal(&buffer->m_Scratch);
}

int64_t ReadU64(IBuffer* buffer) {
  buffer->Read(buffer_u64, buffer->m_Scratch);
  const RValue& s = buffer->m_Scratch;
  if ((s.kind & KIND_MASK) == KIND_INT64) return s.i64;
  return RValue_ToInt64(&s);
}

// `budget` is the number of elements the rest of the value may still hold: every element takes at
// least its 4-byte kind word, so a value read from n bytes holds at most n / 4 elements in all.
// Sharing one budget across the whole value keeps damaged nested lengths from multiplying.
void ReadValue(RValue* v, IBuffer* buffer, int depth, int64_t& budget) {
  v->i64 = 0;
  v->kind = static_cast<uint32_t>(IBuffer_ReadInt32(buffer));
  switch (v->kind) {
    case KIND_REAL:
    case KIND_BOOL:
      v->real = ReadReal(buffer, buffer_f64);
      break;
    case KIND_STRING: {
      buffer->Read(buffer_string, buffer->m_Scratch);
      const char* text = bw::Value_StringText(&buffer->m_Scratch);
      RValue_InitString(v, text != nullptr ? text : "");
      break;
    }
    case KIND_ARRAY: {
      int32_t length = IBuffer_ReadInt32(buffer);
      // A length the rest of the buffer cannot hold, or a negative one, is damaged data and reads
      // as an empty array.
      if (length < 0 || length > budget || depth >= kMaxArrayNesting) length = 0;
      budget -= length;
      ScriptArray* a = ScriptArray_Create();
      v->arr = a;
      if (a == nullptr || length == 0) break;
      Value_ScriptArrayResize(a, length);
      for (int32_t i = 0; i < a->length; ++i) ReadValue(&a->elements[i], buffer, depth + 1, budget);
      break;
    }
    case KIND_PTR:
    case KIND_INT64:
    case KIND_REF:
      v->i64 = ReadU64(buffer);
      break;
    case KIND_INT32:
      v->i32 = static_cast<int32_t>(ReadReal(buffer, buffer_s32));
      break;
    default:
      break;
  }
}

}  // namespace
}  // namespace bw

void bw::RValue_WriteToBuffer(const RValue* v, IBuffer* buffer) { bw::RvalueStreamWriteValue(v, buffer); }

void bw::RValue_ReadFromBuffer(RValue* v, IBuffer* buffer) {
  // A wrap buffer's reads lap round, so only its size bounds what one value can hold.
  const int64_t left = buffer->m_Kind == buffer_wrap ? buffer->m_Size
                                                      : int64_t{buffer->m_Size} - buffer->m_Position;
  int64_t budget = left > 0 ? left / 4 : 0;
  bw::ReadValue(v, buffer, 0, budget);
}

int32_t bw::IBuffer_ReadInt32(IBuffer* buffer) {
  buffer->Read(buffer_s32, buffer->m_Scratch);
  return bw::Arg_GetInt32(&buffer->m_Scratch, 0);
}
