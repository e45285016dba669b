#include "runner/sequence/keyframe_store.h"

#include <gtest/gtest.h>

#include "runner/value/rvalue_copy_shared.h"
#include "runner/value/array_access.h"
#include "runner/value/code_test_fixture.h"
#include "runner/value/script_array.h"
#include "runner/value/shared_string.h"
#include "runner/value/variable_names.h"

namespace bw::keyframe_store_test {


class KeyframeStores : public code_test::CodeTest {
 protected:
  static VxObjectBase* Keyframe() { return SequenceKeyframe_Create(1); }
  // Reads or writes the store's "keyframes" member as compiled code does.
  static RValue Read(IKeyframeStore* store, int32_t index) {
    RValue* slot = store->FindMapSlot(Variable_GetOrAddId("keyframes"));
    EXPECT_NE(slot, nullptr);
    RValue out = Undefined();
    RValue_CopyOrGetProperty(&out, slot, store, index);
    return out;
  }
  static void Write(IKeyframeStore* store, const RValue& value, int32_t index) {
    RValue* slot = store->FindMapSlot(Variable_GetOrAddId("keyframes"));
    RValue_AssignOrSetProperty(slot, &value, store, index);
  }
  static RValue ArrayOf(std::initializer_list<RValue> items) {
    RValue v = Undefined();
    v.arr = ScriptArray_Create();
    v.kind = KIND_ARRAY;
    ScriptArrayResize(v.arr, static_cast<int32_t>(items.size()));
    int32_t i = 0;
    for (const RValue& item : items) v.arr->elements[i++] = item;
    return v;
  }
};

TEST_F(KeyframeStores, EveryStoreShowsItsKeyframesThroughItsOwnMember) {
  IKeyframeStore* stores[] = {
      new CKeyFrameStore<CBoolTrackKey>(),         new CKeyFrameStore<CColorTrackKey>(),
      new CKeyFrameStore<CGraphicTrackKey>(),      new CKeyFrameStore<CInstanceTrackKey>(),
      new CKeyFrameStore<CParticleTrackKey>(),     new CKeyFrameStore<CRealTrackKey>(),
      new CKeyFrameStore<CSequenceTrackKey>(),     new CKeyFrameStore<CSpriteFramesTrackKey>(),
      new CKeyFrameStore<CStringTrackKey>(),       new CKeyFrameStore<CTextTrackKey>(),
  };
  for (IKeyframeStore* s : stores) {
    EXPECT_EQ(s->objectKind, 14);
    EXPECT_STREQ(s->className, "SequenceKeyframeStore");
    EXPECT_EQ(s->GetKeyframeCount(), 0);
    RValue all = Read(s, ARRAY_INDEX_NONE);
    ASSERT_EQ(all.Kind(), KIND_ARRAY);
    EXPECT_EQ(all.arr->length, 0);
    RValue_ReleaseIfRef(&all);
  }
}

TEST_F(KeyframeStores, TheKeyframeListIsReadWholeOrByIndexAndReplacedWhole) {
  auto* store = new CKeyFrameStore<CRealTrackKey>();
  VxObjectBase* a = Keyframe();
  VxObjectBase* b = Keyframe();
  Write(store, ArrayOf({Object(b), Object(a)}), ARRAY_INDEX_NONE);
  ASSERT_EQ(store->GetKeyframeCount(), 2);
  EXPECT_EQ(store->keyframes[0], b) << "the array's order is kept";
  RValue all = Read(store, ARRAY_INDEX_NONE);
  ASSERT_EQ(all.arr->length, 2);
  EXPECT_EQ(all.arr->elements[1].obj, a);
  RValue_ReleaseIfRef(&all);
  EXPECT_EQ(Read(store, 1).obj, a);

  EXPECT_EQ(code_test::ReportedError([&] { Read(store, 2); }),
            "trying to access index 2 from an array with 2 elements");
  EXPECT_EQ(code_test::ReportedError([&] { Write(store, ArrayOf({Object(a)}), 0); }),
            "Can't currently set an individual element of the keyframes property");
  EXPECT_EQ(code_test::ReportedError([&] { Write(store, ArrayOf({Object(a), Real(3)}), ARRAY_INDEX_NONE); }),
            "Invalid value found in keyframe array passed to keyframes property");
  EXPECT_EQ(code_test::ReportedError([&] { Write(store, ArrayOf({Object(NewStruct())}), ARRAY_INDEX_NONE); }),
            "Invalid value found in keyframe array passed to keyframes property");
  Write(store, Real(5), ARRAY_INDEX_NONE);  // not an array: ignored
  EXPECT_EQ(store->GetKeyframeCount(), 2);
  Write(store, ArrayOf({}), ARRAY_INDEX_NONE);
  EXPECT_EQ(store->GetKeyframeCount(), 0);
}

TEST_F(KeyframeStores, ASharedCopyTakesOneReferenceAndReleasesWhatTheResultHeld) {
  RValue text = String("shared");
  RValue result = String("old");
  RValue_CopyShared(&result, &text);
  EXPECT_EQ(result.str, text.str);
  EXPECT_EQ(text.str->refcount, 2);
  RValue numbers = ArrayOf({Real(1)});
  RValue_CopyShared(&result, &numbers);
  EXPECT_EQ(text.str->refcount, 1);
  EXPECT_EQ(result.arr, numbers.arr);
  EXPECT_EQ(numbers.arr->refcount, 2);
  RValue_CopyShared(&result, &result);
  EXPECT_EQ(numbers.arr->refcount, 2);
  RValue_ReleaseIfRef(&result);
  RValue_ReleaseIfRef(&numbers);
  RValue_ReleaseIfRef(&text);
}

}  // namespace bw::keyframe_store_test
