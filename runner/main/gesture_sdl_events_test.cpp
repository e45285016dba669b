// Gestures from the system's own events: mouse and finger events queued with SDL, taken by the
// window's event pump, latched by the input update and recognised in the mouse phase.

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl_window.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_services.h"
#include "runner/instance/gesture_recognizer.h"
#include "runner/input/gesture_settings.h"
#include "runner/input/input_state.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/base/shared_runner_block.h"
#include "runner/main/window_create.h"
#include "runner/input/window_events.h"
#include "runner/graphics/window_placement.h"
#include "runner/value/memory/builtin_variable_state.h"

namespace bw::gesture_sdl_events_test {

using event_test::Records;

// Besides sizing the window, these scale the finger positions, so both uses must keep the same
// numbers.
constexpr int kWidth = 800, kHeight = 600;

class SdlGestures : public event_test::EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    // The window block and the gesture settings outlive a test, so copies are taken before
    // anything changes them and TearDown writes them back.
    block_ = *Graphics_WindowBlock();
    saved_ = Input_GestureSettings();
    Instance_GestureResetForTests();
    bw::Window_Create(kWidth, kHeight);
    ASSERT_TRUE(Window_Exists());
    Input_Init();
    // One pump and update before the test starts takes in whatever creating the window queued, so
    // it can't mix with the test's first step.
    Input_WindowPumpEvents();
    IO_Update();
    taps_.clear();
    // The tap count is read inside the event, while its data map is there to look up. Events
    // without the entry add -1, so taps_ keeps one element per event.
    event_test::OnEvent() = [this](CInstance*, CInstance*) {
      CDS_Dictionary* d = DsMap_Get(g_gameVars.eventDataMap);
      DsMapEntry* e = d != nullptr ? d->FindText("tapcount") : nullptr;
      taps_.push_back(e != nullptr ? e->value.real : -1);
    };
    ObjectAsset* o = AddObject(0);
    // The object handles every number from 64 to 76, so a gesture a test doesn't expect shows up
    // in the records instead of passing unnoticed.
    for (int32_t s = 64; s <= 76; ++s) AddEvent(o, 13, s);
    BuildLists();
    AddInstance(o);
  }
  void TearDown() override {
    Instance_GestureResetForTests();
    IO_Shutdown();
    Window_Destroy();
    Input_WindowResetEventState();
    Input_GestureSettings() = saved_;
    *Graphics_WindowBlock() = block_;
    Graphics_WindowState() = WindowState{};
    EventWorld::TearDown();
  }
  // One frame in the order the game needs: take the events, latch the input, then recognise. The
  // time is passed in, so the result doesn't depend on how fast the test runs.
  void Step(int64_t now) {
    Input_WindowPumpEvents();
    IO_Update();
    Instance_GestureUpdateAt(now);
  }
  static void Button(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
  static void Move(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
  }
  // SDL gives finger positions as fractions of the window: x = 100 of 800 is sent as 0.125.
  static void Finger(Uint32 type, SDL_FingerID id, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = static_cast<float>(x) / kWidth;
    e.tfinger.y = static_cast<float>(y) / kHeight;
    SDL_PushEvent(&e);
  }
  static std::vector<int32_t> Subtypes() {
    std::vector<int32_t> out;
    for (const auto& r : Records()) out.push_back(r.context.number);
    return out;
  }
  SharedRunnerBlock block_;
  GestureSettings saved_;
  std::vector<double> taps_;
};

TEST_F(SdlGestures, ClicksBecomeCountedTapsAndADoubleTap) {
  int64_t t = 1000000;
  // Each round presses, releases and then idles for one step. The first press is at 1010000 and
  // the second at 1040000, close enough to count as one series.
  for (int i = 0; i < 2; ++i) {
    Button(true, 40, 40);
    Step(t += 10000);
    Button(false, 40, 40);
    Step(t += 10000);
    Step(t += 10000);
  }
  for (int i = 0; i < 5; ++i) Step(t += 100000);
  EXPECT_EQ(Subtypes(), (std::vector<int32_t>{64, 64, 65}));
  ASSERT_EQ(taps_.size(), 3u);
  EXPECT_EQ(taps_[0], 1);
  EXPECT_EQ(taps_[1], 2);
}

TEST_F(SdlGestures, AFastMouseDragEndsInAFlick) {
  int64_t t = 1000000;
  Move(10, 10);
  Button(true, 10, 10);
  Step(t += 10000);
  Move(40, 10);
  Step(t += 10000);
  Step(t += 10000);
  // 360 pixels within one step, directly before the release, give the pointer the speed that makes
  // this a flick.
  Move(400, 10);
  Step(t += 10000);
  Button(false, 400, 10);
  Step(t += 10000);
  // A step without movement raises no dragging event.
  EXPECT_EQ(Subtypes(), (std::vector<int32_t>{66, 67, 68, 69}));
}

TEST_F(SdlGestures, FingersMovingTogetherPinch) {
  int64_t t = 1000000;
  Finger(SDL_FINGERDOWN, 11, 100, 100);
  Finger(SDL_FINGERDOWN, 12, 500, 100);
  Step(t += 10000);
  // The distance shrinks from 400 to 100, then to 70 and 40 in the loop, while the midpoint stays
  // at x = 300. The fingers therefore close in without the pair moving.
  Finger(SDL_FINGERMOTION, 11, 250, 100);
  Finger(SDL_FINGERMOTION, 12, 350, 100);
  Step(t += 10000);
  for (int k = 1; k <= 2; ++k) {  // the pinch starts, then goes on closing
    Finger(SDL_FINGERMOTION, 11, 250 + 15 * k, 100);
    Finger(SDL_FINGERMOTION, 12, 350 - 15 * k, 100);
    Step(t += 10000);
  }
  Finger(SDL_FINGERUP, 11, 280, 100);
  Finger(SDL_FINGERUP, 12, 320, 100);
  for (int i = 0; i < 4; ++i) Step(t += 200000);
  std::vector<int32_t> twoFinger;
  // Only the numbers from 70 up are compared, so events below that raised by the same fingers
  // don't affect the test.
  for (int32_t s : Subtypes())
    if (s >= 70) twoFinger.push_back(s);
  EXPECT_EQ(twoFinger, (std::vector<int32_t>{70, 71, 73}));
}

}  // namespace bw::gesture_sdl_events_test
