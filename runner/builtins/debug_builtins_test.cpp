/*
 * Runs the debug, collector and game-speed built-ins by name and compares their answers with the
 * state they change. A call goes in through CallNamed; the test then reads the runner's switches,
 * the overlay state, the captured console lines or the messages queued for the debugger. That
 * state is shared by the whole process, so the fixture records or resets it around each test.
 * Within a test, state carries over from one call to the next, and several tables of cases depend
 * on their order.
 */
#include "runner/builtins/debug_builtins.h"

#include <gtest/gtest.h>

#include <string>

#include "runner/builtins/ds_builtins.h"
#include "runner/ds/ds_tables.h"
#include "tests/fixtures/runner/builtins/misc_test_support.h"
#include "runner/debug/windows/debug_overlay.h"
#include "runner/debug/overlay/debug_window.h"
#include "runner/debug/debugger/debugger_messages.h"
#include "runner/desktop/error_dialog.h"
#include "runner/base/command_line.h"
#include "runner/base/frame_clock.h"
#include "runner/base/frame_timing.h"
#include "runner/value/heap/gc.h"

namespace bw::debug_builtins_test {

using namespace bw::misc_test;

// The built-ins under test write to globals, so SetUp copies the switches, overlay state and
// speed, and TearDown puts them back. The collector and the debug_event switches are not saved but
// set to fixed values: enabled, releasing on its thread, a target of 100, and no ignored
// references. A new test that changes another global needs to add it here.
class DebugCalls : public MiscWorld {
 protected:
  void SetUp() override {
    MiscWorld::SetUp();
    Base_DebugClearQueuedMessages();
    savedSwitches_ = Base_Switches();
    savedOverlay_ = Debug_OverlayState();
    savedSpeed_ = FrameClock::Speed();
  }
  void TearDown() override {
    Base_Switches() = savedSwitches_;
    Debug_OverlayState() = savedOverlay_;
    Base_DebugCollapseFlags() = 0;
    Base_FrameSetSpeed(savedSpeed_);
    Builtins_DebugEventSwitches() = DebugEventSwitches{};
    Value_GCSetMultithreadedRelease(true);
    Value_GCSetEnabled(true);
    Value_GCSetTargetFrameTime(100);
    Base_DebugClearQueuedMessages();
    MiscWorld::TearDown();
  }
  // Reads one struct field as a number, whether it is stored as an int64 or a real. A missing
  // field gives -12345, which cannot be confused with the 0 or -1 that reports use, so a check
  // such as "greater than 0" also proves that the field exists.
  static double Field(const RValue& s, const char* name) {
    const RValue* v = VxObjectBase::FindSlotByName(s.obj, name);
    if (v == nullptr) return -12345;
    return v->Kind() == KIND_INT64 ? double(v->i64) : v->real;
  }

  RunnerSwitches savedSwitches_;
  DebugOverlayState savedOverlay_;
  double savedSpeed_ = 0;
};

// A command matches when the text begins with the command's significant characters; every text
// is queued for the IDE as it stands.
TEST_F(DebugCalls, DebugEventMatchesCommandsByTheirPrefix) {
  // Expected state after each command, not the change it makes. Rows run in order on the same
  // globals: VMTraceOnNow leaves tracing on and VMTraceOff must turn it off again, while the other
  // columns must stay as the previous row left them.
  struct Case {
    const char* text;
    bool vmTrace, badRefsIgnore, gcThread, outputDebug, breakOnError;
  } cases[] = {
      {"VMTraceOnNow", true, false, true, false, false},
      {"VMTraceOff", false, false, true, false, false},
      {"VMBadRefsIgnore", false, true, true, false, false},
      {"VMBadRefsCrash", false, false, true, false, false},
      {"MultithreadGCOff", false, false, false, false, false},
      {"MultithreadGCOn", false, false, true, false, false},
      {"OutputDebugOn", false, false, true, true, false},
      {"OutputDebugOff", false, false, true, false, false},
      {"BreakOnError", false, false, true, false, true},
  };
  // The first row expects only tracing to be on, so both switches need a known start.
  Base_Switches().vmTrace = false;
  Base_Switches().outputDebugString = false;
  for (const Case& c : cases) {
    Held r(CallNamed("debug_event", {Str(c.text)}));
    // Even a command with nothing to report answers with a struct.
    EXPECT_EQ(r.v.Kind(), KIND_OBJECT) << c.text;
    EXPECT_EQ(Base_Switches().vmTrace, c.vmTrace) << c.text;
    EXPECT_EQ(Builtins_DebugEventSwitches().vmBadRefsIgnore, c.badRefsIgnore) << c.text;
    EXPECT_EQ(Value_GCIsMultithreadedRelease(), c.gcThread) << c.text;
    EXPECT_EQ(Base_Switches().outputDebugString, c.outputDebug) << c.text;
    EXPECT_EQ(Desktop_ErrorDialogBreakOnError(), c.breakOnError) << c.text;
  }
  Held empty(CallNamed("debug_event", {Str("")}));
  EXPECT_EQ(CallNamed("struct_names_count", {empty.Copy()}).real(), 0);
  Held unknown(CallNamed("debug_event", {Str("say %s and %d")}));
  const auto& queued = Base_DebugQueuedMessages();
  // Stops the test before size() - 2 could wrap round on a short queue.
  ASSERT_GE(queued.size(), 2u);
  EXPECT_EQ(queued[queued.size() - 2], "");
  // The percent signs come back unchanged, so the text was not used as a format.
  EXPECT_EQ(queued.back(), "say %s and %d");

  // "DumpMe" is enough for the memory report; a true second argument keeps it off the console.
  RValue quiet;
  quiet.flags = 0;
  RValue_InitBool(&quiet, 1);
  // Drops the output of earlier calls, so an empty capture can only mean that this call was quiet.
  MainLines().clear();
  Held memory(CallNamed("debug_event", {Str("DumpMe"), quiet}));
  EXPECT_GT(Field(memory.v, "totalUsed"), 0);
  EXPECT_TRUE(MainLines().empty());
  Held loud(CallNamed("debug_event", {Str("DumpMemory")}));
  EXPECT_FALSE(MainLines().empty());
  Held used(CallNamed("debug_event", {Str("GetUsedMem")}));
  EXPECT_GT(Field(used.v, "usedMem"), 0);
}

TEST_F(DebugCalls, ResourceCountsReportsTheTables) {
  RValue made;
  made.flags = 0;
  Value_InitUndefined(&made);
  ds_list_create(made, nullptr, nullptr, 0, nullptr);
  // The handle's low 32 bits are the list's index, which is what the report's maximum is compared
  // with.
  const int32_t list = int32_t(made.i64 & 0xffffffff);
  RValue quiet;
  quiet.flags = 0;
  RValue_InitBool(&quiet, 1);
  Held counts(CallNamed("debug_event", {Str("ResourceCounts"), quiet}));
  EXPECT_GE(Field(counts.v, "listCount"), 1);
  EXPECT_GE(Field(counts.v, "listMaxIndex"), list);
  // Indices start at 0, so a highest index of 3 needs at least 4 slots.
  EXPECT_GE(Field(counts.v, "listArrayAllocatedSize"), Field(counts.v, "listMaxIndex") + 1);
  EXPECT_EQ(Field(counts.v, "partSystemMaxIndex"), -1);
  EXPECT_EQ(Field(counts.v, "instanceCount"), 0);  // the world's room is current and empty
  EXPECT_EQ(DebugText(), "");                      // quiet
  Held loud(CallNamed("debug_event", {Str("ResourceCounts")}));
  // rfind with position 0 matches only at the start of the text, so this tests the report's
  // opening.
  EXPECT_EQ(DebugText().rfind("Resource Counts\nDS Lists: ", 0), 0u) << DebugText();
  EXPECT_NE(DebugText().find("Timelines: "), std::string::npos);
  EXPECT_NE(DebugText().find("Instances: 0\n"), std::string::npos);
  Ds_FreeAll();
  // The current room's instances in list order, by their object's name.
  AddInstance(AddObject(1, "oLamp"), 100001);
  // This asset is built on the stack and never goes through AddObject, so the dump finds no name
  // for index 2 and leaves the type blank after its space.
  ObjectAsset gone;
  gone.index = 2;
  AddInstance(&gone, 100002);  // its object is not in the table
  DebugText().clear();
  Held dump(CallNamed("debug_event", {Str("DumpInstances")}));
  EXPECT_EQ(DebugText(), "Instance 0 of type oLamp\nInstance 1 of unknown type \n");
}

TEST_F(DebugCalls, ShowDebugMessageWritesLongTextsInPieces) {
  // The line break counts towards the pieces: 3000 characters make 3001 bytes, written as 1023 +
  // 1023 + 955. A text of 1024 still goes out whole as 1025 bytes, while 1025 characters are split
  // into 1023 + 3. The two middle cases therefore pin the exact length at which splitting starts.
  struct Case {
    size_t length;
    std::vector<size_t> pieces;  // bytes of each console write, line break included
  } cases[] = {{3000, {1023, 1023, 955}}, {1024, {1025}}, {1025, {1023, 3}}, {5, {6}}};
  for (const Case& c : cases) {
    MainLines().clear();
    const std::string text(c.length, 'q');
    CallNamed("show_debug_message", {Str(text.c_str())});
    std::vector<size_t> got;
    std::string joined;
    for (const std::string& l : MainLines()) {
      got.push_back(l.size());
      joined += l;
    }
    EXPECT_EQ(got, c.pieces) << c.length;
    EXPECT_EQ(joined, text + "\n");
    // The debugger's copy is cut to the message limit.
    EXPECT_EQ(Base_DebugQueuedMessages().back(), text.substr(0, kDebugMessageTextLimit));
  }
  MainLines().clear();
  CallNamed("show_debug_message", {Num(12.5)});
  ASSERT_EQ(MainLines().size(), 1u);
  // A real that is not whole is written with two decimals.
  EXPECT_EQ(MainLines()[0], "12.50\n");
}

// A format with values is filled by the string built-in of the math group.
TEST_F(DebugCalls, FormatsGoThroughTheStringBuiltin) {
  // A replacement for the string built-in that shows what it was handed: the format, untouched,
  // and the number of arguments. No placeholder is filled here.
  Function_Add("string", [](RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
    std::string out = TextOf(args[0]) + "|" + std::to_string(argc);
    RValue_InitString(&result, out.c_str());
  }, -1);
  CallNamed("show_debug_message", {Str("{0}+{0}"), Num(1)});
  RValue values;
  values.flags = 0;
  values.kind = KIND_ARRAY;
  values.arr = ScriptArray_Create();
  Value_ScriptArrayResize(values.arr, 2);
  CallNamed("show_debug_message_ext", {Str("{0}{1}"), values});
  ASSERT_EQ(MainLines().size(), 2u);
  EXPECT_EQ(MainLines()[0], "{0}+{0}|2\n");
  // The array is spread into separate arguments: the format plus two elements gives 3. The
  // elements' own values do not matter to this check.
  EXPECT_EQ(MainLines()[1], "{0}{1}|3\n");
  EXPECT_NE(CallNamed("show_debug_message_ext", {Num(1), Num(2)}).error.find("show_debug_message_ext :: argument 0 is not a string"),
            std::string::npos);
  EXPECT_NE(CallNamed("show_debug_message_ext", {Str("a"), Num(2)}).error.find("show_debug_message_ext :: argument 1 is not an array"),
            std::string::npos);
}

TEST_F(DebugCalls, OverlaySwitches) {
  Base_Switches().debugOverlayFlags = 0;
  Debug_OverlayState() = DebugOverlayState{};
  Base_DebugCollapseFlags() = 0;
  RValue t, f;
  t.flags = f.flags = 0;
  RValue_InitBool(&t, 1);
  RValue_InitBool(&f, 0);
  CallNamed("show_debug_overlay", {t, f});
  // Exact flag words are compared, which is why all three pieces of state were cleared first. Bit
  // 0x40000000 is on while the overlay counts as open; bit 2 comes with the first call and stays
  // set after closing.
  EXPECT_EQ(Base_Switches().debugOverlayFlags, 0x40000002u);
  EXPECT_EQ(Base_DebugCollapseFlags(), 0x40000000u);
  EXPECT_TRUE(CallNamed("is_debug_overlay_open", {}).value.i64);
  CallNamed("show_debug_overlay", {t, Undef(), Num(10), Num(-1)});
  // An undefined second argument is not treated like false: the collapse flags gain bit 2 here.
  EXPECT_EQ(Base_DebugCollapseFlags(), 0x40000002u);
  // Scale and alpha are clamped: 10 becomes 4 and -1 becomes 0.
  EXPECT_EQ(Debug_OverlayState().scale, 4.0f);
  EXPECT_EQ(Debug_OverlayState().alpha, 0.0f);
  CallNamed("show_debug_overlay", {f});
  EXPECT_FALSE(CallNamed("is_debug_overlay_open", {}).value.i64);
  EXPECT_EQ(Base_Switches().debugOverlayFlags, 2u);
  CallNamed("show_debug_log", {t});
  EXPECT_EQ(Base_Switches().debugOverlayFlags, 0x40000006u);
  CallNamed("show_debug_log", {f});
  EXPECT_EQ(Base_Switches().debugOverlayFlags, 2u);
}

TEST_F(DebugCalls, GameSpeedInBothUnits) {
  // Type 0 gives the speed in frames per second and type 1 in microseconds per frame. Each case is
  // set once and read in both units: 20000 microseconds is 1000000 / 20000 = 50 frames per second.
  // Zero must read as 0 in both, without a division by it.
  struct Case {
    double speed;
    int type;
    double fps, microseconds;
  } cases[] = {
      {20000, 1, 50, 20000}, {60, 0, 60, 1000000.0 / 60}, {0, 1, 0, 0}, {30, 0, 30, 1000000.0 / 30},
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CallNamed("game_set_speed", {Num(c.speed), Num(c.type)});
    EXPECT_NEAR(CallNamed("game_get_speed", {Num(0)}).real(), c.fps, 1e-9) << c.speed << " " << c.type;
    EXPECT_NEAR(CallNamed("game_get_speed", {Num(1)}).real(), c.microseconds, 1e-6) << c.speed << " " << c.type;
  }
  CallNamed("game_set_speed", {Num(40), Num(0)});
  CallNamed("game_set_speed", {Num(10), Num(2)});  // no such unit: unchanged
  EXPECT_EQ(CallNamed("game_get_speed", {Num(0)}).real(), 40);
  EXPECT_NE(CallNamed("game_set_speed", {Num(-1), Num(0)}).error.find("game_set_speed() - game time can't run backwards"),
            std::string::npos);
  // The refused negative speed leaves the earlier 40 in force.
  EXPECT_EQ(CallNamed("game_get_speed", {Num(0)}).real(), 40);
}

TEST_F(DebugCalls, CollectorControls) {
  // A negative target is stored as 0 rather than refused.
  CallNamed("gc_target_frame_time", {Num(-5)});
  CallResult budget = CallNamed("gc_get_target_frame_time", {});
  EXPECT_EQ(budget.value.Kind(), KIND_INT64);
  EXPECT_EQ(budget.value.i64, 0);
  CallNamed("gc_target_frame_time", {Num(250)});
  EXPECT_EQ(CallNamed("gc_get_target_frame_time", {}).value.i64, 250);
  RValue off;
  off.flags = 0;
  RValue_InitBool(&off, 0);
  CallNamed("gc_enable", {off});
  CallResult enabled = CallNamed("gc_is_enabled", {});
  // The answer is a real, although gc_enable was given a bool.
  EXPECT_EQ(enabled.value.Kind(), KIND_REAL);
  EXPECT_EQ(enabled.real(), 0);
  Held stats(CallNamed("gc_get_stats", {}));
  EXPECT_EQ(Field(stats.v, "num_generations"), 5);
  const RValue* perGeneration = VxObjectBase::FindSlotByName(stats.v.obj, "num_objects_in_generation");
  ASSERT_NE(perGeneration, nullptr);
  ASSERT_EQ(perGeneration->Kind(), KIND_ARRAY);
  EXPECT_EQ(perGeneration->arr->length, 5);
  // The total is checked because no single generation is sure to hold objects.
  double live = 0;
  for (int g = 0; g < 5; ++g) live += perGeneration->arr->elements[g].real;
  EXPECT_GT(live, 0);
}

}  // namespace bw::debug_builtins_test
