/*
 * Exercises the saved instance record by writing it to a memory buffer and, where loading is
 * tested, rewinding to position 0 and reading it into a second instance. Some tests overwrite
 * bytes between the two steps to show how the loader treats a negative id, a repeated id or a
 * count that is too large. Their offsets rest on 4-byte record fields and 12-byte number values,
 * so a change of format means changing them too. Destinations start with object index -1 and an id
 * of their own, so a match after loading comes from the record.
 */
#include <gtest/gtest.h>

#include "runner/io/buffer.h"
#include "runner/base/instance.h"
#include "tests/fixtures/runner/instance/instance_test_fixture.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/instance/instance_motion.h"
#include "runner/instance/object_types.h"
#include "runner/instance/instance_ties.h"
#include "runner/instance/instance_save.h"

namespace bw::instance_test {

using InstanceSave = InstanceTest;

namespace {
constexpr int32_t kInstanceRecordFieldBytes = 4;  // every record field is 32 bits wide
}

TEST_F(InstanceSave, RecordHoldsFixedFieldsThenOptionalPathBlock) {
  CInstance* inst = Make(1, 2);
  Buffer_Standard plain(16, buffer_grow, 1);
  bw::Instance_SaveState(inst, &plain);
  // 13 leading fields, 17 motion and box floats, 2 flag words, 12 alarms and the presence word
  // make 45. The layer and the variable count add 2, so the record takes 47 * 4 = 188 bytes.
  EXPECT_EQ(plain.m_Position, (45 + 2) * kInstanceRecordFieldBytes);

  // Setting one path value is enough to create the whole path-and-timeline block. Its 13 fields
  // raise 45 to 58, and the record grows to 60 * 4 = 240 bytes.
  inst->SetPathSpeed(3);
  Buffer_Standard withPath(16, buffer_grow, 1);
  bw::Instance_SaveState(inst, &withPath);
  EXPECT_EQ(withPath.m_Position, (58 + 2) * kInstanceRecordFieldBytes);
}

// Many source fields are moved off their construction defaults, so that a field skipped or read
// out of order shows up in the comparisons.
TEST_F(InstanceSave, RoundTripRestoresTheRecord) {
  Sprite(1, 16, 8);
  Sprite(2, 4, 4);
  ObjectAsset* o = Object(4, OBJECT_VISIBLE, 1);
  CInstance* src = Make(10.5f, 20.25f, 4, 100042);
  Instance_SetSpriteIndex(src, 2);
  src->imageIndex = 0.5f;
  src->imageSpeed = 0.25f;
  bw::Instance_SetImageXScale(src, 2);
  bw::Instance_SetImageAngle(src, 30);
  src->alpha = 0.5f;
  src->blend = 0x123456;
  src->maskIndex = 1;
  src->depth = -7;
  bw::Instance_SetDirection(src, 45);
  bw::Instance_SetSpeed(src, 3);
  src->friction = 0.1f;
  src->gravity = 0.2f;
  src->gravityDirection = 180;
  src->SetAlarm(0, 5);
  src->SetAlarm(11, 9);
  src->layer = 33;
  src->instanceFlags |= INSTANCE_PERSISTENT | INSTANCE_SOLID | INSTANCE_CREATED;
  src->instanceFlags &= ~INSTANCE_VISIBLE;
  bw::Instance_StartPath(src, -1, 0, 0, 0, true, 0);
  src->SetPathPosition(0.25f);
  src->SetPathSpeed(-2);
  src->SetPathEndAction(3);
  src->SetPathXStart(5);
  src->SetTimelineIndex(2);
  src->SetTimelinePosition(12);
  RValue* a = src->GetOwnSlot(100001);
  a->kind = KIND_REAL;
  a->real = 2.5;
  RValue* b = src->GetOwnSlot(100007);
  b->kind = KIND_INT64;
  // This value needs more than 32 bits, so narrowing it anywhere on the way would lose it.
  b->i64 = int64_t{1} << 40;
  RValue* c = src->GetOwnSlot(100003);
  c->kind = KIND_UNDEFINED;

  Buffer_Standard buf(16, buffer_grow, 1);
  bw::Instance_SaveState(src, &buf);
  // Saving brings the box up to date on the live source as well, not just in the record.
  EXPECT_FALSE(src->HasFlag(INSTANCE_BBOX_DIRTY));

  buf.m_Position = 0;
  CInstance* dst = Make(0, 0, -1, 1);
  bw::Instance_LoadState(dst, &buf, true);
  // The loader has to consume exactly what was written; otherwise a record following in the same
  // buffer would be read out of step.
  EXPECT_EQ(buf.m_Position, static_cast<int32_t>(buf.m_UsedSize));
  EXPECT_EQ(dst->id, 100042);
  EXPECT_EQ(dst->object, o);
  // The source joined the list when it was made. The destination joins on loading, because the
  // last argument is true and the saved flags lack INSTANCE_DEACTIVATED.
  EXPECT_EQ(o->instances.size(), 2u);
  EXPECT_EQ(dst->spriteIndex, 2);
  EXPECT_EQ(dst->maskIndex, 1);
  // Exact equality is fair here: a double holds any float value without loss, so the trip through
  // the scratch value changes nothing.
  for (auto field : {&CInstance::imageIndex, &CInstance::imageSpeed, &CInstance::xscale,
                     &CInstance::yscale, &CInstance::angle, &CInstance::alpha, &CInstance::depth,
                     &CInstance::x, &CInstance::y, &CInstance::xstart, &CInstance::ystart,
                     &CInstance::xprevious, &CInstance::yprevious, &CInstance::direction,
                     &CInstance::speed, &CInstance::friction, &CInstance::gravityDirection,
                     &CInstance::gravity, &CInstance::hspeed, &CInstance::vspeed,
                     &CInstance::bboxLeft, &CInstance::bboxTop, &CInstance::bboxRight,
                     &CInstance::bboxBottom})
    EXPECT_EQ(dst->*field, src->*field);
  EXPECT_EQ(dst->blend, 0x123456u);
  EXPECT_EQ(dst->GetAlarm(0), 5);
  EXPECT_EQ(dst->GetAlarm(11), 9);
  EXPECT_EQ(dst->layer, 33);
  EXPECT_TRUE(dst->HasFlag(INSTANCE_PERSISTENT));
  EXPECT_FALSE(dst->HasFlag(INSTANCE_VISIBLE));
  EXPECT_TRUE(dst->HasFlag(INSTANCE_CREATED));
  ASSERT_NE(dst->pathTimeline, nullptr);
  EXPECT_EQ(dst->pathTimeline->pathIndex, -1);
  EXPECT_EQ(dst->pathTimeline->pathPosition, 0.25f);
  EXPECT_EQ(dst->pathTimeline->pathSpeed, -2.0f);
  EXPECT_EQ(dst->pathTimeline->pathEndAction, 3);
  EXPECT_EQ(dst->pathTimeline->pathXStart, 5.0f);
  EXPECT_EQ(dst->pathTimeline->timelineIndex, 2);
  EXPECT_EQ(dst->pathTimeline->timelinePosition, 12.0f);
  // The test never sets this field itself, so the 1 is what the source's block already held.
  EXPECT_EQ(dst->pathTimeline->timelineSpeed, 1.0f);

  ASSERT_NE(dst->FindMapSlot(100001), nullptr);
  EXPECT_EQ(dst->FindMapSlot(100001)->Kind(), KIND_REAL);
  EXPECT_EQ(dst->FindMapSlot(100001)->real, 2.5);
  ASSERT_NE(dst->FindMapSlot(100007), nullptr);
  EXPECT_EQ(dst->FindMapSlot(100007)->Kind(), KIND_INT64);
  EXPECT_EQ(dst->FindMapSlot(100007)->i64, int64_t{1} << 40);
  ASSERT_NE(dst->FindMapSlot(100003), nullptr);
  EXPECT_EQ(dst->FindMapSlot(100003)->Kind(), KIND_UNDEFINED);
}

// The on-layer bit is kept from the destination while the other flags come from the record. The
// first half loads a record with the bit into an instance without it, and the second half does the
// reverse.
TEST_F(InstanceSave, LayerFlagIsTheInstancesOwnAndDeactivatedSkipsObjectLists) {
  ObjectAsset* o = Object(4);
  CInstance* src = Make(0, 0, 4);
  src->instanceFlags |= INSTANCE_ON_LAYER | INSTANCE_DEACTIVATED;
  Buffer_Standard buf(16, buffer_grow, 1);
  bw::Instance_SaveState(src, &buf);

  buf.m_Position = 0;
  CInstance* plain = Make(0, 0, -1, 2);
  bw::Instance_LoadState(plain, &buf, true);
  EXPECT_FALSE(plain->HasFlag(INSTANCE_ON_LAYER));
  EXPECT_TRUE(plain->HasFlag(INSTANCE_DEACTIVATED));
  EXPECT_EQ(o->instances.size(), 1u) << "a deactivated record joins no object list";

  src->instanceFlags &= ~(INSTANCE_ON_LAYER | INSTANCE_DEACTIVATED);
  Buffer_Standard again(16, buffer_grow, 1);
  bw::Instance_SaveState(src, &again);
  again.m_Position = 0;
  CInstance* onLayer = Make(0, 0, -1, 3);
  onLayer->instanceFlags |= INSTANCE_ON_LAYER;
  bw::Instance_LoadState(onLayer, &again, true);
  EXPECT_TRUE(onLayer->HasFlag(INSTANCE_ON_LAYER));
  // The source and onLayer are in the list; the deactivated load before them stayed out.
  EXPECT_EQ(o->instances.size(), 2u);
}

TEST_F(InstanceSave, SavingRecomputesAStaleBox) {
  Sprite(1, 8, 8);
  CInstance* inst = Make(0, 0);
  Instance_SetSpriteIndex(inst, 1);
  bw::Instance_SetPosition(inst, 100, 50);
  ASSERT_TRUE(inst->HasFlag(INSTANCE_BBOX_DIRTY));
  Buffer_Standard buf(16, buffer_grow, 1);
  bw::Instance_SaveState(inst, &buf);
  // Flags are the second field; the box edges are fields 27 to 30 (left, right, top, bottom).
  buf.m_Position = 1 * kInstanceRecordFieldBytes;
  RValue v{};
  buf.Read(buffer_u32, v);
  // The box is recomputed before the first field is written, so the saved flags already lack the
  // dirty bit.
  EXPECT_EQ(static_cast<uint32_t>(v.real) & INSTANCE_BBOX_DIRTY, 0u);
  // 13 leading fields and 13 motion floats come before the left edge, which puts it at byte 26 * 4
  // = 104.
  buf.m_Position = 26 * kInstanceRecordFieldBytes;
  // An 8 by 8 sprite at (100, 50) spans 100 to 108 across and 50 to 58 down.
  const float want[] = {100, 108, 50, 58};
  for (float w : want) {
    buf.Read(buffer_f32, v);
    EXPECT_EQ(v.real, w);
  }
}

TEST_F(InstanceSave, NegativeVariableIdIsDroppedWithoutCorruptingTheMap) {
  CInstance* src = Make(0, 0);
  RValue* a = src->GetOwnSlot(100001);
  a->kind = KIND_REAL;
  a->real = 1;
  Buffer_Standard buf(16, buffer_grow, 1);
  bw::Instance_SaveState(src, &buf);
  // Rewrite the one variable id (just before its 12-byte value) as -1.
  int32_t idAt = buf.m_Position - 4 - 4 - 8;
  RValue bad{};
  bad.kind = KIND_REAL;
  bad.real = -1;
  buf.Poke(idAt, buffer_s32, bad);

  buf.m_Position = 0;
  CInstance* dst = Make(0, 0, -1, 2);
  EXPECT_EQ(ConsoleLinesDuring([&] { bw::Instance_LoadState(dst, &buf, true); }), 1);
  // The value behind the bad id was read and dropped. Had it been skipped, the position would stop
  // 12 bytes short.
  EXPECT_EQ(buf.m_Position, buf.m_UsedSize);
  EXPECT_EQ(dst->FindMapSlot(-1), nullptr);
}

}  // namespace bw::instance_test

namespace bw::instance_test {

TEST_F(InstanceSave, ArrayOfStringsSurvivesTheRoundTrip) {
  CInstance* src = Make(0, 0);
  ScriptArray* a = ScriptArray_Create();
  ASSERT_NE(a, nullptr);
  Value_ScriptArrayResize(a, 2);
  a->elements[0].flags = 0;
  RValue_InitString(&a->elements[0], "sword");
  a->elements[1].flags = 0;
  RValue_InitString(&a->elements[1], "");
  RValue* slot = src->GetOwnSlot(100004);
  slot->kind = KIND_ARRAY;
  slot->flags = 0;
  slot->arr = a;

  Buffer_Standard buf(16, buffer_grow, 1);
  bw::Instance_SaveState(src, &buf);
  buf.m_Position = 0;
  CInstance* dst = Make(0, 0, -1, 2);
  bw::Instance_LoadState(dst, &buf, true);
  RValue* got = dst->FindMapSlot(100004);
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(got->Kind(), KIND_ARRAY);
  // The record carries the array's contents, so loading builds a new array instead of sharing the
  // source's.
  ASSERT_NE(got->arr, a);
  ASSERT_EQ(got->arr->length, 2);
  EXPECT_STREQ(Value_StringText(&got->arr->elements[0]), "sword");
  EXPECT_STREQ(Value_StringText(&got->arr->elements[1]), "");
}

}  // namespace bw::instance_test

namespace bw::instance_test {

TEST_F(InstanceSave, DamagedVariableCountStopsAtTheEnd) {
  CInstance* src = Make(0, 0);
  Buffer_Standard buf(16, buffer_grow, 1);
  bw::Instance_SaveState(src, &buf);
  // The count is the last field of a record without variables.
  RValue huge{};
  huge.kind = KIND_REAL;
  huge.real = 2000000000;
  // 2000000000 still fits a signed 32-bit field, so the loader sees it as a valid loop bound and
  // has to stop for lack of data.
  buf.Poke(buf.m_Position - kInstanceRecordFieldBytes, buffer_s32, huge);
  // The loader compares the position with m_Size, not with the used size. A buffer cut to the
  // record makes the end of the data the end of the buffer.
  Buffer_Standard exact(buf.m_pData, buf.m_UsedSize, buffer_fixed, 1, false);
  CInstance* dst = Make(0, 0, -1, 2);
  EXPECT_EQ(ConsoleLinesDuring([&] { bw::Instance_LoadState(dst, &exact, true); }), 1);
  // The loop stopped before reading a first id, so no slot was requested and no map was created.
  EXPECT_EQ(dst->map, nullptr);
}

}  // namespace bw::instance_test

namespace bw::instance_test {

TEST_F(InstanceSave, RepeatedVariableIdReleasesTheEarlierValue) {
  CInstance* src = Make(0, 0);
  RValue* first = src->GetOwnSlot(100001);
  first->flags = 0;
  RValue_InitString(first, "first");
  RValue* second = src->GetOwnSlot(100002);
  second->kind = KIND_REAL;
  second->real = 2;
  Buffer_Standard buf(16, buffer_grow, 1);
  bw::Instance_SaveState(src, &buf);
  // The second variable's id sits before its 12-byte value: make it repeat the first id.
  RValue same{};
  same.kind = KIND_REAL;
  same.real = 100001;
  // This counts on 100002 being written last: 4 bytes of id and 12 of value put its id 16 bytes
  // before the end.
  buf.Poke(buf.m_Position - 16, buffer_s32, same);

  buf.m_Position = 0;
  CInstance* dst = Make(0, 0, -1, 2);
  bw::Instance_LoadState(dst, &buf, true);
  ASSERT_NE(dst->FindMapSlot(100001), nullptr);
  EXPECT_EQ(dst->FindMapSlot(100001)->Kind(), KIND_REAL);
  EXPECT_EQ(dst->FindMapSlot(100001)->real, 2.0);
  // Both values went into the same slot, so one entry is left although the record counted two.
  EXPECT_EQ(dst->map->count, 1);
}

}  // namespace bw::instance_test
