#include "runner/value/objects/array_access.h"

#include <gtest/gtest.h>

#include <string>

#include "runner/value/objects/struct_making.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/object_pool.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"
#include "runner/value/heap/vx_object.h"

namespace array_access_test {

RValue Real(double d) {
  RValue v{};
  bw::RValue_InitReal(&v, d);
  return v;
}
RValue Undefined() {
  RValue v{};
  bw::Value_InitUndefined(&v);
  return v;
}

// The message of the runtime error `fn` raises, or "" when it raises none.
template <typename Fn>
std::string ErrorOf(Fn fn) {
  const std::string text = bw::value_test::CaughtError(fn);
  return text == "<no error>" ? "" : text;
}

// Copy-on-write state is process-wide: every test starts from the start-up state.
class ArrayAccess : public ::testing::Test {
 protected:
  // A launch makes the object container before anything is made, so the shared prototypes a test
  // makes (a method's, for an accessor) are pinned in it the way the runtime pins them. The
  // container roots nothing past the test: the collection at its end reclaims it with them.
  void SetUp() override {
    savedContainer_ = bw::g_globalObjectContainer;
    bw::value_test::ForgetSharedObjects();
    bw::g_globalObjectContainer = new GCObjectContainer();
    ResetArrayState();
  }
  // Arrays and accessors die only by collection: collect them so no test leaves garbage behind,
  // and drop the pointers to the shared objects that collection releases.
  void TearDown() override {
    ResetArrayState();
    bw::value_test::ForgetSharedObjects();
    bw::g_globalObjectContainer = savedContainer_;
    bw::GC_CollectAll();
  }
  static void ResetArrayState() {
    bw::g_arrayCopyOnWrite = true;
    ArrayOwnerStamp = 0;
    bw::Value_ClearArrayIndexError();
  }

  // target[index] = number
  static void Set(RValue* target, int32_t index, double number) {
    const RValue v = Real(number);
    bw::RValue_SetIndexed(target, &v, nullptr, index);
  }
  static double At(const RValue* value, int32_t index) {
    EXPECT_EQ(value->Kind(), uint32_t(KIND_ARRAY));
    return value->arr->elements[index].real;
  }

 private:
  GCObjectContainer* savedContainer_ = nullptr;
};

TEST_F(ArrayAccess, WritingPastTheEndGrowsWithRealZeros) {
  RValue a = Undefined();
  Set(&a, 5, 9);
  ASSERT_EQ(a.Kind(), uint32_t(KIND_ARRAY));
  ASSERT_EQ(a.arr->length, 6);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(a.arr->elements[i].kind, uint32_t(KIND_REAL));
    EXPECT_EQ(a.arr->elements[i].flags, 0u);
    EXPECT_EQ(a.arr->elements[i].real, 0.0);
  }
  EXPECT_EQ(At(&a, 5), 9.0);
  EXPECT_EQ(a.arr->refcount, 1);

  RValue b = Undefined();
  RValue* element = bw::RValue_ArrayElementForWrite(&b, 2);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(b.arr->length, 3);
  EXPECT_EQ(bw::RValue_ArrayElementForWrite(&b, -1), nullptr);
}

// An array filled one element at a time moves its block a few times, not at each element (the
// block at least doubles when it runs out of room), and every element it grows by reads as the
// real 0, also when a copy's block (which is not cleared past its length) grows in place.
TEST_F(ArrayAccess, AppendingOneAtATimeMovesTheBlockLogarithmicallyOften) {
  RValue a = Undefined();
  const RValue* last = nullptr;
  int moves = 0;
  for (int32_t i = 0; i < 4096; ++i) {
    Set(&a, i, i + 1);
    if (a.arr->elements != last) ++moves;
    last = a.arr->elements;
  }
  EXPECT_LE(moves, 16);  // one move per element before: 4096
  for (int32_t i = 0; i < 4096; ++i) ASSERT_EQ(At(&a, i), i + 1.0) << i;

  // Small copies sit in pool blocks with room past their length, which the copy leaves as it was.
  for (int32_t length = 1; length <= 9; ++length) {
    ArrayOwnerStamp = 1;
    RValue small = Undefined();
    for (int32_t i = 0; i < length; ++i) Set(&small, i, 5);
    RValue copy;
    bw::RValue_CopyInit(&copy, &small);
    ArrayOwnerStamp = 2;
    Set(&copy, 0, 6);  // the copy's own block
    ASSERT_NE(copy.arr, small.arr);
    for (int32_t index = length + 1; index <= length + 7; index += 2) {
      Set(&copy, index, 7);
      ASSERT_EQ(copy.arr->length, index + 1);
      const RValue& skipped = copy.arr->elements[index - 1];
      EXPECT_EQ(skipped.kind, uint32_t(KIND_REAL)) << length << " " << index;
      EXPECT_EQ(skipped.flags, 0u) << length << " " << index;
      EXPECT_EQ(skipped.real, 0.0) << length << " " << index;
    }
  }
}

TEST_F(ArrayAccess, SharedArrayIsCopiedBeforeAWriteAndTheOtherHolderKeepsItsElements) {
  ArrayOwnerStamp = 1;
  RValue a = Undefined();
  Set(&a, 0, 10);
  Set(&a, 1, 20);
  RValue b;
  bw::RValue_CopyInit(&b, &a);
  ScriptArray* original = a.arr;
  ASSERT_EQ(original->refcount, 2);

  ArrayOwnerStamp = 2;  // another owner scope writes
  Set(&b, 0, 99);
  ASSERT_NE(b.arr, original);
  EXPECT_EQ(At(&b, 0), 99.0);
  EXPECT_EQ(At(&b, 1), 20.0);
  EXPECT_EQ(b.arr->stamp, 2);
  EXPECT_EQ(b.arr->refcount, 1);
  EXPECT_EQ(a.arr, original);
  EXPECT_EQ(At(&a, 0), 10.0);
  EXPECT_EQ(original->refcount, 1);

  // The same through the element writer.
  RValue c;
  bw::RValue_CopyInit(&c, &a);
  ArrayOwnerStamp = 3;
  bw::RValue_ArrayElementForWrite(&c, 1)->real = 5;
  EXPECT_NE(c.arr, original);
  EXPECT_EQ(At(&a, 1), 20.0);
  EXPECT_EQ(At(&c, 1), 5.0);
}

TEST_F(ArrayAccess, SoleHolderOrSameStampWritesInPlace) {
  ArrayOwnerStamp = 1;
  RValue a = Undefined();
  Set(&a, 0, 1);
  ScriptArray* original = a.arr;
  ArrayOwnerStamp = 2;  // a different stamp, but only one value refers to the array
  Set(&a, 0, 2);
  EXPECT_EQ(a.arr, original);

  RValue b;
  bw::RValue_CopyInit(&b, &a);  // two holders, but the array's stamp is the current one
  ArrayOwnerStamp = original->stamp;
  Set(&b, 0, 3);
  EXPECT_EQ(b.arr, original);
  EXPECT_EQ(At(&a, 0), 3.0);
}

TEST_F(ArrayAccess, WithCopyOnWriteOffArraysAreNeverCopiedAndCountsNeverChange) {
  bw::g_arrayCopyOnWrite = false;
  RValue a = Undefined();
  Set(&a, 0, 1);
  ScriptArray* original = a.arr;
  const int32_t count = original->refcount;
  RValue b;
  bw::RValue_CopyInit(&b, &a);
  EXPECT_EQ(original->refcount, count);
  ArrayOwnerStamp = 7;
  Set(&b, 0, 2);
  EXPECT_EQ(b.arr, original);
  EXPECT_EQ(At(&a, 0), 2.0);
  bw::RValue_Release(&b);
  EXPECT_EQ(original->refcount, count);
}

TEST_F(ArrayAccess, NegativeIndexWritesNothingAndRaisesTheIndexError) {
  RValue a = Undefined();
  Set(&a, 2, 1);
  Set(&a, -4, 8);
  EXPECT_EQ(a.arr->length, 3);
  EXPECT_TRUE(ArrayIndexError.raised);
  EXPECT_EQ(ArrayIndexError.index, -4);
  EXPECT_EQ(ArrayIndexError.length, 3);
  EXPECT_EQ(ArrayIndexError.zero, 0);
  EXPECT_EQ(ArrayIndexError.minusOne, -1);
}

TEST_F(ArrayAccess, AnIndexWhoseLengthDoesNotFitIsReportedAndNeverWritten) {
  RValue a = Undefined();
  Set(&a, 1, 5);
  EXPECT_EQ(ErrorOf([&] { Set(&a, INT32_MAX, 1); }),
            "Memory allocation failed: Attempting to allocate 34359738368 bytes\n");
  bw::ErrorSuppressionScope quiet;
  Set(&a, INT32_MAX, 1);
  EXPECT_EQ(bw::RValue_ArrayElementForWrite(&a, INT32_MAX), nullptr);
  RValue dest = Real(3);
  EXPECT_FALSE(bw::RValue_GetIndexed(&dest, &a, nullptr, INT32_MAX, true, true));
  EXPECT_EQ(a.arr->length, 2);
  EXPECT_EQ(At(&a, 1), 5.0);
}

TEST_F(ArrayAccess, GrowingWriteFromAnElementOfTheSameArrayFindsTheSourceAgain) {
  RValue a = Undefined();
  Set(&a, 0, 10);
  Set(&a, 1, 20);
  bw::RValue_SetIndexed(&a, &a.arr->elements[1], nullptr, 1000);
  ASSERT_EQ(a.arr->length, 1001);
  EXPECT_EQ(At(&a, 1000), 20.0);
}

// x[i] = x writes the value x had before the write: a number that the write turns into an array,
// and a shared array that the write copies first, each becomes the element as it was.
TEST_F(ArrayAccess, AValueWrittenIntoItselfIsTheValueItHadBeforeTheWrite) {
  RValue number = Real(5);
  bw::RValue_SetIndexed(&number, &number, nullptr, 0);
  ASSERT_EQ(number.Kind(), uint32_t(KIND_ARRAY));
  ASSERT_EQ(number.arr->length, 1);
  EXPECT_EQ(number.arr->elements[0].Kind(), uint32_t(KIND_REAL));
  EXPECT_EQ(number.arr->elements[0].real, 5.0);

  ArrayOwnerStamp = 1;
  RValue shared = Undefined();
  Set(&shared, 0, 10);
  Set(&shared, 1, 20);
  RValue other;
  bw::RValue_CopyInit(&other, &shared);
  ScriptArray* before = shared.arr;
  ArrayOwnerStamp = 2;
  bw::RValue_SetIndexed(&shared, &shared, nullptr, 0);
  ASSERT_NE(shared.arr, before) << "the shared array is copied before the write";
  ASSERT_EQ(shared.arr->elements[0].Kind(), uint32_t(KIND_ARRAY));
  EXPECT_EQ(shared.arr->elements[0].arr, before);
  EXPECT_EQ(At(&shared, 1), 20.0);
  EXPECT_EQ(other.arr, before);
  EXPECT_EQ(At(&other, 0), 10.0);
}

TEST_F(ArrayAccess, StringElementsAreCountedCopiesAndTheWholeValueIsReplacedWithNoIndex) {
  RValue text{};
  bw::RValue_InitString(&text, "hello");
  RValue a = Undefined();
  bw::RValue_SetIndexed(&a, &text, nullptr, 0);
  EXPECT_EQ(text.str->refcount, 2);
  EXPECT_STREQ(bw::Value_StringText(&a.arr->elements[0]), "hello");

  const RValue seven = Real(7);
  bw::RValue_SetIndexed(&a, &seven, nullptr, ARRAY_INDEX_NONE);  // the array is released, not freed
  EXPECT_EQ(a.kind, uint32_t(KIND_REAL));
  EXPECT_EQ(a.real, 7.0);
  bw::RValue_Release(&text);
}

TEST_F(ArrayAccess, ReadsReportOrRaiseAsTheirCallersNeed) {
  RValue a = Undefined();
  Set(&a, 0, 4);
  Set(&a, 1, 5);
  EXPECT_EQ(bw::RValue_ArrayElementForRead(&a, 1)->real, 5.0);
  EXPECT_EQ(ErrorOf([&] { bw::RValue_ArrayElementForRead(&a, 2); }),
            "index out of bounds request 2 maximum size is 2");
  RValue number = Real(3);
  EXPECT_EQ(ErrorOf([&] { bw::RValue_ArrayElementForRead(&number, 0); }),
            "trying to index variable that is not an array");
  EXPECT_EQ(bw::RValue_ArrayElementOrNull(&a, 2), nullptr);
  EXPECT_EQ(bw::RValue_ArrayElementOrNull(&number, 0), nullptr);
  RValue unset{};
  bw::RValue_InitUnset(&unset);
  EXPECT_EQ(ErrorOf([&] { bw::RValue_ArrayElementOrNull(&unset, 0); }), "ARRAY argument is unset");

  RValue dest = Real(1);
  EXPECT_TRUE(bw::RValue_GetIndexed(&dest, &a, nullptr, 0));
  EXPECT_EQ(dest.real, 4.0);
  EXPECT_FALSE(bw::RValue_GetIndexed(&dest, &a, nullptr, 2));
  EXPECT_EQ(dest.kind, uint32_t(KIND_REAL));
  EXPECT_EQ(dest.real, 0.0);
  EXPECT_TRUE(ArrayIndexError.raised);
  EXPECT_EQ(ArrayIndexError.index, 2);
  EXPECT_EQ(ArrayIndexError.length, 2);
  EXPECT_EQ(ErrorOf([&] { bw::RValue_GetIndexed(&dest, &number, nullptr, 0); }),
            "trying to index a variable which is not an array");

  bw::ErrorSuppressionScope quiet;
  EXPECT_EQ(bw::RValue_ArrayElementForRead(&a, 2), nullptr);
}

TEST_F(ArrayAccess, ByReferenceReadPreparesANestedWrite) {
  RValue a = Undefined();
  Set(&a, 0, 1);
  RValue ref = Undefined();
  ASSERT_TRUE(bw::RValue_GetIndexed(&ref, &a, nullptr, 3, true, true));
  ASSERT_EQ(a.arr->length, 4);
  EXPECT_EQ(ref.kind, uint32_t(KIND_PTR));
  RValue* element = static_cast<RValue*>(ref.ptr);
  EXPECT_EQ(element, &a.arr->elements[3]);
  EXPECT_EQ(element->Kind(), uint32_t(KIND_ARRAY)) << "turned into an array for the inner write";
  EXPECT_EQ(ArrayRef_CurrentOwner, a.arr->owner);

  Set(element, 2, 6);  // a[3][2] = 6
  EXPECT_EQ(At(&a.arr->elements[3], 2), 6.0);

  RValue plain = Undefined();
  bw::RValue_GetIndexed(&plain, &a, nullptr, 0);
  EXPECT_EQ(ArrayRef_CurrentOwner, nullptr);
}

TEST_F(ArrayAccess, ImmutableArrayReportsAndStillWritesWhenReportingIsSuppressed) {
  RValue a = Undefined();
  Set(&a, 0, 1);
  a.arr->flags |= SCRIPT_ARRAY_IMMUTABLE;
  EXPECT_EQ(ErrorOf([&] { Set(&a, 0, 2); }), "Unable to write to immutable array");
  EXPECT_EQ(At(&a, 0), 1.0);
  bw::ErrorSuppressionScope quiet;
  Set(&a, 0, 3);
  EXPECT_EQ(At(&a, 0), 3.0);
}

TEST_F(ArrayAccess, CopyRangeTakesReferencesAndMovesTheCount) {
  RValue a = Undefined();
  RValue text{};
  bw::RValue_InitString(&text, "x");
  for (int i = 0; i < 4; ++i) Set(&a, i, i);
  bw::RValue_SetIndexed(&a, &text, nullptr, 2);
  RValue b;
  bw::RValue_CopyInit(&b, &a);
  ASSERT_EQ(a.arr->refcount, 2);

  ScriptArray* part = bw::ScriptArray_CopyRange(b.arr, 5, 1, 2);
  EXPECT_EQ(part->length, 2);
  EXPECT_EQ(part->stamp, 5);
  EXPECT_EQ(part->refcount, 1);
  EXPECT_EQ(part->elements[0].real, 1.0);
  EXPECT_STREQ(bw::Value_StringText(&part->elements[1]), "x");
  EXPECT_EQ(text.str->refcount, 3);
  EXPECT_EQ(a.arr->refcount, 1);

  ScriptArray* whole = bw::ScriptArray_CopyRange(a.arr, 0, 0, 0x7FFFFFFF);
  EXPECT_EQ(whole->length, 4);
  EXPECT_EQ(bw::ScriptArray_CopyRange(nullptr, 0, 0, 1), nullptr);
  bw::RValue_Release(&text);
}

// Accessor routines record what they were called with.
struct AccessorLog {
  int64_t index = 0;
  double value = 0;
  VxObjectBase* self = nullptr;
  int calls = 0;
};
AccessorLog g_accessorLog;

RValue& LoggingGetter(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  g_accessorLog.calls++;
  g_accessorLog.self = bw::Value_AsObject(self);
  g_accessorLog.index = argc == 1 ? args[0]->i64 : -1;
  bw::RValue_InitReal(&result, 42);
  return result;
}

RValue& LoggingSetter(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  g_accessorLog.calls++;
  g_accessorLog.self = bw::Value_AsObject(self);
  g_accessorLog.value = argc == 1 ? args[0]->real : -1;
  g_accessorLog.index = args[1]->i64;  // the index travels beyond the count
  return result;
}

RValue AccessorValue(VxObjectBase* accessor) {
  RValue v{};
  v.obj = accessor;
  v.kind = KIND_OBJECT;
  return v;
}

TEST_F(ArrayAccess, AccessorsRunTheirRoutinesWithTheIndex) {
  g_accessorLog = {};
  VxObjectBase* owner = bw::VxObjectBase_AllocPooled(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  VxObjectBase* accessor = bw::Accessor_Create(owner, &LoggingGetter, &LoggingSetter);
  EXPECT_EQ(accessor->objectKind, OBJECT_KIND_ACCESSOR);
  EXPECT_STREQ(accessor->className, "Property");
  EXPECT_EQ(accessor->getOwnHook, &bw::Object_GetOwnDefault);
  EXPECT_EQ(accessor->putHook, &bw::Object_DefineOwnProperty);
  RValue property = AccessorValue(accessor);
  EXPECT_TRUE(bw::Value_IsAccessorValue(&property));

  RValue dest = Real(0);
  ASSERT_TRUE(bw::RValue_GetIndexed(&dest, &property, nullptr, ARRAY_INDEX_NONE));
  EXPECT_EQ(dest.real, 42.0);
  EXPECT_EQ(g_accessorLog.index, -2147483648LL);
  EXPECT_EQ(g_accessorLog.self, owner);

  bw::RValue_GetIndexed(&dest, &property, nullptr, 3);  // a plain read of an accessor reports nothing
  EXPECT_EQ(g_accessorLog.index, 3);

  const RValue five = Real(5);
  bw::RValue_SetIndexed(&property, &five, nullptr, 7);
  EXPECT_EQ(g_accessorLog.value, 5.0);
  EXPECT_EQ(g_accessorLog.index, 7);
  EXPECT_EQ(property.obj, accessor) << "the slot keeps its accessor";
  EXPECT_EQ(g_accessorLog.calls, 3);
}

TEST_F(ArrayAccess, AccessorWithoutRoutineOrSelfReportsAndCallsNothing) {
  g_accessorLog = {};
  RValue noSetter = AccessorValue(bw::Accessor_Create(nullptr, &LoggingGetter, nullptr));
  RValue noGetter = AccessorValue(bw::Accessor_Create(nullptr, nullptr, &LoggingSetter));
  RValue dest = Real(0);
  const RValue one = Real(1);
  EXPECT_EQ(ErrorOf([&] { bw::RValue_CopyOrGetProperty(&dest, &noGetter, nullptr, 0); }),
            "Unable to get property");
  EXPECT_EQ(ErrorOf([&] { bw::RValue_AssignOrSetProperty(&noSetter, &one, nullptr, 0); }),
            "Unable to set property");
  EXPECT_EQ(ErrorOf([&] { bw::RValue_CopyOrGetProperty(&dest, &noSetter, nullptr, 0); }),
            "Dynamically bound property called with NULL self");
  {
    bw::ErrorSuppressionScope quiet;
    bw::RValue_CopyOrGetProperty(&dest, &noGetter, nullptr, 0);
    bw::RValue_AssignOrSetProperty(&noGetter, &one, nullptr, 0);
  }
  EXPECT_EQ(g_accessorLog.calls, 0);

  VxObjectBase* self = bw::VxObjectBase_AllocPooled(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  bw::RValue_CopyOrGetProperty(&dest, &noSetter, self, 0);
  EXPECT_EQ(g_accessorLog.self, self) << "no owner: the accessor acts on self";
}

// A getter that has written its result when it raises: the string it hands over is counted in
// its result before the error leaves.
RValue g_raisingGetterText{};
RValue& WriteThenRaiseGetter(CInstance*, CInstance*, RValue& result, int, RValue**) {
  bw::RValue_Assign(&result, &g_raisingGetterText);
  bw::Runtime_ReportError("getter failed after writing");
  return result;
}

// An indexed read whose getter raises leaves the destination holding what the getter wrote, as
// a read into the destination itself would: the reference the getter gave it is counted there
// and the one the destination held before is already dropped, so releasing the destination
// afterwards drops each count exactly once.
TEST_F(ArrayAccess, AReadWhoseGetterRaisesLeavesTheDestinationAsTheGetterWroteIt) {
  bw::RValue_InitString(&g_raisingGetterText, "from the getter");
  const RValue accessor = AccessorValue(bw::Accessor_Create(nullptr, &WriteThenRaiseGetter, nullptr));
  RValue holder = Undefined();  // an array whose element 0 is the accessor
  bw::RValue_SetIndexed(&holder, &accessor, nullptr, 0);
  VxObjectBase* self = bw::VxObjectBase_AllocPooled(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  const struct {
    const char* what;
    RValue* source;
    int32_t index;
    bool destHoldsAString;
  } cases[] = {
      {"the whole accessor value, into a number", const_cast<RValue*>(&accessor), ARRAY_INDEX_NONE, false},
      {"the accessor value indexed, into a string", const_cast<RValue*>(&accessor), 3, true},
      {"an array element that is the accessor, into a number", &holder, 0, false},
      {"an array element that is the accessor, into a string", &holder, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RValue old{};
    bw::RValue_InitString(&old, "held before");
    RValue dest = Real(7);
    if (c.destHoldsAString) bw::RValue_Assign(&dest, &old);
    const int32_t oldCount = old.str->refcount;
    const int32_t textCount = g_raisingGetterText.str->refcount;
    EXPECT_EQ(ErrorOf([&] { bw::RValue_GetIndexed(&dest, c.source, self, c.index); }), "getter failed after writing");
    ASSERT_EQ(dest.kind, uint32_t(KIND_STRING));
    EXPECT_EQ(dest.str, g_raisingGetterText.str);
    EXPECT_EQ(g_raisingGetterText.str->refcount, textCount + 1);
    EXPECT_EQ(old.str->refcount, c.destHoldsAString ? oldCount - 1 : oldCount);
    bw::RValue_Release(&dest);
    EXPECT_EQ(g_raisingGetterText.str->refcount, textCount);
    bw::RValue_Release(&old);
  }
  bw::RValue_Release(&g_raisingGetterText);
}

}  // namespace array_access_test
