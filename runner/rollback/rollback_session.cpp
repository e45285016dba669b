// The rollback state record and the session handle (rollback_session.h): preferences in the
// rollback value format, the handle's forwarding to its back end, the reset between games, the
// player records and the launch settings. Main thread only.
#include "runner/rollback/rollback_session.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include "runner/base/draw_state.h"
#include "runner/graphics/bitmap32.h"
#include "runner/instance/collision_trees.h"
#include "runner/io/argument_table.h"
#include "runner/io/buffer.h"
#include "runner/base/consoles.h"
#include "runner/base/frame_context.h"
#include "runner/rollback/rollback_input.h"
#include "runner/rollback/rollback_state_format.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_runtime.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/vx_object.h"

// ---- preferences ----

bool RollbackPreferences::FromValue(const RValue& value) {
  IBuffer buffer;
  RollbackStateWriter writer({});
  writer.WriteValue(&buffer, nullptr, value);
  // The record holds 800 bytes: a larger value is not kept rather than cut.
  if (buffer.m_UsedSize > kRollbackPreferencesBytes) {
    set = false;
    size = 0;
    return false;
  }
  size = static_cast<uint32_t>(buffer.m_UsedSize);
  if (size > 0) std::memcpy(data, buffer.m_pData, size);
  set = true;
  return true;
}

void RollbackPreferences::ToValue(RValue* out) const {
  IBuffer buffer;
  buffer.WriteBlock(data, 1, static_cast<int32_t>(size));
  buffer.Seek(buffer_seek_start, 0);
  RollbackStateReader reader({});
  bw::RValue_ReleaseIfRef(out);
  bw::Value_InitUndefined(out);
  if (!reader.ReadValue(&buffer, nullptr, nullptr, out)) {
    bw::RValue_ReleaseIfRef(out);
    bw::Value_InitUndefined(out);
  }
}

// ---- session handle ----

// Every handle operation is the back end's, or `none` when there is no back end (between games,
// or a multiplayer game this build cannot run).
#define BW_FORWARD(call, none) \
  if (!backend_) return none;  \
  return backend_->call

int32_t RollbackSession::Poll() {
  if (!backend_) return RB_NO_BACKEND;
  // Poll may deliver events whose handling ends the session; the back end is asked again.
  const int32_t result = backend_->Poll();
  if (backend_) backend_->GetStatistics(&statistics);
  return result;
}
int32_t RollbackSession::AddPlayer(const RollbackPlayer& p, int32_t* h) { BW_FORWARD(AddPlayer(p, h), RB_NO_BACKEND); }
int32_t RollbackSession::AddLocalInput(int32_t h, const uint8_t* b, int32_t n) {
  BW_FORWARD(AddLocalInput(h, b, n), RB_NO_BACKEND);
}
int32_t RollbackSession::SynchronizeInput(uint8_t* out, int32_t n, int32_t* flags) {
  BW_FORWARD(SynchronizeInput(out, n, flags), RB_NO_BACKEND);
}
int32_t RollbackSession::AdvanceFrame() { BW_FORWARD(AdvanceFrame(), RB_NO_BACKEND); }
int32_t RollbackSession::SetFrameDelay(int32_t d) { BW_FORWARD(SetFrameDelay(d), RB_NO_BACKEND); }
int32_t RollbackSession::SetRandomInput(bool v) { BW_FORWARD(SetRandomInput(v), RB_NO_BACKEND); }
int32_t RollbackSession::SyncOnFrame(bool r) { BW_FORWARD(SyncOnFrame(r), RB_NO_BACKEND); }
int32_t RollbackSession::StartGame() { BW_FORWARD(StartGame(), RB_NO_BACKEND); }
int32_t RollbackSession::SetPlayerPreferences(const uint8_t* b, int32_t n, int32_t p) {
  BW_FORWARD(SetPlayerPreferences(b, n, p), RB_NO_BACKEND);
}
int32_t RollbackSession::SetPreferences(const uint8_t* b, int32_t n) { BW_FORWARD(SetPreferences(b, n), RB_NO_BACKEND); }
int32_t RollbackSession::SetExtraNetworkLatency(int32_t l) { BW_FORWARD(SetExtraNetworkLatency(l), RB_NO_BACKEND); }
int32_t RollbackSession::CurrentFrame() { BW_FORWARD(CurrentFrame(), -1); }
#undef BW_FORWARD

int32_t RollbackSession::StartSinglePlayer(SessionListener* listener, bool manualStart, bool usePreferences) {
  backend_.reset();
  backend_ = std::make_unique<SinglePlayerBackend>(listener, manualStart, usePreferences);
  return RB_OK;
}

int32_t RollbackSession::StartSyncTest(SessionListener* listener, const char* gameName, int32_t playerCount,
                                       int32_t inputBytes, bool manualStart, bool usePreferences) {
  backend_.reset();
  backend_ = std::make_unique<SyncTestBackend>(listener, gameName, playerCount, inputBytes, manualStart,
                                               usePreferences);
  return RB_OK;
}

// ---- the state record ----

RollbackState& bw::Rollback_State() {
  static RollbackState state;
  return state;
}

// Runs from the frame hook, never from inside the back end: it destroys the session. It also
// takes the hook out of the main loop, so the next frame is the body's own again.
void bw::Rollback_StateReset() {
  RollbackState& s = bw::Rollback_State();
  s.playerObjectsPending = true;
  s.startEventPosted = s.created = s.resetRequested = s.connected = s.running = s.lateJoin = false;
  s.session.reset();
  s.playerCount = 0;
  s.playerObjects.clear();
  s.players.clear();
  s.preferences.clear();
  s.localPlayerId = -1;
  s.randomSeed = 0;
  s.gameKind = kRollbackNone;
  s.currentFrame = 0;
  s.eventId = 0;
  Rollback_SetEventParameters(nullptr);
  s.usePlayerPreferences = false;
  s.defaultPreferences = RollbackPreferences{};
  s.timeSyncWait = 0;
  MainLoop_SetFrameCallback(nullptr);
  Rollback_SetDeferDestroys(false);
  // The game is over: destructions still waiting for their frame's confirmation are final.
  Rollback_SetConfirmedFrame(INT64_MAX);
  Rollback_ClearInputState();
}

namespace bw {
// While the mode is on the collision trees leave managed instances out (they are tested without
// a tree), and each switch rebuilds the trees: a load rewrites managed instances wholesale, and a
// state carries no tree membership.
void Rollback_SetManagedMode(bool on) {
  RollbackGameRunning = on;
  if (on)
    bw::CollisionTrees_BeginRollbackMode();
  else
    bw::CollisionTrees_EndRollbackMode();
}
}  // namespace bw

std::string bw::Rollback_GetLaunchSetting(const char* name) {
  const size_t n = std::strlen(name);
  for (int32_t i = 1; i < CommandLine_Count(); ++i) {
    char* arg = CommandLine_GetCopy(i);
    if (arg == nullptr) continue;
    std::string text(arg);
    std::free(arg);
    const size_t eq = text.find('=');
    if (text.compare(0, n, name) == 0 && eq != std::string::npos) return text.substr(eq + 1);
  }
  return {};
}

namespace bw {
namespace {

// A 64 by 64 filled circle in the current draw colour.
int32_t PlaceholderAvatar() {
  return Sprite_MakePlaceholder(Sprite_AddNew(), Draw_GetColour());
}

}  // namespace

void Rollback_AddPlayerInfo(int32_t playerId, bool guest) {
  RollbackPlayerInfo& info = bw::Rollback_State().players[playerId];
  info.playerId = playerId;
  info.name = "player " + std::to_string(playerId);
  info.avatarUrl.clear();
  info.status = "JOINED";
  info.guest = guest;
  info.userId.clear();
  info.avatarSprite = bw::PlaceholderAvatar();
}

void Rollback_SetPlayerStatus(int32_t playerId, const char* status) {
  auto it = bw::Rollback_State().players.find(playerId);
  if (it != bw::Rollback_State().players.end()) it->second.status = status;
}

void Rollback_GetPlayerInfoStruct(int32_t playerId, RValue* out) {
  const RollbackState& s = bw::Rollback_State();
  RValue_ReleaseIfRef(out);
  out->flags = 0;
  RValue_InitNewStruct(out);
  out->obj->className = "___struct___";
  VxObjectBase* st = out->obj;
  if (playerId < 0 || playerId >= s.playerCount) {
    bw::Runtime_ReportError("Info player_id %d is out of range.", playerId);
    return;
  }
  auto it = s.players.find(playerId);
  if (it != s.players.end()) {
    const RollbackPlayerInfo& info = it->second;
    st->SetString("player_name", info.name.c_str(), 0);
    st->SetString("player_avatar_url", info.avatarUrl.c_str(), 0);
    st->SetReal("player_avatar_sprite", info.avatarSprite, 0);
    st->SetString("player_type", info.guest ? "Guest" : "User", 0);
    st->SetString("player_user_id", info.userId.c_str(), 0);
    return;
  }
  if (s.playerCount == 1 || s.gameKind == kRollbackSyncTest) {
    st->SetString("player_name", ("local player " + std::to_string(playerId)).c_str(), 0);
    return;
  }
  bw::Runtime_ReportError("Failed to get user info for player_id %d.", playerId);
}
}  // namespace bw

void bw::Rollback_SetEventParameters(VxObjectBase* parameters) {
  RollbackState& s = bw::Rollback_State();
  if (s.eventParameters == parameters) return;
  if (s.eventParameters != nullptr) GlobalObjectContainer_Remove(s.eventParameters);
  s.eventParameters = parameters;
  if (parameters != nullptr) GlobalObjectContainer_Add(parameters);
}

namespace bw {
// The on-screen messages of a hosted build; this build shows none, and the console has the text.
void Rollback_DisplayEvent(const char*, ...) {}
}  // namespace bw

void bw::Rollback_Console(const char* format, ...) {
  char text[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Base_ConsoleMain()->Output("%s", text);
}
