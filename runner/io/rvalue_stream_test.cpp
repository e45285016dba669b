/*
 * Writes values into a byte buffer, rewinds and reads them back, to hold writer and reader to one
 * layout. The damaged-data tests write kind and length words by hand instead, to give the reader
 * lengths that do not fit the data. Writing and reading share the buffer's one position, so a seek
 * to the start comes between them. Strings read back are released by the test, while arrays are
 * left to the collector.
 */
#include "runner/io/rvalue_stream.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runner/io/buffer.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/script_array.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"

namespace bw::rvalue_stream_test {

using namespace bw::value_test;
// Other test files of this folder have a text helper of the same name.
using bw::value_test::Str;

// Reads into an unset value because the reader overwrites its target without releasing it. Bytes
// left by an earlier, longer value do no harm, as reading stops where the new value ends.
RValue RoundTrip(const RValue& v, IBuffer& buffer) {
  buffer.Seek(buffer_seek_start, 0);
  RValue_WriteToBuffer(&v, &buffer);
  buffer.Seek(buffer_seek_start, 0);
  RValue out = Unset();
  RValue_ReadFromBuffer(&out, &buffer);
  return out;
}

TEST(RValueStream, ScalarKindsComeBackWithKindAndPayload) {
  Buffer_Standard buffer(16, buffer_grow, 1);
  const RValue cases[] = {Real(-2.75),         Bool(true),         Int32(-123456),
                          Int64(-(int64_t{1} << 50)), Ref(0x1000001, 42), Ptr(reinterpret_cast<void*>(uintptr_t{0xDEADBEEF12})),
                          Undefined(),         OfKind(KIND_NULL)};
  for (const RValue& v : cases) {
    const RValue out = RoundTrip(v, buffer);
    EXPECT_EQ(out.kind, v.kind) << Value_KindNameOfKind(v.kind);
    // The reader clears all 64 payload bits before it sets a 32-bit integer, so the upper half
    // must be zero: -123456 is expected as 4294843840. Undefined and null store no payload.
    EXPECT_EQ(out.i64, v.kind == KIND_INT32 ? static_cast<int64_t>(static_cast<uint32_t>(v.i32)) : v.i64)
        << Value_KindNameOfKind(v.kind);
  }
}

TEST(RValueStream, StringsArraysAndStructs) {
  Buffer_Standard buffer(16, buffer_grow, 1);
  Str s("saved text");
  RValue out = RoundTrip(s.value(), buffer);
  EXPECT_NE(out.str, s.value().str);  // a new copied string
  EXPECT_STREQ(Value_StringText(&out), "saved text");
  RValue_Release(&out);

  RValue nullString = OfKind(KIND_STRING);
  out = RoundTrip(nullString, buffer);
  EXPECT_STREQ(Value_StringText(&out), "\x04");  // the buffer's placeholder for a null text
  RValue_Release(&out);

  RValue inner = OfKind(KIND_ARRAY);
  inner.arr = ScriptArray_Create();
  Value_ScriptArrayResize(inner.arr, 2);
  RValue_InitString(&inner.arr->elements[0], "deep");
  inner.arr->elements[1] = Int32(9);
  RValue outer = OfKind(KIND_ARRAY);
  outer.arr = ScriptArray_Create();
  Value_ScriptArrayResize(outer.arr, 4);
  outer.arr->elements[0] = Real(1.5);
  outer.arr->elements[1] = inner;
  outer.arr->elements[2] = OfKind(KIND_ARRAY);  // an array value without a record
  outer.arr->elements[3] = Int64(77);
  out = RoundTrip(outer, buffer);
  ASSERT_EQ(out.kind, static_cast<uint32_t>(KIND_ARRAY));
  ASSERT_NE(out.arr, outer.arr);
  ASSERT_EQ(out.arr->length, 4);
  EXPECT_EQ(out.arr->elements[0].real, 1.5);
  const RValue& deep = out.arr->elements[1];
  ASSERT_EQ(deep.kind, static_cast<uint32_t>(KIND_ARRAY));
  ASSERT_EQ(deep.arr->length, 2);
  EXPECT_STREQ(Value_StringText(&deep.arr->elements[0]), "deep");
  EXPECT_EQ(deep.arr->elements[1].i32, 9);
  // An array written without a record comes back as a new empty array.
  ASSERT_EQ(out.arr->elements[2].kind, static_cast<uint32_t>(KIND_ARRAY));
  ASSERT_NE(out.arr->elements[2].arr, nullptr);
  EXPECT_EQ(out.arr->elements[2].arr->length, 0);
  EXPECT_EQ(out.arr->elements[3].i64, 77);  // and what follows it is read in step
  RValue_Release(&deep.arr->elements[0]);
  RValue_Release(&inner.arr->elements[0]);

  RValue structValue = OfKind(KIND_OBJECT);
  // Any non-null pointer will do: for this kind the writer stores only the kind word and never
  // follows the pointer, and the reader leaves the payload zero.
  structValue.ptr = &buffer;
  out = RoundTrip(structValue, buffer);
  EXPECT_EQ(out.kind, static_cast<uint32_t>(KIND_OBJECT));
  EXPECT_EQ(out.ptr, nullptr);

  RValue flagged = Real(8);
  flagged.kind |= 0x02000000;  // upper kind bits: the kind word alone
  buffer.Seek(buffer_seek_start, 0);
  // The writer's switch compares the whole kind, so the extra bit matches no case and the 8-byte
  // real is left out.
  RValue_WriteToBuffer(&flagged, &buffer);
  EXPECT_EQ(buffer.m_Position, 4);
}

// The element budget is taken before the kind word is read: 64 / 4 = 16, so 0x7fffffff is refused.
// The second length, -3, needs the sign test, since it would pass the budget test.
TEST(RValueStream, DamagedArrayLengthReadsAsAnEmptyArray) {
  Buffer_Standard buffer(64, buffer_fixed, 1);
  RValue kind = Real(KIND_ARRAY);
  RValue length = Real(0x7fffffff);
  buffer.Write(buffer_u32, kind);
  buffer.Write(buffer_s32, length);
  buffer.Seek(buffer_seek_start, 0);
  RValue out = Unset();
  RValue_ReadFromBuffer(&out, &buffer);
  ASSERT_EQ(out.kind, static_cast<uint32_t>(KIND_ARRAY));
  ASSERT_NE(out.arr, nullptr);
  EXPECT_EQ(out.arr->length, 0);

  buffer.Seek(buffer_seek_start, 0);
  buffer.Write(buffer_u32, kind);
  RValue negative = Real(-3);
  buffer.Write(buffer_s32, negative);
  buffer.Seek(buffer_seek_start, 0);
  RValue_ReadFromBuffer(&out, &buffer);
  EXPECT_EQ(out.arr->length, 0);
}

// Counts the elements at all depths, but not the outermost value itself.
int64_t CountElements(const RValue& v) {
  if (v.kind != KIND_ARRAY || v.arr == nullptr) return 0;
  int64_t n = v.arr->length;
  for (int32_t i = 0; i < v.arr->length; ++i) n += CountElements(v.arr->elements[i]);
  return n;
}

// Nested lengths that each fit the buffer must not multiply: a wrap buffer laps round for ever, so
// only a budget shared by the whole value keeps the read linear in the buffer's size.
TEST(RValueStream, NestedDamagedLengthsShareOneBudget) {
  Buffer_Standard buffer(64, buffer_wrap, 1);
  RValue kind = Real(KIND_ARRAY);
  RValue length = Real(16);
  // Eight pairs of 4 + 4 bytes fill the buffer, so each element read finds another array header
  // asking for 16. The outer array takes the whole budget of 64 / 4 = 16, and its elements then
  // get length 0: 16 in all.
  for (int i = 0; i < 8; ++i) {
    buffer.Write(buffer_u32, kind);
    buffer.Write(buffer_s32, length);
  }
  buffer.Seek(buffer_seek_start, 0);
  RValue out = Unset();
  RValue_ReadFromBuffer(&out, &buffer);
  ASSERT_EQ(out.kind, static_cast<uint32_t>(KIND_ARRAY));
  EXPECT_LE(CountElements(out), 16);
}

TEST(RValueStream, ReadInt32UsesTheBuffersScratchValue) {
  Buffer_Standard buffer(8, buffer_fixed, 1);
  RValue n = Real(-77);
  buffer.Write(buffer_s32, n);
  buffer.Seek(buffer_seek_start, 0);
  EXPECT_EQ(IBuffer_ReadInt32(&buffer), -77);
}

}  // namespace bw::rvalue_stream_test
