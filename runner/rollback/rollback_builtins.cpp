// The rollback built-ins (rollback_builtins.h). The define_* and use_* settings must come before
// rollback_create_game (refused after it, since the session is built from them); the game then
// runs through the frame hook this file installs. Script calls run on the main thread; no call
// here blocks.
#include "runner/rollback/rollback_builtins.h"

#include <string>

#include "runner/base/instance.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/base/frame_context.h"
#include "runner/rollback/rollback_frame.h"
#include "runner/rollback/rollback_input.h"
#include "runner/rollback/rollback_listener.h"
#include "runner/rollback/rollback_session.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// Turns script calls into changes to one shared RollbackState and, once there is one, calls on its
// session. Settings are stored in the state first; rollback_create_game builds the session, hands
// it settings, adds the players and installs the frame hook. The created flag set by StartCreated
// is what RefusedAfterCreate tests, while the running flag gates reading of input and player info.
// Runtime_ReportError can return when reporting is suppressed, so the code after a report has to
// be fit to run. The variable getters at the end of the unnamed namespace read the same state.
bool RefusedAfterCreate(const char* name) {
  if (!Rollback_State().created) return false;
  Runtime_ReportError("%s must be called before rollback_create_game and rollback_join_game.", name);
  return true;
}

// Gives the object an argument holds, or null when the argument is absent or of another kind. The
// two define built-ins that use it take null as nothing to parse and leave the definition alone
// without an error.
VxObjectBase* StructArg(int argc, const RValue* args, int index) {
  if (argc <= index) return nullptr;
  const RValue& v = args[index];
  return v.Kind() == KIND_OBJECT ? v.obj : nullptr;
}

// The player id a call names, or the calling instance's player_id member (which the player
// objects get when they are made).
int32_t PlayerIdArg(CInstance* self, int argc, RValue* args, const char* function) {
  // An explicit id wins, and the instance is then not looked at, so the call also works with a
  // null self.
  if (argc >= 1) return Arg_GetInt32(args, 0);
  // Without an argument the id comes from the instance; a null self and an absent or unset member
  // all end in the same report.
  RValue* member = self != nullptr ? VxObjectBase::FindSlotByName(self, "player_id") : nullptr;
  if (member == nullptr || member->Kind() == KIND_UNSET) {
    Runtime_ReportError("Could not find player_id on this instance, you need to pass it in to %s().", function);
    // When the report returns, the caller carries on with player 0.
    return 0;
  }
  // The member may be of another numeric kind than int32, so it is converted through a real first.
  return bw::Value_TruncateToInt32(RValue_ToReal(member));
}

// Makes result a value of object kind with a null object pointer, which is not the same as a
// struct without members. Code that receives it has to test obj before following it.
void EmptyStructValue(RValue& result) {
  RValue_ReleaseIfRef(&result);
  // The 64-bit field is cleared before the pointer so that no old payload bits stay behind where a
  // pointer is narrower than 64 bits.
  result.i64 = 0;
  result.obj = nullptr;
  result.flags = 0;
  result.kind = KIND_OBJECT;
}

// True just for a multiplayer game that has not connected. A sync test or single-player game gives
// false whatever connected holds, so callers can use it without testing the game kind themselves.
bool MultiplayerNotConnected() {
  const RollbackState& s = Rollback_State();
  return s.gameKind == kRollbackMultiplayer && !s.connected;
}

// Managed mode on, the simulation flag set (the seed is read-only from here), the frame counters
// back at 0.
void StartCreated() {
  Rollback_SetManagedMode(true);
  // From here RefusedAfterCreate refuses. rollback_create_game gets here before it checks its
  // arguments, so a create that ends in an error closes the settings as well.
  Rollback_State().created = true;
  Rollback_InSimulation = true;
  // Frames count from 0 again: nothing of an earlier game's frame numbers carries over.
  Rollback_SetFrame(0);
  Rollback_SetConfirmedFrame(0);
}

// ---- variables ----
bool Int64Out(RValue* out, int64_t v) {
  // Whatever out held is released before the payload is overwritten, since its pointer is lost
  // afterwards. The constant true lets a getter return this call directly.
  RValue_ReleaseIfRef(out);
  out->i64 = v;
  out->flags = 0;
  out->kind = KIND_INT64;
  return true;
}
bool GetCurrentFrame(CInstance*, int32_t, RValue* out) { return Int64Out(out, Rollback_State().currentFrame); }
bool GetConfirmedFrame(CInstance*, int32_t, RValue* out) {
  RollbackState& s = Rollback_State();
  // The number comes from the session's own counter, not from the state's currentFrame. With no
  // session the script reads -1, which cannot be mistaken for frame 0.
  return Int64Out(out, s.session ? s.session->CurrentFrame() : -1);
}
bool GetEventId(CInstance*, int32_t, RValue* out) { return Int64Out(out, Rollback_State().eventId); }
bool GetEventParam(CInstance*, int32_t, RValue* out) {
  RValue_ReleaseIfRef(out);
  out->i64 = 0;
  // The state's own object is handed out, not a copy, so a member that a script changes is changed
  // for later readers too. With no parameters set the value is still of object kind, with a null
  // pointer.
  out->obj = Rollback_State().eventParameters;
  out->flags = 0;
  out->kind = KIND_OBJECT;
  return true;
}
bool GetRunning(CInstance*, int32_t, RValue* out) {
  RValue_ReleaseIfRef(out);
  RValue_InitBool(out, Rollback_State().running ? 1 : 0);
  out->flags = 0;
  return true;
}
// The launch setting api_env wins over the state's default host; always https.
bool GetApiServer(CInstance*, int32_t, RValue* out) {
  std::string host = Rollback_GetLaunchSetting("api_env");
  if (host.empty()) host = Rollback_State().apiHost;
  RValue_AssignString(out, ("https://" + host).c_str());
  return true;
}

}  // namespace

// The player object may be named again after the game is created, but only as the same object.
void F_rollback_define_player(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  RollbackState& s = Rollback_State();
  const int32_t object = Arg_GetInt32(args, 0);
  // With object 3 defined and a game created, naming 3 again passes and naming 4 is reported. The
  // helper's result can be ignored because created is known to be true here.
  if (s.created && object != s.playerObject) {
    RefusedAfterCreate("rollback_define_player");
    return;
  }
  // The layer changes only when a string is passed. A later call without one keeps the earlier
  // layer, and a repeat call for the same object may still change it after creation.
  if (argc >= 2 && args[1].Kind() == KIND_STRING) s.playerLayer = Arg_GetString(args, 1);
  s.playerObject = object;
}

void F_rollback_define_input(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (RefusedAfterCreate("rollback_define_input")) return;
  // An argument that is not a struct is passed over in silence; rollback_create_game still calls
  // Rollback_EnsureInputDefinition before it needs the input size.
  if (VxObjectBase* definition = StructArg(argc, args, 0)) Rollback_ParseInputDefinition(definition);
}

void F_rollback_define_mock_input(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (RefusedAfterCreate("rollback_define_mock_input")) return;
  const int32_t player = bw::Value_TruncateToInt32(RValue_ToReal(&args[0]));
  // The player id comes first and the struct second. As with rollback_define_input, a second
  // argument that is absent or not a struct changes nothing.
  if (VxObjectBase* definition = StructArg(argc, args, 1)) Rollback_ParseMockDefinition(player, definition);
}

void F_rollback_define_input_frame_delay(RValue&, CInstance*, CInstance*, int, RValue* args) {
  RollbackState& s = Rollback_State();
  // This setting is not refused after creation: the value is kept in the state and also goes
  // straight to a session that already exists.
  s.inputFrameDelay = Arg_GetInt32(args, 0);
  if (s.session) s.session->SetFrameDelay(s.inputFrameDelay);
}

void F_rollback_define_extra_network_latency(RValue&, CInstance*, CInstance*, int, RValue* args) {
  RollbackState& s = Rollback_State();
  // Handled like the input frame delay, so latency can be changed while a game is running.
  s.extraNetworkLatency = Arg_GetInt32(args, 0);
  if (s.session) s.session->SetExtraNetworkLatency(s.extraNetworkLatency);
}

void F_rollback_use_late_join(RValue&, CInstance*, CInstance*, int, RValue*) {
  if (RefusedAfterCreate("rollback_use_late_join")) return;
  Rollback_State().useLateJoin = true;
}

void F_rollback_use_manual_start(RValue&, CInstance*, CInstance*, int, RValue*) {
  if (RefusedAfterCreate("rollback_use_manual_start")) return;
  // The flag reaches the session once, as an argument of StartSyncTest or StartSinglePlayer, so a
  // later change would have no effect on the game.
  Rollback_State().manualStart = true;
}

void F_rollback_use_player_prefs(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (RefusedAfterCreate("rollback_use_player_prefs")) return;
  RollbackState& s = Rollback_State();
  // The session is told at its start whether preferences are in use, which is why this has to come
  // before creation.
  s.usePlayerPreferences = true;
  // The struct is optional. Without it the defaults stay as they were, and rollback_create_game
  // hands them over only if their set flag is on.
  if (argc >= 1) s.defaultPreferences.FromValue(args[0]);
}

// Before a session can take them (no session yet, or a multiplayer game not yet connected) the
// preferences become the defaults the session is given when it starts.
void F_rollback_set_player_prefs(RValue&, CInstance*, CInstance*, int, RValue* args) {
  RollbackState& s = Rollback_State();
  // There is no return after this report, so when reporting is suppressed the preferences are
  // still taken. The running check below does return.
  if (!s.usePlayerPreferences)
    Runtime_ReportError("rollback_use_player_prefs must be called before rollback_set_player_prefs.");
  if (s.running) {
    Runtime_ReportError("rollback_set_player_prefs has to be called before rollback_start_game.");
    return;
  }
  // The value is turned into a record of bytes first, because both paths below need that form: the
  // defaults store the whole record, the session takes its data and size.
  RollbackPreferences record;
  record.FromValue(args[0]);
  if (MultiplayerNotConnected() || !s.session) {
    s.defaultPreferences = record;
    return;
  }
  if (s.session->SetPreferences(record.data, static_cast<int32_t>(record.size)) != RB_OK)
    Runtime_ReportError("rollback_set_player_prefs failed to set the preferences.");
}

// Undefined for a player without preferences; the local player's defaults while a multiplayer
// game is not yet connected.
void F_rollback_get_player_prefs(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  RollbackState& s = Rollback_State();
  // The result is undefined before anything can fail, so the paths that find no preferences need
  // no code of their own.
  RValue_ReleaseIfRef(&result);
  Value_InitUndefined(&result);
  result.flags = 0;
  if (!s.usePlayerPreferences)
    Runtime_ReportError("rollback_use_player_prefs must be called before rollback_get_player_prefs.");
  // With no argument the question is about the local player.
  const int32_t player = argc >= 1 ? Arg_GetInt32(args, 0) : s.localPlayerId;
  // The defaults stand in just for the local player. Asking for another player before the
  // connection goes on to the lookup below.
  if (MultiplayerNotConnected() && player == s.localPlayerId && s.defaultPreferences.set) {
    s.defaultPreferences.ToValue(&result);
    return;
  }
  // A lookup with find leaves the map unchanged for an unknown id, where operator[] would add an
  // entry. An entry can also exist without being set, and then the result stays undefined.
  auto it = s.preferences.find(player);
  if (it != s.preferences.end() && it->second.set) it->second.ToValue(&result);
}

// A sync test unless the second argument is false; a false one gives a single-player game for one
// player and a multiplayer game (which this build cannot run: an error) for more. The result is
// false: the game starts later, when the back end reports 1003 (running).
void F_rollback_create_game(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  RollbackState& s = Rollback_State();
  // Set before any report can leave the function, so the script gets false on those paths too.
  Value_ResultSetBool(result, false);
  StartCreated();
  // A null self counts as unmanaged. This is a console warning and creation goes on.
  if (self == nullptr || !self->HasFlag(INSTANCE_MANAGED))
    Rollback_Console("Warning: Function rollback_create_game is called from an unmanaged instance.\n");
  const std::string api = Rollback_GetLaunchSetting("api_env");
  const std::string frontend = Rollback_GetLaunchSetting("frontend_env");
  // Launch settings replace the hosts in the state only when they are not empty, so the defaults
  // survive a start without them.
  if (!api.empty()) s.apiHost = api;
  if (!frontend.empty()) s.frontendHost = frontend;
  const int32_t count = Arg_GetInt32(args, 0);
  // A count of 4 passes and 5 is reported. If the report returns, the count is used as given.
  if (count < 1 || count > 4)
    Runtime_ReportError("rollback_create_game, number of players set to %d but must be in the range 1 to 4.",
                             count);
  s.playerCount = count;
  // For example (2) and (2, true) give a sync test, (1, false) a single-player game and (2, false)
  // a multiplayer game.
  if (argc < 2 || Arg_GetBool(args, 1))
    s.gameKind = kRollbackSyncTest;
  else
    s.gameKind = count == 1 ? kRollbackSinglePlayer : kRollbackMultiplayer;
  // Has to come before the session starts: the sync test is given the bytes per player, which
  // follow from the input definition.
  Rollback_EnsureInputDefinition();
  SessionListener* listener = &bw::rollback::SessionListenerInstance();
  if (s.gameKind == kRollbackSyncTest) {
    Rollback_Console("Starting in local synctest mode, all events will fire twice.\n");
    if (s.displayEvents) Rollback_DisplayEvent("Starting in local synctest mode, all events will fire twice.");
    // Assigning here also destroys a session left from an earlier game.
    s.session = std::make_unique<RollbackSession>();
    s.session->StartSyncTest(listener, "brasswick", count, Rollback_InputBytesPerPlayer(), s.manualStart,
                             s.usePlayerPreferences);
    s.session->SetRandomInput(s.randomInput);
    // From now on the game advances through this hook. It is installed after the session has been
    // started, so the hook finds one to work with.
    MainLoop_SetFrameCallback(&Rollback_FrameHook);
    Rollback_SetDeferDestroys(true);
    s.localPlayerId = 0;
    // Player ids count from 0 and the numbers given to the session from 1. For two players the
    // records are {0, 1} and {1, 2}; the first field is 0 for the local player and 1 for the
    // others.
    for (int32_t i = 0; i < count; ++i) {
      Rollback_AddPlayerInfo(i, i != 0);
      // The handle is an output the call requires; ids here come from the loop index instead.
      int32_t handle = 0;
      s.session->AddPlayer(RollbackPlayer{i == 0 ? 0 : 1, i + 1}, &handle);
      // Each player of a sync test gets the same defaults, as all of them are played on one
      // machine. SetPlayerPreferences therefore takes the player id, unlike SetPreferences below.
      if (s.defaultPreferences.set &&
          s.session->SetPlayerPreferences(s.defaultPreferences.data, static_cast<int32_t>(s.defaultPreferences.size),
                                          i) != RB_OK)
        Runtime_ReportError("rollback_create_game failed to set the default player preferences.");
    }
  } else if (s.gameKind == kRollbackSinglePlayer) {
    Rollback_Console("Starting in single player mode.\n");
    if (s.displayEvents) Rollback_DisplayEvent("Starting in single player mode.");
    s.session = std::make_unique<RollbackSession>();
    // No input size or player count is passed for single player, and destroys are not deferred as
    // they are for the sync test.
    s.session->StartSinglePlayer(listener, s.manualStart, s.usePlayerPreferences);
    MainLoop_SetFrameCallback(&Rollback_FrameHook);
    s.localPlayerId = 0;
    Rollback_AddPlayerInfo(0, false);
    int32_t handle = 0;
    s.session->AddPlayer(RollbackPlayer{0, 1}, &handle);
    if (s.defaultPreferences.set &&
        s.session->SetPreferences(s.defaultPreferences.data, static_cast<int32_t>(s.defaultPreferences.size)) != RB_OK)
      Runtime_ReportError("rollback_create_game failed to set the default player preferences.");
  } else {
    // No session is built and no hook installed here, but gameKind is already multiplayer, so
    // preferences set afterwards go to the defaults.
    Runtime_ReportError("Multiplayer rollback is only supported in the lumoraweb target.");
  }
}

void F_rollback_join_game(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_ResultSetBool(result, false);
  // The state is marked as created although no session is built, so the define and use calls that
  // test the flag are refused after a join too.
  StartCreated();
  Rollback_Console("Warning: You can only join multiplayer games in the lumoraweb target.\n");
}

void F_rollback_start_game(RValue&, CInstance*, CInstance*, int, RValue*) {
  RollbackState& s = Rollback_State();
  // Does nothing without a session or when the game already runs, so a repeated call is harmless
  // to a running game.
  if (s.session && !s.running) s.session->StartGame();
}

// The reset itself is the next frame hook's (the session may be inside a call now).
void F_rollback_leave_game(RValue&, CInstance*, CInstance*, int, RValue*) {
  Rollback_SetManagedMode(false);
  RollbackState& s = Rollback_State();
  s.resetRequested = true;
  // Cleared at once rather than with the reset, so input and info reads later in this frame are
  // already refused.
  s.running = false;
}

// Mock inputs apply only to a sync test, where one machine plays every player.
void F_rollback_get_input(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  if (!Rollback_State().running) {
    Runtime_ReportError("Do not read player input before the game has started. Call to rollback_get_input().");
    // If the report returns, the script still gets a value of object kind, though one with a null
    // pointer.
    EmptyStructValue(result);
    return;
  }
  const int32_t player = PlayerIdArg(self, argc, args, "rollback_get_input");
  Rollback_GetPlayerInputStruct(player, Rollback_State().gameKind == kRollbackSyncTest, &result);
}

void F_rollback_get_info(RValue& result, CInstance* self, CInstance*, int argc, RValue* args) {
  if (!Rollback_State().running) {
    Runtime_ReportError("Do not read player info before the game has started. Call to rollback_get_info().");
    EmptyStructValue(result);
    return;
  }
  const int32_t player = PlayerIdArg(self, argc, args, "rollback_get_info");
  // The id is not checked here; the callee reports one outside the game's players, such as 2 in a
  // two-player game.
  Rollback_GetPlayerInfoStruct(player, &result);
}

void F_rollback_use_random_input(RValue&, CInstance*, CInstance*, int, RValue* args) {
  RollbackState& s = Rollback_State();
  s.randomInput = Arg_GetBool(args, 0);
  // Can change at any time. The stored value matters as well, because rollback_create_game passes
  // it to a new sync test session.
  if (s.session) s.session->SetRandomInput(s.randomInput);
}

void F_rollback_display_events(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  // Calling it with no argument turns the display on.
  Rollback_State().displayEvents = argc >= 1 ? Arg_GetBool(args, 0) : true;
}

void F_rollback_sync_on_frame(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RollbackState& s = Rollback_State();
  // False means either that there is no session or that the session did not return RB_OK; the
  // script cannot tell the two apart.
  Value_ResultSetBool(result, s.session && s.session->SyncOnFrame(false) == RB_OK);
}

void F_rollback_chat(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (MultiplayerNotConnected()) {
    Runtime_ReportError(
        "Could not call rollback_chat before fully connected to the game. Try waiting for the "
        "rollback_game_info event.");
    return;
  }
  // The text and recipient are read; no back end of this build delivers chat.
  (void)Arg_GetString(args, 0);
  // The recipient is optional, so it is read only when a second argument was passed.
  if (argc >= 2) (void)Arg_GetInt32(args, 1);
}

}  // namespace bw

void bw::Rollback_RegisterBuiltins() {
  using namespace bw;
  // Inserting or reordering lines here shifts the table index of the functions after them.
  Function_Add("rollback_define_player", F_rollback_define_player, 1);
  Function_Add("rollback_define_input", F_rollback_define_input, 1);
  Function_Add("rollback_define_mock_input", F_rollback_define_mock_input, 1);
  Function_Add("rollback_define_input_frame_delay", F_rollback_define_input_frame_delay, 1);
  Function_Add("rollback_define_extra_network_latency", F_rollback_define_extra_network_latency, 1);
  Function_Add("rollback_use_late_join", F_rollback_use_late_join, 0);
  Function_Add("rollback_use_manual_start", F_rollback_use_manual_start, 0);
  Function_Add("rollback_use_player_prefs", F_rollback_use_player_prefs, 1);
  Function_Add("rollback_set_player_prefs", F_rollback_set_player_prefs, 1);
  Function_Add("rollback_get_player_prefs", F_rollback_get_player_prefs, 1);
  Function_Add("rollback_create_game", F_rollback_create_game, 1);
  Function_Add("rollback_join_game", F_rollback_join_game, 1);
  Function_Add("rollback_start_game", F_rollback_start_game, 1);
  Function_Add("rollback_leave_game", F_rollback_leave_game, 1);
  Function_Add("rollback_get_input", F_rollback_get_input, 1);
  Function_Add("rollback_get_info", F_rollback_get_info, 1);
  Function_Add("rollback_use_random_input", F_rollback_use_random_input, 1);
  Function_Add("rollback_display_events", F_rollback_display_events, 1);
  Function_Add("rollback_sync_on_frame", F_rollback_sync_on_frame, 1);
  Function_Add("rollback_chat", F_rollback_chat, 2);
}

void bw::Rollback_VariablesRegister() {
  // The null in the third place means there is no setter, which makes these variables read-only to
  // scripts.
  Variable_Add("rollback_current_frame", bw::GetCurrentFrame, nullptr);
  Variable_Add("rollback_confirmed_frame", bw::GetConfirmedFrame, nullptr);
  Variable_Add("rollback_event_id", bw::GetEventId, nullptr);
  Variable_Add("rollback_event_param", bw::GetEventParam, nullptr);
  Variable_Add("rollback_game_running", bw::GetRunning, nullptr);
  Variable_Add("rollback_api_server", bw::GetApiServer, nullptr);
}
