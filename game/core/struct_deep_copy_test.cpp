// The deep-copy constructor through the runtime's `new`: what is copied, what is shared, and that
// a value reaching itself ends in a report instead of a copy without end.

#include <gtest/gtest.h>

#include <string>

#include "game/core/routine.h"
#include "tests/fixtures/game/game_test_world.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/vx_object.h"

namespace bw::game::struct_deep_copy_test {

// Copies small hand-built values with the constructor or with `StructCopy`, then checks the
// results by kind, content and identity. `Copy` constructs a `__snap_deep_copy` and hands back
// only its `copy` field; tests that need the constructed struct itself call `New` directly. To
// show that a container is independent, the tests compare raw pointers, or change the copy and
// read the original again.
BW_FUNCTION(array_length);
BW_FUNCTION(is_struct);
BW_FUNCTION(variable_struct_names_count);
BW_FUNCTION(array_create);
BW_FUNCTION(__snap_deep_copy);
BW_FUNCTION(DeepCopyTest_Method);
BW_VAR(copy);
BW_VAR(source);
BW_VAR(copy_struct);
BW_VAR(copy_array);
BW_VAR(inner);
BW_VAR(list);
BW_VAR(name);
BW_VAR(handle);
BW_VAR(action);

// The body is empty because the script is never run; only its function value is needed, as a
// method to store in a struct.
BW_TEST_SCRIPT(DeepCopyTest_Method) {}

class DeepCopy : public test::GameWorld {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Load({}, nullptr, {"__snap_deep_copy"}));
  }
  Value Copy(const Value& v) { return f.Member(f.New(__snap_deep_copy, v), copy); }

  RoutineFrame f{nullptr, nullptr, "test"};
};

TEST_F(DeepCopy, ValuesThatAreNeitherStructNorArrayAreThemselves) {
  EXPECT_EQ(Copy(5).Real(), 5);
  EXPECT_STREQ(Copy("text").Text(), "text");
  EXPECT_EQ(Copy(Value()).Kind(), KIND_UNDEFINED);
  const Value made = f.New(__snap_deep_copy, 7);
  EXPECT_EQ(f.Member(made, source).Real(), 7) << "the source itself is kept";
}

// StructCopy is the one-call form: one copier per call, its copy returned.
TEST_F(DeepCopy, StructCopyReturnsTheCopiersCopy) {
  EXPECT_EQ(CallScript("StructCopy", {5}).Real(), 5);
  // With no argument the script receives undefined, which is neither struct nor array and so comes
  // back as it is.
  EXPECT_EQ(CallScript("StructCopy").Kind(), KIND_UNDEFINED);
  const Value original = RoutineFrame::NewStruct();
  f.Member(original, name) = "wall";
  const Value copied = CallScript("StructCopy", {original});
  ASSERT_EQ(copied.Kind(), KIND_OBJECT);
  // Different objects with equal contents: returning the source itself would pass the name check
  // below but fail here.
  EXPECT_NE(copied.Raw()->obj, original.Raw()->obj);
  EXPECT_STREQ(f.Member(copied, name).Get().Text(), "wall");
}

TEST_F(DeepCopy, NestedStructsAndArraysAreCopiedAtEveryDepth) {
  const Value original = RoutineFrame::NewStruct();
  const Value nested = RoutineFrame::NewStruct();
  f.Member(nested, name) = "deep";
  f.Member(original, inner) = nested;
  // An array inside an array inside a struct, so the walk has to pass from `Struct` to `Array` and
  // then into `Array` again.
  f.Member(original, list) = RoutineFrame::Array({Value(1), RoutineFrame::Array({Value(2), Value(3)})});
  f.Member(original, handle) = Value::Asset(1, 418);

  const Value copied = Copy(original);
  ASSERT_EQ(copied.Kind(), KIND_OBJECT);
  EXPECT_NE(copied.Raw()->obj, original.Raw()->obj);
  // The copy is changed at both nested places, the struct's name and the first element of the
  // inner array. If either were shared with the source, the original would read "changed" or 99
  // instead of "deep" or 2.
  f.Member(f.Member(copied, inner), name) = "changed";
  Value copiedList = f.Member(copied, list);
  Value innerList = copiedList[1];
  const Value changed(99);
  RValue_SetIndexed(innerList.Raw(), changed.Raw(), nullptr, 0);
  EXPECT_STREQ(f.Member(nested, name).Get().Text(), "deep");
  EXPECT_EQ(f.Member(original, list).Get()[1][0].Real(), 2);
  EXPECT_NE(f.Member(original, list).Get()[1].Raw()->arr, f.Member(copied, list).Get()[1].Raw()->arr);
  EXPECT_EQ(f.Member(copied, handle).Get().Raw()->i64, Value::Asset(1, 418).Raw()->i64) << "handles are shared";
}

TEST_F(DeepCopy, EmptyContainersAndMethodsBecomePlainEmptyValues) {
  const Value emptyStruct = Copy(RoutineFrame::NewStruct());
  EXPECT_TRUE(f.Call(is_struct, emptyStruct).Truthy());
  EXPECT_EQ(f.Call(variable_struct_names_count, emptyStruct).Int(), 0);
  EXPECT_EQ(f.Call(array_length, Copy(f.Call(array_create, 0))).Int(), 0);

  const Value holder = RoutineFrame::NewStruct();
  // A method value counts as a struct for `is_struct`, so the copier walks its variable names,
  // finds none and returns a new empty struct that can no longer be called.
  f.Member(holder, action) = RoutineFrame::FunctionValue(DeepCopyTest_Method);
  const Value method = f.Member(Copy(holder), action);
  EXPECT_TRUE(f.Call(is_struct, method).Truthy());
  EXPECT_EQ(f.Call(variable_struct_names_count, method).Int(), 0) << "a method has no variables";
}

TEST_F(DeepCopy, TheStaticFunctionsAreMadeOnceAndCopyWhenCalled) {
  const Value first = f.New(__snap_deep_copy, 1);
  const Value second = f.New(__snap_deep_copy, 2);
  // The static struct is reached as the prototype of a constructed object. The second construction
  // finds `copy_struct` already there and adds nothing, so both objects must point to the same
  // one.
  VxObjectBase* statics = first.Raw()->obj->prototype;
  ASSERT_NE(statics, nullptr);
  EXPECT_EQ(second.Raw()->obj->prototype, statics);
  const Value copyArray = VariableRef::OfObject(statics, copy_array);
  const Value copyStruct = VariableRef::OfObject(statics, copy_struct);
  EXPECT_EQ(copyStruct.Kind(), KIND_OBJECT);
  const Value source = RoutineFrame::Array({Value(4), Value(5)});
  // Called on its own, the static function makes its own copier and does not depend on a
  // construction in progress.
  const Value copied = f.CallMethod(copyArray, source);
  EXPECT_NE(copied.Raw()->arr, source.Raw()->arr);
  EXPECT_EQ(copied[1].Real(), 5);
}

TEST_F(DeepCopy, AValueThatReachesItselfIsReported) {
  const Value loop = RoutineFrame::NewStruct();
  f.Member(loop, inner) = loop;
  // The walk records the struct's pointer, reads `inner`, and meets the same pointer again while
  // still inside, so the report comes at the second visit, before any endless descent.
  EXPECT_EQ(code_test::ReportedError([&] { Copy(loop); }),
            "__snap_deep_copy :: the value contains itself and cannot be copied");
  {
    ErrorSuppressionScope quiet;  // with reports suppressed the copy stops at the repeat
    const Value copied = Copy(loop);
    // Only the repeated field is lost: the outer struct is still completed and returned, with
    // undefined where the loop closed.
    EXPECT_EQ(f.Member(copied, inner).Get().Kind(), KIND_UNDEFINED);
  }
  f.Member(loop, inner) = 0;  // the struct can be collected again
}

}  // namespace bw::game::struct_deep_copy_test
