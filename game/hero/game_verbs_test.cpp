// The game's verbs and devices by number, the remap tables the `__Input` asset sets at start-up,
// the controls list's icon texts, and the rebinding flow's answer to each way a scan ends.

#include "tests/fixtures/game/hero/hero_object_test_world.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw::game::game_verbs_test {
namespace {

using namespace hero_test;

// Runs the real input scripts in a HeroWorld whose start-up includes `__Input`, so the tests see
// the tables as the game sets them. The tests prepare the globals and objects, call a script by
// name, then read back the globals, the instances and the recorded calls. Calls and CallArgs are
// parallel lists, so one index gives a call and its arguments, and both are cleared together
// before the part being checked. Answers supplies the result a named function gives back.
BW_VAR(BindingVerbs);
BW_VAR(BindingIconCount);
BW_VAR(BindingIcons);
BW_VAR(BindingRemap_InputIndex);
BW_VAR(BindingRemap_VerbIndex);
BW_VAR(BindingRemap_Next);
BW_VAR(Bindings_Remap);
BW_VAR(Menu_Active);

class GameVerbs : public HeroWorld {
 protected:
  // Asks the world to run this global script at start-up; without it the Binding globals would not
  // hold the tables these tests read.
  std::vector<std::string> GlobalScripts() override { return {"__Input"}; }
  // The library's start-up reports to the console that the test world keeps no time sources.
  void SetUp() override {
    // The hook is set before HeroWorld::SetUp, because the library's start-up message is written
    // during that call. TearDown goes the other way round, taking the world down before it clears
    // the hook, which outlives a single test.
    Value_RuntimeHooks().mainConsoleWrite = [](const char*) {};
    HeroWorld::SetUp();
  }
  void TearDown() override {
    HeroWorld::TearDown();
    Value_RuntimeHooks().mainConsoleWrite = nullptr;
  }
  // Makes a value comparable as a string: undefined becomes "<undefined>" and any other value
  // without text "<other>", so a wrong kind of result shows up as a mismatch and not as a null
  // pointer.
  static std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : v.IsUndefined() ? "<undefined>" : "<other>"; }
};

// The numbers are matched by value and kind: 7 as a 64-bit integer and 7.0 both name "hud", while
// 0.5 equals no entry and a string is refused even when it spells a device's name. Numbers just
// past the end, 2 for devices and 16 for verbs, give undefined.
TEST_F(GameVerbs, NumbersNameTheVerbsAndDevices) {
  struct Case {
    const char* function;
    Value arg;
    const char* result;
  };
  const Case cases[] = {
      {"GetInputIndexStr", 0, "gamepad"},          {"GetInputIndexStr", int64_t{1}, "keyboard"},
      {"GetInputIndexStr", 2, "<undefined>"},      {"GetInputIndexStr", -1, "<undefined>"},
      {"GetInputIndexStr", "gamepad", "<undefined>"}, {"GetInputVerbStr", 3, "map"},
      {"GetInputVerbStr", 4, "strafe"},            {"GetInputVerbStr", 15, "menu_right"},
      {"GetInputVerbStr", 16, "<undefined>"},      {"GetInputVerbStr", int64_t{7}, "hud"},
      {"GetInputVerbStr", 7.0, "hud"},             {"GetInputVerbStr", 0.5, "<undefined>"},
      {"GetInputID", "keyboard", "<undefined>"},   {"GetInputID", 2, "<undefined>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " " + Text(c.arg));
    EXPECT_EQ(Text(CallScript(c.function, {c.arg})), c.result);
  }
  // A missing argument is treated like an unknown device.
  EXPECT_EQ(Text(CallScript("GetInputIndexStr")), "<undefined>");
  // The sources are the library's own, read each time.
  EXPECT_EQ(CallScript("GetInputID", {1}).Kind(), uint32_t(KIND_OBJECT));
  // The two sources differ in shape: the keyboard's is a single struct, the gamepad's an array.
  EXPECT_EQ(CallScript("GetInputID", {0}).Kind(), uint32_t(KIND_ARRAY));
}

TEST_F(GameVerbs, StartUpSetsTheRemapTables) {
  // The gamepad has 8 rows, verbs 0 to 7; the keyboard adds the 4 directions and has 12. The icon
  // table must have as many entries as the verb table, since both are read by row.
  EXPECT_EQ(Value(Glob(BindingIconCount)[0]).Real(), 8);
  EXPECT_EQ(Value(Glob(BindingIconCount)[1]).Real(), 12);
  EXPECT_EQ(CallScript("array_length", {Value(Glob(BindingIcons)[1])}).Real(), 12);
  EXPECT_EQ(Value(Glob(BindingRemap_InputIndex)).Kind(), uint32_t(KIND_INT64));
  EXPECT_EQ(Value(Glob(BindingRemap_InputIndex)).Real(), 0);
  // The keyboard lists the four directions first, then the gamepad's eight.
  std::vector<double> keyboard;
  for (int i = 0; i < 12; ++i) keyboard.push_back(Value(Glob(BindingVerbs)[1][i]).Real());
  EXPECT_EQ(keyboard, (std::vector<double>{8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7}));
  // Row 4 of the keyboard is verb 0, "sword". EXPECT_EQ on Real() would not notice a change of
  // number type, so the kind is checked on its own.
  EXPECT_EQ(Value(Glob(BindingVerbs)[1][4]).Kind(), uint32_t(KIND_INT64));
}

// Only the first "arrow " is dropped, so "arrow arrow x" keeps one. A thumbstick becomes LTS, RTS
// or, without a side, TS, and the names for no icon become an empty text.
TEST_F(GameVerbs, IconTextsAreShortenedForTheControlsList) {
  struct Case {
    const char* icon;
    const char* shown;
  };
  for (const Case& c : {Case{"arrow up", "up"}, Case{"thumbstick l up", "LTS up"}, Case{"thumbstick r left", "RTS left"},
                        Case{"thumbstick down", "TS down"}, Case{"unknown", ""}, Case{"empty", ""}, Case{"Empty", ""},
                        Case{"arrow arrow x", "arrow x"}, Case{"space", "space"}}) {
    SCOPED_TRACE(c.icon);
    Answers()["input_binding_get_icon"] = c.icon;
    ASSERT_EQ(CallReporting("Bindings_GetIcons", {1}), "");
    // Each row gets the same stubbed icon, so all 12 entries must show the same text; a row left
    // unfilled would fail here.
    for (int row = 0; row < 12; ++row) EXPECT_STREQ(Value(Glob(BindingIcons)[1][row]).Text(), c.shown) << row;
  }
}

// A retry keeps the row and asks for another scan, a skip or a bind moves to the next row, and an
// early end closes the remapping on the same row. Finishing the last row, bound or skipped, also
// ends it, and only then are the controls saved. Row numbers are not verb numbers: keyboard row 2
// is verb 10, "left".
TEST_F(GameVerbs, EachWayAScanEndsRetriesSkipsBindsOrEndsTheRemapping) {
  struct Case {
    const char* what;
    int device, row;
    bool success;
    int reason;
    int rowAfter;
    bool next, ended, saved;
    const char* verbSet;  // the verb bound (or cleared) in the device's profile, "" for none
  };
  const Case cases[] = {
      {"no source: retry", 0, 3, false, -10, 3, true, false, false, ""},
      {"sources changed: retry", 0, 3, false, -11, 3, true, false, false, ""},
      // An early end gives the rows not reached back their keys, up to the last ("hud").
      {"no source allowed: end", 0, 3, false, -15, 3, false, true, false, "hud"},
      {"disconnected: end", 0, 3, false, -16, 3, false, true, false, "hud"},
      {"timed out: end", 1, 5, false, -20, 5, false, true, false, "hud"},
      {"Backspace: skip", 0, 3, false, 0, 4, true, false, false, "map"},
      {"inactive: skip", 0, 3, false, -17, 4, true, false, false, "map"},
      {"aborted: skip", 1, 0, false, -30, 1, true, false, false, "up"},
      {"bound", 1, 2, true, 0, 3, true, false, false, "left"},
      {"the last row bound: saved and ended", 1, 11, true, 0, 11, false, true, true, "hud"},
      {"the last row skipped: saved and ended", 0, 7, false, 0, 7, false, true, true, "hud"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calls().clear();
    CallArgs().clear();
    Answers()["input_binding_get_icon"] = "";
    // The menu starts as it is during remapping, with Bindings_Remap on and Menu_Active off, so
    // both flags must flip when the flow ends.
    CInstance* menu = Spawn(oMenu, 0, 0, upper_);
    Var(menu, Bindings_Remap) = true;
    Var(menu, Menu_Active) = false;
    Spawn(oInputRemap, 0, 0, upper_);
    Glob(BindingRemap_InputIndex) = int64_t{c.device};
    Glob(BindingRemap_VerbIndex) = c.row;
    // Cleared first, so that a true value afterwards can only come from the scan's answer.
    Glob(BindingRemap_Next) = false;
    if (c.success) {
      ASSERT_EQ(CallReporting("input_binding_scan_set_Success", {"the key"}), "");
    } else {
      ASSERT_EQ(CallReporting("input_binding_scan_set_Failure", {c.reason}), "");
    }
    EXPECT_EQ(Value(Glob(BindingRemap_VerbIndex)).Real(), c.rowAfter);
    EXPECT_EQ(Value(Glob(BindingRemap_Next)).Truthy(), c.next);
    EXPECT_EQ(Var(menu, Bindings_Remap).Truthy(), !c.ended);
    EXPECT_EQ(Var(menu, Menu_Active).Truthy(), c.ended);
    EXPECT_EQ(Count(oInputRemap), c.ended ? 0 : 1);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "User_SaveControls"), c.saved ? 1 : 0);
    // Holds the verb of the last input_binding_set call. An early end sets several verbs in row
    // order, so "hud" proves that it reached the last row; an empty string means that nothing was
    // set, as for a retry.
    std::string bound;
    for (size_t i = 0; i < Calls().size(); ++i) {
      if (Calls()[i] != "input_binding_set") continue;
      bound = CallArgs()[i][0].Text();
      EXPECT_STREQ(CallArgs()[i][4].Text(), c.device == 0 ? "gamepad" : "keyboard");
      if (c.success) { EXPECT_STREQ(CallArgs()[i][1].Text(), "the key"); }
    }
    EXPECT_EQ(bound, c.verbSet);
    // Destroying by object removes all its instances, so the next case counts only the oInputRemap
    // it spawns itself.
    CallScript("instance_destroy", {oMenu});
    CallScript("instance_destroy", {oInputRemap});
  }
}

// Opening the remap screen empties the device's verbs; a verb the player skips, and every verb an
// early end leaves unvisited, gets back the key it had, so the player is never left without the
// arrows or the sword until the defaults are chosen again.
TEST_F(GameVerbs, ASkippedOrUnreachedVerbGetsBackTheKeyItHad) {
  struct Case {
    const char* what;
    int device, row, reason;
    std::vector<int> rowsRestored;
  };
  // A skip gives back one row, an early end the current row and those after it: a timeout at
  // keyboard row 4 restores rows 4 to 11, while one at the gamepad's last row restores row 7
  // alone.
  const Case cases[] = {
      {"Backspace on the keyboard's up", 1, 0, 0, {0}},
      {"the scan aborted on the gamepad's map", 0, 3, -30, {3}},
      {"timed out at the keyboard's sword", 1, 4, -20, {4, 5, 6, 7, 8, 9, 10, 11}},
      {"disconnected at the gamepad's last verb", 0, 7, -16, {7}},
  };
  // Bindings are compared by the library's name for them, not as values.
  auto name = [this](const Value& binding) { return Text(CallScript("input_binding_get_name", {binding})); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Value profile = CallScript("GetInputIndexStr", {int64_t{c.device}});
    // Goes from row to verb number to verb name: keyboard row 4 holds 0, which is "sword".
    auto verb = [&](int row) { return CallScript("GetInputVerbStr", {Value(Glob(BindingVerbs)[c.device][row])}); };
    std::vector<std::string> before;
    // The names are taken before Bindings_Clear and are the reference for what must come back.
    for (int row = 0; row < (c.device == 0 ? 8 : 12); ++row)
      before.push_back(name(CallScript("input_binding_get", {verb(row), Value(), Value(), profile})));
    CInstance* menu = Spawn(oMenu, 0, 0, upper_);
    Var(menu, Bindings_Remap) = true;
    Spawn(oInputRemap, 0, 0, upper_);
    Glob(BindingRemap_InputIndex) = int64_t{c.device};
    Calls().clear();
    CallArgs().clear();
    ASSERT_EQ(CallReporting("Bindings_Clear", {int64_t{c.device}}), "");
    for (size_t i = 0; i < Calls().size(); ++i) {
      if (Calls()[i] == "input_binding_set") {
        EXPECT_EQ(name(CallArgs()[i][1]), "empty binding");
      }
    }
    // Drops the calls made by the clearing, so that only what the failed scan sets is counted as
    // restored.
    Calls().clear();
    CallArgs().clear();
    Glob(BindingRemap_VerbIndex) = c.row;
    ASSERT_EQ(CallReporting("input_binding_scan_set_Failure", {c.reason}), "");
    std::vector<int> restored;
    for (size_t i = 0; i < Calls().size(); ++i) {
      if (Calls()[i] != "input_binding_set") continue;
      // The row is worked out from the order of the calls: with a start at row 4, the third call
      // must be for row 6. A row restored out of order fails the verb check below.
      const int row = int(restored.size()) + c.row;
      restored.push_back(row);
      EXPECT_EQ(Text(CallArgs()[i][0]), Text(verb(row)));
      EXPECT_EQ(Text(CallArgs()[i][4]), Text(profile));
      EXPECT_EQ(name(CallArgs()[i][1]), before[row]) << row;
      // Without this, an empty key given back for an empty key would pass the comparison above.
      EXPECT_NE(before[row], "empty binding") << row;
    }
    EXPECT_EQ(restored, c.rowsRestored);
    CallScript("instance_destroy", {oMenu});
    CallScript("instance_destroy", {oInputRemap});
  }
}

}  // namespace
}  // namespace bw::game::game_verbs_test
