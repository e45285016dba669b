/*
 * Builds the error value twice into one `result` and reads its members back by name: first with
 * full texts and two stack lines, then with null texts and a count of 0.
 */
#include "runner/interp/vm_error_values.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/script_array.h"

namespace bw::code_test {
namespace {

// The builder frees each line with MemoryManager::Free, so a literal cannot be passed; the + 1
// carries the terminator, 6 bytes for "outer".
char* Owned(const char* text) {
  char* copy = static_cast<char*>(MemoryManager::Alloc(std::strlen(text) + 1, __FILE__, __LINE__, false));
  std::memcpy(copy, text, std::strlen(text) + 1);
  return copy;
}

class ErrorValues : public CodeTest {};

TEST_F(ErrorValues, TheValueCarriesTheReportAndTakesTheLineTexts) {
  char* lines[] = {Owned("inner (line 3)"), Owned("outer")};
  // A string to start with gives the build an old value to release.
  RValue result = String("overwritten");
  Exception_MakeErrorValue(&result, "boom", "ERROR boom\nat inner", "inner", 3, lines, 2);
  EXPECT_EQ(lines[0], nullptr);
  EXPECT_EQ(lines[1], nullptr);
  // Stops the test on another kind, as the next lines read through `obj`.
  ASSERT_EQ(result.kind & KIND_MASK, KIND_OBJECT);
  EXPECT_STREQ(result.obj->className, "VxBWSException");
  RValue m;
  JS_Get(result.obj, &m, "message");
  EXPECT_EQ(Text(m), "boom");
  JS_Get(result.obj, &m, "longMessage");
  EXPECT_EQ(Text(m), "ERROR boom\nat inner");
  JS_Get(result.obj, &m, "script");
  EXPECT_EQ(Text(m), "inner");
  JS_Get(result.obj, &m, "line");
  EXPECT_EQ(m.real, 3);
  RValue stack;
  JS_Get(result.obj, &stack, "stacktrace");
  ASSERT_EQ(stack.kind & KIND_MASK, KIND_ARRAY);
  // Elements 0 and 1 are read next, so a shorter array must end the test here.
  ASSERT_EQ(stack.arr->length, 2);
  EXPECT_EQ(Text(stack.arr->elements[0]), "inner (line 3)");
  EXPECT_EQ(Text(stack.arr->elements[1]), "outer");
  // Null texts give empty strings, and no lines an empty array.
  Exception_MakeErrorValue(&result, nullptr, nullptr, nullptr, 0, nullptr, 0);
  JS_Get(result.obj, &m, "message");
  EXPECT_EQ(Text(m), "");
  JS_Get(result.obj, &stack, "stacktrace");
  ASSERT_EQ(stack.kind & KIND_MASK, KIND_ARRAY);
  EXPECT_EQ(stack.arr->length, 0);
}

}  // namespace
}  // namespace bw::code_test
