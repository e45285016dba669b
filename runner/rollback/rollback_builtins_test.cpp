// The rollback built-ins: the kinds of game rollback_create_game starts, the refusals of the
// define and use built-ins once a game exists, player information, preferences round trips and
// the API server taken from the launch parameters.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "runner/io/argument_table.h"
#include "runner/base/consoles.h"
#include "runner/base/frame_context.h"
#include "runner/rollback/rollback_builtins.h"
#include "runner/value/entry/entry_points.h"
#include "runner/rollback/rollback_input.h"
#include "runner/rollback/rollback_listener.h"
#include "runner/rollback/rollback_session.h"
#include "runner/value/memory/rollback_running.h"

namespace bw::rollback_builtins_test {

using registries_test::RaisedError;
using registries_test::Real;

// Calls the built-ins directly as C++ functions and checks the shared rollback state, the raised
// error text and the console output they leave behind. The fixture resets that state around each
// test, because it is global and would leak from one test to the next. Console output is gathered
// in the string held here, which is static so that a plain callback can reach it. Tests that need
// a running game create one and then poll its session, which delivers the running event through
// the listener.
std::string& Console() {
  static std::string text;
  return text;
}

// Gives each test a fresh world and rollback state, and a way to call a built-in as a script
// would, with an argument list and a result.
class RollbackBuiltins : public registries_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    Rollback_StateReset();
    Rollback_ResetInputDefinition();
    Console().clear();
    // The lambda captures nothing, so it can serve as a plain function pointer.
    Base_ConsoleSetHostCallback([](const char* text) { Console() += text; });
  }
  void TearDown() override {
    Rollback_StateReset();
    Rollback_SetManagedMode(false);
    Rollback_InSimulation = false;
    // created and playerObject are put back by hand in addition to the state reset. The tests that
    // create several games in a row clear created themselves for the same reason.
    Rollback_State().created = false;
    Rollback_State().playerObject = -1;
    Rollback_ResetInputDefinition();
    // The callback is removed so that output after the test no longer ends up in this text.
    Base_ConsoleSetHostCallback(nullptr);
    Io_ArgumentTableClear();
    World::TearDown();
  }
  // self and other are null, so player ids must be passed explicitly and rollback_create_game
  // prints its unmanaged-instance warning each time. The result starts as undefined, which makes a
  // built-in that writes nothing recognisable.
  RValue Call(BuiltinRoutine f, std::vector<RValue> args) {
    RValue result;
    Value_InitUndefined(&result);
    result.flags = 0;
    f(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    return result;
  }
};

TEST_F(RollbackBuiltins, CreateGameKinds) {
  struct Case {
    std::vector<RValue> args;
    int32_t kind;
    bool session;
    const char* console;
    const char* error;
  };
  RValue no, yes;
  RValue_InitBool(&no, 0);
  RValue_InitBool(&yes, 1);
  no.flags = yes.flags = 0;
  // The rows cover both ways to ask for a sync test, then single player, multiplayer and a count
  // out of range.
  const Case cases[] = {
      {{Real(2)}, kRollbackSyncTest, true, "Starting in local synctest mode, all events will fire twice.\n", ""},
      {{Real(2), yes}, kRollbackSyncTest, true, "Starting in local synctest mode", ""},
      {{Real(1), no}, kRollbackSinglePlayer, true, "Starting in single player mode.\n", ""},
      {{Real(2), no}, kRollbackMultiplayer, false, "", "Multiplayer rollback is only supported in the lumoraweb target."},
      {{Real(5)}, kRollbackNone, false, "",
       "rollback_create_game, number of players set to 5 but must be in the range 1 to 4."},
  };
  for (const Case& c : cases) {
    // The reset between rows matters: the hook and deferred-destroy checks below would otherwise
    // see what an earlier row installed.
    Rollback_StateReset();
    Rollback_State().created = false;
    Console().clear();
    const std::string error = RaisedError([&] { Call(F_rollback_create_game, c.args); });
    EXPECT_EQ(error, c.error);
    // kRollbackNone marks the row whose range error leaves the function before a kind is chosen,
    // so there is no kind to compare.
    if (c.kind != kRollbackNone) {
      EXPECT_EQ(Rollback_State().gameKind, c.kind);
    }
    EXPECT_EQ(static_cast<bool>(Rollback_State().session), c.session);
    // Searched for rather than compared whole, since the unmanaged-instance warning comes first.
    EXPECT_NE(Console().find(c.console), std::string::npos) << Console();
    EXPECT_TRUE(RollbackGameRunning) << "the mode flag is set by every create";
    // The frame hook goes with the session: neither error row may leave one installed.
    EXPECT_EQ(Base_MainLoopGetFrameCallback() != nullptr, c.session);
    EXPECT_EQ(Base_RollbackGetDeferDestroys(), c.kind == kRollbackSyncTest);
  }
  // The five-player sync test still starts when the range report returns.
  Rollback_StateReset();
  Rollback_State().created = false;
  // With reporting suppressed the report returns, so creation carries on past the range check with
  // the count it was given.
  Value_SetErrorReportingSuppressed(true);
  Call(F_rollback_create_game, {Real(5)});
  Value_SetErrorReportingSuppressed(false);
  EXPECT_EQ(Rollback_State().gameKind, kRollbackSyncTest);
  EXPECT_EQ(Rollback_State().playerCount, 5);
}

TEST_F(RollbackBuiltins, DefineAndUseAreRefusedOnceCreated) {
  // Object 3 is named before the game exists, which lets the first row repeat it without an error
  // and the second fail with 4.
  Call(F_rollback_define_player, {Real(3)});
  Call(F_rollback_create_game, {Real(1)});
  struct Case {
    BuiltinRoutine f;
    std::vector<RValue> args;
    const char* error;
  };
  const Case cases[] = {
      {F_rollback_define_player, {Real(3)}, ""},
      {F_rollback_define_player, {Real(4)}, "rollback_define_player must be called before rollback_create_game and rollback_join_game."},
      {F_rollback_use_late_join, {}, "rollback_use_late_join must be called before rollback_create_game and rollback_join_game."},
      {F_rollback_use_manual_start, {}, "rollback_use_manual_start must be called before rollback_create_game and rollback_join_game."},
      {F_rollback_use_player_prefs, {}, "rollback_use_player_prefs must be called before rollback_create_game and rollback_join_game."},
      {F_rollback_define_input, {Real(1)}, "rollback_define_input must be called before rollback_create_game and rollback_join_game."},
  };
  // The number passed to rollback_define_input is not a struct; the refusal still appears because
  // it is tested before the argument.
  for (const Case& c : cases) EXPECT_EQ(RaisedError([&] { Call(c.f, c.args); }), c.error);
  // The refused call with 4 must not have changed the stored object.
  EXPECT_EQ(Rollback_State().playerObject, 3);
}

TEST_F(RollbackBuiltins, PlayerInfoAndInputBeforeAndWhileRunning) {
  EXPECT_EQ(RaisedError([&] { Call(F_rollback_get_info, {Real(0)}); }),
            "Do not read player info before the game has started. Call to rollback_get_info().");
  Call(F_rollback_create_game, {Real(2)});
  Rollback_State().session->Poll();  // the back end reports the game running
  ASSERT_TRUE(Rollback_State().running);
  // Ids count from 0, so in a two-player game 1 is the second player and 2, tried below, is the
  // first id out of range.
  RValue info = Call(F_rollback_get_info, {Real(1)});
  ASSERT_EQ(info.Kind(), KIND_OBJECT);
  EXPECT_STREQ(VxObjectBase::FindSlotByName(info.obj, "player_name")->str->text, "player 1");
  EXPECT_STREQ(VxObjectBase::FindSlotByName(info.obj, "player_type")->str->text, "Guest");
  RValue first = Call(F_rollback_get_info, {Real(0)});
  EXPECT_STREQ(VxObjectBase::FindSlotByName(first.obj, "player_type")->str->text, "User");
  EXPECT_EQ(RaisedError([&] { Call(F_rollback_get_info, {Real(2)}); }), "Info player_id 2 is out of range.");
  RValue input = Call(F_rollback_get_input, {Real(0)});
  ASSERT_EQ(input.Kind(), KIND_OBJECT);
  // No input was defined in this test, so this member comes from the definition that
  // rollback_create_game ensures.
  EXPECT_NE(VxObjectBase::FindSlotByName(input.obj, "space_pressed"), nullptr);
}

TEST_F(RollbackBuiltins, PreferencesTravelThroughTheBackEnd) {
  EXPECT_EQ(RaisedError([&] { Call(F_rollback_get_player_prefs, {}); }),
            "rollback_use_player_prefs must be called before rollback_get_player_prefs.");
  // Suppressing the error lets the call run on to its result, which has to be undefined.
  Value_SetErrorReportingSuppressed(true);
  EXPECT_EQ(Call(F_rollback_get_player_prefs, {}).Kind(), KIND_UNDEFINED) << "nothing set yet";
  Value_SetErrorReportingSuppressed(false);
  RValue prefs;
  prefs.flags = 0;
  RValue_InitNewStruct(&prefs);
  prefs.obj->SetReal("colour", 7, 0);
  prefs.obj->SetString("hat", "tall", 0);
  // The order is the point: preferences are switched on before creation, creation passes them to
  // the session, and Poll brings them back into the state. Real(0) reads as false and so selects
  // single player.
  EXPECT_EQ(RaisedError([&] {
              Call(F_rollback_use_player_prefs, {prefs});
              Call(F_rollback_create_game, {Real(1), Real(0)});
              Call(F_rollback_start_game, {});
              Rollback_State().session->Poll();
            }),
            "");
  ASSERT_TRUE(Rollback_State().running);
  RValue back = Call(F_rollback_get_player_prefs, {Real(0)});
  ASSERT_EQ(back.Kind(), KIND_OBJECT);
  EXPECT_EQ(RValue_ToReal(VxObjectBase::FindSlotByName(back.obj, "colour")), 7);
  EXPECT_STREQ(VxObjectBase::FindSlotByName(back.obj, "hat")->str->text, "tall");
  // The console line shows that the preferences came back through the listener and were not merely
  // read from the defaults.
  EXPECT_NE(Console().find("Preferences set for player 0.\n"), std::string::npos);
}

TEST_F(RollbackBuiltins, ApiServerFromTheLaunchParameters) {
  struct Case {
    std::vector<const char*> args;
    const char* server;
  };
  // The third row shows that a longer name starting with api_env also matches and that the value
  // begins after the first equals sign, giving a=b. The fourth shows that the first argument, the
  // program's own path, is not searched.
  const Case cases[] = {
      {{"/usr/bin/brasswick"}, "https://api.lumora.example"},
      {{"/usr/bin/brasswick", "api_env=api.test.example"}, "https://api.test.example"},
      {{"/usr/bin/brasswick", "api_envx=a=b"}, "https://a=b"},
      {{"api_env=skipped"}, "https://api.lumora.example"},
  };
  // Variables stay registered for the whole process, so another test may have added them already.
  if (BuiltinVariable_Find("rollback_api_server") < 0) Rollback_VariablesRegister();
  const int32_t id = BuiltinVariable_Find("rollback_api_server");
  ASSERT_GE(id, 0);
  for (const Case& c : cases) {
    Io_ArgumentTableClear();
    for (const char* a : c.args) Io_ArgumentTableAdd(a);
    RValue out;
    Value_InitUndefined(&out);
    out.flags = 0;
    BuiltinVariable_Get(nullptr, id, ARRAY_INDEX_NONE, &out);
    ASSERT_EQ(out.Kind(), KIND_STRING);
    EXPECT_STREQ(out.str->text, c.server);
    RValue_ReleaseIfRef(&out);
  }
}

}  // namespace bw::rollback_builtins_test
