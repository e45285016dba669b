/*
 * Pins down who owns a payload when script values are initialised, copied, assigned and released,
 * mainly by reading reference counts and block totals around the calls. Strings share a counted
 * record, arrays are counted only under copy-on-write, flagged native pointers are deleted on
 * release, and numbers move as plain bits. The kind tests that choose between the plain and the
 * counted path are compared over ranges of kind words. Tests that change collector or array
 * globals put them back at the end, because those outlive the test.
 */
#include "runner/value/heap/rvalue_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runner/value/heap/gc_state.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/vx_object.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"

namespace bw::rvalue_copy_test {

using namespace bw::value_test;

// Makes deletion visible: the destructor adds one to the caller's counter, which therefore has to
// outlive the object.
class DeleteCounter : public OwnedNativeObject {
 public:
  explicit DeleteCounter(int* counter) : counter_(counter) {}
  ~DeleteCounter() override { ++*counter_; }

 private:
  int* counter_;
};

ScriptArray* NewArray(int32_t length) {
  ScriptArray* a = ScriptArray_Create();
  Value_ScriptArrayResize(a, length);
  return a;
}

// Wraps the pointer without adding a count, so the value stands for the count the array already
// has.
RValue ArrayValue(ScriptArray* a) {
  RValue v;
  v.flags = 0;
  v.kind = KIND_ARRAY;
  v.arr = a;
  return v;
}

TEST(RValueCopy, ConstantStringCopiesShareOneRecordThatOutlivesThem) {
  static const char kLiteral[] = "literal text";
  RValue init;
  init.flags = 0;
  SharedString* record = RValue_InitConstString(&init, kLiteral);
  ASSERT_NE(record, nullptr);
  // The constant bit shares the word with the length, so comparing with the character count alone
  // would fail here.
  EXPECT_EQ(record->length, static_cast<uint32_t>(std::strlen(kLiteral)) | SHARED_STRING_CONSTANT);

  RValue copies[10];
  for (RValue& c : copies) {
    c.flags = 0;
    RValue_CopyInit(&c, &init);
    EXPECT_EQ(c.str, record);
  }
  // One count from init plus ten from the copies.
  EXPECT_EQ(record->refcount, 11);
  for (RValue& c : copies) RValue_Release(&c);
  EXPECT_EQ(record->refcount, 1);
  // Compared as pointers: the record refers to the literal itself, with no copy of the characters.
  EXPECT_EQ(record->text, kLiteral);
  RValue_Release(&init);
}

TEST(RValueCopy, ReleasingTheLastCountFreesACopiedString) {
  const std::string text(600, 'x');  // a heap block, so the totals show it
  const int32_t before = Value_MemoryManagerTotals().blockCount;
  RValue v;
  v.flags = 0;
  RValue_InitString(&v, text.c_str());
  EXPECT_STREQ(Value_StringText(&v), text.c_str());
  EXPECT_NE(Value_StringText(&v), text.c_str());
  EXPECT_GT(Value_MemoryManagerTotals().blockCount, before);
  RValue_Release(&v);
  // Release clears a string's pointer but leaves the kind word, so the value still reads as a
  // string, now without a record.
  EXPECT_EQ(v.str, nullptr);
  EXPECT_EQ(v.kind, static_cast<uint32_t>(KIND_STRING));
  EXPECT_EQ(Value_MemoryManagerTotals().blockCount, before);
}

TEST(RValueCopy, SelfAssignmentKeepsTheCount) {
  Str s("self");
  SharedString* record = s.get()->str;
  RValue_Assign(s.get(), s.get());
  EXPECT_EQ(s.get()->str, record);
  EXPECT_EQ(record->refcount, 1);
  EXPECT_STREQ(record->text, "self");
}

TEST(RValueCopy, AssignFromAnElementOfTheArrayTheDestinationHolds) {
  ScriptArray* a = NewArray(1);
  RValue_InitString(&a->elements[0], "inside");
  RValue dst = ArrayValue(a);
  // The source lies inside the array that the destination is about to drop, so the assignment has
  // to read and count it before letting the array go. Two counts remain afterwards, one in dst and
  // one in the element.
  RValue_Assign(&dst, &a->elements[0]);
  EXPECT_EQ(dst.kind, static_cast<uint32_t>(KIND_STRING));
  EXPECT_STREQ(Value_StringText(&dst), "inside");
  EXPECT_EQ(dst.str->refcount, 2);
  RValue_Release(&dst);
  RValue_Release(&a->elements[0]);
}

TEST(RValueCopy, AssignReplacesAndReleasesTheOldString) {
  Str a("first");
  Str b("second");
  SharedString* first = a.get()->str;
  Value_SharedStringAddRef(first);  // keep it observable
  RValue_Assign(a.get(), b.get());
  // The record had two counts before the assignment: the value's own was given back and the extra
  // one remains.
  EXPECT_EQ(first->refcount, 1);
  EXPECT_EQ(a.get()->str, b.get()->str);
  EXPECT_EQ(b.get()->str->refcount, 2);
  SharedString_Release(first);
}

// The call gate's cheaper test may send a value to the path that releases when it need not,
// never the other way: every released kind word answers true, and below 32 the two agree.
TEST(RValueCopy, TheCheaperReleaseTestOnlyOverAnswers) {
  for (uint32_t high : {0u, 0x01000000u, 0x80000000u}) {
    for (uint32_t k = 0; k < 200; ++k) {
      const uint32_t word = high | k;
      SCOPED_TRACE(word);
      // Checked in one direction only: a needless yes costs a slower path, while a wrong no would
      // leave a counted payload unreleased.
      if (Value_KindIsReleased(word)) {
        EXPECT_TRUE(Value_KindMayBeReleased(word));
      }
      if (k < 32) {
        EXPECT_EQ(Value_KindMayBeReleased(word), Value_KindIsReleased(word));
      }
    }
  }
  EXPECT_TRUE(Value_KindMayBeReleased(KIND_STRING) && Value_KindMayBeReleased(KIND_ARRAY) && Value_KindMayBeReleased(KIND_OBJECT));
  EXPECT_FALSE(Value_KindMayBeReleased(KIND_REAL) || Value_KindMayBeReleased(KIND_BOOL) || Value_KindMayBeReleased(KIND_REF));
}

// The pair test's shortcuts (two reals, a real into an undefined value) answer as the two kind
// words asked one by one, for every pair, upper kind bits included.
TEST(RValueCopy, ThePairCopyTestAnswersAsEachKindAlone) {
  for (uint32_t highDst : {0u, 0x01000000u, 0x80000000u}) {
    for (uint32_t highSrc : {0u, 0x01000000u, 0x80000000u}) {
      for (uint32_t a = 0; a < 40; ++a) {
        for (uint32_t b = 0; b < 40; ++b) {
          const uint32_t dst = highDst | a, src = highSrc | b;
          SCOPED_TRACE(std::to_string(dst) + " " + std::to_string(src));
          // A wrong yes here would copy a counted payload without taking its count.
          EXPECT_EQ(Value_KindsCopyPlain(dst, src), !Value_KindNeedsSlowCopy(dst) && !Value_KindNeedsSlowCopy(src));
        }
      }
    }
  }
}

TEST(RValueCopy, NumbersCopyAsPlainMovesWithFlagsAndKindWord) {
  RValue src = Real(2.5);
  src.flags = 6;
  src.kind |= 0x01000000;  // upper kind bits travel with the value
  RValue dst = Int32(3);
  // Nothing of the old destination survives: the integer 3 gives way to the source's kind word,
  // flags 6 and 2.5.
  RValue_Assign(&dst, &src);
  EXPECT_EQ(dst.kind, src.kind);
  EXPECT_EQ(dst.flags, 6u);
  EXPECT_EQ(dst.real, 2.5);
}

TEST(RValueCopy, ArrayReferencesCountOnlyWhileCopyOnWriteIsOn) {
  ScriptArray* a = NewArray(0);
  ASSERT_EQ(a->refcount, 1);
  const int64_t savedStamp = ArrayOwnerStamp;
  ArrayOwnerStamp = 77;
  RValue v = ArrayValue(a);
  RValue copy;
  copy.flags = 0;
  RValue_CopyInit(&copy, &v);
  EXPECT_EQ(a->refcount, 2);
  EXPECT_EQ(a->stamp, 77);  // adopted when the reference was taken
  RValue_Release(&copy);
  EXPECT_EQ(a->refcount, 1);
  EXPECT_EQ(copy.arr, a);  // releasing an array keeps the payload

  g_arrayCopyOnWrite = false;
  // With copy-on-write off, one copy and two releases leave the count at 1; if they were counted
  // it would go 2, 1, 0.
  RValue_CopyInit(&copy, &v);
  RValue_Release(&copy);
  RValue_Release(&copy);
  EXPECT_EQ(a->refcount, 1);
  g_arrayCopyOnWrite = true;
  ArrayOwnerStamp = savedStamp;
}

TEST(RValueCopy, OwnedPointerIsDeletedOnReleaseAndPlainPointerIsNot) {
  int deleted = 0;
  RValue owned = Ptr(new DeleteCounter(&deleted));
  // The flag decides the deletion, not the pointer kind: the second value is not given it, and its
  // object lives on the stack, where a delete would be invalid.
  owned.flags = RVALUE_FLAG_OWNED_POINTER;
  RValue_Release(&owned);
  EXPECT_EQ(deleted, 1);

  DeleteCounter kept(&deleted);
  RValue plain = Ptr(&kept);
  RValue_Release(&plain);
  EXPECT_EQ(deleted, 1);
}

// Only strings, arrays and structs are released by the gated form: a pointer it owns stays, and
// kind words whose low bits look like a released kind (the gate's over-answers) keep their payload.
TEST(RValueCopy, ReleaseIfRefLeavesEverythingOutsideTheReleaseSet) {
  int deleted = 0;
  DeleteCounter owned(&deleted);
  for (uint32_t word : {uint32_t(KIND_PTR), 0x01000003u, 33u, 34u, 38u, 0x41u, uint32_t(KIND_UNSET), uint32_t(KIND_REAL)}) {
    SCOPED_TRACE(word);
    RValue v;
    v.ptr = &owned;
    v.flags = RVALUE_FLAG_OWNED_POINTER;
    v.kind = word;
    RValue_ReleaseIfRef(&v);
    EXPECT_EQ(v.ptr, static_cast<void*>(&owned));
    EXPECT_EQ(v.kind, word);
  }
  EXPECT_EQ(deleted, 0);
}

TEST(RValueCopy, InitialisersAndIntegerAssignments) {
  RValue v;
  v.flags = 0;
  RValue_InitBool(&v, 0x100);  // only the low byte counts
  EXPECT_EQ(v.kind, static_cast<uint32_t>(KIND_BOOL));
  EXPECT_EQ(v.real, 0.0);
  RValue_InitBool(&v, 1);
  EXPECT_EQ(v.real, 1.0);

  // The low 24 bits are the index and the byte above them selects the type. Byte 14 reads back as
  // type code 0x4000001 and byte 1 as 0x1000001, so the byte is translated, not copied.
  RValue_InitAssetRef(&v, (14u << 24) | 5);
  EXPECT_EQ(v.kind, static_cast<uint32_t>(KIND_REF));
  EXPECT_EQ(Value_RefTypeCode(v.i64), 0x4000001u);
  EXPECT_EQ(Value_RefIndex(v.i64), 5);
  RValue_InitAssetRef(&v, (1u << 24) | 0xabcdef);
  EXPECT_EQ(Value_RefTypeCode(v.i64), 0x1000001u);
  EXPECT_EQ(Value_RefIndex(v.i64), 0xabcdef);

  Str s("gone");
  SharedString* record = s.get()->str;
  Value_SharedStringAddRef(record);
  // The integer is stored as a real, and the string held before gives up its count: 2 falls to 1.
  RValue_AssignInt(s.get(), -4);
  EXPECT_EQ(record->refcount, 1);
  EXPECT_EQ(s.get()->kind, static_cast<uint32_t>(KIND_REAL));
  EXPECT_EQ(s.get()->real, -4.0);
  // 2 to the power 40 does not fit in 32 bits; this form keeps the integer kind.
  RValue_AssignInt64(s.get(), int64_t{1} << 40);
  EXPECT_EQ(s.get()->kind, static_cast<uint32_t>(KIND_INT64));
  SharedString_Release(record);
}

TEST(RValueCopy, OverwritingAStructOrArrayWithUndefinedNotesTheDroppedReference) {
  const int32_t saved = g_gc.droppedGeneration;
  VxObjectBase object(0, KIND_UNSET);
  object.generation = 3;
  RValue structValue = OfKind(KIND_OBJECT);
  structValue.obj = &object;
  RValue undefined = Undefined();
  RValue number = Real(1);

  // The starting -1 lets a later change show which assignment wrote the note. A number leaves it
  // at -1, undefined stores the dropped object's generation, 3.
  g_gc.droppedGeneration = -1;
  RValue v = structValue;
  RValue_Assign(&v, &number);  // overwritten by a number: no note
  EXPECT_EQ(g_gc.droppedGeneration, -1);
  v = structValue;
  RValue_Assign(&v, &undefined);
  EXPECT_EQ(g_gc.droppedGeneration, 3);

  g_gc.droppedGeneration = -1;
  ScriptArray* a = NewArray(0);
  ASSERT_NE(a->owner, nullptr);
  // For an array the note takes the generation of its owner object, not of the array record.
  a->owner->generation = 2;
  RValue av = ArrayValue(a);
  RValue_CopyAssign(&av, &undefined);
  EXPECT_EQ(g_gc.droppedGeneration, 2);
  g_gc.droppedGeneration = saved;
}

TEST(SharedString, AppendMakesANewRecordAndReleasesTheLeftOne) {
  Str left("ab");
  Str right("cd");
  SharedString* old = left.get()->str;
  Value_SharedStringAddRef(old);
  // The joined text goes into a new record with one count. The old one falls from 2 to 1, so its
  // other holders keep the record they had.
  RValue_AppendString(left.get(), right.get());
  EXPECT_NE(left.get()->str, old);
  EXPECT_STREQ(Value_StringText(left.get()), "abcd");
  EXPECT_EQ(left.get()->str->length, 4u);
  EXPECT_EQ(left.get()->str->refcount, 1);
  EXPECT_EQ(old->refcount, 1);
  SharedString_Release(old);

  // Left and right are the same value, so both texts must be read before the left record is
  // released.
  RValue_AppendString(left.get(), left.get());  // s += s
  EXPECT_STREQ(Value_StringText(left.get()), "abcdabcd");
}

TEST(SharedString, NullTextsAndTheAssignForms) {
  RValue v;
  v.flags = 0;
  RValue_InitString(&v, nullptr);
  ASSERT_NE(v.str, nullptr);
  EXPECT_EQ(v.str->text, nullptr);
  EXPECT_EQ(v.str->length, 0u);
  Str tail("tail");
  RValue_AppendString(&v, tail.get());  // a null text counts as empty
  EXPECT_STREQ(Value_StringText(&v), "tail");

  // Assigning a string its own text copies before releasing.
  RValue_AssignString(&v, Value_StringText(&v));
  EXPECT_STREQ(Value_StringText(&v), "tail");
  EXPECT_EQ(v.flags, 0u);

  RValue_AssignSharedString(&v, tail.get()->str);
  EXPECT_EQ(v.str, tail.get()->str);
  // The record is shared, not copied: tail and v hold one count each.
  EXPECT_EQ(tail.get()->str->refcount, 2);
  RValue_Release(&v);

  RValue c;
  c.flags = 0;
  RValue_InitConstString(&c, nullptr);
  EXPECT_EQ(c.str->length, 0u);  // no constant bit for a null text
  RValue_Release(&c);
}

TEST(SharedString, TextHelpers) {
  char* copy = String_Duplicate("dup");
  // The duplicate is a block of its own that the caller frees through the memory manager; a null
  // input gives null and leaves nothing to free.
  EXPECT_STREQ(copy, "dup");
  MemoryManager::Free(copy);
  EXPECT_EQ(String_Duplicate(nullptr), nullptr);
  // Counting stops at the zero byte (3 of at most 8) or at the bound (4 of 6 characters),
  // whichever comes first.
  EXPECT_EQ(Text_BoundedLength("abc\0def", 8), 3);
  EXPECT_EQ(Text_BoundedLength("abcdef", 4), 4);
  EXPECT_STREQ(EmptyText, "");
  // Base 2 needs the most room: 72 characters hold even 64 digits, a sign and the end mark.
  char buffer[72];
  EXPECT_STREQ(Int_ToText(-255, buffer, 10), "-255");
  EXPECT_STREQ(Int_ToText(255, buffer, 16), "ff");
  EXPECT_STREQ(Int_ToText(5, buffer, 2), "101");
}

}  // namespace bw::rvalue_copy_test
