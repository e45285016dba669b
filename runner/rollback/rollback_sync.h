#pragma once
// The rollback library core under the back ends: the fixed-size input record, the per-player
// input queue, the frame synchroniser that keeps the last 22 saved game states with their
// checksums and loads them back, the state checksum, the library's log and its assertion report.

#include <cstdint>
#include <vector>

class SessionListener;

constexpr int32_t GAMEINPUT_MAX_BYTES = 30;
constexpr int32_t GAMEINPUT_MAX_PLAYERS = 1;

struct GameInput {
  int32_t frame = -1;
  int32_t second = -1;
  int32_t size = 0;
  uint8_t bits[GAMEINPUT_MAX_BYTES * GAMEINPUT_MAX_PLAYERS] = {};
  // A size of 0 or above 30 raises the assertion.
  void Init(const uint8_t* bytes, int32_t newSize);
};

class InputQueue {
 public:
  static constexpr int32_t kLength = 128;
  void Init(int32_t playerId, int32_t inputSize);
  int32_t playerId = -1;

 private:
  int32_t inputSize_ = 4;
  int32_t header_[8] = {};
  std::vector<GameInput> ring_;
  GameInput last_;
};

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
  static constexpr int32_t kRingSize = 22;
  Sync() = default;
  ~Sync();
  Sync(const Sync&) = delete;
  Sync& operator=(const Sync&) = delete;

  void Configure(SessionListener* listener, int32_t frameWindow, int32_t playerCount, int32_t inputSize);
  void SaveFrame();
  void AdvanceFrame();
  void RestoreFrame(int32_t frame);
  const SavedFrame& LastSaved() const;
  int32_t FrameCount() const { return frameCount_; }

 private:
  SessionListener* listener_ = nullptr;
  SavedFrame ring_[kRingSize];
  int32_t lastSavedFrame_ = -1;
  int32_t frameCount_ = 0;
  int32_t frameWindow_[2] = {0, 0};
  int32_t playerCount_ = 0;
  int32_t inputSize_ = 0;
  int32_t copied_ = 0;
  std::vector<InputQueue> queues_;
};

// Fletcher's 32-bit sum over the state's 16-bit words (a trailing odd byte alone). The sync test
// tells two runs of a frame apart by it alone; only a mismatch makes it log and diff the bytes,
// so two states that differ yet sum alike pass unseen.
uint32_t Sync_Checksum(const uint8_t* bytes, int32_t length);

void Rollback_Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool Rollback_EnvFlag(const char* name);

namespace bw {
// Logs "Assertion: ..." with the process id, shows it in a box when one can be shown, and ends
// the process with code 0.
[[noreturn]] void Rollback_AssertFailed(const char* expression, const char* file, int line);
}  // namespace bw
#define ROLLBACK_ASSERT(expr) \
  do {                        \
    if (!(expr)) bw::Rollback_AssertFailed(#expr, __FILE__, __LINE__); \
  } while (0)
