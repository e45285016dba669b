#pragma once
// The rollback back ends: the interface the session front end drives, a single-player back end
// whose input for a frame is the frame's input, and a sync-test back end that simulates every
// frame twice (once after loading the state of the frame before) and compares the checksums of
// the two resulting states, which exposes game code that is not deterministic.
//
// Invariants: a back end is owned by the session handle (rollback_session.h) and lives from
// rollback_create_game to the reset; it reaches the game only through its SessionListener, which
// outlives it. Calls come on the main thread from the rollback frame. Input bytes are ORed in by
// AddLocalInput during a frame and cleared by AdvanceFrame, so two submissions in one frame merge.

#include <cstdint>
#include <vector>

#include "runner/rollback/rollback_sync.h"

class SessionListener;

// The results every back end call gives; the numbers are fixed, and the gaps are codes no back
// end of this build gives.
enum RollbackResult : int32_t {
  RB_OK = 0,
  RB_NO_BACKEND = 1,
  RB_PLAYER_OUT_OF_RANGE = 3,
  RB_UNSUPPORTED = 5,
  RB_NOT_RUNNING = 6,
  RB_INVALID_REQUEST = 11,
  RB_TOO_LARGE = 14,
};

// A player's preferences travel as one record of at most 800 bytes (the event's payload,
// RollbackEvent::data); a larger value is refused with RB_TOO_LARGE rather than cut.
constexpr int32_t kRollbackPreferencesBytes = 800;

struct RollbackPlayer {
  int32_t kind = 0;    // 0 this machine's player, 1 another player
  int32_t number = 1;  // 1-based
};

// The operations in the library's fixed order (nothing calls the Reserved slots). A back end that
// lacks an operation answers RB_UNSUPPORTED.
class Backend {
 public:
  virtual ~Backend() = default;
  // Sends 1003 (running) once the game may start: at once, or after StartGame when the start is
  // manual or preferences are used.
  virtual int32_t Poll() { return RB_OK; }
  // The handle the player's input is submitted under (player number - 1).
  virtual int32_t AddPlayer(const RollbackPlayer& player, int32_t* handle) = 0;
  // RB_NOT_RUNNING before 1003; at most GAMEINPUT_MAX_BYTES of bytes are taken.
  virtual int32_t AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t length) = 0;
  // Every player's bytes of the frame, player after player, into out (never past length bytes).
  virtual int32_t SynchronizeInput(uint8_t* out, int32_t length, int32_t* disconnectFlags) = 0;
  // Ends the frame: the next frame number, the inputs cleared; the sync test checks the frame here.
  virtual int32_t AdvanceFrame() { return RB_OK; }
  virtual int32_t ReservedA() { return RB_OK; }
  virtual int32_t ReservedB() { return RB_OK; }
  virtual int32_t SetFrameDelay(int32_t) { return RB_UNSUPPORTED; }
  virtual int32_t ReservedC() { return RB_UNSUPPORTED; }
  virtual int32_t ReservedD() { return RB_UNSUPPORTED; }
  virtual int32_t ReservedE() { return RB_UNSUPPORTED; }
  virtual int32_t SetRandomInput(bool) { return RB_UNSUPPORTED; }
  virtual int32_t SyncOnFrame(bool) { return RB_UNSUPPORTED; }
  virtual int32_t StartGame() { return RB_UNSUPPORTED; }
  virtual int32_t SendChat(const char*, int32_t) { return RB_UNSUPPORTED; }
  virtual int32_t SetPlayerPreferences(const uint8_t*, int32_t, int32_t) { return RB_UNSUPPORTED; }
  virtual int32_t SetPreferences(const uint8_t*, int32_t) { return RB_UNSUPPORTED; }
  virtual int32_t ReservedF() { return RB_UNSUPPORTED; }
  virtual int32_t SetExtraNetworkLatency(int32_t) { return RB_UNSUPPORTED; }
  virtual int32_t CurrentFrame() { return -1; }
  virtual void GetStatistics(void*) {}
};

class SinglePlayerBackend : public Backend {
 public:
  SinglePlayerBackend(SessionListener* listener, bool manualStart, bool usePreferences);
  int32_t Poll() override;
  int32_t AddPlayer(const RollbackPlayer& player, int32_t* handle) override;
  int32_t AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t length) override;
  int32_t SynchronizeInput(uint8_t* out, int32_t length, int32_t* disconnectFlags) override;
  int32_t AdvanceFrame() override;
  int32_t SyncOnFrame(bool) override { return RB_OK; }
  int32_t StartGame() override;
  int32_t SendChat(const char* text, int32_t recipient) override;
  int32_t SetPreferences(const uint8_t* bytes, int32_t length) override;
  int32_t CurrentFrame() override { return frame_; }

 private:
  SessionListener* listener_;
  bool running_ = false;
  int32_t frame_ = -1;  // the last frame ended by AdvanceFrame; -1 before the first
  uint8_t input_[GAMEINPUT_MAX_BYTES] = {};
  bool manualStart_, usePreferences_;
  bool preferencesSent_ = false, startRequested_ = false;
};

class SyncTestBackend : public Backend {
 public:
  SyncTestBackend(SessionListener* listener, const char* gameName, int32_t playerCount,
                  int32_t inputBytes, bool manualStart, bool usePreferences);
  ~SyncTestBackend() override;
  int32_t Poll() override;
  int32_t AddPlayer(const RollbackPlayer& player, int32_t* handle) override;
  int32_t AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t length) override;
  int32_t SynchronizeInput(uint8_t* out, int32_t length, int32_t* disconnectFlags) override;
  int32_t AdvanceFrame() override;
  int32_t SetRandomInput(bool value) override {
    randomInput_ = value;
    return RB_OK;
  }
  int32_t SyncOnFrame(bool) override;
  int32_t StartGame() override;
  int32_t SendChat(const char* text, int32_t recipient) override;
  int32_t SetPlayerPreferences(const uint8_t* bytes, int32_t length, int32_t player) override;
  int32_t SetPreferences(const uint8_t* bytes, int32_t length) override;
  int32_t CurrentFrame() override;

 private:
  SessionListener* listener_;
  Sync sync_;
  int32_t playerCount_, inputBytes_;  // inputBytes_: per player, within 0..GAMEINPUT_MAX_BYTES
  // The newest frame whose state was checked (or taken as is); the frame a room change was
  // synchronised on (rollback_sync_on_frame), -1 for none.
  int32_t lastVerified_ = 0, syncFrame_ = -1;
  // True while the frame is simulated the second time, from the loaded state of the frame before.
  bool rollingBack_ = false, running_ = false, manualStart_, usePreferences_;
  bool startRequested_ = false, preferencesSent_ = false, randomInput_ = true;
  // This frame's inputs as submitted, the inputs the last SynchronizeInput gave, and the inputs of
  // the frame under test, which the second run is given again.
  std::vector<GameInput> current_, last_, saved_;
  // The frame under test, its first run's checksum and a copy of its first run's state (the
  // ring's slot is overwritten by the second run's save).
  int32_t savedFrame_ = 0;
  uint32_t savedChecksum_ = 0;
  std::vector<uint8_t> savedState_;
};
