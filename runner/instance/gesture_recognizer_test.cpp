/*
 * Feeds the gesture recogniser made-up mouse and touch input at hand-picked microsecond times and
 * checks which type 13 events come out, in what order and with what in their event map. A test
 * queues input, then Step turns it into the step's input state and runs the recogniser. The
 * OnEvent hook copies what each event saw into seen_, which the expectations read afterwards. The
 * clock t is carried forward from step to step, because the outcome depends on the time between
 * them.
 */
#include "runner/instance/gesture_recognizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runner/ds/ds_map.h"
#include "runner/ds/ds_services.h"
#include "runner/input/gesture_settings.h"
#include "runner/input/input_state.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/base/shared_runner_block.h"
#include "runner/graphics/window_placement.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/builtin_variable_state.h"

namespace bw::gesture_recognizer_test {

using event_test::Records;

// What an event saw of its map while it ran.
struct Seen {
  int32_t subtype;
  int32_t keys;
  // The hook stores -1 for a tapcount or isflick missing from the map, so an absent key cannot
  // pass for a 0. relativeangle has no such mark and stays 0.
  double tapcount, isflick, relativeangle = 0;
};

// The recogniser, the input state and the settings are global, so they are reset or put back on
// both sides of a test. Otherwise a touch, a gesture or a changed setting would carry over into
// the next one.
class Gestures : public event_test::EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    saved_ = Input_GestureSettings();
    Instance_GestureResetForTests();
    Input_Init();
    IO_Update();
    seen_.clear();
    event_test::OnEvent() = [this](CInstance*, CInstance*) {
      // The map has to be read while the event runs: eventDataMap is back at -1 after the steps,
      // as the first test checks.
      const int32_t map = g_gameVars.eventDataMap;
      CDS_Dictionary* d = DsMap_Get(map);
      Seen s{Records().back().context.number, d ? d->Size() : -1, -1, -1};
      if (d != nullptr) {
        if (DsMapEntry* e = d->FindText("tapcount")) s.tapcount = e->value.real;
        if (DsMapEntry* e = d->FindText("isflick")) s.isflick = e->value.real;
        if (DsMapEntry* e = d->FindText("relativeangle")) s.relativeangle = e->value.real;
      }
      seen_.push_back(s);
    };
  }
  void TearDown() override {
    Instance_GestureResetForTests();
    IO_Shutdown();
    Input_GestureSettings() = saved_;
    EventWorld::TearDown();
  }
  // An object with every global gesture event.
  void ListenEverywhere() {
    ObjectAsset* o = AddObject(0);
    // The global drag events 66 to 69 correspond to the local ones 2 to 5 used in the last test.
    for (int32_t s = 64; s <= 76; ++s) AddEvent(o, 13, s);
    BuildLists();
    AddInstance(o);
  }
  void Step(int64_t now) {
    // Must come before the recogniser, which would otherwise work on the buttons and positions of
    // the previous step.
    IO_Update();
    Instance_GestureUpdateAt(now);
  }
  // Filters by lowest subtype: 70 leaves pinch and rotate events, 74 leaves rotate events alone,
  // and 0 keeps everything.
  std::vector<int32_t> Subtypes(int32_t from = 0) {
    std::vector<int32_t> out;
    for (const Seen& s : seen_)
      if (s.subtype >= from) out.push_back(s.subtype);
    return out;
  }
  GestureSettings saved_;
  std::vector<Seen> seen_;
};

TEST_F(Gestures, TapsCountUpWithOneDoubleTapAndFullMaps) {
  ListenEverywhere();
  int64_t t = 1000000;
  // Three taps 30 ms apart. The second raises a tap and the one double tap, the third a tap alone,
  // which gives 64, 64, 65, 64.
  for (int i = 0; i < 3; ++i) {
    IO_OnMouseButtonDown(1, 40, 40);
    Step(t += 10000);
    IO_OnMouseButtonUp(1, 40, 40);
    Step(t += 10000);
    Step(t += 10000);
  }
  // Another 500 ms without input, so that a late event would still show up in the list.
  for (int i = 0; i < 5; ++i) Step(t += 100000);
  ASSERT_EQ(Subtypes(), (std::vector<int32_t>{64, 64, 65, 64}));
  EXPECT_EQ(seen_[0].tapcount, 1);
  EXPECT_EQ(seen_[0].keys, 21);
  EXPECT_EQ(seen_[1].tapcount, 2);
  EXPECT_EQ(seen_[2].keys, 20);
  EXPECT_EQ(seen_[3].tapcount, 3);
  EXPECT_EQ(g_gameVars.eventDataMap, -1);
}

TEST_F(Gestures, WithoutTapCountASingleTapWaitsForTheDoubleTapTime) {
  ListenEverywhere();
  Input_GestureSettings().tapCount = false;
  int64_t t = 1000000;
  IO_OnMouseButtonDown(1, 40, 40);
  Step(t += 10000);
  IO_OnMouseButtonUp(1, 40, 40);
  Step(t += 10000);
  Step(t += 10000);
  // The button went up at 1020000. At 1080000, 60 ms later, the tap is still held back in case a
  // second one follows; at 1180000, 160 ms later, it has been raised.
  Step(t += 50000);
  EXPECT_TRUE(seen_.empty());
  Step(t += 100000);
  ASSERT_EQ(Subtypes(), (std::vector<int32_t>{64}));
  EXPECT_EQ(seen_[0].tapcount, 1);
}

TEST_F(Gestures, AStillTouchBecomesADragAndAFastReleaseAFlick) {
  ListenEverywhere();
  int64_t t = 1000000;
  IO_OnMouseButtonDown(1, 10, 10);
  Step(t += 10000);
  // 100 ms after the press is too soon for a drag; the next step, 200 ms after it, is late enough.
  Step(t += 100000);
  EXPECT_TRUE(seen_.empty());
  Step(t += 100000);  // past the drag time without moving
  Step(t += 10000);
  EXPECT_EQ(Subtypes(), (std::vector<int32_t>{66}));
  EXPECT_EQ(seen_[0].keys, 20);
  Input_OnMouseMove(30, 10);
  Step(t += 10000);
  // A jump of 370 pixels in one 10 ms step, followed at once by the release, makes the drag end a
  // flick. The drag end 68 comes before the flick 69 and already carries isflick 1.
  Input_OnMouseMove(400, 10);
  Step(t += 10000);
  IO_OnMouseButtonUp(1, 400, 10);
  Step(t += 10000);
  ASSERT_EQ(Subtypes(), (std::vector<int32_t>{66, 67, 67, 68, 69}));
  EXPECT_EQ(seen_[3].isflick, 1);
  EXPECT_EQ(seen_[3].keys, 21);
}

TEST_F(Gestures, NothingIsTrackedInGamesWithoutGestureEvents) {
  ObjectAsset* o = AddObject(0);
  // A mouse event, not a gesture one. Step runs the recogniser without the mouse phase, so this
  // event is not raised either and Records must stay empty.
  AddEvent(o, 6, 4);
  BuildLists();
  AddInstance(o);
  IO_OnMouseButtonDown(1, 10, 10);
  Step(1000000);
  IO_OnMouseButtonUp(1, 10, 10);
  for (int i = 0; i < 5; ++i) Step(1100000 + i * 100000);
  EXPECT_TRUE(Records().empty());
}

// Two touch contacts (devices 1 and 2) placed at the given window points, then one step.
struct TwoTouches {
  int32_t x1, y1, x2, y2;
};

TEST_F(Gestures, TouchesMovingTowardsEachOtherPinchAndThoseMovingTogetherDoNot) {
  ListenEverywhere();
  const struct {
    TwoTouches start, moved;
    std::vector<int32_t> twoFinger;
  } cases[] = {
      {{100, 100, 500, 100}, {250, 100, 350, 100}, {70, 71, 73}},
      {{100, 100, 500, 100}, {300, 100, 700, 100}, {}},
  };
  // The clock runs on from one case to the next, since both use the same recogniser and time must
  // not go backwards.
  int64_t t = 1000000;
  for (const auto& c : cases) {
    seen_.clear();
    Input_OnTouchContact(1, c.start.x1, c.start.y1, true);
    Input_OnTouchContact(2, c.start.x2, c.start.y2, true);
    Step(t += 10000);
    Input_OnTouchContact(1, c.moved.x1, c.moved.y1, true);
    Input_OnTouchContact(2, c.moved.x2, c.moved.y2, true);
    Step(t += 10000);
    for (int32_t k = 1; k <= 2; ++k) {  // the pinch starts, then goes on moving
      // In the first case the touches go on from 250 and 350 to 265 and 335, then 280 and 320, so
      // the gap shrinks from 100 to 70 to 40. In the second case it stays at 400 throughout.
      Input_OnTouchContact(1, c.moved.x1 + k * (c.moved.x1 - c.start.x1) / 10, c.moved.y1, true);
      Input_OnTouchContact(2, c.moved.x2 + k * (c.moved.x2 - c.start.x2) / 10, c.moved.y2, true);
      Step(t += 10000);
    }
    Step(t += 10000);  // standing still raises nothing more
    Input_OnTouchContact(1, 0, 0, false);
    Input_OnTouchContact(2, 0, 0, false);
    // Leaves 800 ms for the pinch to end and for the touches to be forgotten before the next case.
    for (int i = 0; i < 4; ++i) Step(t += 200000);
    // Single-finger events are left out, since a touch moving alone may also raise drags.
    EXPECT_EQ(Subtypes(70), c.twoFinger);
  }
}

TEST_F(Gestures, TurningTouchesRotateAcrossTheZeroAngleWithoutAJump) {
  ListenEverywhere();
  const double pi = 3.14159265358979323846;
  int64_t t = 1000000;
  // b below a, turned by `deg` around (300, 300) with a radius of 200 pixels.
  auto place = [&](double deg) {
    // At 0 degrees the touches stand at (300, 100) and (300, 500).
    const double r = deg * pi / 180, dx = 200 * std::sin(r), dy = 200 * std::cos(r);
    Input_OnTouchContact(1, static_cast<int32_t>(300 - dx), static_cast<int32_t>(300 - dy), true);
    Input_OnTouchContact(2, static_cast<int32_t>(300 + dx), static_cast<int32_t>(300 + dy), true);
    Step(t += 50000);
  };
  for (int i = 0; i < 5; ++i) place(-10);  // history older than the rotate window
  // Turns of 6 degrees a step, passing zero between -4 and 2. A wrong wrap there would give a
  // relative angle near 354, far above the limit of 10 below.
  for (double deg : {-4.0, 2.0, 8.0, 14.0}) place(deg);
  Input_OnTouchContact(1, 0, 0, false);
  Input_OnTouchContact(2, 0, 0, false);
  Step(t += 50000);
  Step(t += 50000);
  const std::vector<int32_t> kinds = Subtypes(74);
  // Stops the test here if there are too few events, because front and back on an empty vector are
  // undefined.
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(kinds.front(), 74);
  EXPECT_EQ(kinds.back(), 76);
  for (const Seen& s : seen_) {
    if (s.subtype == 75) {
      EXPECT_LT(std::fabs(s.relativeangle), 10.0);
    }
  }
}

// A drag's local events go to the instances under its start; a flick also reaches those under
// its end, and the drag end queued before that flick must not.
TEST_F(Gestures, LocalDragEventsStayWithTheInstanceUnderTheStart) {
  CSprite box;
  box.width = box.height = 40;
  box.frameCount = 1;
  box.bbox[2] = box.bbox[3] = 39;
  Sprite_TablePut(0, &box);
  ObjectAsset* o = AddObject(0);
  o->spriteIndex = 0;
  for (int32_t s = 2; s <= 5; ++s) AddEvent(o, 13, s);
  BuildLists();
  const SharedRunnerBlock block = *Graphics_WindowBlock();
  Graphics_WindowBlock()->clientWidth = Graphics_WindowBlock()->clientHeight = 100;  // window pixels are room units
  // This instance covers x 0 to 39 and the next one 60 to 99, so the drag starts at 10 over the
  // first and is released at 80 over the second.
  CInstance* a = AddInstance(o, 0, 0);
  CInstance* b = AddInstance(o, 60, 0);
  int64_t t = 1000000;
  IO_OnMouseButtonDown(1, 10, 10);
  Step(t += 10000);
  Input_OnMouseMove(30, 10);
  Step(t += 10000);
  Step(t += 10000);
  Input_OnMouseMove(80, 10);
  Step(t += 10000);
  IO_OnMouseButtonUp(1, 80, 10);
  Step(t += 10000);
  std::vector<std::pair<CInstance*, int32_t>> got;
  for (const auto& r : Records()) got.emplace_back(r.self, r.context.number);
  EXPECT_EQ(got, (std::vector<std::pair<CInstance*, int32_t>>{{a, 2}, {a, 3}, {a, 4}, {a, 5}, {b, 5}}));
  // The slot was filled with the address of a local, so it is cleared while that local still
  // exists.
  Sprite_TablePut(0, nullptr);
  *Graphics_WindowBlock() = block;
}

}  // namespace bw::gesture_recognizer_test
