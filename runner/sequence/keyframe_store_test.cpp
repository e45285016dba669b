#include "runner/sequence/track_key_kinds.h"
#include "runner/sequence/keyframe_kinds.h"
#include "runner/base/keyframe_store.h"

#include <gtest/gtest.h>

#include "runner/sequence/anim_curves.h"
#include "runner/base/sequence_keys.h"

#include "runner/value/heap/rvalue_copy_shared.h"
#include "runner/value/objects/array_access.h"
#include "tests/fixtures/runner/sequence/sequence_test_support.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"

namespace bw::keyframe_store_test {


class KeyframeStores : public sequence_test::SequenceTest {
 protected:
  static VxObjectBase* Keyframe() { return Sequence_KeyframeCreate(1); }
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
    Value_ScriptArrayResize(v.arr, static_cast<int32_t>(items.size()));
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


// A store of graphic keyframes at the frames, each of the given length (stretched when asked).
struct Frame {
  float frame, length;
  bool stretch;
};
IKeyframeStore* StoreOf(std::initializer_list<Frame> frames) {
  IKeyframeStore* store = Sequence_KeyframeStoreCreate(1);
  for (const Frame& f : frames) {
    ChannelMap map;
    EXPECT_TRUE(bw::Sequence_AddKeyframe(store, f.frame, f.length, f.stretch, false, &map));
  }
  return store;
}

TEST_F(KeyframeStores, AddingKeepsFrameOrderAndRefusesASecondKeyframeAtAFrame) {
  IKeyframeStore* store = Sequence_KeyframeStoreCreate(1);
  const int32_t before = store->changeStamp;
  for (float f : {10.0f, 0.0f, 5.0f}) {
    ChannelMap map;
    map.Insert(0, Sequence_TrackKeyCreate(1));
    ASSERT_TRUE(bw::Sequence_AddKeyframe(store, f, 1, false, false, &map));
    EXPECT_EQ(map.Count(), 0) << "the store took the map";
  }
  ASSERT_EQ(store->GetKeyframeCount(), 3);
  EXPECT_EQ(store->At(0)->frame, 0);
  EXPECT_EQ(store->At(1)->frame, 5);
  EXPECT_EQ(store->At(2)->frame, 10);
  EXPECT_EQ(store->At(1)->objectKind, 15);
  EXPECT_STREQ(store->At(1)->className, "SequenceKeyframe");
  EXPECT_GT(store->changeStamp, before);

  ChannelMap kept;
  kept.Insert(3, Sequence_TrackKeyCreate(1));
  EXPECT_FALSE(bw::Sequence_AddKeyframe(store, 5, 2, false, false, &kept));
  EXPECT_EQ(store->GetKeyframeCount(), 3);
  EXPECT_EQ(kept.Count(), 1) << "a refused map stays the caller's";
}

// The keyframe an add makes is of the store's key class, for every key type with a store (the
// audio-effect one too, which scripts cannot make keyframes of).
TEST_F(KeyframeStores, AnAddedKeyframeIsOfTheStoresKeyClass) {
  for (int32_t type : {1, 2, 3, 4, 5, 6, 7, 13, 14, 15, 16, 17, 18, 19}) {
    IKeyframeStore* store = Sequence_KeyframeStoreCreate(type);
    ASSERT_NE(store, nullptr) << type;
    ASSERT_EQ(store->KeyType(), type);
    ChannelMap map;
    ASSERT_TRUE(bw::Sequence_AddKeyframe(store, 0, 1, false, false, &map)) << type;
    ASSERT_EQ(store->GetKeyframeCount(), 1);
    EXPECT_EQ(store->At(0)->keyType, type);
    EXPECT_STREQ(store->At(0)->className, "SequenceKeyframe") << type;
  }
}

TEST_F(KeyframeStores, ChannelMapsWalkInSlotOrderAndKeepTheLaterKeyOfAChannel) {
  ChannelMap map;
  CTrackKeyBase* keys[4];
  for (int32_t c = 0; c < 4; ++c) {
    keys[c] = Sequence_TrackKeyCreate(1);
    keys[c]->channel = c;
    map.Insert(c, keys[c]);
  }
  CTrackKeyBase* replacement = Sequence_TrackKeyCreate(1);
  map.Insert(2, replacement);
  EXPECT_EQ(map.Count(), 4);
  EXPECT_EQ(map.Find(2), replacement);
  // Every channel once, in the order the indexed reads follow.
  std::vector<int32_t> walked;
  for (const auto& [channel, key] : map) walked.push_back(channel);
  ASSERT_EQ(walked.size(), 4u);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(map.Find(walked[static_cast<size_t>(i)]), map.NthInSlotOrder(i));
  }
  EXPECT_EQ(map.First(), map.NthInSlotOrder(0));
  EXPECT_EQ(SequenceKeyHash::Of(0), 1);
  EXPECT_EQ(SequenceKeyHash::Of(1), static_cast<int32_t>((0x9E3779B1u + 1u) & 0x7FFFFFFFu));
  EXPECT_EQ(map.NthInSlotOrder(4), nullptr);
}

TEST_F(KeyframeStores, KeyframesCrossedByOneStep) {
  // Keyframes at 0, 5 and 10, one frame long, in a sequence of 10 frames.
  IKeyframeStore* store = StoreOf({{0, 1, false}, {5, 1, false}, {10, 1, false}});
  struct Case {
    float a, b, direction;
    bool inclusive;
    float end;
    bool found;
    int32_t outA, outB;
  } cases[] = {
      {0, 10, 1, false, 10, true, 0, 1},   // the start at the window's end is left out...
      {0, 10, 1, true, 10, true, 0, 2},    // ...unless it is the sequence's end
      {0, 10, 1, true, 20, true, 0, 1},
      {10, 0, -1, false, 10, true, 2, 0},  // backwards: the last index first
      {1, 3, 1, false, 10, true, 0, 0},    // ends exactly at the lower bound, moving forwards
      {1, 3, -1, false, 10, false, -1, -1},
      {6, 8, 1, false, 10, true, 1, 1},    // the keyframe ending at 6 still counts forwards
      {7, 8, 1, false, 10, false, -1, -1}, // nothing between
      {12, 20, 1, false, 20, false, -1, -1},
  };
  for (const Case& c : cases) {
    int32_t a = -1, b = -1;
    const bool found = store->FindKeyframesBetween(c.a, c.b, &a, &b, c.direction, c.inclusive, c.end);
    EXPECT_EQ(found, c.found) << c.a << ".." << c.b << " dir " << c.direction;
    if (c.found) {
      EXPECT_EQ(a, c.outA) << c.a << ".." << c.b;
      EXPECT_EQ(b, c.outB) << c.a << ".." << c.b;
    }
  }
  int32_t a = -1, b = -1;
  EXPECT_FALSE(Sequence_KeyframeStoreCreate(1)->FindKeyframesBetween(0, 10, &a, &b, 1, true, 10));
}

TEST_F(KeyframeStores, StepsUnderTheThreePlaybackModes) {
  // Keyframes at 2 and 57 of a 60-frame sequence.
  IKeyframeStore* store = StoreOf({{2, 1, false}, {57, 1, false}});
  int32_t first[2], last[2];
  // Looping forward past the end: the part up to the end, then the part from the start.
  ASSERT_TRUE(store->FindKeyframesInRange(1, 1, 60, 55, 5, 1, first, last, false, false));
  EXPECT_EQ(first[0], 1);
  EXPECT_EQ(last[0], 1);
  EXPECT_EQ(first[1], 0);
  EXPECT_EQ(last[1], 0);
  // From the very end with inclusive ends only the part from the start counts.
  ASSERT_TRUE(store->FindKeyframesInRange(1, 1, 60, 60, 5, 1, first, last, true, false));
  EXPECT_EQ(first[0], -1);
  EXPECT_EQ(first[1], 0);
  // Play once is one plain window.
  ASSERT_TRUE(store->FindKeyframesInRange(0, 1, 60, 1, 3, 1, first, last, false, false));
  EXPECT_EQ(first[0], 0);
  EXPECT_EQ(first[1], -1);
  // Ping-pong: a full forward step is a plain window; a step shorter than one step length is a
  // bounce, searched against the former direction up to the end, then back.
  ASSERT_TRUE(store->FindKeyframesInRange(2, 1, 60, 1, 3, 1, first, last, false, false));
  EXPECT_EQ(first[0], 0);
  ASSERT_TRUE(store->FindKeyframesInRange(2, 1, 60, 56.5f, 56.5f, -1, first, last, false, false));
  EXPECT_EQ(first[0], 1) << "(56.5, 60) forwards";
  EXPECT_EQ(first[1], 1) << "(60, 56.5) backwards";
  EXPECT_FALSE(store->FindKeyframesInRange(7, 1, 60, 0, 60, 1, first, last, false, false));
  EXPECT_EQ(first[0], -1);
}

TEST_F(KeyframeStores, TheKeyframeCoveringAPositionAndEffectiveLengths) {
  IKeyframeStore* stretched = StoreOf({{0, 1, true}, {10, 1, true}});
  struct Case {
    IKeyframeStore* store;
    float position, end;
    int32_t index;
  } cases[] = {
      {stretched, 5, 60, 0},  {stretched, 10, 60, 1}, {stretched, 59, 60, 1},
      {StoreOf({{10, 1, true}, {20, 1, true}, {30, 1, true}}), 25, 60, 1},
      {StoreOf({{10, 1, true}, {20, 1, true}, {30, 1, true}}), 35, 60, 2},
      {StoreOf({{10, 1, true}, {20, 1, true}, {30, 1, true}}), 5, 60, -1},
      // A plain last keyframe owns the final position only when its span ends exactly there.
      {StoreOf({{50, 10, false}}), 60, 60, 0},
      {StoreOf({{50, 10, false}}), 60, 70, -1},
      {StoreOf({{0, 2, false}, {5, 1, false}}), 3, 60, -1},
      {Sequence_KeyframeStoreCreate(1), 0, 60, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.store->FindKeyframeAt(c.position, c.end), c.index) << c.position;
  EXPECT_EQ(stretched->GetKeyframeLength(0, 60), 9);
  EXPECT_EQ(stretched->GetKeyframeLength(1, 60), 49);
  EXPECT_EQ(stretched->GetKeyframeLength(2, 60), 0);
  EXPECT_EQ(stretched->GetKeyframeLength(-1, 60), 0);
  EXPECT_EQ(StoreOf({{3, 4, false}})->GetKeyframeLength(0, 60), 4);
}

TEST_F(KeyframeStores, StampsFollowKeysAndForRealKeyframesTheirTableCurves) {
  IKeyframeStore* graphic = Sequence_KeyframeStoreCreate(1);
  ChannelMap map;
  CTrackKeyBase* key = Sequence_TrackKeyCreate(1);
  map.Insert(0, key);
  bw::Sequence_AddKeyframe(graphic, 0, 1, false, false, &map);
  const int32_t seen = graphic->changeStamp;
  EXPECT_FALSE(graphic->IsChangedSince(seen));
  key->MarkChanged();
  EXPECT_TRUE(graphic->IsChangedSince(seen));

  AnimCurve_DestroyAll();
  CAnimCurve* curve = AnimCurve_Create();
  IKeyframeStore* real = Sequence_KeyframeStoreCreate(3);
  ChannelMap realMap;
  auto* realKey = static_cast<CCurveDrivenKey*>(Sequence_TrackKeyCreate(3));
  realKey->curveIndex = curve->index;
  realMap.Insert(0, realKey);
  bw::Sequence_AddKeyframe(real, 0, 1, false, false, &realMap);
  const int32_t realSeen = real->changeStamp;
  realKey->MarkChanged();  // the key itself does not count for real keyframes
  EXPECT_FALSE(real->IsChangedSince(realSeen));
  curve->MarkChanged();
  EXPECT_TRUE(real->IsChangedSince(realSeen));
  AnimCurve_DestroyAll();
}

// A script may give a real keyframe channels of any key type. A key that names no curve is
// passed over: read as a curve-driven key, a message key without messages would name curve 0.
TEST_F(KeyframeStores, ARealKeyframeFollowsNoCurveThroughAKeyOfAnotherType) {
  AnimCurve_DestroyAll();
  CAnimCurve* curve = AnimCurve_Create();
  ASSERT_EQ(curve->index, 0);
  IKeyframeStore* real = Sequence_KeyframeStoreCreate(3);
  ChannelMap map;
  CTrackKeyBase* message = Sequence_TrackKeyCreate(15);
  ASSERT_EQ(message->keyType, 15);
  map.Insert(0, message);
  bw::Sequence_AddKeyframe(real, 0, 1, false, false, &map);
  const int32_t seen = real->changeStamp;
  curve->MarkChanged();
  EXPECT_FALSE(real->IsChangedSince(seen));
  AnimCurve_DestroyAll();
}

}  // namespace bw::keyframe_store_test
