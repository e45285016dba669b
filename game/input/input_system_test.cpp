// The input library as the game runs it: start-up and its traces, the step's clocks, focus loss
// and the clear after a restart, the status tables, the gamepad queries' neutral answers and the
// system export and import.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/fixtures/game/game_test_world.h"
#include "runner/input/input_state.h"
#include "runner/input/os_pause_state.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::input_system_test {

// Runs the library's own scripts on a loaded game world and checks what they leave in the struct
// that __input_global returns. A test queues keys or clicks through the IO_On calls, then makes a
// step: the runner's input is updated, the pause state is refreshed, and __input_system_tick reads
// both. Small test scripts reach nested tables of the library's state, and verbs are asked through
// the same check scripts the game calls. Trace text is gathered in one static string through the
// console hook, which has to be in place before the scripts load.
BW_VAR(__frame);
BW_VAR(__current_time);
BW_VAR(__previous_current_time);
BW_VAR(__restart_time);
BW_VAR(__window_focus);
BW_VAR(__window_focus_frame);
BW_VAR(__game_input_allowed);
BW_VAR(__toggle_momentary_state);
BW_VAR(__cooldown_dict);
BW_VAR(__players_status);
BW_VAR(__players);
BW_VAR(__new_connections);
BW_VAR(__source_mode);
BW_VAR(__previous_source_mode);
BW_VAR(__source_keyboard);
BW_VAR(__source_mouse);
BW_VAR(__key_name_dict);
BW_VAR(__gamepads);
BW_VAR(__source_gamepad);
BW_VAR(hud);
BW_FUNCTION(__input_global);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_names_count);
BW_FUNCTION(array_length);

// A field of the library's state, by name.
BW_TEST_SCRIPT(InputTest_Field) { Return(Call(variable_struct_get, Call(__input_global), Arg(0))); }
// Moves the last restart to `Arg(0)` milliseconds before the current step's time.
BW_TEST_SCRIPT(InputTest_RestartAgo) {
  const Value g = Call(__input_global);
  // Based on the time stored by the last tick, not on the clock. With __current_time at 8000 and
  // an argument of 500 the restart moves to 7500, and the next tick adds the time that has passed
  // since then.
  Member(g, __restart_time) = Member(g, __current_time) - Arg(0);
}
// The order of this array is a contract with the start-up test, which reads the facts by index
// from 0 to 5.
BW_TEST_SCRIPT(InputTest_StateFacts) {
  const Value g = Call(__input_global);
  Return(Array({Member(g, __source_mouse).Get() == Member(g, __source_keyboard).Get(),
                Call(array_length, Member(g, __players)), Call(array_length, Member(Member(g, __players_status), __players)),
                Call(array_length, Member(g, __gamepads)), Call(array_length, Member(g, __source_gamepad)),
                Call(variable_struct_names_count, Member(g, __key_name_dict))}));
}
// Turns the cooldown on for "hud" and the momentary toggle on, as the accessibility calls do.
BW_TEST_SCRIPT(InputTest_ChangeAccessibility) {
  const Value g = Call(__input_global);
  Member(g, __toggle_momentary_state) = true;
  // Gives the export tests a state that differs from the defaults, so a lost setting shows up as
  // different text.
  Member(Member(g, __cooldown_dict), hud) = true;
}

BW_FUNCTION(__input_source_relinquish);
BW_FUNCTION(input_source_is_available);
BW_TEST_SCRIPT(InputTest_RelinquishKeyboard) {
  Call(__input_source_relinquish, Member(Call(__input_global), __source_keyboard));
}
BW_TEST_SCRIPT(InputTest_KeyboardAvailable) {
  Return(Call(input_source_is_available, Member(Call(__input_global), __source_keyboard)));
}

// Player 0's status code and the number of players that connected in the last step.
BW_TEST_SCRIPT(InputTest_PlayerStatus) { Return(Member(Member(Call(__input_global), __players_status), __players)[0]); }
// The tick empties this list before it refills it, so a test has to read it before making the next
// step.
BW_TEST_SCRIPT(InputTest_NewConnections) {
  Return(Call(array_length, Member(Member(Call(__input_global), __players_status), __new_connections)));
}

// Counts overlapping matches too, since the search resumes one character after the last hit: "aa"
// is found twice in "aaa". The trace lines counted here end in a newline and can't overlap
// themselves.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Each test gets a freshly started library. Steps are made by hand, so nothing in the input state
// moves until a test calls Step() or Tick().
class InputSystem : public test::GameWorld {
 protected:
  // The order matters: the trace text is emptied and the hook set before Load(), because the
  // start-up traces are written while the scripts load.
  void SetUp() override {
    Traces().clear();
    // The lambda captures nothing and reaches the text through the static Traces(), so the hook
    // holds no pointer to a fixture object that is later destroyed.
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { Traces() += text; };
    Input_Init();
    // A script error during loading arrives as a C++ exception. Catching it here puts the script's
    // own message into the failure.
    try {
      ASSERT_TRUE(Load({"__Input"}));
    } catch (const VxBWSException& e) {
      FAIL() << "start-up: " << testing_io::ThrownMessage(e.Value());
    }
  }
  // Input is cleared and updated before the world goes down, so a key still held at the end of one
  // test does not carry over. The hook is taken off before the base class tears down, so text
  // written from then on is not gathered.
  void TearDown() override {
    IO_Clear();
    IO_Update();
    Value_RuntimeHooks().mainConsoleWrite = nullptr;
    GameWorld::TearDown();
  }
  // One string for the whole process, shared by the tests in this binary; SetUp() empties it.
  static std::string& Traces() {
    static std::string text;
    return text;
  }
  static Value Field(const char* name) { return CallScript("InputTest_Field", {name}); }
  // The three calls mirror a game step and must keep this order. Queued events become key states
  // first, a requested pause becomes visible second, and the tick then sees both in the same step.
  static void Step() {
    IO_Update();
    OS_UpdatePausedState();
    Tick();
  }
  // A script error is recorded without ending the test, so the expectations after it still run and
  // show what state the failed tick left.
  static void Tick() {
    const std::string error = CallReporting("__input_system_tick");
    if (!error.empty()) ADD_FAILURE() << "tick: " << error;
  }
  static bool Check(const char* verb) { return Verb("input_check", verb); }
  static bool Pressed(const char* verb) { return Verb("input_check_pressed", verb); }
  // After an exception the answer is false, which would satisfy an EXPECT_FALSE, so the failure is
  // recorded here as well.
  static bool Verb(const char* check, const char* verb) {
    try {
      return CallScript(check, {verb}).Truthy();
    } catch (const VxBWSException& e) {
      ADD_FAILURE() << check << "(" << verb << "): " << testing_io::ThrownMessage(e.Value());
      return false;
    }
  }
  // Player 0 takes the keyboard at its first key (the hotswap), so the key after it is heard.
  static void TakeKeyboard() {
    // The tick runs the hotswap after the players' own updates, so the step that hears 'Q' assigns
    // the keyboard too late for that step's verbs. The release and the last step leave no key held
    // and the connection already processed.
    Step();
    IO_OnKeyDown('Q', false);
    Step();
    IO_OnKeyUp('Q');
    Step();
  }
  static std::string Export(bool pretty) {
    // The first argument asks for text; with false the export can be handed to the import
    // directly, as the round-trip test does. The fallback string keeps a null pointer out of
    // std::string and makes a wrong result readable in the failure.
    const Value text = CallScript("input_system_export", {true, pretty});
    return text.Text() != nullptr ? text.Text() : "<not text>";
  }
};

// Start-up runs once, when the game's scripts start, and says what it found in a fixed order.
TEST_F(InputSystem, StartUpTracesInOrderAndRunsOnce) {
  const char* expected[] = {
      "Input: Welcome to Input by the Brasswick input team! This is version 7.0.1, 2024-08-03",
      "Input: Using is_instanceof() for comparisons",
      "Input: Using native extended gamepad values",
      "Input: Using debug overlay status to block input",
      "Input: Allowing native gamepad tester",
      "Input: Combo params reset",
      "Input: Warning! \"data\\controller_db\\sdl2.txt\" not found in Included Files",
      "Input: Warning! \"data\\controller_db\\controllertypes.csv\" not found in Included Files",
      "Input: Warning! \"data\\controller_db\\controllerblacklist.csv\" not found in Included Files",
  };
  // Each search starts where the previous line was found, so a line that was traced too early is
  // missed and fails the test. Other traces may stand between the expected ones.
  size_t at = 0;
  for (const char* line : expected) {
    const size_t found = Traces().find(std::string(line) + "\n", at);
    ASSERT_NE(found, std::string::npos) << line << "\n--- traces:\n" << Traces();
    at = found;
  }
  EXPECT_TRUE(CallScript("__input_initialize").IsUndefined());
  // Mode 2 is the one in which the tick calls the hotswap, and the keyboard tests below depend on
  // it.
  EXPECT_EQ(Field("__source_mode").Real(), 2);
  EXPECT_TRUE(Field("__previous_source_mode").IsUndefined());
  // Loading runs no tick. The clock test relies on this when it expects frame 1 after its first
  // step.
  EXPECT_EQ(Field("__frame").Real(), 0);

  const Value facts = CallScript("InputTest_StateFacts");
  EXPECT_TRUE(facts[0].Truthy()) << "the mouse shares the keyboard's source";
  EXPECT_EQ(facts[1].Real(), 1);
  EXPECT_EQ(facts[2].Real(), 1);
  EXPECT_EQ(facts[3].Real(), 12);
  EXPECT_EQ(facts[4].Real(), 12);
  EXPECT_EQ(facts[5].Real(), 94) << "key names";
}

// The environment is outside text: whatever it holds, start-up reads it and goes on.
class InputEnvironment : public InputSystem {
 protected:
  // Left empty so that a case can set the environment first; the library reads it during start-up,
  // which Start() then triggers.
  void SetUp() override {}
  void Start() { InputSystem::SetUp(); }
};

TEST_F(InputEnvironment, HandheldAndLabelSwitchesReadAnyText) {
  // The label switch follows the handheld switch unless it is set itself: deck "1" with no label
  // variable gives true, deck "1" with labels "0" gives false. Text other than "1" reads as false
  // in these cases, even control characters or a lone 0xFF byte.
  const struct {
    const char* deck;
    const char* labels;
    bool onDeck;
    bool switchLabels;
  } cases[] = {{"1", nullptr, true, true},   {"0", nullptr, false, false}, {"1", "0", true, false},
               {"0", "1", false, true},      {"yes\x01\n", "\xff", false, false}, {nullptr, nullptr, false, false}};
  for (const auto& c : cases) {
    c.deck != nullptr ? setenv("SteamDeck", c.deck, 1) : unsetenv("SteamDeck");
    c.labels != nullptr ? setenv("SDL_GAMECONTROLLER_USE_BUTTON_LABELS", c.labels, 1)
                        : unsetenv("SDL_GAMECONTROLLER_USE_BUTTON_LABELS");
    setenv("SDL_GAMECONTROLLERCONFIG", "not,a\x01mapping\n", 1);
    // Each case needs a whole start-up and tear-down of its own, because the variables are read
    // once while the scripts load.
    Start();
    EXPECT_EQ(Field("__on_steam_deck").Truthy(), c.onDeck) << (c.deck ? c.deck : "unset");
    EXPECT_EQ(Field("__steam_switch_labels").Truthy(), c.switchLabels) << (c.labels ? c.labels : "unset");
    EXPECT_NE(Traces().find("Input: External SDL2 string found\n"), std::string::npos);
    TearDown();
  }
  // The environment belongs to the process, so variables left set would change the start-up of
  // tests that run later.
  unsetenv("SteamDeck");
  unsetenv("SDL_GAMECONTROLLER_USE_BUTTON_LABELS");
  unsetenv("SDL_GAMECONTROLLERCONFIG");
}

TEST_F(InputSystem, KeyNamesFollowTheTable) {
  // Covers both ends of the function key range: 112 is f1, so 143, which is 31 further, is f32.
  // Codes 13 and 10 share one name.
  const struct {
    int code;
    const char* name;
  } cases[] = {{13, "enter"}, {10, "enter"}, {220, "\\"}, {112, "f1"}, {143, "f32"}, {105, "numpad 9"},
               {111, "numpad /"}, {226, "<"}, {34, "page down"}};
  for (const auto& c : cases)
    EXPECT_EQ(std::string(CallScript("__input_key_get_name", {c.code}).Text()), c.name) << c.code;
}

TEST_F(InputSystem, EachStepAdvancesTheClocks) {
  // Taken before the step, because the tick moves this value into __previous_current_time before
  // it reads the clock again.
  const double started = Field("__current_time").Real();
  Step();
  EXPECT_EQ(Field("__frame").Real(), 1);
  EXPECT_EQ(Field("__previous_current_time").Real(), started);
  // The expected 1 and 0 follow the step count in __frame, not the milliseconds held in
  // __current_time.
  EXPECT_EQ(CallScript("__input_get_time").Real(), 1);
  EXPECT_EQ(CallScript("__input_get_previous_time").Real(), 0);
  Step();
  EXPECT_EQ(Field("__frame").Real(), 2);
}

// The system pausing the game for another window drops all keyboard state and game input until a
// key brings the focus back.
TEST_F(InputSystem, FocusLossSilencesTheGameUntilAKeyBringsItBack) {
  TakeKeyboard();
  IO_OnKeyDown('M', false);
  Step();
  // An ASSERT, because the silence checked below proves nothing unless the verb was heard before
  // the focus went.
  ASSERT_TRUE(Check("map"));
  // The request takes effect through OS_UpdatePausedState() inside the next Step(), so the focus
  // is already gone in that step's tick.
  OS_RequestPauseEvent();
  Step();
  EXPECT_FALSE(Field("__window_focus").Truthy());
  EXPECT_FALSE(Field("__game_input_allowed").Truthy());
  EXPECT_FALSE(Check("map"));
  Step();
  EXPECT_FALSE(Field("__game_input_allowed").Truthy()) << "no key since";
  // The key has to go down again: the tick cleared the runner's input when the focus was lost, and
  // with it the earlier press of 'M'.
  IO_OnKeyDown('M', false);
  Step();
  EXPECT_TRUE(Field("__window_focus").Truthy());
  EXPECT_EQ(Field("__window_focus_frame").Real(), Field("__frame").Real());
  EXPECT_TRUE(Field("__game_input_allowed").Truthy());
}

// A restart drops the step's input at once and keeps clearing it for one second.
TEST_F(InputSystem, RestartClearsInputForOneSecond) {
  EXPECT_FALSE(CallScript("__input_restart_get").Truthy()) << "no restart yet";
  TakeKeyboard();
  IO_OnKeyDown('M', false);
  Step();
  ASSERT_TRUE(Pressed("map"));
  // Called between ticks on purpose: the verb has to fall silent at once, without waiting for the
  // next step.
  CallScript("__input_restart");
  EXPECT_TRUE(CallScript("__input_restart_get").Truthy());
  EXPECT_FALSE(Pressed("map"));
  EXPECT_FALSE(Check("map")) << "consumed while held";
  std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the next step's time differs
  Step();
  EXPECT_FALSE(CallScript("__input_restart_get").Truthy()) << "only in the step of the restart";

  // The tick clears verbs while less than 1000 ms have passed since the restart, so the cases lie
  // on both sides of that limit.
  const struct {
    double ago;
    bool heard;
  } cases[] = {{500, false}, {900, false}, {1100, true}, {5000, true}};
  for (const auto& c : cases) {
    // The key is released and two steps pass, so that the key down below counts as a new press and
    // not as a key still held.
    IO_OnKeyUp('M');
    Step();
    Step();
    IO_OnKeyDown('M', false);
    // Step() is written out here because the restart has to be moved right before the tick.
    IO_Update();
    OS_UpdatePausedState();
    // __current_time still holds the previous step's time, so the tick sees the case's number plus
    // the gap between the two steps. A gap of 3 ms turns 900 into 903, still cleared, while 1100
    // can only grow further past the limit.
    CallScript("InputTest_RestartAgo", {c.ago});
    // The tick takes the time afresh, so the cases keep a tenth of a second from the boundary:
    // the restart is measured from the step's own time.
    Tick();
    EXPECT_EQ(Pressed("map"), c.heard) << c.ago << " ms after the restart";
  }
}

// Player 0 takes the keyboard at its first key; later keys find it taken and switch nothing. The
// player's status shows the connection in that one step.
TEST_F(InputSystem, HotswapGivesTheKeyboardOnceAndTheStatusTableShowsIt) {
  Step();
  EXPECT_EQ(CallScript("InputTest_PlayerStatus").Real(), 0);
  IO_OnKeyDown('Q', false);
  // The keyboard is given at the end of this tick, after the status tables were filled. The trace
  // is therefore there at once, but the table shows the connection one step later.
  Step();
  IO_OnKeyUp('Q');
  EXPECT_EQ(Count(Traces(), "Input: Hotswapping on keyboard press\n"), 1u);
  Step();
  const double arrived = CallScript("InputTest_PlayerStatus").Real();
  EXPECT_EQ(arrived, 1) << "connected in this step";
  EXPECT_EQ(CallScript("InputTest_NewConnections").Real(), 1);
  Step();
  EXPECT_EQ(CallScript("InputTest_PlayerStatus").Real(), 2);
  EXPECT_EQ(CallScript("InputTest_NewConnections").Real(), 0) << "emptied every step";
  // Two more full presses, each with a step for the key down and one for the release; the trace
  // count must stay at one.
  for (int key : {'M', 'Z'}) {
    IO_OnKeyDown(key, false);
    Step();
    IO_OnKeyUp(key);
    Step();
  }
  EXPECT_EQ(Count(Traces(), "Input: Hotswapping on keyboard press\n"), 1u) << "the keyboard is player 0's already";
}

// Relinquishing a source takes it from every player that holds it, even a player's only source.
TEST_F(InputSystem, RelinquishingTheKeyboardTakesItFromPlayerZero) {
  TakeKeyboard();
  EXPECT_FALSE(CallScript("InputTest_KeyboardAvailable").Truthy());
  CallScript("InputTest_RelinquishKeyboard");
  EXPECT_TRUE(CallScript("InputTest_KeyboardAvailable").Truthy());
  CallScript("InputTest_RelinquishKeyboard");
  EXPECT_TRUE(CallScript("InputTest_KeyboardAvailable").Truthy()) << "a source no one holds: nothing changes";
}

// A click completes only in a step whose releases outnumber its presses: a press and its later
// release settle the counters without one.
TEST_F(InputSystem, TapCountersSettleWhenReleasesCatchUp) {
  Step();
  // By numbers: the press makes 1 press against 0 releases, so the counters wait. The release
  // makes 1 against 1, which resets both to 0, and since 1 is not more than 1 no click is
  // reported.
  IO_OnMouseButtonDown(1, 10, 10);
  Step();
  EXPECT_EQ(Field("__tap_presses").Real(), 1);
  EXPECT_FALSE(Field("__tap_click").Truthy());
  IO_OnMouseButtonUp(1, 10, 10);
  Step();
  EXPECT_EQ(Field("__tap_presses").Real(), 0);
  EXPECT_EQ(Field("__tap_releases").Real(), 0);
  EXPECT_FALSE(Field("__tap_click").Truthy());
}

TEST_F(InputSystem, GamepadQueriesAnswerNeutrallyWithoutAGamepad) {
  Step();
  // The arguments cover an undefined index, a negative one, an empty slot and 12, which is one
  // past the last of the 12 slots. None of them may raise an error.
  EXPECT_EQ(std::string(CallScript("input_gamepad_get_description", {Value()}).Text()), "Unknown");
  EXPECT_EQ(std::string(CallScript("input_gamepad_get_type", {-1}).Text()), "unknown");
  EXPECT_EQ(CallScript("array_length", {CallScript("input_gamepad_get_map", {0})}).Real(), 0);
  EXPECT_FALSE(CallScript("input_gamepad_is_any_connected").Truthy());
  EXPECT_FALSE(CallScript("input_gamepad_check", {0, 32769}).Truthy());
  EXPECT_EQ(CallScript("input_gamepad_value", {12, 32769}).Real(), 0);
  EXPECT_FALSE(CallScript("input_gamepad_map_contains", {0, Value()}).Truthy());
  const struct {
    Value code;
    const char* name;
  } names[] = {{32782, "gp_padd"}, {32777, "gp_select"}, {0, "unknown"}, {Value(), "unknown"}, {32799, "gp_guide"},
               {32808, "gp_touchpad"}};
  for (const auto& n : names)
    EXPECT_EQ(std::string(CallScript("input_gamepad_constant_get_name", {n.code}).Text()), n.name);
  // Compares object pointers, not contents: two calls must hand out the very same struct, so a
  // caller's reference stays current from step to step.
  const Value status = CallScript("input_gamepads_get_status");
  EXPECT_EQ(Value(status).Raw()->obj, CallScript("input_gamepads_get_status").Raw()->obj) << "the library's own table";
}

TEST_F(InputSystem, SystemExportImportExportGivesTheSameText) {
  Step();
  CallScript("InputTest_ChangeAccessibility");
  const std::string pretty = Export(true);
  CallScript("input_system_import", {pretty.c_str()});
  EXPECT_EQ(Export(true), pretty);
  // The compact text is the runner's: whole numbers the players keep as integers come back from
  // it as reals, so it settles after one import.
  CallScript("input_system_import", {Export(false).c_str()});
  const std::string compact = Export(false);
  CallScript("input_system_import", {compact.c_str()});
  EXPECT_EQ(Export(false), compact);
  EXPECT_EQ(Export(true), pretty);
  EXPECT_TRUE(Field("__toggle_momentary_state").Truthy());
  // The export is passed on as it is, without becoming text in between, so the import has to
  // accept that form too.
  CallScript("input_system_import", {CallScript("input_system_export", {false})});
  EXPECT_TRUE(Field("__toggle_momentary_state").Truthy());
}

// Exports come back from the user's file: whatever is wrong with one is reported and leaves the
// system as it was.
TEST_F(InputSystem, ABadSystemImportIsReportedAndChangesNothing) {
  Step();
  CallScript("InputTest_ChangeAccessibility");
  const std::string before = Export(false);
  const std::string players = before.substr(before.find("\"__players\":"));
  // The cases follow the order of the checks: each later JSON text passes what stopped the one
  // before and fails at the next part. A null error means that some error is expected but its
  // wording is left open.
  const struct {
    Value data;
    const char* error;
  } cases[] = {
      {"[]", "Input must be valid JSON (typeof=string)"},
      {5, "Input must be valid JSON (typeof=number)"},
      {"{}", "Accessibility settings are corrupted"},
      {"{\"__accessibility\":{\"__momentary_verbs\":7,\"__cooldown_verbs\":[]}}", "Momentary toggle verbs are corrupted"},
      {"{\"__accessibility\":{\"__momentary_verbs\":[],\"__cooldown_verbs\":{}}}", "Cooldown verbs are corrupted"},
      {"{\"__accessibility\":{\"__momentary_verbs\":[],\"__cooldown_verbs\":[]}}", "Mouse settings are corrupted"},
      {"{\"__accessibility\":{\"__momentary_verbs\":[],\"__cooldown_verbs\":[]},\"__mouse\":{}}",
       "Player settings are corrupted"},
      {"{\"__accessibility\":{\"__momentary_verbs\":[],\"__cooldown_verbs\":[]},\"__mouse\":{},\"__players\":[{},{}]}",
       "Player settings length mismatch\nFound 2 players in JSON but we are expecting 1 players"},
      {"{\"__accessibility\":{\"__momentary_verbs\":[],\"__cooldown_verbs\":[]},\"__mouse\":{},\"__players\":[7]}", nullptr},
  };
  for (const auto& c : cases) {
    // CallReporting() returns the error text, empty when nothing was thrown, so one loop can
    // compare the messages and go on.
    const std::string error = CallReporting("input_system_import", {c.data});
    if (c.error != nullptr) {
      EXPECT_EQ(error, std::string("Input 7.0.1:\n") + c.error + "\n ");
    } else {
      EXPECT_NE(error, "") << "a player's import refuses what is not a player's export";
    }
    EXPECT_EQ(Export(false), before) << error;
    // Verification takes the same data, but answers false instead of raising the error.
    EXPECT_FALSE(CallScript("input_system_verify", {c.data}).Truthy()) << error;
    EXPECT_EQ(Export(false), before) << "verify leaves the state as it was";
  }
  EXPECT_TRUE(CallScript("input_system_verify", {before.c_str()}).Truthy());
  EXPECT_TRUE(CallScript("input_system_verify", {before.c_str(), true}).IsUndefined());
}

TEST_F(InputSystem, AnExportInTheOlderFormImports) {
  Step();
  const std::string current = Export(false);
  std::string older = current;
  // Builds the older text from the current one by taking the two underscores off these keys. The
  // quotes are part of the pattern, so a key matches only as a whole name.
  for (const char* key : {"accessibility", "momentary_state", "momentary_verbs", "cooldown_state", "cooldown_verbs",
                          "mouse", "capture", "sensitivity"}) {
    const std::string from = std::string("\"__") + key + "\"", to = std::string("\"") + key + "\"";
    // Ends because a replaced key no longer matches the pattern: "__mouse" becomes "mouse" and is
    // not found again.
    for (size_t at = older.find(from); at != std::string::npos; at = older.find(from))
      older.replace(at, from.size(), to);
  }
  // 11 is the length of "__players" with its two quotes. Just the first occurrence is renamed.
  older.replace(older.find("\"__players\""), 11, "\"players\"");
  // The indented form is compared because the compact one may change its numbers on the first
  // import.
  const std::string pretty = Export(true);
  EXPECT_EQ(CallReporting("input_system_import", {older.c_str()}), "");
  EXPECT_EQ(Export(true), pretty);
}

TEST_F(InputSystem, WindowChangeAndCoordinateErrors) {
  EXPECT_FALSE(CallScript("__input_window_changed").Truthy()) << "the first look compares the window with itself";
  EXPECT_FALSE(CallScript("__input_window_changed").Truthy());
  // Space 7 does not exist, yet equal input and output spaces raise no error. The next two calls
  // differ in their spaces and reach the checks, once for the input and once for the output.
  EXPECT_EQ(CallReporting("__input_transform_coordinate", {3, 4, 7, 7}), "") << "equal spaces pass unchecked";
  EXPECT_EQ(CallReporting("__input_transform_coordinate", {3, 4, 7, 1}),
            "Input 7.0.1:\nUnhandled input coordinate system (7)\n ");
  EXPECT_EQ(CallReporting("__input_transform_coordinate", {3, 4, 1, 9}),
            "Input 7.0.1:\nUnhandled output coordinate system (9)\n ");
  // Both calls return one object, so a caller must read the coordinates before asking for another
  // transformation.
  const Value a = CallScript("__input_transform_coordinate", {3, 4, 1, 1});
  const Value b = CallScript("__input_transform_coordinate", {5, 6, 2, 2});
  EXPECT_EQ(a.Raw()->obj, b.Raw()->obj) << "one shared result";
}

}  // namespace bw::game::input_system_test
