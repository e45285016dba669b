/*
 * Checks how the keyboard and mouse phases turn one step's input into events. A test queues input,
 * calls IO_Update to make it the current step's state, runs one dispatcher and compares the type
 * and number pairs from Raised. The order of the pairs is part of what is checked, as the
 * dispatchers promise one.
 */
#include "runner/instance/input_event_dispatch.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runner/input/input_state.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/base/shared_runner_block.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/graphics/window_placement.h"

namespace bw::input_event_dispatch_test {

using event_test::Records;

class InputEvents : public event_test::EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    Input_Init();
    IO_Update();
  }
  void TearDown() override {
    IO_Shutdown();
    EventWorld::TearDown();
  }
  // Also empties the records, so a check sees just the events raised since the previous call.
  static std::vector<std::pair<int32_t, int32_t>> Raised() {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& r : Records()) out.emplace_back(r.context.type, r.context.number);
    Records().clear();
    return out;
  }
  using Events = std::vector<std::pair<int32_t, int32_t>>;
};

TEST_F(InputEvents, AKeyTappedBetweenStepsRaisesAllThreeAndTheAnyKeyEvents) {
  ObjectAsset* o = AddObject(0);
  for (int32_t t : {5, 9, 10})
    for (int32_t n : {0, 1, 65, 7}) AddEvent(o, t, n);
  BuildLists();
  AddInstance(o);
  Events_DispatchKeyboard();  // nothing happened
  EXPECT_EQ(Raised(), (Events{{5, 0}, {9, 0}, {10, 0}}));
  IO_OnKeyDown(65, false);
  // Down and up before a single IO_Update leave the key pressed and released in the same step. The
  // dispatcher counts a pressed key as held, which is why event 5 is raised too.
  IO_OnKeyUp(65);
  IO_OnKeyDown(7, false);  // keys below 8 raise nothing of their own
  IO_Update();
  Events_DispatchKeyboard();
  EXPECT_EQ(Raised(), (Events{{5, 65}, {9, 65}, {10, 65}, {5, 1}, {9, 1}, {10, 1}}));
  IO_Update();
  Events_DispatchKeyboard();
  // Key 7 has not been let go, yet the step counts as one with no key held, because the dispatcher
  // looks at keys from 8 up.
  EXPECT_EQ(Raised(), (Events{{5, 0}, {9, 0}, {10, 0}}));
}

TEST_F(InputEvents, HeldButtonsRaiseGlobalEventsAfterTheirPressedOnes) {
  ObjectAsset* o = AddObject(0);
  // For button 1 the numbers are 1 + 52 = 53 for pressed, 1 + 49 = 50 for held and 1 + 55 = 56 for
  // released. 51 is button 2 held and 61 the wheel down, and neither may appear.
  for (int32_t n : {50, 51, 53, 56, 60, 61}) AddEvent(o, 6, n);
  BuildLists();
  AddInstance(o);
  IO_OnMouseButtonDown(1, 5, 5);
  IO_OnWheelUp();
  IO_Update();
  Events_DispatchMouse();
  EXPECT_EQ(Raised(), (Events{{6, 53}, {6, 50}, {6, 60}}));
  IO_Update();
  Events_DispatchMouse();
  // The press and the wheel turn last one step; the held button goes on raising 50.
  EXPECT_EQ(Raised(), (Events{{6, 50}}));
  IO_OnMouseButtonUp(1, 5, 5);
  IO_OnMouseButtonDown(4, 5, 5);  // buttons 4 and 5 raise nothing
  IO_Update();
  Events_DispatchMouse();
  EXPECT_EQ(Raised(), (Events{{6, 56}}));
}

// An instance listed for both enter and leave is tested once a step: leave on its first step when
// the mouse is elsewhere, enter when the mouse comes over it, nothing while it stays, leave when
// it goes.
TEST_F(InputEvents, EnterAndLeaveFollowTheMouseOverTheInstance) {
  CSprite box;
  box.width = box.height = 40;
  box.frameCount = 1;
  box.bbox[2] = box.bbox[3] = 39;
  Sprite_TablePut(0, &box);
  ObjectAsset* o = AddObject(0);
  o->spriteIndex = 0;
  AddEvent(o, 6, 10);
  AddEvent(o, 6, 11);
  // Listed for enter alone, so it adds a second enter but no leave.
  ObjectAsset* onlyEnter = AddObject(1);
  onlyEnter->spriteIndex = 0;
  AddEvent(onlyEnter, 6, 10);
  BuildLists();
  const SharedRunnerBlock block = *Graphics_WindowBlock();
  Graphics_WindowBlock()->clientWidth = Graphics_WindowBlock()->clientHeight = 100;  // window pixels are room units
  AddInstance(o, 0, 0);
  AddInstance(onlyEnter, 0, 0);
  // Traced through pointerOver, starting from 0: away from the box gives 2 * 4 + 2 = 10, which
  // means leave. Coming over it gives 3 * 4 + 1 = 13, which means enter, and staying gives 0 * 4 +
  // 1 = 1, which raises nothing.
  const struct {
    int32_t x, y;
    Events raised;
  } steps[] = {{80, 80, {{6, 11}}},         {10, 10, {{6, 10}, {6, 10}}}, {20, 20, {}},
               {80, 10, {{6, 11}}},         {85, 10, {}},                 {30, 30, {{6, 10}, {6, 10}}}};
  for (const auto& step : steps) {
    Input_OnMouseMove(step.x, step.y);
    IO_Update();
    Events_DispatchMouse();
    Events got;
    for (const auto& e : Raised())
      if (e.second == 10 || e.second == 11) got.push_back(e);
    EXPECT_EQ(got, step.raised) << step.x << "," << step.y;
  }
  Sprite_TablePut(0, nullptr);
  *Graphics_WindowBlock() = block;
}

}  // namespace bw::input_event_dispatch_test
