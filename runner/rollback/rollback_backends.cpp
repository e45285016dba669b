// The single-player and sync-test back ends (rollback_backends.h). Both run every frame once on
// the frame's own input; the sync test then loads the frame before, runs the frame again from
// within its own AdvanceFrame and compares the checksums.
#include "runner/rollback/rollback_backends.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "runner/rollback/rollback_listener.h"

namespace bw {
namespace {

// Stops in an attached debugger; without one the check goes on.
void BreakIntoDebugger() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return;
  char line[256];
  bool traced = false;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "TracerPid:", 10) == 0) {
      traced = std::atoi(line + 10) != 0;
      break;
    }
  }
  std::fclose(status);
  if (traced) std::raise(SIGTRAP);
}

void SendRunning(SessionListener* listener) {
  RollbackEvent e;
  e.id = 1003;
  listener->OnEvent(e);
}

void SendChat(SessionListener* listener, const char* text, int32_t recipient) {
  RollbackEvent e;
  e.id = 1013;
  e.first = 0;
  e.second = recipient;
  std::snprintf(e.text, sizeof e.text, "%s", text != nullptr ? text : "");
  listener->OnEvent(e);
}

// The event is about a kilobyte (its 800-byte payload), so it lives on the heap, not the stack.
// The caller has checked that length fits the payload.
void SendPreferences(SessionListener* listener, int32_t player, const uint8_t* bytes, int32_t length) {
  auto e = std::make_unique<RollbackEvent>();
  e->id = 1014;
  e->first = player;
  e->second = length;
  e->dataSize = length;
  if (length > 0 && bytes != nullptr) std::memcpy(e->data, bytes, static_cast<size_t>(length));
  listener->OnEvent(*e);
}

}  // namespace
}  // namespace bw

// ---- single player ----

SinglePlayerBackend::SinglePlayerBackend(SessionListener* listener, bool manualStart, bool usePreferences)
    : listener_(listener), manualStart_(manualStart), usePreferences_(usePreferences) {}

int32_t SinglePlayerBackend::Poll() {
  if (!running_ && ((!manualStart_ && !usePreferences_) || startRequested_)) {
    bw::SendRunning(listener_);
    running_ = true;
  }
  return RB_OK;
}

int32_t SinglePlayerBackend::StartGame() {
  if (usePreferences_ && !preferencesSent_) return RB_INVALID_REQUEST;
  startRequested_ = true;
  return RB_OK;
}

int32_t SinglePlayerBackend::SendChat(const char* text, int32_t recipient) {
  bw::SendChat(listener_, text, recipient);
  return RB_OK;
}

int32_t SinglePlayerBackend::SetPreferences(const uint8_t* bytes, int32_t length) {
  if (!usePreferences_ || running_) return RB_INVALID_REQUEST;
  if (length > kRollbackPreferencesBytes) return RB_TOO_LARGE;
  bw::SendPreferences(listener_, 0, bytes, length);
  preferencesSent_ = true;
  return RB_OK;
}

int32_t SinglePlayerBackend::AddPlayer(const RollbackPlayer& player, int32_t* handle) {
  if (player.number != 1) return RB_PLAYER_OUT_OF_RANGE;
  *handle = 0;
  return RB_OK;
}

int32_t SinglePlayerBackend::AddLocalInput(int32_t, const uint8_t* bytes, int32_t length) {
  if (!running_) return RB_NOT_RUNNING;
  const int32_t n = length < GAMEINPUT_MAX_BYTES ? length : GAMEINPUT_MAX_BYTES;
  for (int32_t i = 0; i < n; ++i) input_[i] |= bytes[i];
  return RB_OK;
}

int32_t SinglePlayerBackend::SynchronizeInput(uint8_t* out, int32_t length, int32_t* disconnectFlags) {
  const int32_t n = length < GAMEINPUT_MAX_BYTES ? length : GAMEINPUT_MAX_BYTES;
  if (n > 0) std::memcpy(out, input_, static_cast<size_t>(n));
  if (disconnectFlags != nullptr) *disconnectFlags = 0;
  return RB_OK;
}

int32_t SinglePlayerBackend::AdvanceFrame() {
  ++frame_;
  std::memset(input_, 0, sizeof input_);
  return RB_OK;
}

// ---- sync test ----

SyncTestBackend::SyncTestBackend(SessionListener* listener, const char*, int32_t playerCount,
                                 int32_t inputBytes, bool manualStart, bool usePreferences)
    : listener_(listener),
      playerCount_(playerCount > 0 ? playerCount : 0),
      inputBytes_(inputBytes < 0 ? 0 : (inputBytes > GAMEINPUT_MAX_BYTES ? GAMEINPUT_MAX_BYTES : inputBytes)),
      manualStart_(manualStart),
      usePreferences_(usePreferences) {
  sync_.Configure(listener, 8, 0, 0);
  current_.assign(static_cast<size_t>(playerCount_), GameInput{});
  last_.assign(static_cast<size_t>(playerCount_), GameInput{});
  for (GameInput& g : current_) g.size = inputBytes_;
  for (GameInput& g : last_) g.size = inputBytes_;
}

SyncTestBackend::~SyncTestBackend() = default;

int32_t SyncTestBackend::Poll() {
  if (!running_ && ((!manualStart_ && !usePreferences_) || startRequested_)) {
    bw::SendRunning(listener_);
    running_ = true;
  }
  return RB_OK;
}

int32_t SyncTestBackend::StartGame() {
  if (usePreferences_ && !preferencesSent_) return RB_INVALID_REQUEST;
  startRequested_ = true;
  return RB_OK;
}

int32_t SyncTestBackend::SendChat(const char* text, int32_t recipient) {
  bw::SendChat(listener_, text, recipient);
  return RB_OK;
}

int32_t SyncTestBackend::SetPlayerPreferences(const uint8_t* bytes, int32_t length, int32_t player) {
  if (!usePreferences_ || running_) return RB_INVALID_REQUEST;
  if (length > kRollbackPreferencesBytes) return RB_TOO_LARGE;
  bw::SendPreferences(listener_, player, bytes, length);
  preferencesSent_ = true;
  return RB_OK;
}

int32_t SyncTestBackend::SetPreferences(const uint8_t* bytes, int32_t length) {
  return SetPlayerPreferences(bytes, length, 0);
}

int32_t SyncTestBackend::AddPlayer(const RollbackPlayer& player, int32_t* handle) {
  if (player.number < 1 || player.number > playerCount_) return RB_PLAYER_OUT_OF_RANGE;
  *handle = player.number - 1;
  return RB_OK;
}

int32_t SyncTestBackend::AddLocalInput(int32_t handle, const uint8_t* bytes, int32_t length) {
  if (!running_) return RB_NOT_RUNNING;
  if (handle < 0 || handle >= playerCount_) return RB_PLAYER_OUT_OF_RANGE;
  GameInput& input = current_[static_cast<size_t>(handle)];
  const int32_t n = length < GAMEINPUT_MAX_BYTES ? length : GAMEINPUT_MAX_BYTES;
  for (int32_t i = 0; i < n; ++i) input.bits[i] |= bytes[i];
  return RB_OK;
}

int32_t SyncTestBackend::SyncOnFrame(bool) {
  syncFrame_ = sync_.FrameCount();
  return RB_OK;
}

// The confirmed frame: during the second run the frame being checked, else the last one ended
// (all frames of a sync test are confirmed at once).
int32_t SyncTestBackend::CurrentFrame() {
  const int32_t frame = rollingBack_ ? sync_.FrameCount() : sync_.FrameCount() - 1;
  return frame < 0 ? 0 : frame;
}

// The second run gets the inputs the first run of its frame got; the first run gets this frame's
// submissions, with the other players' bytes drawn at random when random input is on (from the
// C library's generator, which the game's own generator never shares).
int32_t SyncTestBackend::SynchronizeInput(uint8_t* out, int32_t length, int32_t* disconnectFlags) {
  const std::vector<GameInput>* source = &saved_;
  if (!rollingBack_) {
    // Frame 0's state is saved before its first simulation, so there is a frame to load back.
    if (sync_.FrameCount() == 0) sync_.SaveFrame();
    if (randomInput_ && playerCount_ > 1) {
      for (int32_t p = 1; p < playerCount_; ++p)
        for (int32_t b = 0; b < inputBytes_; ++b)
          current_[static_cast<size_t>(p)].bits[b] = static_cast<uint8_t>(std::rand() & 0xff);
    }
    source = &current_;
  }
  last_ = *source;
  // Never past the caller's buffer, whatever player count it was sized for.
  for (int32_t p = 0; p < playerCount_ && (p + 1) * inputBytes_ <= length; ++p)
    std::memcpy(out + p * inputBytes_, last_[static_cast<size_t>(p)].bits, static_cast<size_t>(inputBytes_));
  if (disconnectFlags != nullptr) *disconnectFlags = 0;
  return RB_OK;
}

// The check of one frame, in this order: save the first run's result as frame N, keep a copy of
// it and its inputs, load frame N-1, run the frame again (the listener's AdvanceFrame, which comes
// back here with rollingBack_ set and only saves), then compare the new frame N with the copy.
// A mismatch writes both states, their diff and the two checksums, and stops in a debugger when
// one is attached; without one the game goes on. Costs a load, a second simulation and a save
// per frame.
int32_t SyncTestBackend::AdvanceFrame() {
  const int32_t before = sync_.FrameCount();
  sync_.AdvanceFrame();
  for (GameInput& g : current_) std::memset(g.bits, 0, sizeof g.bits);
  if (rollingBack_) return RB_OK;

  const int32_t tested = sync_.FrameCount();
  savedFrame_ = tested;
  saved_ = last_;
  const SavedFrame& latest = sync_.LastSaved();
  savedState_.assign(latest.state, latest.state + (latest.state != nullptr ? latest.stateSize : 0));
  savedChecksum_ = latest.checksum;

  // The frames around a room change are not simulated again.
  if (before == syncFrame_ || before == syncFrame_ + 1) {
    lastVerified_ = tested;
    return RB_OK;
  }
  if (tested <= lastVerified_) return RB_OK;

  sync_.RestoreFrame(lastVerified_);
  rollingBack_ = true;
  listener_->AdvanceFrame();

  if (savedFrame_ != sync_.FrameCount()) {
    std::cerr << "Frame number " << sync_.FrameCount() << " does not match saved frame number "
              << savedFrame_ << std::endl;
    bw::BreakIntoDebugger();
  }
  const SavedFrame& again = sync_.LastSaved();
  if (again.checksum != savedChecksum_) {
    const int32_t savedLength = static_cast<int32_t>(savedState_.size());
    listener_->LogState("state-original.log", savedState_.data(), savedLength);
    listener_->LogState("state-rollback.log", again.state, again.stateSize);
    listener_->CompareStates(savedState_.data(), savedLength, again.state, again.stateSize);
    std::cerr << "Checksum for frame " << tested << " does not match saved ("
              << static_cast<int32_t>(again.checksum) << " != " << static_cast<int32_t>(savedChecksum_)
              << ")" << std::endl;
    bw::BreakIntoDebugger();
  }
  lastVerified_ = tested;
  rollingBack_ = false;
  return RB_OK;
}
