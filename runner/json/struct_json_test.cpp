/*
 * Checks, on one struct with a prototype, which members reach the JSON object: own and inherited
 * values do, shadowed names and methods do not.
 */
#include "runner/json/json_convert.h"

#include <json-c/json.h>

#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/objects/method.h"

namespace bw::code_test {
namespace {

class StructJson : public CodeTest {};

// A native method; methods never appear in the JSON form.
void NativeFive(RValue& result, CInstance*, CInstance*, int, RValue*) { RValue_InitReal(&result, 5); }

TEST_F(StructJson, SkipsMethodsAndShadowedNames) {
  VxObjectBase* base = NewStruct();
  VxObjectBase* s = NewStruct();
  s->prototype = base;
  RValue one = Real(1);
  RValue two = Real(2);
  VxObjectBase::SetValue(s, "n", &one, 7);
  VxObjectBase::SetValue(base, "n", &two, 7);
  VxObjectBase::SetValue(base, "inherited", &two, 7);
  RValue fn = Object(FunctionObject_CreateNative(NativeFive, 0, false));
  VxObjectBase::SetValue(s, "f", &fn, 7);
  json_object* json = Struct_ToJSONObject(s);
  // Four SetValue calls leave two members: "n" once, with 1 from `s` and not 2 from `base`, and
  // "inherited"; "f" holds a method.
  EXPECT_EQ(json_object_object_length(json), 2);
  json_object* n = nullptr;
  ASSERT_TRUE(json_object_object_get_ex(json, "n", &n));
  EXPECT_EQ(json_object_get_double(n), 1.0) << "the struct's own member wins";
  EXPECT_TRUE(json_object_object_get_ex(json, "inherited", nullptr));
  EXPECT_FALSE(json_object_object_get_ex(json, "f", nullptr));
  // This frees `n` as well, which json_object_object_get_ex only lent.
  json_object_put(json);
}

}  // namespace
}  // namespace bw::code_test
