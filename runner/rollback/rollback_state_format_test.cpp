// The rollback value and instance format: round trips of every kind, sharing and cycles kept,
// bytes independent of the order variables were set in, references outside the state dropped,
// refused kinds reported, and damaged bytes refused without reading past their end.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "runner/io/buffer.h"
#include "runner/rollback/rollback_state_format.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/memory/handle_type.h"

namespace bw::rollback_state_format_test {

using registries_test::RaisedError;
using registries_test::Real;

// Gives each test a fresh world with one object type in it, from which the tests make their
// instances. The byte helpers let a test compare what was written exactly, or hand the reader
// hand-made bytes.
class RollbackFormat : public registries_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    object_ = AddObject(0, "oThing");
  }
  // The flags are cleared by hand because the record's kind word carries flag bits beside the
  // kind. Values built in the tests below do the same.
  RValue NewStruct() {
    RValue v;
    v.flags = 0;
    RValue_InitNewStruct(&v);
    return v;
  }
  // Copies up to the used size rather than the capacity, since a growing buffer may hold spare
  // bytes that are not part of the record.
  std::vector<uint8_t> Bytes(IBuffer& b) { return {b.m_pData, b.m_pData + b.m_UsedSize}; }
  // The buffer is fixed and sized to the bytes exactly, so there is no slack to hide a read past
  // the end. The copy goes around the buffer's own writes, so the used size has to be set by hand.
  // An empty vector may have a null data pointer, so the copy is skipped for it. The caller
  // deletes the buffer.
  IBuffer* Over(const std::vector<uint8_t>& bytes) {
    auto* b = new IBuffer(static_cast<int32_t>(bytes.size()), buffer_fixed, 1);
    if (!bytes.empty()) std::memcpy(b->m_pData, bytes.data(), bytes.size());
    b->m_UsedSize = static_cast<int32_t>(bytes.size());
    return b;
  }
  ObjectAsset* object_ = nullptr;
};

TEST_F(RollbackFormat, ScalarValuesSurviveARoundTrip) {
  struct Case {
    const char* what;
    RValue value;
  };
  RValue i64, i32, b, undef, null, ptr, text;
  // A value above 32 bits: its low half is zero, so a record that kept only 32 bits would read
  // back as 0.
  i64.i64 = int64_t{1} << 40, i64.flags = 0, i64.kind = KIND_INT64;
  Value_InitInt32(&i32, -7);
  i32.flags = 0;
  RValue_InitBool(&b, 1);
  b.flags = 0;
  Value_InitUndefined(&undef);
  undef.flags = 0;
  null.i64 = 0, null.flags = 0, null.kind = KIND_NULL;
  ptr.i64 = 0x1234, ptr.flags = 0, ptr.kind = KIND_PTR;
  RValue_InitString(&text, "hello");
  text.flags = 0;
  const Case cases[] = {{"real", Real(2.5)}, {"int64", i64}, {"int32", i32}, {"bool", b},
                        {"undefined", undef}, {"null", null}, {"pointer", ptr}, {"string", text}};
  for (const Case& c : cases) {
    IBuffer buffer;
    RollbackStateWriter writer({});
    ASSERT_TRUE(writer.WriteValue(&buffer, nullptr, c.value)) << c.what;
    // Writing leaves the position at the end of the record, and reading starts from the position.
    buffer.Seek(buffer_seek_start, 0);
    RollbackStateReader reader({});
    RValue out;
    // ReadValue releases what out holds before storing into it, so out must be a valid value
    // beforehand.
    Value_InitUndefined(&out);
    out.flags = 0;
    ASSERT_TRUE(reader.ReadValue(&buffer, nullptr, nullptr, &out)) << c.what;
    EXPECT_EQ(out.kind, c.value.kind) << c.what;
    // A string read back is a new one, so its text is compared and not its pointer. Undefined and
    // null have no payload in the record, so for them the kind alone is checked.
    if (c.value.Kind() == KIND_STRING) {
      EXPECT_STREQ(out.str->text, "hello");
    } else if (c.value.Kind() != KIND_UNDEFINED && c.value.Kind() != KIND_NULL) {
      EXPECT_EQ(out.i64, c.value.i64) << c.what;
    }
    EXPECT_EQ(buffer.m_Position, buffer.m_UsedSize) << c.what << ": every byte read";
    RValue_ReleaseIfRef(&out);
  }
  RValue_ReleaseIfRef(&text);
}

// Sharing and cycles: a struct held twice, a struct holding itself, an array held twice.
TEST_F(RollbackFormat, SharedObjectsAndCyclesReadBackShared) {
  // The struct is reachable through a, b and its own self member, and the array through both the
  // instance and the struct. Whichever path the walk takes first writes the contents; the others
  // must come back as references to the same new object.
  CInstance* from = AddInstance(object_, 100001);
  RValue s = NewStruct();
  from->SetObject("a", s.obj, 0);
  from->SetObject("b", s.obj, 0);
  s.obj->SetObject("self", s.obj, 0);
  ScriptArray* array = ScriptArray_Create();
  Value_ScriptArrayResize(array, 2);
  RValue av;
  av.i64 = 0, av.arr = array, av.flags = 0, av.kind = KIND_ARRAY;
  VxObjectBase::SetValue(from, "list", &av, 0);
  VxObjectBase::SetValue(s.obj, "list", &av, 0);

  IBuffer buffer;
  RollbackStateWriter writer({from});
  ASSERT_TRUE(writer.WriteInstance(&buffer, from));
  CInstance* to = AddInstance(object_, 100002);
  buffer.Seek(buffer_seek_start, 0);
  // Position 0 is 100001 for the writer and 100002 here, which is how a state is moved onto
  // another instance.
  RollbackStateReader reader({100002});
  ASSERT_TRUE(reader.ReadInstance(&buffer, to, false));
  RValue* a = VxObjectBase::FindSlotByName(to, "a");
  RValue* b = VxObjectBase::FindSlotByName(to, "b");
  ASSERT_TRUE(a && b && a->Kind() == KIND_OBJECT && b->Kind() == KIND_OBJECT);
  EXPECT_EQ(a->obj, b->obj);
  // Without this check, handing back the original pointer would pass the sharing checks too.
  EXPECT_NE(a->obj, s.obj) << "a new struct";
  RValue* self = VxObjectBase::FindSlotByName(a->obj, "self");
  ASSERT_TRUE(self && self->Kind() == KIND_OBJECT);
  EXPECT_EQ(self->obj, a->obj) << "a cycle, not a copy";
  RValue* l1 = VxObjectBase::FindSlotByName(to, "list");
  RValue* l2 = VxObjectBase::FindSlotByName(a->obj, "list");
  ASSERT_TRUE(l1 && l2 && l1->Kind() == KIND_ARRAY && l2->Kind() == KIND_ARRAY);
  EXPECT_EQ(l1->arr, l2->arr);
  EXPECT_EQ(l1->arr->length, 2);
}

// The two instances have different ids as well, so equal bytes also show that the record does not
// contain the instance's own id.
TEST_F(RollbackFormat, InstanceBytesDoNotDependOnTheOrderVariablesWereSet) {
  CInstance* a = AddInstance(object_, 100001);
  CInstance* b = AddInstance(object_, 100002);
  a->SetReal("alpha", 1, 0);
  a->SetReal("beta", 2, 0);
  a->SetReal("gamma", 3, 0);
  b->SetReal("gamma", 3, 0);
  b->SetReal("alpha", 1, 0);
  b->SetReal("beta", 2, 0);
  // An unset member adds neither bytes nor count.
  RValue unset = registries_test::Unset();
  VxObjectBase::SetValue(b, "delta", &unset, 0);
  IBuffer ba, bb;
  RollbackStateWriter wa({}), wb({});
  wa.WriteInstance(&ba, a);
  wb.WriteInstance(&bb, b);
  EXPECT_EQ(Bytes(ba), Bytes(bb));
}

TEST_F(RollbackFormat, InstanceRecordLengthsAndTheEmptyVariableBlock) {
  CInstance* inst = AddInstance(object_, 100001);
  IBuffer plain;
  RollbackStateWriter({}).WriteInstance(&plain, inst);
  // Stops the test on a mismatch, because the next check reads bytes 190 to 193, the variable
  // count that ends the head.
  ASSERT_EQ(plain.m_UsedSize, kRollbackInstanceHeadBytes);
  EXPECT_EQ(std::vector<uint8_t>(plain.m_pData + 190, plain.m_pData + 194), (std::vector<uint8_t>{0, 0, 0, 0}));
  // Having a path state is what adds the block: 194 + 52 = 246 bytes, still with no variables.
  inst->pathTimeline = new PathTimelineState();
  IBuffer withPath;
  RollbackStateWriter({}).WriteInstance(&withPath, inst);
  EXPECT_EQ(withPath.m_UsedSize, kRollbackInstanceHeadBytes + kRollbackPathBytes);
}

TEST_F(RollbackFormat, ReferencesOutsideTheStateAndWithoutMapping) {
  CInstance* listed = AddInstance(object_, 100001);
  RValue outside;
  // This id is not in the writer's list, so it has no position to be written as. The result is the
  // bare kind word 5, with no payload after it.
  Value_InitRef(&outside, kHandleInstance, 100999);
  outside.flags = 0;
  IBuffer dropped;
  RollbackStateWriter({listed}).WriteValue(&dropped, nullptr, outside);
  EXPECT_EQ(Bytes(dropped), (std::vector<uint8_t>{5, 0, 0, 0})) << "written as undefined";

  RValue inside;
  Value_InitRef(&inside, kHandleInstance, 100001);
  inside.flags = 0;
  IBuffer mapped;
  RollbackStateWriter({listed}).WriteValue(&mapped, nullptr, inside);
  // Kind 15 is a reference, followed by the position. The id itself would have given a1 86 01 00
  // in the last four bytes.
  EXPECT_EQ(Bytes(mapped), (std::vector<uint8_t>{15, 0, 0, 0, 0, 0, 0, 0})) << "position 0";

  const std::vector<uint8_t> seven = {15, 0, 0, 0, 7, 0, 0, 0};
  IBuffer* b = Over(seven);
  RValue out;
  Value_InitUndefined(&out);
  out.flags = 0;
  // With an empty id list the 7 is taken as an id and not as a position, and it is kept although
  // the test made no such instance.
  RollbackStateReader({}).ReadValue(b, nullptr, nullptr, &out);
  EXPECT_EQ(out.Kind(), KIND_REF);
  EXPECT_EQ(out.i64, (int64_t{kHandleInstance} << 32) | 7);
  delete b;
}

TEST_F(RollbackFormat, RefusedAndMalformedRecordsAreReported) {
  RValue vec;
  vec.i64 = 0, vec.flags = 0, vec.kind = KIND_VEC3;
  IBuffer buffer;
  EXPECT_EQ(RaisedError([&] { RollbackStateWriter({}).WriteValue(&buffer, nullptr, vec); }),
            "Can't serialize RValue with kind=4 (vec3).");
  struct Case {
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // In order: a kind the format does not carry; an array whose ReferenceKind byte is 9; an array
  // marked as seen whose RefID 3 was never registered, since each reader starts with an empty
  // table; and an object of unknown object kind.
  const Case cases[] = {
      {{4, 0, 0, 0}, "Invalid RValue in deserialisation."},
      {{2, 0, 0, 0, 9}, "Invalid ReferenceKind 9 (malformed input?)."},
      {{2, 0, 0, 0, 1, 3, 0, 0, 0}, "RefID 3 has no object (malformed input?)."},
      {{6, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "No idea how to create OBJECT_KIND=9."},
  };
  for (const Case& c : cases) {
    IBuffer* b = Over(c.bytes);
    RValue out;
    Value_InitUndefined(&out);
    out.flags = 0;
    EXPECT_EQ(RaisedError([&] { RollbackStateReader({}).ReadValue(b, nullptr, nullptr, &out); }), c.error);
    RValue_ReleaseIfRef(&out);
    delete b;
  }
}

// Every truncation of a valid record, and counts and lengths larger than the bytes, fail
// without reading past the end.
TEST_F(RollbackFormat, DamagedRecordsFailWithoutReadingPastTheirEnd) {
  CInstance* from = AddInstance(object_, 100001);
  RValue s = NewStruct();
  s.obj->SetReal("hp", 3, 0);
  from->SetObject("stats", s.obj, 0);
  from->SetString("name", "bob", 0);
  IBuffer buffer;
  RollbackStateWriter({from}).WriteInstance(&buffer, from);
  const std::vector<uint8_t> whole = Bytes(buffer);
  CInstance* to = AddInstance(object_, 100002);
  // Stops one byte short of the full record, which would succeed. At n = 0 even the first field is
  // absent.
  for (size_t n = 0; n < whole.size(); ++n) {
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    IBuffer* b = Over(cut);
    // Failing reads may report errors, which here would only get in the way of the returned
    // result. Reporting is turned back on before the next step so that it does not stay off for
    // later tests.
    Value_SetErrorReportingSuppressed(true);
    EXPECT_FALSE(RollbackStateReader({100002}).ReadInstance(b, to, false)) << n;
    Value_SetErrorReportingSuppressed(false);
    EXPECT_LE(b->m_Position, b->m_Size);
    delete b;
  }
  // An array met for the first time, with RefID 0 and a length of 0x7fffffff (2147483647) but no
  // element bytes. The length has to be refused against the bytes left.
  const std::vector<uint8_t> hugeArray = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f};
  IBuffer* b = Over(hugeArray);
  RValue out;
  Value_InitUndefined(&out);
  out.flags = 0;
  EXPECT_FALSE(RollbackStateReader({}).ReadValue(b, nullptr, nullptr, &out));
  RValue_ReleaseIfRef(&out);
  delete b;
}

// A state only names variables this process knows: a name it does not know is read and dropped,
// so damaged states cannot grow the process-wide name table.
TEST_F(RollbackFormat, UnknownVariableNamesAreDroppedNotAdded) {
  // An object record with no members yet: 17 bytes, then a variable count of 2. The loop below
  // appends the two variables.
  std::vector<uint8_t> bytes = {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
  const char* names[] = {"rollback_never_named", "known_member"};
  // Only this name is registered. The other must not be used anywhere else in the test process, or
  // the lookup for -1 below would fail.
  Variable_GetOrAddId("known_member");
  for (const char* name : names) {
    // The extra byte copies the terminating NUL, which ends the name in the record.
    bytes.insert(bytes.end(), name, name + std::strlen(name) + 1);
    const uint8_t real[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xf0, 0x3f};  // kind 0, then 1.0
    bytes.insert(bytes.end(), real, real + sizeof real);
  }
  IBuffer* b = Over(bytes);
  RValue out;
  Value_InitUndefined(&out);
  out.flags = 0;
  ASSERT_TRUE(RollbackStateReader({}).ReadValue(b, nullptr, nullptr, &out));
  // The dropped variable's value must still be consumed. The unknown name comes first on purpose:
  // if its 12 value bytes were left unread, they would be taken for the next name and known_member
  // would be lost.
  EXPECT_EQ(b->m_Position, b->m_Size);
  ASSERT_EQ(out.Kind(), KIND_OBJECT);
  EXPECT_EQ(Variable_FindIdInNameMap("rollback_never_named"), -1);
  EXPECT_EQ(RValue_ToReal(VxObjectBase::FindSlotByName(out.obj, "known_member")), 1.0);
  delete b;
}

}  // namespace bw::rollback_state_format_test
