#pragma once
// The rollback library core under the back ends: the fixed-size input record, the per-player
// input queue, the frame synchroniser that keeps the last 22 saved game states with their
// checksums and loads them back, the state checksum, the library's log and its assertion report.
//
// Everything here runs on the main thread, inside the frame of the rollback hook (rollback_frame.h):
// the back ends call Sync from their AdvanceFrame and SynchronizeInput, and Sync calls back into
// the game only through the SessionListener it was configured with. Frame numbers count from 0
// at Configure and only grow, except that RestoreFrame sets them back to the frame it loads.

#include <cstdint>
#include <vector>

class SessionListener;

// One player's input record is at most 30 bytes (240 bits of the packed input definition,
// rollback_input.h); the back ends cut a longer definition to it. A record holds one player.
constexpr int32_t GAMEINPUT_MAX_BYTES = 30;
constexpr int32_t GAMEINPUT_MAX_PLAYERS = 1;

// A fixed-size input record: `size` bytes of `bits` are meaningful, the rest stay zero, so two
// records compare and copy as whole arrays. Init leaves frame and second at -1.
struct GameInput {
  int32_t frame = -1;
  int32_t second = -1;
  int32_t size = 0;
  uint8_t bits[GAMEINPUT_MAX_BYTES * GAMEINPUT_MAX_PLAYERS] = {};
  // A size of 0 or above 30 raises the assertion.
  void Init(const uint8_t* bytes, int32_t newSize);
};

// One player's queue of input records: a ring of 128 records (about two seconds at 60 frames a
// second) and the last record given. Sync keeps one per player it was configured for; the sync
// test configures none (it keeps its players' records itself), and nothing here reads a queue
// after Init.
class InputQueue {
 public:
  static constexpr int32_t kLength = 128;
  void Init(int32_t playerId, int32_t inputSize);
  int32_t playerId = -1;

 private:
  int32_t inputSize_ = 4;
  // Bookkeeping Init sets ([0] = 1, [1] to [4] = -1).
  int32_t header_[8] = {};
  std::vector<GameInput> ring_;
  GameInput last_;
};

// One saved game state. state and idList are blocks the listener allocated (SaveState), owned by
// the ring slot that holds them until the slot is reused or the Sync is destroyed; null with a
// size of 0 when the save wrote nothing. idListSize counts bytes (the id list's count word
// included, rollback_state.h). checksum is Sync_Checksum of the state bytes.
struct SavedFrame {
  uint8_t* state = nullptr;
  int32_t stateSize = 0;
  int32_t* idList = nullptr;
  int32_t idListSize = 0;
  int32_t frame = 0;
  int32_t copied = 0;
  uint32_t checksum = 0;
};

// Invariants: frame f's state lives in ring slot f % 22, so only the 22 newest frames can be
// loaded back; RestoreFrame of an older one finds another frame in its slot and ends the process
// through the assertion rather than load the wrong state. A slot's state and id list are the
// listener's blocks: SaveFrame frees the slot's old pair before the listener writes the new one,
// and the destructor frees what is left, so each block has exactly one owner at a time.
class Sync {
 public:
  // 22 frames: the deepest rollback the ring serves (the sync test goes back one frame). A
  // rollback deeper than the ring hits the assertion in RestoreFrame; each slot costs one state.
  static constexpr int32_t kRingSize = 22;
  Sync() = default;
  ~Sync();
  Sync(const Sync&) = delete;
  Sync& operator=(const Sync&) = delete;

  // Sets the listener (not owned; it must outlive the Sync) and starts counting from frame 0,
  // with one input queue per player. Slots saved before keep their blocks until reused.
  void Configure(SessionListener* listener, int32_t frameWindow, int32_t playerCount, int32_t inputSize);
  // Saves the current frame into its slot through the listener and sums it. Costs one whole state
  // write and a pass over its bytes: called once a frame, and once more per frame simulated again.
  void SaveFrame();
  // The next frame, saved.
  void AdvanceFrame();
  // Loads frame `frame` back through the listener and makes it the current frame. Ends the
  // process (ROLLBACK_ASSERT's report) when the frame is no longer in the ring or saved nothing.
  void RestoreFrame(int32_t frame);
  // The newest saved slot (slot 0 before anything was saved).
  const SavedFrame& LastSaved() const;
  int32_t FrameCount() const { return frameCount_; }

 private:
  SessionListener* listener_ = nullptr;
  SavedFrame ring_[kRingSize];
  int32_t lastSavedFrame_ = -1;  // -1 until the first save
  int32_t frameCount_ = 0;       // the frame being simulated; the next save writes this frame
  int32_t frameWindow_[2] = {0, 0};  // the configured frame window, stored only
  int32_t playerCount_ = 0;
  int32_t inputSize_ = 0;
  int32_t copied_ = 0;
  std::vector<InputQueue> queues_;
};

namespace bw {
// Fletcher's 32-bit sum over the state's 16-bit words (a trailing odd byte alone). The sync test
// tells two runs of a frame apart by it alone; only a mismatch makes it log and diff the bytes,
// so two states that differ yet sum alike pass unseen.
uint32_t Sync_Checksum(const uint8_t* bytes, int32_t length);

// The library's log: off unless its environment switch is set (Rollback_EnvFlag), then to
// standard output, or with the second switch to "log-<pid>.log" in the working directory. Each
// line starts with the seconds since the first line. The switches are read once per process
// (thread-safe); every line is flushed, so the log is complete when the assertion ends the process.
void Rollback_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// True when the environment variable is set to a non-zero number or to "true" in any case.
bool Rollback_EnvFlag(const char* name);

// Logs "Assertion: ..." with the process id, shows it in a box when one can be shown, and ends
// the process with code 0.
[[noreturn]] void Rollback_AssertFailed(const char* expression, const char* file, int line);
}  // namespace bw
// The library's consistency check: kept in every build, because a broken invariant here would
// otherwise load the wrong state and carry on with a silently different game.
#define ROLLBACK_ASSERT(expr) \
  do {                        \
    if (!(expr)) bw::Rollback_AssertFailed(#expr, __FILE__, __LINE__); \
  } while (0)
