/*
 * Runs the sequence built-ins as a script would call them and checks their results, error texts
 * and effects on the sequence table. Two fixtures share the work: one for the built-ins and
 * argument readers, one for garbage collection of a sequence's parts. Both empty the sequence
 * table before and after each test, because the tests rely on the slot numbers that new sequences
 * take. Sequences are built by hand from tracks, keyframe stores, keyframes and keys, with each
 * keyframe mapping channels to keys.
 */
#include "runner/sequence/track_key_kinds.h"
#include "runner/sequence/keyframe_kinds.h"
#include "runner/sequence/sequence_builtins.h"

#include "runner/sequence/anim_curves.h"
#include "runner/sequence/sequence_eval_stack.h"
#include "runner/sequence/sequence_instance.h"
#include "runner/sequence/sequence_model.h"
#include "tests/fixtures/runner/sprite/sprite_builtins_test_support.h"
#include "runner/value/heap/gc.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/weak_ref_making.h"
#include "runner/instance/object_types.h"

namespace bw::sprite_test {

class SequenceBuiltins : public SpriteTest {
 protected:
  void SetUp() override {
    SpriteTest::SetUp();
    // An empty table makes the first sequence of a test take index 0, which the tests count on
    // when they pass plain numbers such as 0 and 1.
    Sequence_TableReset();
  }
  void TearDown() override {
    // The table is emptied before the base fixture is torn down, so no sequence stays registered
    // past the base's teardown.
    Sequence_TableReset();
    SpriteTest::TearDown();
  }
  // Makes a typed reference to a slot, so that handle arguments are tested in this form as well as
  // as plain numbers.
  static RValue SequenceRef(int32_t index) {
    RValue v;
    v.flags = 0;
    Value_InitRef(&v, 0x1000009, index);
    return v;
  }
  // An instance track whose keyframes show the objects, one key per keyframe.
  static CSequenceBaseTrack* InstanceTrack(std::initializer_list<int32_t> objects) {
    // The same type number, 14, must go to the track, the keyframe and the key; the cast to
    // CInstanceTrackKey below depends on it.
    CSequenceBaseTrack* track = Sequence_TrackCreate(14);
    for (int32_t object : objects) {
      KeyframeBase* frame = Sequence_KeyframeCreate(14);
      auto* key = static_cast<CInstanceTrackKey*>(Sequence_TrackKeyCreate(14));
      key->objectIndex = object;
      frame->channelMap.Insert(0, key);
      // Keyframes go straight into the store in list order, with frame positions left as created,
      // which is enough for tests that care about which objects the keys show.
      track->store->keyframes.push_back(frame);
    }
    return track;
  }
};

// Follows two sequences through their life. The first is destroyed and its slot reused; the second
// keeps slot 1 and is then refused destruction as a data-file sequence.
TEST_F(SequenceBuiltins, CreateGetExistsAndDestroy) {
  const Outcome a = Run(F_sequence_create, {});
  const Outcome b = Run(F_sequence_create, {});
  ASSERT_EQ(a.value.Kind(), KIND_OBJECT);
  auto* first = static_cast<CSequence*>(a.value.obj);
  auto* second = static_cast<CSequence*>(b.value.obj);
  EXPECT_EQ(first->objectKind, 8);
  EXPECT_EQ(first->index, 0);
  EXPECT_EQ(second->index, 1);  // the table doubled
  // The name is set after creation because the lookups below go through the table and compare the
  // current name.
  second->name = "intro";

  EXPECT_EQ(Run(F_sequence_get, {SequenceRef(1)}).value.obj, second);
  EXPECT_EQ(Run(F_sequence_get, {String("intro")}).value.obj, second);
  EXPECT_EQ(Run(F_sequence_get, {a.value}).value.obj, first);
  // The lookup is case-sensitive: "Intro" doesn't match "intro".
  EXPECT_EQ(Run(F_sequence_get, {String("Intro")}).error,
            "sequence_get() - specified sequence not valid");
  EXPECT_EQ(Run(F_sequence_get, {}).error, "sequence_get() - requires a sequence ID");

  EXPECT_EQ(Run(F_sequence_exists, {a.value}).real(), 1.0);
  EXPECT_EQ(Run(F_sequence_exists, {Real(1)}).real(), 1.0);
  // Index 50 is far beyond the two slots in use, yet an existence question must give 0 without an
  // error.
  const Outcome far = Run(F_sequence_exists, {Real(50)});
  EXPECT_EQ(far.error, "<none>");
  EXPECT_EQ(far.real(), 0.0);
  // A string is read as a number, not looked up by name.
  EXPECT_NE(Run(F_sequence_exists, {String("intro")}).error.find("incorrect type"),
            std::string::npos);

  Run(F_sequence_destroy, {a.value});
  // Both forms are tried: the struct fails the registration test, and the number 0 finds an empty
  // slot.
  EXPECT_EQ(Run(F_sequence_exists, {a.value}).real(), 0.0);
  EXPECT_EQ(Run(F_sequence_exists, {Real(0)}).real(), 0.0);
  // The struct is still held by the test here, so this reaches the registration check and not the
  // null check.
  EXPECT_EQ(Run(F_sequence_destroy, {a.value}).error,
            "sequence_destroy() - specified sequence not valid");
  EXPECT_EQ(Run(F_sequence_create, {}).value.obj->objectKind, 8);  // the free slot is reused
  EXPECT_NE(Sequence_Get(0), nullptr);

  // Sets by hand what the chunk loader does, to reach the refusal without a data file.
  second->fromDataFile = true;
  EXPECT_EQ(Run(F_sequence_destroy, {Real(1)}).error,
            "sequence_destroy() - can't delete a sequence created in the IDE");
  // The refusal must leave the slot untouched.
  EXPECT_EQ(Sequence_Get(1), second);
}

TEST_F(SequenceBuiltins, TrackKeyframeAndKeyConstructorsByTypeNumber) {
  // Tracks: every supported type makes a track of that type; parameter kinds own a store.
  for (int32_t type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 17, 18, 19}) {
    const Outcome out = Run(F_sequence_track_new, {Real(type)});
    ASSERT_EQ(out.value.Kind(), KIND_OBJECT) << type;
    auto* track = static_cast<CSequenceBaseTrack*>(out.value.obj);
    EXPECT_EQ(track->objectKind, 10);
    EXPECT_EQ(track->type, type);
    // The types 8 to 11 own no keyframe store, so code that walks tracks has to test store for
    // null.
    EXPECT_EQ(track->store != nullptr, type < 8 || type > 11) << type;
  }
  auto* real = static_cast<CSequenceBaseTrack*>(Run(F_sequence_track_new, {Real(3)}).value.obj);
  // The dynamic casts prove the concrete class, which a matching type number alone would not show.
  EXPECT_NE(dynamic_cast<CKeyFrameStore<CRealTrackKey>*>(real->store), nullptr);
  EXPECT_NE(dynamic_cast<CSequenceParameterTrack*>(real), nullptr);
  auto* effect = static_cast<CSequenceBaseTrack*>(Run(F_sequence_track_new, {Real(19)}).value.obj);
  EXPECT_NE(dynamic_cast<CKeyFrameStore<CAudioEffectTrackKey>*>(effect->store), nullptr);

  // These numbers are the gaps in the supported list above and the first number after it.
  for (int32_t type : {0, 12, 15, 16, 20}) {
    const Outcome out = Run(F_sequence_track_new, {Real(type)});
    EXPECT_EQ(out.error, "Unsupported track type") << type;
    // Run gives the error text, while RunQuiet is used to see the result left behind once the
    // report has returned.
    EXPECT_EQ(RunQuiet(F_sequence_track_new, {Real(type)}).real(), -1.0);
  }
  // The constructors don't accept the same types: 19 makes a track but neither a keyframe nor a
  // key, and 8 to 11 make tracks without a store to put keyframes in.
  for (int32_t type : {8, 9, 10, 11, 12, 19}) {
    EXPECT_EQ(Run(F_sequence_keyframe_new, {Real(type)}).error, "Unsupported keyframe type");
    EXPECT_EQ(Run(F_sequence_keyframedata_new, {Real(type)}).error, "Unsupported keyframe type");
  }

  const Outcome frame = Run(F_sequence_keyframe_new, {Real(16)});
  ASSERT_EQ(frame.value.Kind(), KIND_OBJECT);
  EXPECT_EQ(frame.value.obj->objectKind, 15);
  // A new keyframe has no channels; a script has to add its keys.
  EXPECT_TRUE(static_cast<KeyframeBase*>(frame.value.obj)->channelMap.Count() == 0);
  const Outcome colour = Run(F_sequence_keyframedata_new, {Real(4)});
  ASSERT_EQ(colour.value.Kind(), KIND_OBJECT);
  EXPECT_EQ(colour.value.obj->objectKind, 16);
  // A new colour key starts with all bits set, and a new audio key below with -1 for both of its
  // indices.
  EXPECT_EQ(static_cast<CColorTrackKey*>(colour.value.obj)->colour, 0xFFFFFFFFu);
  auto* audio = static_cast<CAudioTrackKey*>(Run(F_sequence_keyframedata_new, {Real(2)}).value.obj);
  EXPECT_EQ(audio->soundIndex, -1);
  EXPECT_EQ(audio->emitterIndex, -1);

  // A count error is reported, then the call goes on with what argument 0 holds.
  EXPECT_EQ(Run(F_sequence_track_new, {}).error, "sequencetrack_new() - requires a type parameter");
  EXPECT_EQ(Run(F_sequence_keyframe_new, {Real(3), Real(3)}).error,
            "sequencekeyframe_new() - requires a type parameter");
  // With the report silenced, the surplus argument is ignored and the first 3 still makes a key.
  EXPECT_EQ(RunQuiet(F_sequence_keyframedata_new, {Real(3), Real(3)}).value.obj->objectKind, 16);
}

// The outer sequence shows 5 and -1, then 5 and 9 inside a group, then the inner sequence with 7
// and 5. Dropping the -1 and the repeats leaves 5, 9, 7.
TEST_F(SequenceBuiltins, ObjectsAreListedOnceInTheOrderFirstMet) {
  CSequence* inner = Sequence_Create();
  inner->AddTrack(InstanceTrack({7, 5}));
  CSequence* outer = Sequence_Create();
  outer->AddTrack(InstanceTrack({5, -1}));
  CSequenceBaseTrack* group = Sequence_TrackCreate(11);
  group->tracks = InstanceTrack({5, 9});
  outer->AddTrack(group);
  CSequenceBaseTrack* nested = Sequence_TrackCreate(7);
  KeyframeBase* frame = Sequence_KeyframeCreate(7);
  auto* key = static_cast<CSequenceTrackKey*>(Sequence_TrackKeyCreate(7));
  // A sequence key refers to its sequence by table index, so the inner sequence must be registered
  // before it can be nested.
  key->sequence = inner->index;
  frame->channelMap.Insert(0, key);
  nested->store->keyframes.push_back(frame);
  outer->AddTrack(nested);

  const Outcome out = Run(F_sequence_get_objects, {Real(outer->index)});
  ASSERT_EQ(out.value.Kind(), KIND_ARRAY);
  std::vector<int32_t> got;
  for (int32_t i = 0; i < out.value.arr->length; ++i) {
    const RValue& e = out.value.arr->elements[i];
    EXPECT_EQ(e.Kind(), KIND_REF);
    // A reference packs the handle type in the upper 32 bits and the index in the lower 32, so the
    // two halves are checked apart.
    EXPECT_EQ(static_cast<uint32_t>(static_cast<uint64_t>(e.i64) >> 32), 0x1000000u);
    got.push_back(static_cast<int32_t>(e.i64));
  }
  EXPECT_EQ(got, (std::vector<int32_t>{5, 9, 7}));

  // A sequence track that leads back to a sequence being walked ends the walk there.
  CSequenceBaseTrack* back = Sequence_TrackCreate(7);
  KeyframeBase* backFrame = Sequence_KeyframeCreate(7);
  auto* backKey = static_cast<CSequenceTrackKey*>(Sequence_TrackKeyCreate(7));
  backKey->sequence = outer->index;
  backFrame->channelMap.Insert(0, backKey);
  back->store->keyframes.push_back(backFrame);
  // Closes the ring outer, inner, outer. The walk must end and still find the same three objects.
  inner->AddTrack(back);
  const Outcome looped = Run(F_sequence_get_objects, {Real(outer->index)});
  ASSERT_EQ(looped.value.Kind(), KIND_ARRAY);
  EXPECT_EQ(looped.value.arr->length, 3);

  const Outcome none = Run(F_sequence_get_objects, {String("nothing")});
  // The missing name is not an error for this built-in; -1 in place of an array is the sole sign.
  EXPECT_EQ(none.error, "<none>");
  EXPECT_EQ(none.real(), -1.0);
  EXPECT_EQ(Run(F_sequence_get_objects, {}).error,
            "sequence_get_objects() - wrong number of arguments");
}

TEST_F(SequenceBuiltins, OverrideDrivesTheGivenInstanceFromTheKeysThatShowTheObject) {
  ObjectAsset object;
  // The object has to be in the table because the built-in checks argument 1 by presence. It is a
  // local variable, so the table is cleared at the end of the test before it goes out of scope.
  object.index = 5;
  Instance_ObjectTablePut(&object);
  CSequence* seq = Sequence_Create();
  CSequenceBaseTrack* shows = InstanceTrack({5});
  CSequenceBaseTrack* other = InstanceTrack({6});
  seq->AddTrack(shows);
  seq->AddTrack(other);
  auto* instance = new CSequenceInstance();
  instance->sequence = seq->index;

  Run(F_sequence_instance_override_object, {Object(instance), Real(5), Real(100004)});
  // The key of each track, found along its path, as drawing and evaluation look it up.
  const auto drivenBy = [&](CSequenceBaseTrack* track) {
    // Rebuilds the path sequence, track, keyframe, key on the evaluation stack. Its order matters,
    // since the lookup goes by what is on the stack.
    auto* frame = static_cast<KeyframeBase*>(track->store->keyframes[0]);
    for (VxObjectBase* o : {static_cast<VxObjectBase*>(seq), static_cast<VxObjectBase*>(track),
                            static_cast<VxObjectBase*>(frame), static_cast<VxObjectBase*>(frame->channelMap.First())})
      SequenceEvalStack_Push(o);
    const int32_t id = Sequence_InstanceFindInstanceAtStack(instance);
    // Four pushes need four pops; the depth check below would catch a leftover from here or from
    // the built-in.
    for (int i = 0; i < 4; ++i) SequenceEvalStack_PopOne();
    return id;
  };
  EXPECT_EQ(drivenBy(shows), 100004) << "an id above 9999 is an existing instance, driven at once";
  // The second track shows object 6, so overriding object 5 must give it no instance.
  EXPECT_EQ(drivenBy(other), -1);
  EXPECT_EQ(Sequence_EvalStackDepth(), 0);

  // A sequence is a struct too, but of kind 8 where the built-in wants 9.
  EXPECT_EQ(Run(F_sequence_instance_override_object, {Object(seq), Real(5), Real(1)}).error,
            "sequence_instance_override_object() - specified sequence instance is not valid");
  EXPECT_EQ(Run(F_sequence_instance_override_object, {Object(instance), Real(5)}).error,
            "sequence_instance_override_object() - wrong number of arguments");
  Instance_ObjectTableClear();
}

TEST_F(SequenceBuiltins, CurveArgumentsAreStructsOrHandlesInRange) {
  RValue plain = Object(NewStruct());
  // An ordinary struct gives null, with no attempt to read it as a handle.
  EXPECT_EQ(AnimCurve_FromArg(&plain), nullptr);
  RValue far;
  far.flags = 0;
  // The index is taken from the current capacity plus 3, so it stays out of range however large
  // the table has grown.
  Value_InitRef(&far, 0x100000A, Sequence_AnimCurveCapacity() + 3);
  EXPECT_NE(code_test::ReportedError([&] { AnimCurve_FromArg(&far); }).find("invalid reference"),
            std::string::npos);
  CAnimCurve* curve = AnimCurve_Create();
  ASSERT_NE(curve, nullptr);
  RValue held = Object(curve);
  EXPECT_EQ(AnimCurve_FromArg(&held), curve);
  RValue byIndex = Real(curve->index);
  EXPECT_EQ(AnimCurve_FromArg(&byIndex), curve);
  // Removes the curve by hand, because the fixture resets the sequence table and not the curve
  // table.
  AnimCurve_Destroy(curve);
}

// A sequence in the table keeps its tracks, stores, keyframes and keys through a full
// collection; once destroyed and unreferenced, they go.
class SequenceCollection : public testing_support::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    Sequence_TableReset();
    // The global container is swapped for a fresh one, and the old pointer is kept so that
    // TearDown can put it back.
    saved_ = g_globalObjectContainer;
    g_globalObjectContainer = new GCObjectContainer();
    // Hanging the container on the global object keeps it, and the weak references added to it,
    // reachable during the collection.
    global->SetObject("container", g_globalObjectContainer, 0);
  }
  void TearDown() override {
    Sequence_TableReset();
    g_globalObjectContainer = saved_;
    HeapTest::TearDown();
  }
  // The collector has work on another thread and a list of deferred releases. Both have to be
  // finished before a weak reference can be checked, so the three calls must stay in this order.
  static void Collect() {
    GC_Collect(4);
    Value_GCWaitForThread();
    GC_ProcessDecrefList();
  }
  GCObjectContainer* saved_ = nullptr;
};

TEST_F(SequenceCollection, TheCollectorTracesASequencesParts) {
  // A sequence with one instance track, its store, a keyframe and a key; weak references to
  // the sequence and the key, held by the container.
  auto build = [](CWeakRef** seqRef, CWeakRef** keyRef) {
    CSequence* seq = Sequence_Create();
    CSequenceBaseTrack* track = Sequence_TrackCreate(14);
    seq->AddTrack(track);
    KeyframeBase* frame = Sequence_KeyframeCreate(14);
    track->store->keyframes.push_back(frame);
    // The keyframe was pushed straight into the store's vector, so the collector is told of the
    // new link by hand; the key's barrier below does the same.
    GC_WriteBarrier(track->store, frame);
    CTrackKeyBase* key = Sequence_TrackKeyCreate(14);
    frame->channelMap.Insert(0, key);
    GC_WriteBarrier(frame, key);
    *keyRef = new CWeakRef();
    (*keyRef)->SetTarget(key);
    // A weak link has two sides: the reference knows its target, and the target knows the
    // reference, which is what lets it be cleared when the target goes.
    key->AddWeakRef(*keyRef);
    *seqRef = new CWeakRef();
    (*seqRef)->SetTarget(seq);
    seq->AddWeakRef(*seqRef);
    GlobalObjectContainer_Add(*keyRef);
    GlobalObjectContainer_Add(*seqRef);
    return seq;
  };
  CWeakRef *keptSeq, *keptKey, *goneSeq, *goneKey;
  // Two equal sequences differ in one thing, whether they stay in the table, so the outcome can be
  // put down to the table alone.
  CSequence* kept = build(&keptSeq, &keptKey);
  CSequence* gone = build(&goneSeq, &goneKey);
  // The address is noted before the collection to show afterwards that the key is the same object,
  // not merely that some target is left.
  VxObjectBase* key = keptKey->target;
  Sequence_Destroy(gone);
  Collect();
  EXPECT_EQ(keptSeq->target, kept);
  EXPECT_EQ(keptKey->target, key);
  EXPECT_EQ(goneSeq->target, nullptr);
  // The key is reached through sequence, track, store and keyframe, so its end shows that the
  // whole chain was let go.
  EXPECT_EQ(goneKey->target, nullptr);
  for (CWeakRef* r : {keptSeq, keptKey, goneSeq, goneKey}) GlobalObjectContainer_Remove(r);
}

}  // namespace bw::sprite_test
