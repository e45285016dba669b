// The sync-test diff report: what it prints for two states that differ in a field, a variable,
// their instance count or an animation curve, and what it leaves out.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "runner/io/buffer.h"
#include "runner/base/consoles.h"
#include "runner/rollback/rollback_diff.h"
#include "runner/rollback/rollback_state_format.h"
#include "runner/sequence/anim_curves.h"

namespace bw::rollback_diff_test {

// Drives the diff with states serialised from live instances and checks the text it prints. The
// fixture routes console output into one static string, which the host callback appends to and
// Diff clears before each run. State writes a short header and then the instances, so a test takes
// one state, changes the world, takes another and compares the two. The curve test also feeds a
// state to the reader and checks what comes back.
std::string& Console() {
  static std::string text;
  return text;
}

class RollbackDiffReport : public registries_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    object_ = AddObject(0, "oUnit");
    // The string is static and outlives each fixture, so text left by an earlier test is dropped
    // here.
    Console().clear();
    Base_ConsoleSetHostCallback([](const char* text) { Console() += text; });
  }
  void TearDown() override {
    Base_ConsoleSetHostCallback(nullptr);
    AnimCurve_DestroyAll();
    World::TearDown();
  }
  // The header is 8 bytes of frame, 4 of zero and 4 of instance count, 16 in all, followed by the
  // instances in the order given.
  std::vector<uint8_t> State(const std::vector<CInstance*>& instances, uint64_t frame = 7) {
    IBuffer b;
    Rollback_RollbackPutScalar<uint64_t>(&b, frame);
    Rollback_RollbackPutScalar<int32_t>(&b, 0);
    Rollback_RollbackPutScalar<int32_t>(&b, static_cast<int32_t>(instances.size()));
    RollbackStateWriter writer(instances);
    for (CInstance* inst : instances) writer.WriteInstance(&b, inst);
    // Copies the used bytes out, because the buffer dies on return.
    return {b.m_pData, b.m_pData + b.m_UsedSize};
  }
  std::string Diff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Console().clear();
    RollbackState_Diff(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()));
    return Console();
  }
  ObjectAsset* object_ = nullptr;
};

TEST_F(RollbackDiffReport, FieldDifferencesAndWhatIsLeftOut) {
  CInstance* inst = AddInstance(object_, 100001);
  inst->x = 10;
  inst->SetReal("hp", 1.0, 0);
  const std::vector<uint8_t> base = State({inst});
  struct Case {
    const char* what;
    void (*change)(CInstance*);
    const char* expected;  // the lines between the byte position and the end banner
  };
  // Each expected text is the whole body of the report, so an extra line fails the case too. 1.0 +
  // 1e-12 is a different double but rounds to 1.0 as a float: the byte position is still printed,
  // with no variable line after it.
  const Case cases[] = {
      {"x moved", [](CInstance* i) { i->x = 11; }, "Instance 0 (oUnit) diff in i_x: 10.000000 11.000000\n"},
      {"beyond float precision", [](CInstance* i) { i->SetReal("hp", 1.0 + 1e-12, 0); }, ""},
      {"variable changed", [](CInstance* i) { i->SetReal("hp", 2.0, 0); },
       "Instance 0 (oUnit) diff in varMap.hp: 1.000000 2.000000\n"},
      {"alarm", [](CInstance* i) { i->alarms[3] = 5; }, "Instance 0 (oUnit) diff in timer[]: -1 5\n"},
  };
  for (const Case& c : cases) {
    c.change(inst);
    const std::string report = Diff(base, State({inst}));
    // Skips past the byte position line, whose offset depends on the state layout.
    const size_t head = report.find('\n', report.find("Diff at byte position")) + 1;
    EXPECT_EQ(report.rfind("============= Diff =============\n", 0), 0u) << c.what;
    EXPECT_EQ(report.substr(head), std::string(c.expected) + "=========== End Diff ===========\n") << c.what;
    // Undoes every change a case can make, since base is taken once and the next case must differ
    // from it in one value only.
    inst->x = 10;
    inst->SetReal("hp", 1.0, 0);
    inst->alarms[3] = -1;
  }
  // NaN on both sides still differs.
  inst->x = NAN;
  // The same bytes go in on both sides, so the line can only come from comparing values, where NaN
  // is unequal even to itself.
  const std::vector<uint8_t> nan = State({inst});
  EXPECT_NE(Diff(nan, nan).find("diff in i_x: nan nan\n"), std::string::npos);
}

TEST_F(RollbackDiffReport, HeaderAndInstanceCountDifferences) {
  std::vector<CInstance*> four;
  for (int i = 0; i < 4; ++i) four.push_back(AddInstance(object_, 100001 + i));
  // Shares its three instances with the longer list, so the states differ only in frame, count and
  // length.
  const std::vector<CInstance*> three(four.begin(), four.begin() + 3);
  const std::string report = Diff(State(three, 5), State(four, 6));
  EXPECT_NE(report.find("Diff in current frame: base: 5 rollback: 6\n"), std::string::npos) << report;
  // Matches the label alone, as the lengths depend on how many bytes an instance takes.
  EXPECT_NE(report.find("Diff in state len: base: "), std::string::npos);
  EXPECT_NE(report.find("Diff in number of instances: 3 != 4\n"), std::string::npos);
  EXPECT_EQ(report.find("Instance 0"), std::string::npos);
}

TEST_F(RollbackDiffReport, CurvesRoundTripAndTheirChannelCountsAreCompared) {
  CInstance* inst = AddInstance(object_, 100001);
  CAnimCurve* curve = AnimCurve_Create();
  ASSERT_NE(curve, nullptr);
  curve->name = "bounce";
  auto* channel = new CAnimCurveChannel();
  channel->name = "y";
  auto* point = new CCurvePoint();
  point->posx = 0.5f;
  point->value = 2;
  channel->points.push_back(point);
  curve->channels.push_back(channel);
  // Hanging the curve on a variable is what brings it into the saved state.
  inst->SetObject("curve", curve, 0);
  const std::vector<uint8_t> one = State({inst});

  // Read back, the curve is a new one with the same channel and point.
  IBuffer* b = new IBuffer(static_cast<int32_t>(one.size()), buffer_fixed, 1);
  std::memcpy(b->m_pData, one.data(), one.size());
  // Steps over the 16-byte header (8 + 4 + 4), as ReadInstance starts at the instance itself.
  b->Seek(buffer_seek_start, 16);
  CInstance* copy = AddInstance(object_, 100002);
  ASSERT_TRUE(RollbackStateReader({100002}).ReadInstance(b, copy, false));
  delete b;
  RValue* slot = VxObjectBase::FindSlotByName(copy, "curve");
  // Checks for null, then the value kind, then the object kind, because the static_cast below
  // verifies nothing.
  ASSERT_TRUE(slot != nullptr && slot->Kind() == KIND_OBJECT && slot->obj->objectKind == 11);
  const auto* back = static_cast<const CAnimCurve*>(slot->obj);
  EXPECT_NE(back, curve);
  EXPECT_EQ(back->name, "bounce");
  ASSERT_EQ(back->channels.size(), 1u);
  EXPECT_EQ(back->channels[0]->name, "y");
  ASSERT_EQ(back->channels[0]->points.size(), 1u);
  EXPECT_EQ(back->channels[0]->points[0]->posx, 0.5f);
  EXPECT_EQ(back->channels[0]->points[0]->value, 2.0f);

  // The bytes in one were copied earlier and still hold a single channel, so the report compares 1
  // with 2.
  curve->channels.push_back(new CAnimCurveChannel());
  const std::string report = Diff(one, State({inst}));
  EXPECT_NE(report.find("Instance 0 (oUnit) diff in varMap.curve: 1 2\n"), std::string::npos) << report;
  // With unequal channel counts only the counts are reported, and no channel is compared.
  EXPECT_EQ(report.find("channels["), std::string::npos) << report;
}

}  // namespace bw::rollback_diff_test
