#include "runner/input/raw_input_file.h"

#include <cstdio>
#include <cstring>

#include "platform/sdl_window.h"
#include "runner/input/input_state.h"
#include "runner/input/os_pause_state.h"
#include "runner/input/pad_script.h"
#include "runner/graphics/display_state.h"
#include "runner/io/file_sandbox.h"
#include "runner/base/command_line.h"
#include "runner/base/game_clock.h"
#include "runner/base/shared_runner_block.h"
#include "runner/graphics/window_record.h"

namespace bw::raw_input_file_detail {

std::FILE* g_file = nullptr;
std::FILE* g_focusFile = nullptr;
bool g_playback = false;
bool g_atEnd = false;
bool g_playedFocus = true;  // the focus of the step played back

// Fields in file order; the host is little-endian like the file.
template <typename F>
void EachField(F&& f, const InputStepState& s) {
  f(&s.lastChar, 4);
  f(s.text, sizeof s.text);
  f(&s.lastKey, 4);
  f(&s.key, 4);
  f(s.keyHeld, 256);
  f(s.keyReleased, 256);
  f(s.keyPressed, 256);
  f(s.lastButton, sizeof s.lastButton);
  f(s.button, sizeof s.button);
  f(s.buttonHeld, 50);
  f(s.buttonReleased, 50);
  f(s.buttonPressed, 50);
  f(s.wheelUp, 10);
  f(s.wheelDown, 10);
  f(&s.screenX, 4);
  f(&s.screenY, 4);
  f(&s.mouseX, 4);
  f(&s.mouseY, 4);
}

}  // namespace bw::raw_input_file_detail

namespace bw {

namespace rif = raw_input_file_detail;

void RawInput_Pack(const InputStepState& state, uint8_t* record) {
  size_t at = 0;
  rif::EachField([&](const void* p, size_t n) { std::memcpy(record + at, p, n), at += n; }, state);
}

void RawInput_Unpack(const uint8_t* record, InputStepState* state) {
  size_t at = 0;
  rif::EachField([&](const void* p, size_t n) { std::memcpy(const_cast<void*>(p), record + at, n), at += n; },
                 *state);
  state->text[1024] = 0;
}

void RawInputFile_Open() {
  RawInputFile_Close();
  const RunnerSwitches& s = Switches();
  if (!s.playback && !s.recording) return;
  // A recording is replayed frame by frame: both runs read a clock on which every frame lasts
  // one period, whatever the machine's speed.
  GameClock_LockToFrames(true);
  rif::g_playback = s.playback;
  rif::g_atEnd = false;
  rif::g_playedFocus = true;
  rif::g_file = File_OpenUTF8(s.inputFile.c_str(), s.playback ? "rb" : "w+b");
  if (rif::g_file != nullptr) std::setvbuf(rif::g_file, nullptr, _IONBF, 0);
  // A recording made before the focus track had the focus throughout, as far as it can tell.
  if (rif::g_file != nullptr) rif::g_focusFile = File_OpenUTF8((s.inputFile + ".focus").c_str(), s.playback ? "rb" : "w+b");
  if (rif::g_focusFile != nullptr) std::setvbuf(rif::g_focusFile, nullptr, _IONBF, 0);
  if (rif::g_playback) {
    PadScript_Open();
    // The desktop cursor is the played-back one, so device space reads the recorded pointer: the
    // step state the file is read into holds it.
    if (rif::g_file != nullptr) Display_SetPlaybackPointer(&Input_Step().mouseX, &Input_Step().mouseY);
  }
}

void RawInputFile_Close() {
  if (rif::g_file != nullptr) std::fclose(rif::g_file);
  if (rif::g_focusFile != nullptr) std::fclose(rif::g_focusFile);
  rif::g_file = nullptr;
  rif::g_focusFile = nullptr;
  rif::g_playback = false;
  GameClock_LockToFrames(false);
  PadScript_Close();
  Display_SetPlaybackPointer(nullptr, nullptr);
}

bool RawInputFile_Playing() { return rif::g_file != nullptr && rif::g_playback; }

bool RawInputFile_PlaybackEnded() { return RawInputFile_Playing() && rif::g_atEnd; }

bool RawInputFile_ReadStep(InputStepState* state) {
  if (!RawInputFile_Playing() || rif::g_atEnd) return false;
  uint8_t record[kRawInputRecordSize];
  if (std::fread(record, 1, sizeof record, rif::g_file) != sizeof record) {
    // The held keys of the last record stay held; the step's edges were already cleared.
    rif::g_atEnd = true;
    return false;
  }
  RawInput_Unpack(record, state);
  // The step's focus; a lost focus is the system pause the recording saw, on the same step.
  if (int focus = 0; rif::g_focusFile != nullptr && (focus = std::fgetc(rif::g_focusFile)) != EOF) {
    const bool focused = focus != 0;
    if (rif::g_playedFocus && !focused) OS_RequestPauseEvent();
    rif::g_playedFocus = focused;
  }
  return true;
}

bool RawInputFile_Focused(bool windowHas) { return RawInputFile_Playing() ? rif::g_playedFocus : windowHas; }

void RawInputFile_WriteStep(const InputStepState& state) {
  if (rif::g_file == nullptr || rif::g_playback) return;
  uint8_t record[kRawInputRecordSize];
  RawInput_Pack(state, record);
  std::fwrite(record, 1, sizeof record, rif::g_file);
  std::fflush(rif::g_file);
  if (rif::g_focusFile != nullptr) std::fputc(Window_Block()->hasFocus != 0 ? 1 : 0, rif::g_focusFile);
}

}  // namespace bw
