// The script-visible properties of sequence instances and evaluation nodes: the head, direction
// and sequence setters' rules, the node's transform, colour and matrix writes with the bits they
// set, and properties that answer only for their own track type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/sequence/sequence_instance.h"
#include "tests/fixtures/runner/sequence/sequence_builders_test_support.h"
#include "runner/sequence/track_eval_node.h"
#include "runner/value/objects/array_access.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::sequence_instance_properties_test {

using testing_io::Num;

// Drives the properties through the same slot lookup and read or write calls for each test, then
// checks both the script-side result and the C++ fields behind it. Every test starts with a
// sequence of length 30, an instance pointing at it and an evaluation node that has no track until
// OnTrack gives it one. Write and Read turn a thrown script error into text, so a test can compare
// the exact message, with an empty string meaning the write was accepted. Console text gathers in
// one static string, which SetUp empties.
std::string& Console() {
  static std::string text;
  return text;
}

class ScriptSequenceInstances : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    saved_ = Value_RuntimeHooks().mainConsoleWrite;
    // The hook is a plain function pointer, so the lambda can capture nothing and has to reach the
    // text through Console().
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { Console() += text; };
    Console().clear();
    sequence_ = Sequence_Create();
    sequence_->length = 30;
    instance_ = Sequence_CreateInstance();
    instance_->sequence = sequence_->index;
    node_ = new TrackEvalNode();
  }
  void TearDown() override {
    Value_RuntimeHooks().mainConsoleWrite = saved_;
    Sequence_DestroyInstance(instance_);
    Sequence_Destroy(sequence_);
    CodeTest::TearDown();
  }
  // Folds the result into one number: -2 for an object, -5 for an array, -3 for undefined,
  // otherwise the real value. The -4 expected for instanceID further down is therefore the
  // property's own answer, not one of these markers. Without an error pointer a thrown message is
  // dropped.
  static double Read(VxObjectBase* o, const char* name, int32_t index = ARRAY_INDEX_NONE, std::string* error = nullptr) {
    RValue out;
    out.flags = 0;
    Value_InitUndefined(&out);
    try {
      RValue_CopyOrGetProperty(&out, o->prototype->FindMapSlot(Variable_GetOrAddId(name)), o, index);
    } catch (const VxBWSException& e) {
      if (error != nullptr) *error = testing_io::ThrownMessage(e.Value());
    }
    const double v = out.Kind() == KIND_OBJECT      ? -2
                     : out.Kind() == KIND_ARRAY     ? -5
                     : out.Kind() == KIND_UNDEFINED ? -3
                                                    : RValue_ToReal(&out);
    // Released after the kind and value have been taken, because both are read from the same
    // RValue.
    RValue_ReleaseIfRef(&out);
    return v;
  }
  // Gives an empty vector when the property is not an array. Unlike Read it lets a script
  // exception through, which fails the test.
  static std::vector<double> ReadArray(VxObjectBase* o, const char* name) {
    RValue out;
    out.flags = 0;
    Value_InitUndefined(&out);
    RValue_CopyOrGetProperty(&out, o->prototype->FindMapSlot(Variable_GetOrAddId(name)), o, ARRAY_INDEX_NONE);
    std::vector<double> values;
    if (out.Kind() == KIND_ARRAY)
      for (int32_t i = 0; i < out.arr->length; ++i) values.push_back(RValue_ToReal(&out.arr->elements[i]));
    RValue_ReleaseIfRef(&out);
    return values;
  }
  // Takes over the value: it is released after the try block, so an array from Array() is let go
  // whether the setter accepts it or throws. Callers must not release it again.
  static std::string Write(VxObjectBase* o, const char* name, RValue value, int32_t index = ARRAY_INDEX_NONE) {
    std::string error;
    try {
      RValue_AssignOrSetProperty(o->prototype->FindMapSlot(Variable_GetOrAddId(name)), &value, o, index);
    } catch (const VxBWSException& e) {
      error = testing_io::ThrownMessage(e.Value());
    }
    RValue_ReleaseIfRef(&value);
    return error;
  }
  static RValue Array(std::vector<double> values) {
    RValue v;
    v.flags = 0;
    v.arr = ScriptArray_Create();
    v.kind = KIND_ARRAY;
    // The elements must exist before the loop below initialises them in place.
    Value_ScriptArrayResize(v.arr, static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) RValue_InitReal(&v.arr->elements[i], values[i]);
    return v;
  }
  // Swaps the track only; the node's values and setFlags carry over from the previous track.
  void OnTrack(int32_t type) { node_->track = Sequence_TrackCreate(type); }

  CSequence* sequence_ = nullptr;
  CSequenceInstance* instance_ = nullptr;
  TrackEvalNode* node_ = nullptr;
  void (*saved_)(const char*) = nullptr;
};

TEST_F(ScriptSequenceInstances, HeadDirectionAndVolumeWritesAreKeptInRange) {
  struct Case {
    const char* property;
    double written, stored;
  } cases[] = {
      {"headPosition", 50, 30}, {"headPosition", -3, 0}, {"headPosition", 12.5, 12.5},
      {"headDirection", 0.5, 1}, {"headDirection", -7, -1}, {"headDirection", 0, -1},  // 0 leaves it
      {"volume", -1, 0}, {"volume", 3, 3}, {"speedScale", -2, -2},
  };
  // The rows share one instance and run in order. The headDirection row that writes 0 expects -1
  // because the row before it left -1 there. Volume is held at 0 from below but 3 passes, and
  // speedScale keeps its sign.
  for (const Case& c : cases) {
    EXPECT_EQ(Write(instance_, c.property, Num(c.written)), "");
    EXPECT_EQ(Read(instance_, c.property), c.stored) << c.property << " " << c.written;
  }
  Write(instance_, "headPosition", Num(12));
  EXPECT_EQ(instance_->previousHeadPosition, 12) << "both head fields";
  EXPECT_EQ(Read(instance_, "paused"), 0);
  EXPECT_EQ(Read(instance_, "elementID"), -1) << "no element plays it";
}

TEST_F(ScriptSequenceInstances, RetargetingNamesAnExistingSequence) {
  // No sequence has this index, and the setter reports that on the console rather than by
  // throwing, so the returned error is empty and the old target stays.
  EXPECT_EQ(Write(instance_, "sequence", Num(9999)), "");
  EXPECT_EQ(Console(), "sequence property - specified sequence does not exist\n");
  EXPECT_EQ(instance_->sequence, sequence_->index);
  CSequence* other = Sequence_Create();
  // Console() accumulates, so the first message must go before the second can be compared whole.
  Console().clear();
  EXPECT_EQ(Write(instance_, "sequence", Num(other->index)), "");
  EXPECT_EQ(instance_->sequence, other->index);
  EXPECT_EQ(Console(), "setting sequence ID " + std::to_string(other->index) + "!!!\n");
  // Copied first because Sequence_Destroy sets the sequence's own index to -1; the instance still
  // holds the number.
  const int32_t old = other->index;
  Sequence_Destroy(other);
  EXPECT_EQ(Read(instance_, "sequence"), old) << "a destroyed sequence reads as its old index";
}

TEST_F(ScriptSequenceInstances, TransformWritesRebuildTheMatrixAndSetTheirBits) {
  EXPECT_EQ(Write(node_, "posx", Num(10)), "");
  EXPECT_EQ(node_->matrix.m[12], 10);
  // Compared whole, so a position write on a new node sets bit 14 and no other.
  EXPECT_EQ(node_->setFlags, 0x4000u);
  std::vector<double> sixteen(16, 2.0);
  EXPECT_EQ(Write(node_, "matrix", Array(sixteen)), "");
  EXPECT_EQ(node_->matrix.m[5], 2);
  // 0xC100 is bits 8, 14 and 15. Bit 14 was already set by posx, so the mask asks that all three
  // are set now.
  EXPECT_EQ(node_->setFlags & 0xC100u, 0xC100u);
  // Writing even an unchanged rotation recomputes the matrix from the stored parts. The 2 in m[5]
  // returns to 1, and m[12] goes from 2 back to 10, since the matrix write left the stored posx
  // alone.
  EXPECT_EQ(Write(node_, "rotation", Num(0)), "");
  EXPECT_EQ(node_->matrix.m[5], 1) << "the rebuild starts from identity";
  EXPECT_EQ(node_->matrix.m[12], 10);
  EXPECT_EQ(Write(node_, "matrix", Array({1, 2})), "Invalid array passed to matrix property");
}

TEST_F(ScriptSequenceInstances, ColourWritesTakeArraysComponentsAndPackedColours) {
  // Scripts give alpha, red, green, blue, while the node stores red, green, blue, alpha. So {1, 0,
  // 0, 1} sets stored elements 3 and 2, and script index 2 below lands in stored element 1.
  EXPECT_EQ(Write(node_, "coloradd", Array({1, 0, 0, 1})), "");
  EXPECT_EQ(node_->coloradd[3], 1);  // alpha
  EXPECT_EQ(node_->coloradd[0], 0);
  EXPECT_EQ(node_->coloradd[2], 1);  // blue
  EXPECT_EQ(node_->setFlags, 1u << 9);
  EXPECT_EQ(Write(node_, "colouradd", Num(0.5), 2), "");
  EXPECT_EQ(node_->coloradd[1], 0.5f) << "element 2 is green";
  EXPECT_EQ(node_->setFlags, 1u << 9) << "an element write leaves the bits";
  EXPECT_EQ(Write(node_, "coloradd", Num(1), 4), "Trying to access index 4 from an array with 4 elements");
  std::string error;
  // The read and write errors differ in the case of their first letter, so each is compared with
  // its own text.
  Read(node_, "coloradd", 4, &error);
  EXPECT_EQ(error, "trying to access index 4 from an array with 4 elements");
  EXPECT_EQ(Write(node_, "colormultiply", Array({1, 1})), "Invalid array passed to colorMultiply property");
  // A packed colour has alpha in the top byte, then red: 0x80 reads back as 128/255 and 0xFF as 1.
  // Going through double keeps the number positive, as it exceeds the int32 range.
  EXPECT_EQ(Write(node_, "colormultiply", Num(double(0x80FF0000u))), "");
  EXPECT_EQ(ReadArray(node_, "colormultiply"), (std::vector<double>{128 / 255.0f, 1, 0, 0}));
}

TEST_F(ScriptSequenceInstances, PropertiesAnswerForTheirOwnTrackType) {
  OnTrack(1);
  struct Case {
    const char* property;
    double value;
  } onGraphic[] = {{"characterSpacing", -1}, {"thickness", 0}, {"instanceID", -4}, {"soundIndex", -1},
                   {"sequenceID", -1}};
  for (const Case& c : onGraphic) EXPECT_EQ(Read(node_, c.property), c.value) << c.property;
  // A write for another track type is dropped silently: no error, and the field keeps 0.
  EXPECT_EQ(Write(node_, "characterSpacing", Num(5)), "");
  EXPECT_EQ(node_->characterSpacing, 0) << "ignored off a text track";
  OnTrack(17);
  EXPECT_EQ(Write(node_, "characterSpacing", Num(5)), "");
  EXPECT_EQ(Read(node_, "characterSpacing"), 5);
  // Equality with bit 21 alone also shows that the ignored write on the graphic track set no bit.
  EXPECT_EQ(node_->setFlags, 1u << 21);
  EXPECT_EQ(Write(node_, "glowColour", Array({0.5, 1, 0, 0})), "");
  // The packing is the reverse of the colormultiply number above, and the mask leaves the top byte
  // out because alpha is checked through glowAlpha.
  EXPECT_EQ(node_->textEffects.glowColour & 0xFFFFFFu, 0x0000FFu) << "red in the lowest byte";
  EXPECT_EQ(node_->textEffects.glowAlpha, 0.5f);
}

}  // namespace bw::sequence_instance_properties_test
