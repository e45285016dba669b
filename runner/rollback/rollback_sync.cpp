// The rollback library core (rollback_sync.h): the input records, the ring of saved frames, the
// state checksum, the log and the assertion report. Main thread only; the log's switches are the
// one piece of state read under a once-flag.
#include "runner/rollback/rollback_sync.h"

#include <strings.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/message_box.h"
#include "runner/io/platform_support.h"
#include "runner/rollback/rollback_listener.h"

namespace bw {
namespace {

// The log's switches (read once), its file (opened at the first line when logging to a file, then
// kept open for the process) and the time of its first line, in milliseconds.
struct LogState {
  std::once_flag once;
  bool on = false;
  bool toFile = false;
  FILE* file = nullptr;
  int64_t originMs = -1;
};
LogState& Log() {
  static LogState state;
  return state;
}

}  // namespace
}  // namespace bw

void GameInput::Init(const uint8_t* bytes, int32_t new_size) {
  ROLLBACK_ASSERT(new_size);
  ROLLBACK_ASSERT(new_size <= GAMEINPUT_MAX_BYTES * GAMEINPUT_MAX_PLAYERS);
  frame = -1;
  second = -1;
  size = new_size;
  std::memset(bits, 0, sizeof bits);
  if (bytes != nullptr) std::memcpy(bits, bytes, static_cast<size_t>(new_size));
}

void InputQueue::Init(int32_t id, int32_t inputSize) {
  playerId = id;
  inputSize_ = inputSize;
  std::memset(header_, 0, sizeof header_);
  header_[0] = 1;
  for (int i = 1; i <= 4; ++i) header_[i] = -1;
  last_.Init(nullptr, inputSize);
  ring_.assign(kLength, GameInput{});
  for (GameInput& g : ring_) g.Init(nullptr, inputSize);
}

Sync::~Sync() {
  for (SavedFrame& f : ring_) {
    if (listener_ != nullptr) {
      if (f.state != nullptr) listener_->FreeBlock(f.state);
      if (f.idList != nullptr) listener_->FreeBlock(f.idList);
    }
    f.state = nullptr;
    f.idList = nullptr;
  }
}

void Sync::Configure(SessionListener* listener, int32_t frameWindow, int32_t playerCount,
                     int32_t inputSize) {
  listener_ = listener;
  frameWindow_[0] = frameWindow_[1] = frameWindow;
  playerCount_ = playerCount;
  inputSize_ = inputSize;
  frameCount_ = 0;
  copied_ = 0;
  queues_.assign(static_cast<size_t>(playerCount > 0 ? playerCount : 0), InputQueue{});
  for (int32_t i = 0; i < playerCount; ++i) queues_[static_cast<size_t>(i)].Init(i, inputSize);
}

// The slot's old blocks are freed before the listener writes the new pair, so a failed save leaves
// the slot empty (null, size 0) rather than holding another frame's state under this number.
void Sync::SaveFrame() {
  SavedFrame& entry = ring_[frameCount_ % kRingSize];
  if (entry.state != nullptr) {
    listener_->FreeBlock(entry.state);
    entry.state = nullptr;
  }
  if (entry.idList != nullptr) {
    listener_->FreeBlock(entry.idList);
    entry.idList = nullptr;
  }
  entry.frame = frameCount_;
  entry.copied = copied_;
  entry.stateSize = 0;
  entry.idListSize = 0;
  listener_->SaveState(&entry.state, &entry.stateSize, &entry.idList, &entry.idListSize);
  entry.checksum = bw::Sync_Checksum(entry.state, entry.stateSize);
  bw::Rollback_Log("=== Saved frame info %d (size: %d  checksum: %08x).\n", entry.frame,
               entry.stateSize, entry.checksum);
  lastSavedFrame_ = frameCount_;
}

void Sync::AdvanceFrame() {
  ++frameCount_;
  SaveFrame();
}

const SavedFrame& Sync::LastSaved() const {
  return ring_[(lastSavedFrame_ < 0 ? 0 : lastSavedFrame_) % kRingSize];
}

// The assertion texts carry fixed check-point names instead of __FILE__ and __LINE__, so a
// report's text is the same in every build.
void Sync::RestoreFrame(int32_t frame) {
  SavedFrame& state = ring_[(frame < 0 ? 0 : frame) % kRingSize];
  if (state.frame != frame) bw::Rollback_AssertFailed("state->frame == frame", "multiplayer/lib/sync", 273);
  bw::Rollback_Log("=== Loading frame info %d (size: %d  checksum: %08x).\n", frame, state.stateSize,
               state.checksum);
  if (state.state == nullptr || state.stateSize == 0)
    bw::Rollback_AssertFailed("state->state && state->state_size", "multiplayer/lib/sync", 277);
  listener_->LoadState(state.state, state.stateSize, state.idList, state.idListSize);
  frameCount_ = lastSavedFrame_ = state.frame;
}

namespace bw {
// The words are read as signed 16-bit values in the machine's byte order; changing either changes
// every checksum the log and the mismatch report show.
uint32_t Sync_Checksum(const uint8_t* bytes, int32_t length) {
  int32_t sum1 = 0xffff, sum2 = 0xffff;
  int32_t words = length > 0 ? length / 2 : 0;
  const uint8_t* p = bytes;
  // Blocks of 360 words: the run the 32-bit sums take without overflowing before they are folded.
  while (words > 0) {
    const int32_t block = words > 360 ? 360 : words;
    words -= block;
    for (int32_t i = 0; i < block; ++i, p += 2) {
      int16_t w;
      std::memcpy(&w, p, 2);
      sum1 += w;
      sum2 += sum1;
    }
    sum1 = (sum1 & 0xffff) + (sum1 >> 16);
    sum2 = (sum2 & 0xffff) + (sum2 >> 16);
  }
  if (length > 0 && (length & 1) != 0) {
    sum1 += bytes[length - 1];
    sum2 += sum1;
  }
  const uint32_t high = (static_cast<uint32_t>(sum2) & 0xffff0000u) + (static_cast<uint32_t>(sum2) << 16);
  return high | static_cast<uint32_t>((sum1 & 0xffff) + (sum1 >> 16));
}

bool Rollback_EnvFlag(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return false;
  char buffer[1024];
  // Values longer than the buffer are read by their first 1,023 characters.
  std::snprintf(buffer, sizeof buffer, "%s", value);
  return std::atoi(buffer) != 0 || strcasecmp(buffer, "true") == 0;
}

void Rollback_Log(const char* format, ...) {
  auto& log = bw::Log();
  std::call_once(log.once, [&log] {
    log.on = Rollback_EnvFlag("ggpo_log");
    log.toFile = log.on && Rollback_EnvFlag("ggpo_log_file");
  });
  if (!log.on) return;
  if (log.toFile && log.file == nullptr) {
    char name[128];
    std::snprintf(name, sizeof name, "log-%d.log", static_cast<int>(getpid()));
    log.file = std::fopen(name, "w");
  }
  const int64_t now = Platform_TimeMicroseconds() / 1000;
  if (log.originMs < 0) log.originMs = now;
  const int64_t ms = now - log.originMs;
  FILE* out = log.file != nullptr ? log.file : stdout;
  std::fprintf(out, "%d.%03d : ", static_cast<int>(ms / 1000), static_cast<int>(ms % 1000));
  va_list args;
  va_start(args, format);
  std::vfprintf(out, format, args);
  va_end(args);
  std::fflush(out);
}
}  // namespace bw

// Ends the process without running destructors (std::_Exit): the state behind a failed check is
// not trusted to unwind. The report is out first, on the log, standard error and, when a display
// can show one, a message box (which blocks until it is closed).
void bw::Rollback_AssertFailed(const char* expression, const char* file, int line) {
  char text[1024];
  std::snprintf(text, sizeof text, "Assertion: %s @ %s:%d (pid:%d)", expression, file, line,
                static_cast<int>(getpid()));
  Rollback_Log("%s\n\n\n\n", text);
  std::fprintf(stderr, "%s\n", text);
  if (bw::MessageBox_CanShow()) {
    const char* const ok[] = {"OK"};
    bw::MessageBox_Choose("GGPO Assertion Failed", text, bw::MessageBoxKind::Error, ok, 1, 0, nullptr);
  }
  std::fflush(nullptr);
  std::_Exit(0);
}
