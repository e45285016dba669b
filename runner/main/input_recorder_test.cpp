/*
 * Records input and plays it back, then compares what each frame sees. Push queues SDL events,
 * Step takes them in as one frame, and Snapshot turns the resulting input state into a string that
 * can be compared. Two mechanisms are covered: the InputRecorder, driven by direct calls, and the
 * raw frame file, chosen through the runner switches before Input_Init. The remaining tests feed
 * the recorder damaged or cut data built with Pack.
 */
#include "runner/input/input_recorder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runner/input/input_state.h"
#include "runner/io/buffer.h"
#include "runner/io/buffer_table.h"
#include "tests/fixtures/runner/io/io_files_test_support.h"
#include "runner/io/random_gen.h"
#include "runner/base/command_line.h"
#include "runner/base/shared_runner_block.h"
#include "runner/main/window_create.h"
#include "runner/input/window_events.h"
#include "runner/graphics/window_placement.h"

namespace bw::input_recorder_test {

// What a frame of the game sees of the input, and the random number it draws.
std::string Snapshot() {
  const InputStepState& s = Input_Step();
  // Reads 768 bytes from the start of keyHeld, so it runs on into the members that follow; the
  // sizes here and in the next two lines depend on the layout of InputStepState.
  std::string out(reinterpret_cast<const char*>(s.keyHeld), 256 * 3);
  out.append(reinterpret_cast<const char*>(s.buttonHeld), 150);
  out.append(reinterpret_cast<const char*>(s.wheelUp), 20);
  for (int32_t v : {s.key, s.lastKey, s.button[0], s.lastButton[0], Input_PointerX(0), Input_PointerY(0)})
    out += std::to_string(v) + ",";
  // Drawing moves the generator on, so Snapshot has to be called exactly once per frame, both when
  // recording and when playing back.
  out += std::to_string(Random_Next());
  return out;
}

class InputRecording : public testing_io::GameFolders {
 protected:
  void SetUp() override {
    GameFolders::SetUp();
    block_ = *Graphics_WindowBlock();
    bw::Window_Create(320, 240);
    ASSERT_TRUE(Window_Exists());
    Input_RecorderGet().Reset();
    Input_Init();
    Step();
  }
  void TearDown() override {
    Input_RecorderGet().Reset();
    IO_Shutdown();
    Window_Destroy();
    Input_WindowResetEventState();
    *Graphics_WindowBlock() = block_;
    Graphics_WindowState() = WindowState{};
    GameFolders::TearDown();
  }
  static void Step() {
    Input_WindowPumpEvents();
    IO_Update();
  }
  // a and b are the key symbol and scancode for keys, and the position for motion. For buttons a
  // is the button, and the position is fixed at 7, 9.
  static void Push(Uint32 type, int32_t a, int32_t b = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
      e.key.keysym.sym = a;
      e.key.keysym.scancode = static_cast<SDL_Scancode>(b);
    } else if (type == SDL_MOUSEMOTION) {
      e.motion.x = a;
      e.motion.y = b;
    } else {
      e.button.button = static_cast<Uint8>(a);
      e.button.x = 7;
      e.button.y = 9;
    }
    SDL_PushEvent(&e);
  }
  // Compressed bytes of a hand-made recording body.
  static std::vector<uint8_t> Pack(const std::vector<int32_t>& words) {
    const int32_t index = Buffer_Create(64, buffer_grow, 1);
    IBuffer* b = Buffer_Get(index);
    for (int32_t w : words) Io_BufferWriteNumber(b, buffer_s32, w);
    int32_t size = 0;
    // The compressed block is the caller's to free; it is copied into the vector first.
    uint8_t* packed = b->Compress(0, b->m_Position, size);
    std::vector<uint8_t> out(packed, packed + size);
    std::free(packed);
    Buffer_Free(index);
    return out;
  }
  SharedRunnerBlock block_;
};

TEST_F(InputRecording, PlayedBackInputReproducesTheRecordedFrames) {
  Random_SetSeed(99);
  InputRecorder& rec = Input_RecorderGet();
  rec.StartRecording(7);
  ASSERT_TRUE(rec.Recording());
  std::vector<std::string> recorded;
  // Keys go down in frames 0, 3, 6 and 9. Releases in frames 1, 5 and 9 name the key of the frame
  // before, so only the first matches a pressed key; the others stay held, and the snapshots cover
  // long holds too.
  for (int frame = 0; frame < 12; ++frame) {
    if (frame % 3 == 0) Push(SDL_KEYDOWN, SDLK_a + frame, SDL_SCANCODE_A + frame);
    if (frame % 4 == 1) Push(SDL_KEYUP, SDLK_a + frame - 1, SDL_SCANCODE_A + frame - 1);
    if (frame == 2) Push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    if (frame == 5) Push(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    Push(SDL_MOUSEMOTION, 10 + frame * 3, 20 + frame);
    Step();
    recorded.push_back(Snapshot());
  }
  rec.Save("run.rec");
  EXPECT_FALSE(rec.Recording());
  EXPECT_EQ(rec.FrameCount(), 12);

  // A fresh run with other random numbers and nothing typed.
  rec.Reset();
  Input_Init();
  Step();
  // Differs from the seed used while recording. The snapshots contain random draws, so they match
  // only if playback restores the recorded generator state.
  Random_SetSeed(12345);
  ASSERT_TRUE(rec.LoadPlayback("run.rec"));
  rec.StartPlayback();
  for (int frame = 0; frame < 12; ++frame) {
    Push(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_Z);  // real typing is overwritten by the recording
    Step();
    EXPECT_EQ(Snapshot(), recorded[frame]) << "frame " << frame;
  }
  // The twelfth frame doesn't end playback; the next step does, when it finds no more data.
  EXPECT_TRUE(rec.Playing());
  Step();
  EXPECT_FALSE(rec.Playing());  // the data ran out
}

TEST_F(InputRecording, AnEmptyRecordingEndsAtItsFirstPlayedStep) {
  InputRecorder& rec = Input_RecorderGet();
  rec.StartRecording(0);
  rec.StartRecording(0);  // refused while recording
  rec.Save("empty.rec");
  ASSERT_TRUE(rec.LoadPlayback("empty.rec"));
  EXPECT_EQ(rec.FrameCount(), 0);
  // No frame was recorded, so playback counts as running until a step tries to read one.
  rec.StartPlayback();
  rec.StartRecording(3);  // refused while playing
  EXPECT_FALSE(rec.Recording());
  Step();
  EXPECT_FALSE(rec.Playing());
}

TEST_F(InputRecording, DamagedRecordingsAreRefusedAndChangeNothing) {
  // Three words and the 16 that follow make a 19-word start; cut keeps 6 of them and so ends among
  // the 16.
  std::vector<int32_t> header = {kInputRecordingVersion, 5, 0};
  for (int i = 0; i < 16; ++i) header.push_back(i);
  const std::vector<int32_t> cut(header.begin(), header.begin() + 6);
  std::vector<int32_t> badIndex = header;
  // 99 is far beyond the 16 words. Four more words are added so that the index, not a short body,
  // is the reason for the refusal.
  badIndex[2] = 99;
  badIndex.insert(badIndex.end(), {0, 0, 0, 0});
  const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'};
  std::vector<uint8_t> halfStream = Pack(header);
  halfStream.resize(halfStream.size() / 2);
  const std::vector<std::vector<uint8_t>> cases = {
      garbage, halfStream, Pack({1, 2, 3}), Pack(cut), Pack(badIndex), {}};
  InputRecorder& rec = Input_RecorderGet();
  Random_SetSeed(7);
  // The first draw after seed 7. Each case seeds again, so a refused recording that had touched
  // the generator would give another number.
  const uint32_t expected = Random_Next();
  for (size_t i = 0; i < cases.size(); ++i) {
    Random_SetSeed(7);
    EXPECT_FALSE(rec.LoadPlaybackBytes(cases[i].data(), static_cast<int32_t>(cases[i].size()))) << i;
    EXPECT_EQ(Random_Next(), expected) << i;  // the random generator was left alone
  }
  EXPECT_FALSE(rec.LoadPlayback("missing.rec"));
}

TEST_F(InputRecording, ACutFrameEndsPlaybackInsteadOfReadingPastTheData) {
  std::vector<int32_t> body = {kInputRecordingVersion, 5, 0};
  for (int i = 0; i < 16; ++i) body.push_back(i);
  body.insert(body.end(), {0, 3, 1});  // reserved, 3 frames, device 0 only
  body.push_back(0);                   // an empty text's length
  // A frame takes 20 words here, so 30 words hold one and a half of the 3 frames announced.
  for (int i = 0; i < 30; ++i) body.push_back(1);  // a frame and a half
  const std::vector<uint8_t> bytes = Pack(body);
  InputRecorder& rec = Input_RecorderGet();
  ASSERT_TRUE(rec.LoadPlaybackBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
  rec.StartPlayback();
  // The limit of 4 is above the announced 3 frames, so playback that failed to stop would end the
  // loop and fail the check, not hang.
  for (int i = 0; i < 4 && rec.Playing(); ++i) Step();
  EXPECT_FALSE(rec.Playing());
}

TEST_F(InputRecording, TheRawFrameFileReplaysEveryStepAndKeepsTheLastOneHeld) {
  RunnerSwitches& sw = Base_Switches();
  // The switches are global, so a copy is kept and written back at the end; otherwise later tests
  // would start in playback mode.
  const RunnerSwitches saved = sw;
  sw.recording = true;
  sw.inputFile = root_ + "frames.raw";
  // Called again after the switches are set, both here and before playback, since that is where
  // the run picks up its input mode.
  Input_Init();
  std::vector<std::string> recorded;
  for (int frame = 0; frame < 6; ++frame) {
    if (frame == 1) Push(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q);
    if (frame == 3) Push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    Step();
    // 768 bytes of keys plus 150 and 20 make the 938 bytes kept. Cutting there drops the numbers
    // as well as the random draw, which this file is not expected to reproduce.
    recorded.push_back(Snapshot().substr(0, 256 * 3 + 170));  // the input, not the random draw
  }
  IO_EndRun();
  // One record of 5146 bytes per step, 30876 in all. The file is read only after IO_EndRun has
  // finished the recording.
  EXPECT_EQ(Read(root_ + "frames.raw").size(), 6u * 5146u);
  sw.recording = false;
  sw.playback = true;
  Input_Init();
  for (int frame = 0; frame < 6; ++frame) {
    Push(SDL_KEYDOWN, SDLK_z, SDL_SCANCODE_Z);  // typing has no effect while playing back
    Step();
    EXPECT_EQ(Snapshot().substr(0, 256 * 3 + 170), recorded[frame]) << "frame " << frame;
  }
  Step();  // the file has run out: held keys stay held, no edges
  // 81 is Q, pressed in frame 1 and never released, so it is still down without counting as newly
  // pressed. 90 is the Z typed during playback, which must not come through.
  EXPECT_TRUE(IO_KeyDown(81));
  EXPECT_FALSE(IO_KeyPressed(81));
  EXPECT_FALSE(IO_KeyDown(90));
  IO_EndRun();
  sw = saved;
}

}  // namespace bw::input_recorder_test
