/*
 * Drives time sources frame by frame without waiting for a real clock. Each step puts a chosen
 * delta into the shared frame timing, ticks the roots and then runs the update phase in which
 * callbacks fire. The callbacks append to one global list, so a test judges by how many firings
 * there were, in which order and with which argument. Some calls go straight to the C++ functions,
 * others through the built-ins by name, which is how references, undefined results and console
 * errors are checked. The source tree is global too, so it is rebuilt for every test.
 */
#include "runner/base/time_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runner/main/main_loop.h"
#include "runner/base/time_source_builtins.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/script_array.h"

namespace bw::time_source_test {

// What the callbacks saw, in firing order.
std::vector<double> g_fired;
// When set, the callback runs this (a source id to destroy, a reconfiguration, ...).
void (*g_onFire)() = nullptr;

// Records the first argument, or -1 when there is none. The recording comes before the hook, so a
// firing is counted even if the hook destroys the source that is running.
RValue& RecordingCallback(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  g_fired.push_back(argc > 0 ? args[0]->real : -1.0);
  if (g_onFire != nullptr) g_onFire();
  return result;
}

class TimeSources : public code_test::CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    // Shutdown before Init drops whatever tree is there, so ids start again: the roots take 0 to 2
    // and the first source a test creates is 3.
    Base_TimeSourcesShutdown();
    Base_TimeSourcesInit();
    TimeFunctions_Register();
    Base_FrameTiming().time.delta = 0;
    g_fired.clear();
    g_onFire = nullptr;
    RValue_InitMethod(&callback_, RecordingCallback, nullptr);
  }
  void TearDown() override {
    Base_TimeSourcesShutdown();
    CodeTest::TearDown();
  }

  // One frame: real time to the roots at frame start, then the update's time-source phase.
  static void Step(int64_t micros) {
    // The delta stays in the frame timing after the step; the next Step overwrites it.
    Base_FrameTiming().time.delta = micros;
    Base_TimeSourceTickRoots();
    EventPhase_TimeSources();
  }

  // By default the source fires once; -1 repetitions repeat without end. No arguments are passed,
  // so RecordingCallback notes -1 for sources made here.
  int32_t Create(int32_t parent, double period, int32_t units, int64_t reps = 1) {
    return TimeSource_Create(parent, period, units, &callback_, nullptr, reps, 1);
  }

  // Calls a registered built-in by name.
  static RValue Call(const char* name, std::vector<RValue> args) {
    // Looks the built-in up by name and calls its routine as a script would, but with null for
    // both instances. The arguments are taken by value, so the routine works on a copy of the
    // test's values.
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    RValue result = Undefined();
    g_builtinFunctions.entries[id].routine(result, nullptr, nullptr, static_cast<int>(args.size()),
                                           args.data());
    return result;
  }
  // Wraps an id in the typed reference under which scripts hold a time source.
  static RValue Source(int32_t id) {
    RValue v;
    v.flags = 0;
    Value_InitRef(&v, 0x8000005, id);
    return v;
  }

  // Returns what fn prints to stdout. The built-ins report misuse there and carry on, unlike the
  // configuration errors, which are caught with ReportedError.
  static std::string Console(const std::function<void()>& fn) {
    ::testing::internal::CaptureStdout();
    fn();
    return ::testing::internal::GetCapturedStdout();
  }

  RValue callback_;
};

TEST_F(TimeSources, FrameSourcesCountStepsAndTruncateTheirPeriod) {
  const int32_t every = Create(TIME_SOURCE_GLOBAL, 1, TS_UNITS_FRAMES, -1);
  int32_t fractional = -1;
  // 2.5 frames become 2, with a warning on the console.
  const std::string out = Console([&] { fractional = Create(TIME_SOURCE_GLOBAL, 2.5, TS_UNITS_FRAMES, -1); });
  EXPECT_EQ(every, 3);  // the three roots took 0, 1 and 2
  EXPECT_NE(out.find("Warning: Non-integral period for a frame-based time source will be converted to an integer.\n"),
            std::string::npos);
  EXPECT_EQ(TimeSource_GetPeriod(fractional), 2.0);
  TimeSource_Start(every);
  TimeSource_Start(fractional);
  for (int i = 0; i < 6; ++i) Step(0);  // no real time passes: frames still count
  EXPECT_EQ(TimeSource_GetRepsCompleted(every), 6.0);
  // Six steps at the truncated period of 2 give 6 / 2 = 3 firings. A period kept at 2.5 would have
  // given only two.
  EXPECT_EQ(TimeSource_GetRepsCompleted(fractional), 3.0);
}

TEST_F(TimeSources, SecondsSourcesFireOncePerStepAndKeepTheRemainder) {
  const int32_t id = Create(TIME_SOURCE_GLOBAL, 0.5, TS_UNITS_SECONDS, -1);
  TimeSource_Start(id);
  Step(400000);
  EXPECT_TRUE(g_fired.empty());
  // 0.4 + 1.3 = 1.7 s. One firing takes 0.5 and leaves 1.2; modulo the period that is 0.2, so 0.5
  // - 0.2 = 0.3 s remain.
  Step(1300000);  // 1.7 s elapsed: one firing, 1.2 s kept modulo the period
  EXPECT_EQ(g_fired.size(), 1u);
  EXPECT_NEAR(TimeSource_GetTimeRemaining(id), 0.3, 1e-9);
  // A source that repeats without end has no number of repetitions left, so scripts get undefined.
  EXPECT_EQ(Call("time_source_get_reps_remaining", {Source(id)}).Kind(), KIND_UNDEFINED);
  EXPECT_EQ(Call("time_source_get_period", {Source(id)}).real, 0.5);
}

TEST_F(TimeSources, LastRepetitionStopsAndStartReloads) {
  const int32_t id = Create(TIME_SOURCE_GLOBAL, 1, TS_UNITS_FRAMES, 2);
  TimeSource_Start(id);
  // Steps 1 and 2 use up both repetitions; steps 3 and 4 must add nothing.
  for (int i = 0; i < 4; ++i) Step(0);
  EXPECT_EQ(g_fired.size(), 2u);
  EXPECT_EQ(TimeSource_GetState(id), TS_STATE_STOPPED);
  EXPECT_EQ(TimeSource_GetRepsRemaining(id), 0.0);
  // Starting a stopped source restores its full count of 2, so the next step brings the total to
  // three firings.
  TimeSource_Start(id);
  EXPECT_EQ(TimeSource_GetRepsRemaining(id), 2.0);
  Step(0);
  EXPECT_EQ(g_fired.size(), 3u);
}

TEST_F(TimeSources, PausingTheGameSourcePausesOnlyItsTree) {
  const int32_t game = Create(TIME_SOURCE_GAME, 1, TS_UNITS_FRAMES, -1);
  const int32_t global = Create(TIME_SOURCE_GLOBAL, 1, TS_UNITS_FRAMES, -1);
  TimeSource_Start(game);
  TimeSource_Start(global);
  Call("time_source_pause", {Source(TIME_SOURCE_GAME)});
  EXPECT_EQ(Call("time_source_get_state", {Source(TIME_SOURCE_GAME)}).real, TS_STATE_PAUSED);
  // Only the root was paused; the child reports the pause of its ancestor.
  EXPECT_EQ(TimeSource_GetState(game), TS_STATE_PAUSED);
  Step(0);
  EXPECT_EQ(TimeSource_GetRepsCompleted(game), 0.0);
  EXPECT_EQ(TimeSource_GetRepsCompleted(global), 1.0);
  Call("time_source_resume", {Source(TIME_SOURCE_GAME)});
  Step(0);
  // The count is 1 and not 2: the frame that passed during the pause is not made up for.
  EXPECT_EQ(TimeSource_GetRepsCompleted(game), 1.0);
  // The parent comes back as the game root's id, which is 1.
  EXPECT_EQ(Call("time_source_get_parent", {Source(game)}).real, 1.0);
  // The global root gives undefined where the game root gives a state.
  EXPECT_EQ(Call("time_source_get_state", {Source(TIME_SOURCE_GLOBAL)}).Kind(), KIND_UNDEFINED);
}

TEST_F(TimeSources, CallLaterFiresOnceAndLeavesTheTree) {
  const RValue ref = Call("call_later", {Real(1), Real(TS_UNITS_FRAMES), callback_});
  ASSERT_EQ(ref.Kind(), KIND_REF);
  const int32_t id = Value_RefIndex(ref.i64);
  EXPECT_FALSE(TimeSource_Exists(id));  // call_later sources are not registered
  // The source is in the tree and is counted although lookup by id does not find it. The roots are
  // not part of the count, as the 0 below shows.
  EXPECT_EQ(TimeSource_Count(), 1);
  Step(0);
  EXPECT_EQ(g_fired.size(), 1u);
  Step(0);
  EXPECT_EQ(g_fired.size(), 1u);
  EXPECT_EQ(TimeSource_Count(), 0);
  // Cancelling a call that has already fired prints an error and does not stop the script.
  const std::string out = Console([&] { Call("call_cancel", {ref}); });
  EXPECT_EQ(out, "Error: Index " + std::to_string(id) + " does not correspond to an existing time source\n");
}

TEST_F(TimeSources, DestroyRefusalsAndTreeDestruction) {
  const int32_t parent = Create(TIME_SOURCE_GLOBAL, 1, TS_UNITS_FRAMES);
  const int32_t child = Create(parent, 1, TS_UNITS_FRAMES);
  std::string out = Console([&] { Call("time_source_destroy", {Source(parent)}); });
  // A parent with children is refused, and both sources are left as they were.
  EXPECT_EQ(out, "Error: Cannot destroy the time source (index " + std::to_string(parent) +
                     ") until its children have been destroyed\n");
  EXPECT_TRUE(TimeSource_Exists(parent));
  out = Console([&] { Call("time_source_destroy", {Source(TIME_SOURCE_GLOBAL)}); });
  EXPECT_EQ(out, "Error: Cannot destroy a built-in time source\n");
  out = Console([&] { Call("time_source_stop", {Source(TIME_SOURCE_GAME)}); });
  EXPECT_EQ(out, "Error: Cannot stop a built-in time source\n");
  // The second argument asks for the whole tree. Given a root, it destroys everything below it and
  // keeps the root itself, where the plain call above was refused.
  Call("time_source_destroy", {Source(TIME_SOURCE_GLOBAL), Real(1)});
  EXPECT_FALSE(TimeSource_Exists(parent));
  EXPECT_FALSE(TimeSource_Exists(child));
  EXPECT_TRUE(TimeSource_Exists(TIME_SOURCE_GLOBAL));
  EXPECT_TRUE(Base_TimeSourceRoot(0)->children.empty());
}

// Global because g_onFire is a plain function pointer, so the lambda assigned to it cannot capture
// anything.
int32_t g_victim = -1;

TEST_F(TimeSources, DestroyingTheRunningSourceWaitsForItsCallback) {
  g_victim = Create(TIME_SOURCE_GLOBAL, 1, TS_UNITS_FRAMES, -1);
  const int32_t sibling = Create(TIME_SOURCE_GLOBAL, 1, TS_UNITS_FRAMES, -1);
  TimeSource_Start(g_victim);
  TimeSource_Start(sibling);
  g_onFire = [] {
    // The sibling's firing runs this hook too. By then the victim no longer exists, and the check
    // avoids a second destroy.
    if (TimeSource_Exists(g_victim)) TimeSource_Destroy(g_victim);
  };
  Step(0);  // the victim destroys itself; its sibling still fires in the same walk
  EXPECT_EQ(g_fired.size(), 2u);
  EXPECT_FALSE(TimeSource_Exists(g_victim));
  // Once the walk is over the victim has left the child list, and only the sibling remains.
  EXPECT_EQ(Base_TimeSourceRoot(0)->children.size(), 1u);
  Step(0);
  // Two firings from the first step and one from the sibling make three; a victim still running
  // would make four.
  EXPECT_EQ(g_fired.size(), 3u);
}

TEST_F(TimeSources, ArgumentsReachTheCallbackAndSurviveTheCaller) {
  RValue array = Undefined();
  RValue_InitReal(&array, 0);
  ScriptArray* a = ScriptArray_Create();
  // A one-element array; its element is the value that RecordingCallback will note.
  Value_ScriptArrayResize(a, 1);
  RValue_InitReal(&a->elements[0], 42);
  array.arr = a;
  array.kind = KIND_ARRAY;
  const int32_t id = TimeSource_Create(TIME_SOURCE_GLOBAL, 1, TS_UNITS_FRAMES, &callback_, &array, 1, 1);
  // Changing the original after the source was created must not reach the callback: 42 is expected
  // below, and 7 would mean the array is shared.
  RValue_InitReal(&a->elements[0], 7);  // the source holds a copy
  TimeSource_Start(id);
  Step(0);
  ASSERT_EQ(g_fired.size(), 1u);
  EXPECT_EQ(g_fired[0], 42.0);
}

// Each case breaks a single setting and expects its own message: argument count, units, callback,
// repetitions, arguments, expiry type.
TEST_F(TimeSources, ConfigurationErrorsAreRuntimeErrors) {
  EXPECT_EQ(code_test::ReportedError([&] { Call("time_source_create", {Source(0), Real(1), Real(1)}); }),
            "time_source_create: 4-7 arguments are required");
  EXPECT_EQ(code_test::ReportedError([&] { Create(TIME_SOURCE_GAME, 1, 7); }),
            "Illegal time source unit type: 7");
  // The rejected source does not linger under its parent, where starting the parent would run it.
  EXPECT_TRUE(Base_TimeSourceRoot(1)->children.empty());
  EXPECT_EQ(code_test::ReportedError([&] {
              // A plain number that names no function.
              RValue notCallable = Real(1e9);
              TimeSource_Create(TIME_SOURCE_GAME, 1, 1, &notCallable, nullptr, 1, 1);
            }),
            "Time source callback must be a method or function");
  EXPECT_EQ(code_test::ReportedError([&] { Create(TIME_SOURCE_GAME, 1, 1, 0); }),
            "Illegal time source repetition value: 0");
  EXPECT_EQ(code_test::ReportedError([&] {
              RValue notArray = Real(3);
              TimeSource_Create(TIME_SOURCE_GAME, 1, 1, &callback_, &notArray, 1, 1);
            }),
            "Time source callback arguments must be an array");
  EXPECT_EQ(code_test::ReportedError([&] {
              TimeSource_Create(TIME_SOURCE_GAME, 1, 1, &callback_, nullptr, 1, 2);
            }),
            "Illegal time source expiry type: 2");
  // None of the sources rejected since the last check may be left under the game root either.
  EXPECT_TRUE(Base_TimeSourceRoot(1)->children.empty());
}

TEST_F(TimeSources, ChildrenListAndBpmConversions) {
  const int32_t a = Create(TIME_SOURCE_GAME, 1, TS_UNITS_FRAMES);
  const int32_t b = Create(TIME_SOURCE_GAME, 1, TS_UNITS_FRAMES);
  const RValue list = Call("time_source_get_children", {Source(TIME_SOURCE_GAME)});
  ASSERT_EQ(list.Kind(), KIND_ARRAY);
  ASSERT_EQ(list.arr->length, 2);
  // Children are listed in the order they were created.
  EXPECT_EQ(list.arr->elements[0].real, a);
  EXPECT_EQ(list.arr->elements[1].real, b);
  // Both conversions divide 60 by their input: 60 / 0.5 = 120 and 60 / 120 = 0.5. An input of 0
  // gives infinity, not an error.
  EXPECT_EQ(Call("time_seconds_to_bpm", {Real(0.5)}).real, 120.0);
  EXPECT_EQ(Call("time_bpm_to_seconds", {Real(120)}).real, 0.5);
  EXPECT_TRUE(std::isinf(Call("time_bpm_to_seconds", {Real(0)}).real));
}

TEST_F(TimeSources, GameSourceLosesTimeTheGlobalSourceKeeps) {
  const int32_t game = Create(TIME_SOURCE_GAME, 1.0, TS_UNITS_SECONDS, -1);
  const int32_t global = Create(TIME_SOURCE_GLOBAL, 1.0, TS_UNITS_SECONDS, -1);
  TimeSource_Start(game);
  TimeSource_Start(global);
  // Three skipped frames: real time reaches the roots, no update runs.
  Base_FrameTiming().time.delta = 1000000;
  // Three ticks of 1 s build up 3 s in the global source, since no update runs in between to fire
  // it.
  for (int i = 0; i < 3; ++i) Base_TimeSourceTickRoots();
  Step(1000);
  // About 3 s are due, but one update fires a source at most once.
  EXPECT_EQ(TimeSource_GetRepsCompleted(global), 1.0);  // one catch-up firing
  // The game source counts only the tick that an update follows, here 1 ms of its 1 s period.
  EXPECT_EQ(TimeSource_GetRepsCompleted(game), 0.0);
}

}  // namespace bw::time_source_test

namespace bw::time_source_test {

// These are global because the callback is a plain function and has no other way to reach its
// source and the new settings.
int32_t g_reconfigured = -1;
RValue g_newArgs;
RValue g_selfCallback;

// Replaces the settings of the source that is calling it, its own argument array included. The
// argument is read only after that, so the running call has to keep the old array alive.
RValue& ReconfiguringCallback(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  TimeSource_Reconfigure(g_reconfigured, 1, TS_UNITS_FRAMES, &g_selfCallback, &g_newArgs, 1, 1);
  g_fired.push_back(args[0]->real);  // still the arguments it was called with
  // The source has a single repetition, so it is started again here to give the next step
  // something to fire.
  TimeSource_Start(g_reconfigured);
  return result;
}

TEST_F(TimeSources, ReconfiguringFromItsOwnCallbackKeepsTheRunningCall) {
  // Builds a one-element array value, so the number recorded tells which argument list a call
  // received.
  auto makeArray = [](double x) {
    ScriptArray* a = ScriptArray_Create();
    Value_ScriptArrayResize(a, 1);
    RValue_InitReal(&a->elements[0], x);
    RValue v;
    v.flags = 0;
    v.arr = a;
    v.kind = KIND_ARRAY;
    return v;
  };
  RValue first = makeArray(1);
  g_newArgs = makeArray(2);
  RValue_InitMethod(&g_selfCallback, ReconfiguringCallback, nullptr);
  g_reconfigured = TimeSource_Create(TIME_SOURCE_GLOBAL, 1, TS_UNITS_FRAMES, &g_selfCallback, &first, 1, 1);
  TimeSource_Start(g_reconfigured);
  Step(0);
  Step(0);
  // The first call still sees 1 although it has already been reconfigured, and the second sees 2.
  // {2, 2} would mean the arguments changed under the running call, {1, 1} that the new ones were
  // never taken.
  EXPECT_EQ(g_fired, (std::vector<double>{1, 2}));
}

}  // namespace bw::time_source_test
