// The array result writers: new arrays of reals or of reals and strings, growing an array by one
// copied element, and lengths.

#include "runner/value/heap/array_results.h"

#include <gtest/gtest.h>

#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw::code_test {
namespace array_results_cases {

class ArrayResults : public CodeTest {};

TEST_F(ArrayResults, NewArraysOfRealsAndStrings) {
  RValue r = String("old");
  const double reals[3] = {1.5, -2, 7};
  ArrayValue_FromReals(r, 3, reals);
  ASSERT_EQ(r.Kind(), uint32_t(KIND_ARRAY));
  ASSERT_EQ(ArrayValue_Length(&r), 3);
  EXPECT_EQ(r.arr->elements[1].real, -2);
  EXPECT_EQ(r.arr->elements[2].Kind(), uint32_t(KIND_REAL));
  ArrayValue_FromReals(r, 0, nullptr);
  EXPECT_EQ(r.Kind(), uint32_t(KIND_ARRAY));
  EXPECT_EQ(ArrayValue_Length(&r), 0);
  const char* texts[3] = {nullptr, "two", nullptr};
  ArrayValue_FromRealsOrStrings(r, 3, reals, texts);
  ASSERT_EQ(ArrayValue_Length(&r), 3);
  EXPECT_EQ(r.arr->elements[0].real, 1.5);
  EXPECT_EQ(Text(r.arr->elements[1]), "two");
  EXPECT_EQ(r.arr->elements[2].real, 7);
  RValue_ReleaseIfRef(&r);
}

// Appending copies the value with its reference; a value that is no array is left alone.
TEST_F(ArrayResults, AppendGrowsArraysOnly) {
  RValue a;
  a.flags = 0;
  Value_InitUndefined(&a);
  Value_ResultSetNewArray(a, 1);
  RValue s = String("text");
  ArrayValue_Append(&a, &s);
  ASSERT_EQ(ArrayValue_Length(&a), 2);
  EXPECT_EQ(a.arr->elements[0].real, 0);
  EXPECT_EQ(Text(a.arr->elements[1]), "text");
  RValue_ReleaseIfRef(&s);
  EXPECT_EQ(Text(a.arr->elements[1]), "text") << "the element holds its own reference";
  // An element of the same array appended to it survives the growth.
  ArrayValue_Append(&a, &a.arr->elements[1]);
  ASSERT_EQ(ArrayValue_Length(&a), 3);
  EXPECT_EQ(Text(a.arr->elements[2]), "text");

  RValue notArray;
  notArray.flags = 0;
  RValue_InitReal(&notArray, 4);
  ArrayValue_Append(&notArray, &s);
  EXPECT_EQ(notArray.Kind(), uint32_t(KIND_REAL));
  EXPECT_EQ(notArray.real, 4);
  EXPECT_EQ(ArrayValue_Length(&notArray), -1);
  RValue_ReleaseIfRef(&a);
}

}  // namespace array_results_cases
}  // namespace bw::code_test
