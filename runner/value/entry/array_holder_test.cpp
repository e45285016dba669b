#include "runner/value/heap/array_holder.h"

#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/heap/script_array.h"

namespace bw::code_test {
namespace {

class ArrayHolders : public CodeTest {
 protected:
  // A holder whose array holds [text, 1].
  GCArrayThing* Holder(const RValue& text) {
    ScriptArray* array = nullptr;
    auto* holder = static_cast<GCArrayThing*>(Value_ArrayHolderNew(&array));
    array->owner = holder;
    Value_ScriptArrayResize(array, 2);
    RValue_CopyInit(&array->elements[0], &text);
    RValue_InitReal(&array->elements[1], 1);
    return holder;
  }
};

TEST_F(ArrayHolders, MainThreadReleaseDropsElementsAtOnce) {
  RValue text = String("held");
  GCArrayThing* holder = Holder(text);
  EXPECT_EQ(Value_ArrayHolderArrayOf(holder), holder->array);
  ASSERT_EQ(text.str->refcount, 2);
  holder->FreeImmediately(false);
  EXPECT_EQ(text.str->refcount, 1);
  RValue_Release(&text);
}

TEST_F(ArrayHolders, NestedArraysDyingTogetherInEitherOrder) {
  // outer[0] holds inner's array; the collector may free inner's holder first.
  RValue text = String("held");
  GCArrayThing* inner = Holder(text);
  GCArrayThing* outer = Holder(text);
  RValue innerValue;
  innerValue.arr = inner->array;
  innerValue.flags = 0;
  innerValue.kind = KIND_ARRAY;
  RValue_Release(&outer->array->elements[0]);
  outer->array->elements[0] = innerValue;
  inner->FreeImmediately(false);
  outer->FreeImmediately(false);  // must not reach into inner's freed record
  EXPECT_EQ(text.str->refcount, 1);
  RValue_Release(&text);
}

TEST_F(ArrayHolders, CollectorReleaseHandsStringsAndTheHolderOver) {
  RValue text = String("held");
  GCArrayThing* holder = Holder(text);
  GCDeferredRelease* list = Value_GCDeferredRelease();
  const int32_t decref = list->decrefCount;
  const int32_t holders = list->arrayFreeCount;
  // The collector hands over only objects it has already unregistered and prepared.
  Value_GCReleaseSlot(holder->gcSlot);
  holder->gcSlot = -1;
  holder->PrepareRelease();
  holder->ReleaseDeferred(false, list);
  ASSERT_EQ(list->decrefCount, decref + 1) << "only the string element is handed over";
  EXPECT_EQ(list->decrefTags[decref], 0);
  ASSERT_EQ(list->arrayFreeCount, holders + 1);
  EXPECT_EQ(list->arrayFree[holders], holder);
  EXPECT_EQ(text.str->refcount, 2) << "not dropped on this thread";
  // The main thread drops the handed-over references; the holder goes on the collector's next turn.
  GC_ProcessDecrefList();
  EXPECT_EQ(text.str->refcount, 1);
  Value_GCSubmitTurn();
  Value_GCWaitForThread();
  RValue_Release(&text);
}

}  // namespace
}  // namespace bw::code_test
