// The script properties of keyframes and keys: channel order, colours, curve references, text
// alignment, broadcast messages and sequence references.
#include <gtest/gtest.h>

#include "runner/sequence/track_key_kinds.h"
#include "runner/sequence/keyframe_kinds.h"
#include "runner/sequence/anim_curves.h"
#include "runner/sequence/sequence_model.h"
#include "tests/fixtures/runner/sequence/sequence_test_support.h"

namespace bw::keyframe_properties_test {

class KeyframeProperties : public sequence_test::SequenceTest {
 protected:
  template <class K>
  static K* KeyOf(int32_t type, int32_t channel = 0) {
    auto* k = static_cast<K*>(Sequence_TrackKeyCreate(type));
    k->channel = channel;
    return k;
  }
  static std::vector<double> Reals(const RValue& v) {
    std::vector<double> out;
    for (int32_t i = 0; i < v.arr->length; ++i) out.push_back(v.arr->elements[i].real);
    return out;
  }
};

TEST_F(KeyframeProperties, ClassesByKeyType) {
  struct Case {
    int32_t type;
    const char* className;
  } cases[] = {{1, "SequenceGraphicKeyframeData"}, {2, "SequenceAudioKeyframeData"},
               {3, "SequenceRealKeyframeData"}, {4, "SequenceColourKeyframeData"},
               {5, "SequenceBoolKeyframeData"}, {6, "SequenceStringKeyframeData"},
               {7, "SequenceSequenceKeyframeData"}, {13, "SequenceSpriteFramesKeyframeData"},
               {14, "SequenceInstanceKeyframeData"}, {15, "SequenceMessageEventKeyframeData"},
               {16, "SequenceKeyframeData"}, {17, "SequenceTextKeyframeData"},
               {18, "SequenceParticleKeyframeData"}};
  for (const Case& c : cases) {
    CTrackKeyBase* k = Sequence_TrackKeyCreate(c.type);
    ASSERT_NE(k, nullptr) << c.type;
    EXPECT_STREQ(k->className, c.className);
    EXPECT_EQ(k->objectKind, 16);
    EXPECT_EQ(Number(k, "channel"), -1);
  }
  EXPECT_EQ(Number(Sequence_TrackKeyCreate(16), "event"), -1);
  auto* colour = KeyOf<CColorTrackKey>(4);
  EXPECT_EQ(colour->colour, 0xFFFFFFFFu);
  auto* audio = KeyOf<CAudioTrackKey>(2);
  EXPECT_EQ(audio->soundIndex, -1);
  EXPECT_EQ(audio->emitterIndex, -1);
  EXPECT_EQ(audio->playbackMode, 0);
}

TEST_F(KeyframeProperties, KeyframeFieldsAndChannels) {
  KeyframeBase* kf = Sequence_KeyframeCreate(1);
  Set(kf, "frame", Real(4.5));
  Set(kf, "stretch", Real(1));
  EXPECT_EQ(Number(kf, "frame"), 4.5);
  EXPECT_EQ(Number(kf, "stretch"), 1);
  EXPECT_EQ(Number(kf, "disabled"), 0);

  CTrackKeyBase* k3 = KeyOf<CGraphicTrackKey>(1, 3);
  CTrackKeyBase* k0 = KeyOf<CGraphicTrackKey>(1, 0);
  CTrackKeyBase* k1 = KeyOf<CGraphicTrackKey>(1, 1);
  Set(kf, "channels", ArrayOf({Object(k3), Object(k0), Object(k1)}));
  EXPECT_EQ(Objects(Get(kf, "channels")), (std::vector<VxObjectBase*>{k0, k1, k3})) << "sorted by channel";
  EXPECT_EQ(Get(kf, "channels", 0).obj, kf->channelMap.NthInSlotOrder(0)) << "an index follows slot order";
  EXPECT_EQ(GetError(kf, "channels", 3), "trying to access index 3 from an array with 3 elements");

  CTrackKeyBase* a = KeyOf<CGraphicTrackKey>(1, 2);
  CTrackKeyBase* b = KeyOf<CGraphicTrackKey>(1, 2);
  Set(kf, "channels", ArrayOf({Object(a), Object(b)}));
  EXPECT_EQ(Objects(Get(kf, "channels")), (std::vector<VxObjectBase*>{b}));
  EXPECT_EQ(Set(kf, "channels", ArrayOf({Object(a), Real(2)})),
            "Entry 1 in array passed to channels property is not an keyframe channel");
  EXPECT_EQ(Set(kf, "channels", ArrayOf({}), 0),
            "Can't currently set an individual element of the channels property");
  EXPECT_EQ(kf->channelMap.Find(2), b);
  Set(k1, "channel", Real(9));
  EXPECT_EQ(k1->channel, 9);
}

TEST_F(KeyframeProperties, ColoursAreAlphaRedGreenBlueAndClearTheCurve) {
  auto* k = KeyOf<CColorTrackKey>(4);
  k->curveIndex = 0;
  Set(k, "colour", ArrayOf({Real(1), Real(1), Real(0), Real(0)}));
  EXPECT_EQ(k->colour, 0xFF0000FFu);
  EXPECT_EQ(k->curveIndex, -1);
  EXPECT_EQ(Reals(Get(k, "color")), (std::vector<double>{1, 1, 0, 0}));
  EXPECT_EQ(Number(k, "curve"), -1);
  Set(k, "color", ArrayOf({Real(1), Real(2), Real(0), Real(0)}));
  EXPECT_EQ(k->colour & 0xFF, 254u) << "510 keeps its low 8 bits";
  EXPECT_EQ(Set(k, "colour", ArrayOf({Real(1), Real(1), Real(1)})), "Invalid array passed to color property");
  Set(k, "colour", Real(0x12345678));
  EXPECT_EQ(k->colour, 0x12345678u);
  RValue green = Get(k, "colour", 2);
  EXPECT_DOUBLE_EQ(green.real, 0x56 / 255.0);
  EXPECT_EQ(GetError(k, "colour", 4), "trying to access index 4 from an array with 4 elements");
}

TEST_F(KeyframeProperties, CurveReferencesOfRealKeys) {
  auto* k = KeyOf<CRealTrackKey>(3);
  auto* listed = AnimCurve_Create();
  auto* loose = new CAnimCurve();
  Set(k, "curve", Object(loose));
  EXPECT_EQ(Get(k, "curve").obj, loose);
  EXPECT_EQ(k->curveIndex, -1);
  EXPECT_EQ(k->hasEmbeddedCurve, 1);
  Set(k, "curve", Real(listed->index));
  EXPECT_EQ(Get(k, "curve").obj, listed);
  EXPECT_EQ(k->embeddedCurve, nullptr);
  EXPECT_EQ(Set(k, "curve", Real(40)), "Invalid curve passed to curve property of keyframe channel");
  EXPECT_EQ(k->curveIndex, listed->index);
  Set(k, "value", Real(2.5));
  EXPECT_EQ(Number(k, "value"), 2.5);
  EXPECT_EQ(Number(k, "curve"), -1) << "a plain value drops the curve";
}

TEST_F(KeyframeProperties, TextsAlignmentMessagesAndSequences) {
  auto* text = KeyOf<CTextTrackKey>(17);
  Set(text, "alignmentH", Real(2));
  Set(text, "alignmentV", Real(300));
  EXPECT_EQ(Get(text, "alignmentV").i32, 44);
  EXPECT_EQ(Get(text, "alignmentH").i32, 2);
  Set(text, "text", Real(12));
  EXPECT_EQ(text->text, "12") << "any value is written as text";

  auto* m = KeyOf<CMessageEventKey>(15);
  Set(m, "events", ArrayOf({String("a"), String("b")}));
  EXPECT_EQ(m->messages, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Set(m, "events", ArrayOf({String("c"), Real(5)})),
            "Entry 1 in array passed to events property is not a string");
  EXPECT_EQ(m->messages.size(), 2u);
  EXPECT_EQ(GetError(m, "events", 2), "Trying to access entry 2 in an array with 2 elements");
  EXPECT_EQ(Text(Get(m, "events", 1)), "b");

  auto* seqKey = KeyOf<CSequenceTrackKey>(7);
  CSequence* target = Sequence_Create();
  Set(seqKey, "sequence", Object(target));
  EXPECT_EQ(Get(seqKey, "sequence").obj, target);
  EXPECT_EQ(Set(seqKey, "sequence", Real(50)), "Invalid sequence passed to sequence property of keyframe channel");
  EXPECT_EQ(seqKey->sequence, target->index);
  EXPECT_EQ(Set(seqKey, "channel", Real(1), 0), "trying to index a property which is not an array");
}

}  // namespace bw::keyframe_properties_test
