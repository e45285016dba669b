#pragma once
// The process-wide rollback state behind the rollback built-ins: the game kind and its flags,
// the players and their preferences, the frame counters, the last rollback event, the
// simulation's own random generator state, and the session handle through which the front end
// drives its back end.
//
// Invariants: one RollbackState per process (Rollback_State), touched only on the main thread,
// by the rollback built-ins, the listener and the rollback frame. gameKind is kRollbackNone and
// session null between games; a single-player or sync-test session exists from
// rollback_create_game until the reset that a finished game gets (Rollback_StateReset, run by
// the next frame's hook). Player ids count from 0; -1 means "none" for the local player id and
// "not made yet" in playerObjects.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "runner/io/random_gen.h"
#include "runner/rollback/rollback_backends.h"
#include "runner/value/heap/rvalue.h"

class SessionListener;
class VxObjectBase;

enum RollbackGameKind : int32_t {
  kRollbackSinglePlayer = 0,
  kRollbackSyncTest = 1,
  kRollbackMultiplayer = 2,
  kRollbackNone = 3,
};

// What rollback_get_info tells of a player; avatarSprite is a sprite index (-1 for none) that
// the record made and the sprite table owns.
struct RollbackPlayerInfo {
  int32_t playerId = 0;
  std::string name;
  std::string avatarUrl;
  int32_t avatarSprite = -1;
  std::string status;  // "JOINED", then "INTERRUPTED", "RESUMED" or "DISCONNECTED"
  bool guest = false;
  std::string userId;
};

// One player's preferences: one script value in the rollback value format.
struct RollbackPreferences {
  uint32_t size = 0;  // bytes of data in use, at most kRollbackPreferencesBytes
  bool set = false;   // false: no preferences given, whatever data holds
  uint8_t data[kRollbackPreferencesBytes] = {};

  // False when the value's bytes do not fit the record (it is then left unset).
  bool FromValue(const RValue& value);
  // The value the bytes hold; undefined when they cannot be read.
  void ToValue(RValue* out) const;
};

// The session handle: owns the back end; every operation gives RB_NO_BACKEND without one (and
// CurrentFrame -1).
class RollbackSession {
 public:
  int32_t Poll();
  int32_t AddPlayer(const RollbackPlayer& player, int32_t* handle);
  int32_t AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t length);
  int32_t SynchronizeInput(uint8_t* out, int32_t length, int32_t* disconnectFlags);
  int32_t AdvanceFrame();
  int32_t SetFrameDelay(int32_t delay);
  int32_t SetRandomInput(bool value);
  int32_t SyncOnFrame(bool fromRunner);
  int32_t StartGame();
  int32_t SetPlayerPreferences(const uint8_t* bytes, int32_t length, int32_t player);
  int32_t SetPreferences(const uint8_t* bytes, int32_t length);
  int32_t SetExtraNetworkLatency(int32_t latency);
  int32_t CurrentFrame();
  int32_t StartSinglePlayer(SessionListener* listener, bool manualStart, bool usePreferences);
  int32_t StartSyncTest(SessionListener* listener, const char* gameName, int32_t playerCount,
                        int32_t inputBytes, bool manualStart, bool usePreferences);

  // What the last save wrote of instances (bytes, count); rest is room for the back end's own
  // figures (GetStatistics, after each Poll; the back ends here fill none).
  struct Statistics {
    int32_t instanceBytes = 0;
    int32_t instanceCount = 0;
    uint8_t rest[56] = {};
  } statistics;

 private:
  std::unique_ptr<Backend> backend_;
};

struct RollbackState {
  // The game's course: created (rollback_create_game or _join_game ran) -> connected (multiplayer
  // only) -> running (event 1003: every player's input flows) -> resetRequested (leave, a fatal
  // event or a damaged state; the next frame's hook resets).
  bool playerObjectsPending = true;  // the player objects are made on the first running frame
  bool startEventPosted = false;     // the first start event (first_start true) went out
  bool created = false;
  bool resetRequested = false;
  bool connected = false;
  bool running = false;
  bool lateJoin = false;  // joined a game already under way: its frame came with event 1009
  int32_t playerCount = 0;
  // Player id -> the id of the instance made for the player, -1 until it is made.
  std::map<int32_t, int32_t> playerObjects;
  std::map<int32_t, RollbackPlayerInfo> players;
  int32_t localPlayerId = -1;
  int32_t inputFrameDelay = -1;  // frames; -1 until the game sets one
  int32_t extraNetworkLatency = 0;
  int32_t randomSeed = 0;
  int32_t playerObject = -1;  // the object index of rollback_define_player, -1 for none
  std::string playerLayer;    // the layer player objects go on; empty means "Instances"
  int32_t gameKind = kRollbackNone;
  bool displayEvents = true;
  bool randomInput = true;
  bool manualStart = false;
  bool useLateJoin = false;
  bool usePlayerPreferences = false;
  RollbackPreferences defaultPreferences;
  std::map<int32_t, RollbackPreferences> preferences;
  int64_t currentFrame = 0;  // the simulated frame; part of every saved state
  int64_t eventId = 0;
  // The last event's struct, held by the global object container while it is the last
  // (Rollback_SetEventParameters), so scripts may read it after the event.
  VxObjectBase* eventParameters = nullptr;
  // The generator state the simulation draws from; the live generator holds it only inside the
  // frame's simulated phases (SimulationRandom in rollback_frame.cpp), so drawing and other
  // unsimulated work never move it.
  bw::RandomState simulationRandom{};
  std::unique_ptr<RollbackSession> session;
  // Platform_TimeMicroseconds before which the frame's simulation waits (event 1005); 0 for none.
  int64_t timeSyncWait = 0;
  // Defaults of the launch settings api_env and frontend_env.
  std::string apiHost = "api.lumora.example";
  std::string frontendHost = "play.lumora.example";
};

namespace bw {
RollbackState& Rollback_State();

// The reset a finished game gets: everything but the settings that outlive a game (display
// events, random input, manual start, late join, the player object and layer, the frame delay,
// the latency and the input definition).
void Rollback_StateReset();

// Launch parameter "name=value": the text after the first "=" of the first parameter after the
// program path that begins with the name and holds "="; empty when none.
std::string Rollback_GetLaunchSetting(const char* name);
// The struct of the last rollback event (kept alive while it is the last).
void Rollback_SetEventParameters(VxObjectBase* parameters);
// The runner's debug console.
void Rollback_Console(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The rollback mode flag with the managed bit of the instance exclusion mask.
void Rollback_SetManagedMode(bool on);

// Finds or makes the player's record and fills it as a newly joined player.
void Rollback_AddPlayerInfo(int32_t playerId, bool guest);
// Sets the status of an existing player record.
void Rollback_SetPlayerStatus(int32_t playerId, const char* status);
// The struct rollback_get_info gives.
void Rollback_GetPlayerInfoStruct(int32_t playerId, RValue* out);
// Messages the game may show on screen; shows nothing here.
void Rollback_DisplayEvent(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace bw
