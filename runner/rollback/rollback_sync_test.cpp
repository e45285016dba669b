// The rollback core: the state checksum, the ring of saved frames, the input record's limits,
// the log's environment switches, and the back ends' answers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runner/rollback/rollback_backends.h"
#include "runner/rollback/rollback_listener.h"
#include "runner/rollback/rollback_sync.h"

namespace bw::rollback_sync_test {

// Pins exact sums, so a change to the word size, signedness or folding shows up. For abc on a
// little-endian machine, the word 0x6261 folds both sums to 0x6261; the odd byte 0x63 then makes
// them 0x62c4 and 0xc525, giving 0xc52562c4. Empty input keeps both starting values of 0xffff.
TEST(RollbackChecksum, KnownSums) {
  struct Case {
    std::vector<uint8_t> bytes;
    uint32_t sum;
  };
  const Case cases[] = {
      {{'a', 'b', 'c'}, 0xc52562c4u},
      {{}, 0xffffffffu},
  };
  for (const Case& c : cases) EXPECT_EQ(Sync_Checksum(c.bytes.data(), static_cast<int32_t>(c.bytes.size())), c.sum);
  // An odd last byte counts once, unsigned: 0xff and 0x7f differ.
  const uint8_t a[] = {1, 2, 0xff}, b[] = {1, 2, 0x7f};
  // The low halves come out as 0x0300 and 0x0280; read as signed, 0xff would subtract 1 instead.
  EXPECT_NE(Sync_Checksum(a, 3), Sync_Checksum(b, 3));
  // Long states cross the 360-word blocks: one changed word changes the sum.
  std::vector<uint8_t> big(5000, 0x5a);
  // 5000 bytes are 2500 words: six full blocks and one of 340. Byte 3001 belongs to word 1500, in
  // the fifth block.
  const uint32_t before = Sync_Checksum(big.data(), 5000);
  big[3001] ^= 1;
  EXPECT_NE(Sync_Checksum(big.data(), 5000), before);
}

// A listener that saves a counter as the state and records what was loaded.
class CountingListener : public SessionListener {
 public:
  int32_t value = 0;
  std::vector<int32_t> loaded;
  int32_t frames = 0;
  // The block passes to the ring slot, which gives it back through FreeBlock, so it must come from
  // malloc. The id list stays null and is never freed.
  bool SaveState(uint8_t** bytes, int32_t* length, int32_t** idList, int32_t* idListLength) override {
    *bytes = static_cast<uint8_t*>(std::malloc(4));
    std::memcpy(*bytes, &value, 4);
    *length = 4;
    *idList = nullptr;
    *idListLength = 0;
    return true;
  }
  bool CompressState(const uint8_t*, int32_t, uint8_t**, int32_t*) override { return false; }
  // Puts the saved counter back into value, so the listener's state really returns to the loaded
  // frame, and notes it for the test to check.
  bool LoadState(const uint8_t* bytes, int32_t, const int32_t*, int32_t) override {
    std::memcpy(&value, bytes, 4);
    loaded.push_back(value);
    return true;
  }
  bool DecompressState(const uint8_t*, int32_t, uint8_t**, int32_t*) override { return false; }
  bool LogState(const char*, const uint8_t*, int32_t) override { return false; }
  bool CompareStates(const uint8_t*, int32_t, const uint8_t*, int32_t) override { return true; }
  void* AllocateBlock(int32_t size) override { return std::malloc(static_cast<size_t>(size)); }
  void FreeBlock(void* block) override { std::free(block); }
  // Runs the frame again the way the game would: inputs, then the back end's frame advance.
  bool AdvanceFrame() override {
    // Without a back end there is nothing to run again, so the frame counts as done.
    if (backend == nullptr) return true;
    uint8_t out[64] = {};
    int32_t flags = 0;
    backend->SynchronizeInput(out, sizeof out, &flags);
    backend->AdvanceFrame();
    return true;
  }
  // Not owned; a test that sets it must clear it before the back end is destroyed.
  Backend* backend = nullptr;
  bool OnEvent(const RollbackEvent& e) override {
    events.push_back(e.id);
    return true;
  }
  bool PlayersReady() override { return true; }
  std::vector<int32_t> events;
};

TEST(RollbackSync, RingKeepsTheLatest22FramesAndLoadsThemBack) {
  // Declared before the Sync, so it is destroyed after it: the Sync's destructor still frees its
  // blocks through the listener.
  CountingListener listener;
  Sync sync;
  // With no players no input queue is built, so the input size of 0 never reaches the assertion in
  // GameInput::Init.
  sync.Configure(&listener, 8, 0, 0);
  sync.SaveFrame();
  for (int i = 1; i <= 21; ++i) {
    // Set before the advance, because AdvanceFrame raises the frame number and saves at once:
    // frame i holds i * 10. Frames 0 to 21 fill the 22 slots exactly.
    listener.value = i * 10;
    sync.AdvanceFrame();
  }
  EXPECT_EQ(sync.LastSaved().frame, 21);
  sync.RestoreFrame(5);
  EXPECT_EQ(listener.loaded, (std::vector<int32_t>{50}));
  // Loading also moves the current frame back, so the next advance would save frame 6 again.
  EXPECT_EQ(sync.FrameCount(), 5);
}

// Frame 22 lands in slot 22 % 22 = 0, so the slot's number no longer matches the requested 0. The
// assertion ends the process with code 0, so the death test also matches the report on standard
// error.
TEST(RollbackSyncDeathTest, RestoringAnOverwrittenFrameAsserts) {
  EXPECT_EXIT(
      {
        CountingListener listener;
        Sync sync;
        sync.Configure(&listener, 8, 0, 0);
        sync.SaveFrame();
        for (int i = 1; i <= 22; ++i) sync.AdvanceFrame();  // frame 22 takes entry 0
        sync.RestoreFrame(0);
      },
      testing::ExitedWithCode(0), "Assertion: state->frame == frame @ multiplayer/lib/sync:273");
}

TEST(RollbackSyncDeathTest, InputRecordsHoldAtMost30Bytes) {
  GameInput ok;
  ok.Init(nullptr, 30);
  EXPECT_EQ(ok.size, 30);
  // The star is escaped because the expected text is a regular expression.
  EXPECT_EXIT(GameInput().Init(nullptr, 31), testing::ExitedWithCode(0),
              "Assertion: new_size <= GAMEINPUT_MAX_BYTES \\* GAMEINPUT_MAX_PLAYERS");
}

TEST(RollbackLog, EnvironmentSwitches) {
  struct Case {
    const char* value;
    bool on;
  };
  // Numbers are read by their leading digits, so 12abc counts as 12, while yes reads as 0 and is
  // not the word true.
  const Case cases[] = {{"1", true}, {"TRUE", true}, {"true", true}, {"yes", false}, {"0", false}, {"12abc", true}};
  for (const Case& c : cases) {
    setenv("bw_rollback_test_flag", c.value, 1);
    EXPECT_EQ(Rollback_EnvFlag("bw_rollback_test_flag"), c.on) << c.value;
  }
  unsetenv("bw_rollback_test_flag");
  EXPECT_FALSE(Rollback_EnvFlag("bw_rollback_test_flag"));
}

TEST(RollbackBackends, ResultCodes) {
  CountingListener listener;
  SyncTestBackend sync(&listener, "game", 2, 2, false, true);
  uint8_t input[2] = {1, 2};
  // Starts at a value the successful call must replace.
  int32_t handle = -1;
  EXPECT_EQ(sync.AddPlayer({0, 3}, &handle), RB_PLAYER_OUT_OF_RANGE);
  EXPECT_EQ(sync.AddPlayer({1, 2}, &handle), RB_OK);
  EXPECT_EQ(handle, 1);
  EXPECT_EQ(sync.AddLocalInput(0, input, 2), RB_NOT_RUNNING);
  EXPECT_EQ(sync.StartGame(), RB_INVALID_REQUEST) << "preferences first";
  std::vector<uint8_t> prefs(801, 0);
  // 800 bytes is the largest size accepted; one more is refused.
  EXPECT_EQ(sync.SetPreferences(prefs.data(), 801), RB_TOO_LARGE);
  EXPECT_EQ(sync.SetPreferences(prefs.data(), 800), RB_OK);
  EXPECT_EQ(sync.StartGame(), RB_OK);
  sync.Poll();
  EXPECT_EQ(listener.events, (std::vector<int32_t>{1014, 1003}));
  // Ten bytes is well within the limit, so the refusal comes from the game already running.
  EXPECT_EQ(sync.SetPreferences(prefs.data(), 10), RB_INVALID_REQUEST) << "running";

  SinglePlayerBackend single(&listener, false, false);
  EXPECT_EQ(single.SetPreferences(prefs.data(), 10), RB_INVALID_REQUEST);
  EXPECT_EQ(single.AddPlayer({0, 2}, &handle), RB_PLAYER_OUT_OF_RANGE);
  EXPECT_EQ(single.CurrentFrame(), -1);
  single.Poll();
  EXPECT_EQ(single.AddLocalInput(0, input, 2), RB_OK);
  // Passes only the second byte, 2, for the same frame. Combined with the earlier 1 it gives 3; if
  // the last input won, out[0] would be 2.
  EXPECT_EQ(single.AddLocalInput(0, input + 1, 1), RB_OK);
  uint8_t out[2] = {};
  // Starts non-zero, so the 0 checked below must have been written by the call.
  int32_t flags = -1;
  single.SynchronizeInput(out, 2, &flags);
  EXPECT_EQ(out[0], 3) << "inputs of one frame combine";
  EXPECT_EQ(flags, 0);
  single.AdvanceFrame();
  EXPECT_EQ(single.CurrentFrame(), 0);
  EXPECT_EQ(single.SetRandomInput(true), RB_UNSUPPORTED);
}

TEST(RollbackBackends, SyncTestRandomInputFillsTheOtherPlayers) {
  CountingListener listener;
  for (bool random : {false, true}) {
    SyncTestBackend sync(&listener, "game", 2, 2, false, false);
    // Lets frames the back end simulates again go through the listener back into this same back
    // end.
    listener.backend = &sync;
    sync.SetRandomInput(random);
    sync.Poll();
    bool changed = false;
    for (int frame = 0; frame < 8; ++frame) {
      uint8_t local[2] = {0x5, 0};
      sync.AddLocalInput(0, local, 2);
      uint8_t out[4] = {};
      int32_t flags = 0;
      sync.SynchronizeInput(out, 4, &flags);
      EXPECT_EQ(out[0], 0x5);
      // Two bytes per player: out[0] and out[1] are the local player's, the rest the other's. A
      // random draw may be zero, so a change in any of the eight frames is enough.
      changed = changed || out[2] != 0 || out[3] != 0;
      sync.AdvanceFrame();
    }
    // The back end dies at the end of this pass, while the listener lives on into the next.
    listener.backend = nullptr;
    EXPECT_EQ(changed, random);
  }
}

}  // namespace bw::rollback_sync_test
