// The script properties of sequences and tracks: list order, index rules, refused numbers, tags,
// keyframe list replacement and the clip-mask sub-tracks.
#include <gtest/gtest.h>

#include "runner/sequence/keyframe_kinds.h"
#include "runner/sequence/sequence_model.h"
#include "tests/fixtures/runner/sequence/sequence_test_support.h"

namespace bw::sequence_properties_test {

class SequenceProperties : public sequence_test::SequenceTest {};

// Types 1 and 11 have no case of their own in Sequence_TrackBindScriptClass and so share the base
// class; the other four track types each bind a special one.
TEST_F(SequenceProperties, ClassesByObject) {
  struct Case {
    VxObjectBase* object;
    const char* className;
  } cases[] = {
      {new CSequence(), "Sequence"},
      {Sequence_TrackCreate(1), "SequenceTrack"},
      {Sequence_TrackCreate(11), "SequenceTrack"},
      {Sequence_TrackCreate(3), "SequenceRealTrack"},
      {Sequence_TrackCreate(4), "SequenceColourTrack"},
      {Sequence_TrackCreate(19), "SequenceAudioEffectTrack"},
      {Sequence_TrackCreate(8), "SequenceClipMaskTrack"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.object->className, c.className);
  auto* s = static_cast<CSequence*>(cases[0].object);
  // Sequences are kind 8, not the kind 10 that TrackElements asks for, so a sequence cannot pass
  // as a track.
  EXPECT_EQ(s->objectKind, 8);
  EXPECT_EQ(s->playbackSpeed, 30);
  EXPECT_EQ(Number(s, "event_step"), -1) << "the event members start as -1";
}

TEST_F(SequenceProperties, SequenceNumbersAndTheirRules) {
  auto* s = new CSequence();
  EXPECT_EQ(Set(s, "name", String("intro")), "<none>");
  RValue name = Get(s, "name");
  EXPECT_EQ(Text(name), "intro");
  RValue_ReleaseIfRef(&name);

  Set(s, "loopmode", Real(2));
  // One value just above the limit of 2 and one below zero; the second is caught by the unsigned
  // comparison in InRange. The console is cleared each round so that the text compared belongs to
  // one write.
  for (double refused : {3.0, -1.0}) {
    Console().clear();
    EXPECT_EQ(Set(s, "loopmode", Real(refused)), "<none>") << "refused numbers raise no error";
    EXPECT_EQ(Console(), "Trying to set loopmode property of sequence to out-of-bounds value " +
                             std::to_string(refused) + "\n");
  }
  // Still the 2 written before the loop: both refused writes left the field alone.
  EXPECT_EQ(Number(s, "loopmode"), 2);
  Set(s, "playbackSpeedType", Real(2));
  // The limit here is 1, so writing 2 is refused and the field keeps its starting 0.
  EXPECT_EQ(Number(s, "playbackSpeedType"), 0);
  struct Case {
    const char* property;
    double written, read;
  } cases[] = {{"length", -5, 0}, {"length", 12.5, 12.5}, {"volume", -1, 0}, {"volume", 7, 7},
               {"playbackSpeed", -3, -3}, {"xorigin", 4, 4}, {"yorigin", -2, -2}};
  // Length and volume stop at 0 from below, and a volume of 7 shows there is no upper limit. Speed
  // and origins take negative numbers unchanged.
  for (const Case& c : cases) {
    Set(s, c.property, Real(c.written));
    EXPECT_EQ(Number(s, c.property), c.read) << c.property << " " << c.written;
  }
  // The last argument is an index. Even index 0 is refused on a property that is a single number,
  // and also on the event keyframes, which are read whole.
  EXPECT_EQ(Set(s, "length", Real(1), 0), "trying to index a property which is not an array");
  EXPECT_EQ(GetError(s, "messageEventKeyframes", 0), "trying to index a property which is not an array");
}

TEST_F(SequenceProperties, TrackListsKeepTheirOrderRules) {
  auto* s = new CSequence();
  auto* parent = Sequence_TrackCreate(11);
  CSequenceBaseTrack* t[3] = {Sequence_TrackCreate(1), Sequence_TrackCreate(5), Sequence_TrackCreate(6)};
  const RValue list = ArrayOf({Object(t[0]), Object(t[1]), Object(t[2])});
  // A sequence takes them first to last to the front: reverse order. A track keeps array order.
  Set(s, "tracks", list);
  EXPECT_EQ(Objects(Get(s, "tracks")), (std::vector<VxObjectBase*>{t[2], t[1], t[0]}));
  // The first track pushed to the front ends up last, so lastTrack is t[0] although the list now
  // starts with t[2].
  EXPECT_EQ(s->lastTrack, t[0]);
  Set(parent, "tracks", list);
  EXPECT_EQ(Objects(Get(parent, "tracks")), (std::vector<VxObjectBase*>{t[0], t[1], t[2]}));
  EXPECT_EQ(parent->lastChild, t[2]);
  for (CSequenceBaseTrack* x : t) EXPECT_EQ(x->parent, parent);
  // A single element can be read by index, though not written by one.
  EXPECT_EQ(Get(parent, "tracks", 1).obj, t[1]);

  EXPECT_EQ(Set(s, "tracks", Real(5)), "<none>");
  EXPECT_NE(s->tracks, nullptr) << "a number is ignored";
  // Entry 0 is a valid track, but the fault in entry 1 stops the write as a whole. The index in
  // the message counts from 0.
  EXPECT_EQ(Set(s, "tracks", ArrayOf({Object(t[0]), Real(1)})),
            "Entry 1 in array passed to tracks property is not a track");
  EXPECT_EQ(Set(s, "tracks", list, 0), "Can't currently set an individual element of the tracks property");
  // A track given twice stands once, and the list ends.
  const RValue twice = ArrayOf({Object(t[0]), Object(t[1]), Object(t[0])});
  Set(s, "tracks", twice);
  // The repeated t[0] is dropped, leaving t[0], t[1], which the pushes to the front turn into
  // t[1], t[0].
  EXPECT_EQ(Objects(Get(s, "tracks")), (std::vector<VxObjectBase*>{t[1], t[0]}));
  Set(parent, "tracks", twice);
  EXPECT_EQ(Objects(Get(parent, "tracks")), (std::vector<VxObjectBase*>{t[0], t[1]}));
  Set(s, "tracks", ArrayOf({}));
  // An empty array is a valid write that clears the list, unlike a number, which is ignored.
  EXPECT_EQ(s->tracks, nullptr);
  EXPECT_EQ(GetError(s, "tracks", 0), "trying to access index 0 from an array with 0 elements");
}

TEST_F(SequenceProperties, TrackFlagsTagsAndLinks) {
  CSequenceBaseTrack* t = Sequence_TrackCreate(1);
  Set(t, "visible", Real(0));
  // The second write finds the track hidden already and must leave its tag standing.
  Set(t, "visible", Real(0));
  EXPECT_NE(t->Tag(1), nullptr);
  EXPECT_EQ(Number(t, "visible"), 0);
  Set(t, "visible", Real(1));
  EXPECT_EQ(t->Tag(1), nullptr);
  EXPECT_EQ(Number(t, "visible"), 1);
  Set(t, "enabled", Real(0));
  EXPECT_FALSE(t->IsEnabled());

  Set(t, "traits", Real(0x31));
  RValue traits = Get(t, "traits");
  // The kind is checked as well as the number, because traits come back as an int32 and not as a
  // real.
  EXPECT_EQ(traits.Kind(), static_cast<uint32_t>(KIND_INT32));
  EXPECT_EQ(traits.i32, 0x31);
  EXPECT_EQ(Number(t, "type"), 1);

  EXPECT_EQ(Number(t, "linked"), 0);
  EXPECT_EQ(Number(t, "linkedTrack"), -1);
  CSequenceBaseTrack* target = Sequence_TrackCreate(1);
  // The link is a tag of kind 0 that holds the target's id, not a pointer; GetLinkedTrack finds
  // the track from it.
  t->SetTag(0, std::make_unique<TagLink>(target->id));
  EXPECT_EQ(Number(t, "linked"), 1);
  EXPECT_EQ(Get(t, "linkedTrack").obj, target);
  // These four rows have a null setter in the accessor table.
  for (const char* readOnly : {"type", "subType", "linked", "linkedTrack"})
    EXPECT_EQ(Set(t, readOnly, Real(1)), "Unable to set property") << readOnly;
}

TEST_F(SequenceProperties, KeyframeListsAreReplacedWholeThroughTheEffectiveStore) {
  CSequenceBaseTrack* t = Sequence_TrackCreate(1);
  KeyframeBase* own = Sequence_KeyframeCreate(1);
  KeyframeBase* other = Sequence_KeyframeCreate(5);  // another type is accepted
  Set(t, "keyframes", ArrayOf({Object(own), Object(other)}));
  EXPECT_EQ(Objects(Get(t, "keyframes")), (std::vector<VxObjectBase*>{own, other}));
  EXPECT_EQ(Set(t, "keyframes", ArrayOf({Real(1)})),
            "Invalid value found in keyframe array passed to keyframes property");
  // The refused write must leave the two keyframes from before, which shows that the store is not
  // emptied ahead of the check.
  EXPECT_EQ(t->store->GetKeyframeCount(), 2);
  EXPECT_EQ(Get(t, "keyframes", 1).obj, other);
  // A linked track reads and writes the linked one's store.
  CSequenceBaseTrack* linked = Sequence_TrackCreate(1);
  linked->SetTag(0, std::make_unique<TagLink>(t->id));
  EXPECT_EQ(Objects(Get(linked, "keyframes")).size(), 2u);
  Set(linked, "keyframes", ArrayOf({Object(own)}));
  // Written through the linked track, yet it is t's own store that goes from 2 keyframes to 1.
  EXPECT_EQ(t->store->GetKeyframeCount(), 1);
  // Tracks without a store.
  CSequenceBaseTrack* group = Sequence_TrackCreate(11);
  EXPECT_EQ(Number(group, "keyframes"), -1);
  // Index 3 gives -1 and no index error, because the getter tests for a missing store before it
  // looks at the index.
  RValue any = Get(group, "keyframes", 3);
  EXPECT_EQ(any.real, -1);
  // Even an empty array is reported here, since the store is tested before the value.
  EXPECT_EQ(Set(group, "keyframes", ArrayOf({})), "Track data is corrupted");
  // The sequence's event stores.
  auto* s = new CSequence();
  KeyframeBase* message = Sequence_KeyframeCreate(15);
  Set(s, "messageEventKeyframes", ArrayOf({Object(message)}));
  EXPECT_EQ(Objects(Get(s, "messageEventKeyframes")), (std::vector<VxObjectBase*>{message}));
  // The index is refused ahead of everything else, so the empty array is never looked at.
  EXPECT_EQ(Set(s, "momentKeyframes", ArrayOf({}), 0),
            "Can't currently set an individual element of the keyframes property");
}

TEST_F(SequenceProperties, ParameterTracksAndClipMasks) {
  CSequenceBaseTrack* real = Sequence_TrackCreate(3);
  Set(real, "interpolation", Real(1));
  Console().clear();
  // Interpolation accepts 0 and 1, so 2 is just past the limit and the earlier 1 stays.
  Set(real, "interpolation", Real(2));
  EXPECT_EQ(Number(real, "interpolation"), 1);
  EXPECT_EQ(Console(), "Trying to set interpolation property of track to out-of-bounds value 2.000000\n");

  CSequenceBaseTrack* clip = Sequence_TrackCreate(8);
  EXPECT_EQ(Number(clip, "mask"), -1);
  CSequenceBaseTrack* subject = Sequence_TrackCreate(10);
  CSequenceBaseTrack* mask = Sequence_TrackCreate(9);
  CSequenceBaseTrack* mask2 = Sequence_TrackCreate(9);
  EXPECT_EQ(Set(clip, "subject", Object(subject)), "<none>");
  Set(clip, "mask", Object(mask));
  EXPECT_EQ(clip->tracks, mask) << "a new sub-track goes to the front";
  Set(clip, "mask", Object(mask2));
  EXPECT_EQ(Get(clip, "mask").obj, mask2);
  EXPECT_EQ(Get(clip, "subject").obj, subject);
  // Replacing the mask removed the old one instead of adding beside it: two children remain, the
  // new mask in front.
  EXPECT_EQ(Objects(Get(clip, "tracks")), (std::vector<VxObjectBase*>{mask2, subject}));
  // The subject is a real track but of type 10, where mask needs type 9. The next line fails
  // earlier, because a number is no object at all.
  EXPECT_EQ(Set(clip, "mask", Object(subject)), "Attempting to set mask track to an invalid value");
  EXPECT_EQ(Set(clip, "subject", Real(3)), "Attempting to set subject track to an invalid value");
}

}  // namespace bw::sequence_properties_test
