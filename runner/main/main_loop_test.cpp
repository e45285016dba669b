#include "runner/main/main_loop.h"
#include "runner/room/rooms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <string>
#include <vector>

#include "runner/debug/debugger/debugger_link.h"
#include "runner/base/profiler.h"
#include "runner/base/frame_context.h"
#include "runner/base/frame_hooks.h"
#include "runner/main/frame_steps.h"
#include "runner/main/options.h"
#include "runner/base/room_draw_state.h"
#include "runner/input/window_events.h"
#include "runner/input/window_mouse.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/base/room_change.h"
#include "runner/value/memory/launch_exit.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/base/frame_clock.h"
#include "runner/base/frame_timing.h"
#include "platform/gl_no_raster.h"
#include "runner/base/command_line.h"
#include "runner/input/input_state.h"
#include "platform/monotonic_clock.h"

namespace {

std::vector<std::string> g_trace;
int g_changeAtPhase = -1;
int32_t g_changeTo = -1;
bool g_timelinesRunning = false;
bool g_pausedWhileInactive = false;  // the stand-in's answer to the paused question
int g_windowSizesApplied = 0;
int g_displayResets = 0;
void (*g_onStep)() = nullptr;  // the step phase's work, when a test gives it one
bool g_gameInitEndsGame = false;  // the game's start asks for the game's end
bool g_countSteps = false;  // the input step counts the steps, as the real one does
void (*g_onRoomStart)(int32_t index, bool first) = nullptr;  // a room start's work, when a test gives it one

// The room change's steps stand in for the rooms: the room ends, the change is taken, the next
// room starts (Room_Switch, runner/room).
void StartRoom(bool first) {
  const int32_t index = bw::g_pendingRoomChange;
  bw::g_pendingRoomChange = bw::kRoomChangeNone;
  g_trace.push_back("roomStart" + std::to_string(index) + (first ? "(first)" : ""));
  if (g_onRoomStart != nullptr) g_onRoomStart(index, first);
}

using bw::FrameStep;

// The update's phases in the order the frame must run them; the trace names each by its place.
constexpr FrameStep kUpdatePhases[] = {
    FrameStep::kPreStep,    FrameStep::kScrollElements, FrameStep::kBeginStep,        FrameStep::kNetworkAsync,
    FrameStep::kTimelines,  FrameStep::kTimeSources,    FrameStep::kAlarms,           FrameStep::kKeyboard,
    FrameStep::kJoystick,   FrameStep::kMouse,          FrameStep::kStep,             FrameStep::kSequenceMessages,
    FrameStep::kMotion,     FrameStep::kOther,          FrameStep::kAsync,            FrameStep::kCollision,
    FrameStep::kEndStep,    FrameStep::kParticles,
};

// Takes every step of the frame and writes it down, the safe points and the purge before drawing
// included; the room change stands in for the rooms (StartRoom above).
bool StandIn(FrameStep step) {
  for (int n = 0; n < static_cast<int>(std::size(kUpdatePhases)); ++n) {
    if (kUpdatePhases[n] != step) continue;
    g_trace.push_back("phase" + std::to_string(n));
    if (n == g_changeAtPhase) bw::g_pendingRoomChange = g_changeTo;
    if (step == FrameStep::kStep && g_onStep != nullptr) g_onStep();
    return true;
  }
  switch (step) {
    case FrameStep::kTimelinesRunning: return g_timelinesRunning;
    case FrameStep::kPausedWhileInactive: return g_pausedWhileInactive;
    case FrameStep::kGraphicsBegin: g_trace.push_back("begin"); break;
    case FrameStep::kFrameStart: g_trace.push_back("frameStart"); break;
    case FrameStep::kInput:
      g_trace.push_back("input");
      if (g_countSteps) bw::IO_Update();
      break;
    case FrameStep::kSafePoint: g_trace.push_back("safe"); break;
    case FrameStep::kDrawBegin: g_trace.push_back("drawBegin"); break;
    case FrameStep::kPurgeDestroyed: g_trace.push_back("purge"); break;
    case FrameStep::kDrawViews: g_trace.push_back(bw::GlNoRaster_FrameUndrawn() ? "drawViews(undrawn)" : "drawViews"); break;
    case FrameStep::kDrawAhead: g_trace.push_back("drawAhead"); break;
    case FrameStep::kDrawWaiting: g_trace.push_back("drawWaiting"); break;
    case FrameStep::kDrawEnd: g_trace.push_back("drawEnd"); break;
    case FrameStep::kCollect: g_trace.push_back("collect"); break;
    case FrameStep::kPresent: g_trace.push_back(bw::GlNoRaster_FrameUndrawn() ? "present(undrawn)" : "present"); break;
    case FrameStep::kEndUnpresented: g_trace.push_back("noPresent"); break;
    case FrameStep::kApplyWindowSize: ++g_windowSizesApplied; break;
    case FrameStep::kResetDisplay:
      ++g_displayResets;
      g_trace.push_back(bw::GlNoRaster_FrameUndrawn() ? "resetDisplay(undrawn)" : "resetDisplay");
      break;
    case FrameStep::kGameInit:
      g_trace.push_back("gameInit");
      if (g_gameInitEndsGame) bw::g_pendingRoomChange = -100;
      break;
    case FrameStep::kInputClear: g_trace.push_back("inputClear"); break;
    case FrameStep::kRoomSwitch:
      g_trace.push_back("roomEnd");
      StartRoom(false);
      break;
    case FrameStep::kFirstRoomStart: StartRoom(true); break;
    case FrameStep::kLastRoomEnd: g_trace.push_back("roomEnd(game)"); break;
    case FrameStep::kInputReset: g_trace.push_back("inputReset"); break;
    default: break;  // the queued load and the virtual keys: nothing to see here
  }
  return true;
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = bw::Base_FrameHooks();
    g_trace.clear();
    g_changeAtPhase = -1;
    g_changeTo = -1;
    g_timelinesRunning = true;
    g_pausedWhileInactive = false;
    g_windowSizesApplied = g_displayResets = 0;
    g_onStep = nullptr;
    bw::g_pendingRoomChange = -1;
    bw::Base_FrameHooks() = bw::FrameHooks();
    bw::Main_FrameSetStandIn(&StandIn);
    g_onRoomStart = nullptr;
    const int32_t order[] = {3, 1};
    bw::Room_OrderSet(order, 2);
    g_gameInitEndsGame = false;
    bw::Base_FrameSetSpeed(1000000);  // the timing wait stays negligible
    bw::Base_FrameTiming().frameLimiting = false;
    bw::Main_GameSetRunning(true);
  }
  void TearDown() override {
    bw::Main_FrameSetStandIn(nullptr);
    bw::Base_FrameHooks() = saved_;
    bw::Room_OrderSet(nullptr, 0);
    bw::Main_GameSetRunning(false);
    bw::g_pendingRoomChange = -1;
    bw::Base_FrameTiming().frameLimiting = true;
    bw::Base_FrameSetSpeed(60);
  }
  static std::string Joined() {
    std::string s;
    for (const auto& t : g_trace) s += t + " ";
    return s;
  }
  bw::FrameHooks saved_;
};

// One whole frame, step by step: the pre-step and the scroll change no list; the sequences'
// messages (phase11) and the particles (phase17) end at no safe point; every other phase does.
// The destroyed instances leave the room's lists before drawing; a program play waits for is drawn
// ahead before the views, the other device states after the views and their safe point, where a
// room change the drawing asked for is known. What a
// safe point does, in its order, is the room's (runner/room/room_frame_phases_test.cpp).
TEST_F(FrameTest, AFrameRunsEveryStepInOrderWithSafePoints) {
  bw::MainLoop_RunFrame();
  EXPECT_EQ(Joined(),
            "begin frameStart input phase0 phase1 phase2 safe phase3 safe phase4 safe phase5 safe "
            "phase6 safe phase7 safe phase8 safe phase9 safe phase10 safe phase11 phase12 safe "
            "phase13 safe phase14 safe phase15 safe phase16 safe phase17 "
            "drawBegin purge drawWaiting drawViews safe drawAhead drawEnd collect present ");
}

TEST_F(FrameTest, SkippedTimelinesStillReachTheirSafePoint) {
  g_timelinesRunning = false;
  bw::MainLoop_Update();
  const std::string s = Joined();
  EXPECT_EQ(s.find("phase4 "), std::string::npos);
  EXPECT_NE(s.find("phase3 safe safe phase5"), std::string::npos);
}

TEST_F(FrameTest, RoomChangeDuringBeginStepStopsUpdateAndPresent) {
  g_changeAtPhase = 2;  // the begin step
  g_changeTo = 2;
  bw::MainLoop_RunFrame();
  EXPECT_EQ(Joined(), "begin frameStart input phase0 phase1 phase2 safe noPresent roomEnd roomStart2 ");
  EXPECT_EQ(bw::g_pendingRoomChange, -1);
}

// The wait between frames: slept in a paced run; in an unpaced one the clock moves on by it at
// once, so each frame still lasts its period on the clock the game reads.
TEST_F(FrameTest, TheFrameWaitIsSleptOrInAnUnpacedRunAddedToTheClock) {
  bw::FrameTiming& t = bw::Base_FrameTiming();
  const int32_t method = t.timingMethod;
  t.timingMethod = 0;  // sleep-based timing
  t.frameLimiting = true;
  bw::Base_FrameSetSpeed(50);  // a period of 20 ms
  for (const bool unpaced : {false, true}) {
    Platform_SetUnpaced(unpaced);
    bw::MainLoop_RunFrame();
    const int64_t clock = Platform_TimeMicroseconds();
    const auto wall = std::chrono::steady_clock::now();
    constexpr int kFrames = 10;
    for (int i = 0; i < kFrames; ++i) bw::MainLoop_RunFrame();
    const int64_t waited =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - wall).count();
    EXPECT_GE(Platform_TimeMicroseconds() - clock, (kFrames - 1) * 20000) << unpaced;
    if (unpaced) EXPECT_LT(waited, 20000 * kFrames / 2);
    else EXPECT_GE(waited, (kFrames - 1) * 20000);
  }
  Platform_SetUnpaced(false);
  t.timingMethod = method;
}

TEST_F(FrameTest, ProfiledFramesCountTheStepAndItsPhases) {
  bw::Profiler::Init(nullptr, 0);
  bw::Profiler::SetActive(true);
  bw::MainLoop_RunFrame();
  bw::MainLoop_RunFrame();
  const bw::Profiler& p = bw::Profiler::Get();
  EXPECT_EQ(p.frames, 2);
  EXPECT_FALSE(p.frameOpen);
  EXPECT_EQ(bw::Profiler::CallsOf(bw::kProfileEngine, bw::kEngineSectionDoAStep), 2);
  EXPECT_TRUE(p.stack.empty()) << "every section the frame opened was closed";
  std::vector<uint8_t> block;
  bw::Profiler::WriteToDebugger(block);
  EXPECT_GT(block.size(), 4u);
  bw::Profiler::Shutdown();
}

TEST_F(FrameTest, DrawEventsOffSkipViewsAndPresent) {
  bw::Base_FrameTiming().drawEventsEnabled = false;
  bw::MainLoop_RunFrame();
  bw::Base_FrameTiming().drawEventsEnabled = true;
  const std::string s = Joined();
  EXPECT_NE(s.find("phase17 drawBegin purge drawEnd collect noPresent "), std::string::npos) << s;
}

TEST_F(FrameTest, RoomChangeCodes) {
  struct Case {
    int32_t code;
    bool ends;
    bool running;
    int32_t after;
    const char* trace;
  } cases[] = {
      {-1, false, true, -1, ""},
      {4, false, true, -1, "roomEnd roomStart4 "},
      {-100, true, false, -100, ""},
      {-400, true, false, -400, ""},
      {-300, false, true, -1, "inputClear "},
      {-200, false, true, -1, "roomEnd(game) inputReset gameInit roomStart3(first) "},
  };
  for (const Case& c : cases) {
    g_trace.clear();
    bw::Main_GameSetRunning(true);
    bw::g_pendingRoomChange = c.code;
    EXPECT_EQ(bw::Room_ProcessPendingChange(), c.ends) << c.code;
    EXPECT_EQ(bw::Main_GameIsRunning(), c.running) << c.code;
    EXPECT_EQ(bw::g_pendingRoomChange, c.after) << c.code;
    EXPECT_EQ(Joined(), c.trace) << c.code;
  }
}

// A restart the debugger asked for lets its breakpoints arm again once the restart happens.
TEST_F(FrameTest, ARestartClearsTheDebuggersPendingRestart) {
  ASSERT_GE(bw::Debug_StartServer(0, "127.0.0.1", 0), 0);
  bw::Debug_Link().restartPending = true;
  bw::Main_GameSetRunning(true);
  bw::g_pendingRoomChange = -200;
  bw::Room_ProcessPendingChange();
  EXPECT_FALSE(bw::Debug_Link().restartPending);
  bw::Debug_StopServer();
}

TEST_F(FrameTest, GameEndedBeforeTheFirstRoom) {
  g_gameInitEndsGame = true;
  bw::Game_Init();
  EXPECT_FALSE(bw::Main_GameIsRunning());
  EXPECT_EQ(Joined(), "gameInit ") << "no room starts";
}

TEST_F(FrameTest, RoomChangeAskedDuringFirstRoomStartSwitchesAtOnce) {
  g_onRoomStart = [](int32_t, bool first) {
    if (first) bw::g_pendingRoomChange = 5;
  };
  bw::Game_Init();
  EXPECT_EQ(Joined(), "gameInit roomStart3(first) roomEnd roomStart5 ");
}

TEST_F(FrameTest, RoomChangeAskedDuringARoomSwitchWaitsForTheNextFrame) {
  g_onRoomStart = [](int32_t index, bool) {
    if (index == 4) bw::g_pendingRoomChange = 6;
  };
  bw::g_pendingRoomChange = 4;
  bw::Room_ProcessPendingChange();
  EXPECT_EQ(bw::g_pendingRoomChange, 6);
  bw::Room_ProcessPendingChange();
  EXPECT_EQ(bw::g_pendingRoomChange, -1);
  EXPECT_EQ(Joined(), "roomEnd roomStart4 roomEnd roomStart6 ");
}

TEST_F(FrameTest, StoppedGameSkipsTheFrame) {
  bw::Main_GameSetRunning(false);
  EXPECT_EQ(bw::MainLoop_RunFrame(), 60);
  EXPECT_EQ(Joined(), "");
}

TEST_F(FrameTest, DebuggerHoldSkipsUpdateDrawAndRoomChange) {
  bw::Base_FrameTiming().debuggerHold = true;
  bw::g_pendingRoomChange = 2;
  bw::MainLoop_RunFrame();
  bw::Base_FrameTiming().debuggerHold = false;
  EXPECT_EQ(Joined(), "");
  EXPECT_EQ(bw::g_pendingRoomChange, 2);
}

TEST_F(FrameTest, ResizeAppliesNineTimesThenResetsTheDisplay) {
  bw::Input_WindowNoteResized(800, 0, false, false);
  EXPECT_EQ(bw::Base_FrameTiming().requestedWidth, -1);
  bw::Input_WindowNoteResized(1024, 768, false, false);  // ignored while counting down
  EXPECT_EQ(bw::Base_FrameTiming().requestedWidth, -1);
  bw::Input_WindowNoteResized(1024, 0, false, true);     // a drag's end always counts
  EXPECT_EQ(bw::Base_FrameTiming().requestedWidth, 1024);
  EXPECT_EQ(bw::Base_FrameTiming().requestedHeight, 1);
  for (int i = 0; i < 12; ++i) bw::MainLoop_RunFrame();
  EXPECT_EQ(g_windowSizesApplied, 9);
  EXPECT_EQ(g_displayResets, 1);
  EXPECT_EQ(bw::Base_FrameTiming().resizeCountdown, 0);
  bw::Input_WindowNoteResized(640, 480, true, false);  // full screen: ignored
  EXPECT_EQ(bw::Base_FrameTiming().resizeCountdown, 0);
}

// The frame drawn while the display is to be made anew at the next frame's start (the countdown's
// last frame, not presented) is not drawn at the device: the reset frees all it would have drawn.
// The reset and every frame after it are drawn.
TEST_F(FrameTest, TheFrameBeforeTheDisplayIsMadeAnewIsNotDrawn) {
  struct Case {
    const char* name;
    int countdown;          // before the first frame
    bool resetInFirstStep;  // display_reset from a Step event, as the title does on focus
    bool pictured;          // a picture is asked of the first frame ("-pictures FILE")
    const char* frames[3];  // each frame's drawing, present and reset, as the trace tells them
  };
  const Case cases[] = {
      {"reset asked in a step", 0, true, false,
       {"drawViews(undrawn) present(undrawn)", "resetDisplay drawViews present", "drawViews present"}},
      {"a window resize counting down", 3, false, false,
       {"drawViews present", "drawViews(undrawn) present(undrawn)", "resetDisplay drawViews present"}},
      {"a picture asked of the frame", 0, true, true,
       {"drawViews present", "resetDisplay drawViews present", "drawViews present"}},
      {"no reset", 0, false, false, {"drawViews present", "drawViews present", "drawViews present"}},
  };
  const std::string requests = ::testing::TempDir() + "frame_before_reset_pictures.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bw::Base_FrameTiming().resizeCountdown = c.countdown;
    static bool resetNow;
    resetNow = c.resetInFirstStep;
    g_onStep = [] {
      if (resetNow) bw::Base_FrameTiming().resizeCountdown = 1;
      resetNow = false;
    };
    if (c.pictured) {
      // The picture itself finds no device to read here and says so; the frame is drawn for it.
      std::FILE* file = std::fopen(requests.c_str(), "w");
      ASSERT_NE(file, nullptr);
      std::fprintf(file, "%d %s.png\n", int(bw::Input_StepCount()) + 1, requests.c_str());
      std::fclose(file);
      bw::Base_Switches().pictures = requests;
      g_countSteps = true;
      ::testing::internal::CaptureStderr();
    }
    for (const char* expected : c.frames) {
      g_trace.clear();
      bw::MainLoop_RunFrame();
      std::string seen;
      for (const std::string& t : g_trace)
        if (t.rfind("drawViews", 0) == 0 || t.rfind("present", 0) == 0 || t.rfind("resetDisplay", 0) == 0)
          seen += (seen.empty() ? "" : " ") + t;
      EXPECT_EQ(seen, expected);
      EXPECT_FALSE(bw::GlNoRaster_FrameUndrawn()) << "the frame's end ends the dropping";
    }
    if (c.pictured) {
      ::testing::internal::GetCapturedStderr();
      bw::Base_Switches().pictures.clear();
      g_countSteps = false;
      std::remove(requests.c_str());
    }
  }
  g_onStep = nullptr;
}

using FrameDeathTest = FrameTest;

TEST_F(FrameDeathTest, UncaughtScriptExceptionIsReportedAndEndsTheProcess) {
  g_onStep = [] {
    RValue v;
    v.flags = 0;
    bw::RValue_InitString(&v, "nobody catches this");
    VxBWSException e(v);
    bw::RValue_Release(&v);
    throw e;
  };
  // The report ends the launch with code 1, which the launch loop returns as the exit code.
  auto runFrame = [] {
    try {
      bw::MainLoop_RunFrame();
    } catch (const bw::LaunchExit& exit) {
      std::exit(exit.Code());
    }
  };
  EXPECT_EXIT(runFrame(), ::testing::ExitedWithCode(1), "nobody catches this");
}

TEST(FrameWait, SwapIntervalAndSleepFromTheDisplayRate) {
  struct Case {
    double fps;
    float refresh;
    bool vsync;
    int32_t interval;
    bool sleeps;
  } cases[] = {
      {60, 60, true, 1, false},   {30, 60, true, 2, false}, {50, 60, true, 1, true},
      {12, 60, true, 1, true},    {60, 120, true, 2, false}, {60, 75, true, 1, true},
      {60, 60, false, 1, false},  {0, 60, true, 1, false},
  };
  for (const Case& c : cases) {
    const bw::FrameWait w = bw::Main_FrameComputeWait(0, c.fps, 1, c.vsync, c.refresh, false);
    EXPECT_EQ(w.swapInterval, c.interval) << c.fps << "@" << c.refresh;
    EXPECT_EQ(w.sleepMicros > 0, c.sleeps) << c.fps << "@" << c.refresh;
  }
}

TEST(FrameWait, SleepIsThePeriodLessTheBusyTime) {
  EXPECT_EQ(bw::Main_FrameComputeWait(6000, 100, 0, true, 60, false).sleepMicros, 4000);
  EXPECT_EQ(bw::Main_FrameComputeWait(50000, 60, 0, true, 60, false).sleepMicros, 0);
  // A speed below 1 truncates to 0 frames per second: the longest wait, not a division fault.
  EXPECT_EQ(bw::Main_FrameComputeWait(0, 0.5, 0, true, 60, false).sleepMicros, 1000000);
  EXPECT_EQ(bw::Main_FrameComputeWait(0, 1, 0, true, 60, false).sleepMicros, 1000000);
  // Timing method 0 or a reverted sync never asks for a swap interval.
  EXPECT_EQ(bw::Main_FrameComputeWait(0, 60, 1, true, 60, true).swapInterval, 0);
}

}  // namespace

namespace bw::main_loop_reset_test {

// Preparing the game resets the game-wide values and picks the cursor the options ask for; with
// no rooms the game speed stays the header's.
TEST(PrepareResetTiming, ResetsGameValuesAndCursor) {
  Rooms_Init();  // rooms another test loaded would give their speed
  Base_FrameSetSpeed(45);
  g_gameVars.score = 12;
  g_gameVars.lives = 3;
  g_gameVars.cursorSprite = 7;
  Base_DrawFrameCounter() = 99;
  for (bool show : {true, false}) {
    g_Options.showCursor = show;
    Main_PrepareResetTiming();
    EXPECT_EQ(g_gameVars.score, 0);
    EXPECT_EQ(g_gameVars.lives, -1);
    EXPECT_EQ(g_gameVars.cursorSprite, -1);
    EXPECT_EQ(Base_DrawFrameCounter(), 0);
    EXPECT_EQ(Window_GetCursor(), show ? 0 : -1);
  }
  EXPECT_EQ(FrameClock::GetFPS(), 45);
  g_Options.showCursor = true;
}

}  // namespace bw::main_loop_reset_test

namespace {


// A frame callback that walks the list it is handed, drawing and collecting twice.
void StepsTwice(MainLoop_FrameContext* context, const bw::FramePhaseList& phases) {
  g_trace.push_back("callback");
  for (bw::FramePhaseList::Work work : phases.phases) work(context);
  phases.Run(bw::FramePhase::kDraw, context);
  phases.Run(bw::FramePhase::kCollect, context);
}

// A frame callback that walks the list as the body does, stopping where a phase ends the body.
void WalksLikeTheBody(MainLoop_FrameContext* context, const bw::FramePhaseList& phases) {
  g_trace.push_back("callback");
  for (bw::FramePhaseList::Work work : phases.phases) {
    if (work(context)) return;
  }
}

class FrameStepTest : public FrameTest {
 protected:
  void TearDown() override {
    bw::MainLoop_SetFrameCallback(nullptr);
    FrameTest::TearDown();
  }
};

// The steps are the body's pieces: run in the body's order they give the body's frame.
TEST_F(FrameStepTest, StepsInTheBodysOrderGiveTheBodysFrame) {
  bw::MainLoop_UpdateAndDraw();
  const std::string body = Joined();
  g_trace.clear();
  MainLoop_FrameContext* context = bw::MainLoop_GetFrameContext();
  bw::MainLoop_FrameStart(context);
  bw::MainLoop_InputStep(context);
  bw::MainLoop_UpdateStep(context);
  bw::MainLoop_Draw(context);
  bw::MainLoop_CollectStep(context);
  EXPECT_EQ(Joined(), body);
}

// The callback is handed the body's own list: walked as the body walks it, it gives the body's
// frame, in each of the frame's ways out (a whole frame, the paused question answered yes, an
// update that asks for a room change).
TEST_F(FrameStepTest, ACallbackWalkingItsListGivesTheBodysFrame) {
  struct Case {
    const char* what;
    bool paused;
    int changeAtPhase;  // the update phase that asks for a room change, -1 none
    const char* bodyEnds;  // how the body's trace ends
  };
  const Case cases[] = {
      {"a whole frame", false, -1, "drawEnd collect "},
      {"paused while inactive", true, -1, "frameStart input "},
      {"a room change asked in the update", false, 2, "phase2 safe "},
  };
  for (const Case& c : cases) {
    g_pausedWhileInactive = c.paused;
    g_changeAtPhase = c.changeAtPhase;
    g_changeTo = 4;
    bw::g_pendingRoomChange = -1;
    g_trace.clear();
    bw::MainLoop_UpdateAndDraw();
    const std::string body = Joined();
    EXPECT_TRUE(body.ends_with(c.bodyEnds)) << c.what << ": " << body;
    bw::g_pendingRoomChange = -1;
    g_trace.clear();
    MainLoop_SetFrameCallback(&WalksLikeTheBody);
    bw::MainLoop_UpdateAndDraw();
    bw::MainLoop_SetFrameCallback(nullptr);
    EXPECT_EQ(Joined(), "callback " + body) << c.what;
  }
}

TEST_F(FrameStepTest, AnInstalledCallbackReplacesTheBody) {
  MainLoop_SetFrameCallback(&StepsTwice);
  EXPECT_EQ(bw::Base_MainLoopGetFrameCallback(), &StepsTwice);
  bw::MainLoop_RunFrame();
  const std::string s = Joined();
  EXPECT_EQ(s.rfind("begin callback frameStart input phase0 ", 0), 0u) << s;
  EXPECT_NE(s.find("drawEnd collect drawBegin purge drawWaiting drawViews safe drawAhead drawEnd collect present "), std::string::npos) << s;
  bw::MainLoop_SetFrameCallback(nullptr);
  g_trace.clear();
  bw::MainLoop_UpdateAndDraw();
  EXPECT_EQ(Joined().find("callback"), std::string::npos);
}

// While a room change is pending the draw and the closing collection do nothing; the room
// change step carries the change out.
TEST_F(FrameStepTest, DrawAndCollectWaitForAPendingRoomChange) {
  MainLoop_FrameContext* context = bw::MainLoop_GetFrameContext();
  bw::g_pendingRoomChange = 4;
  bw::MainLoop_Draw(context);
  bw::MainLoop_CollectStep(context);
  EXPECT_EQ(Joined(), "");
  EXPECT_FALSE(bw::MainLoop_RoomChangeStep(context));
  EXPECT_EQ(Joined(), "roomEnd roomStart4 ");
  bw::g_pendingRoomChange = -100;
  EXPECT_TRUE(bw::MainLoop_RoomChangeStep(context));
}

TEST(FrameContext, RollbackValuesAreKeptInTheContext) {
  bw::Rollback_SetFrame(12);
  bw::Rollback_SetConfirmedFrame(9);
  bw::Rollback_SetDeferDestroys(true);
  const MainLoop_FrameContext* c = bw::MainLoop_GetFrameContext();
  EXPECT_EQ(c->rollbackFrame, 12);
  EXPECT_EQ(bw::Rollback_GetFrame(), 12);
  EXPECT_EQ(c->confirmedFrame, 9);
  EXPECT_EQ(bw::Base_RollbackGetConfirmedFrame(), 9);
  EXPECT_TRUE(bw::Base_RollbackGetDeferDestroys());
  bw::Rollback_SetFrame(0);
  bw::Rollback_SetConfirmedFrame(0);
  bw::Rollback_SetDeferDestroys(false);
}

}  // namespace
