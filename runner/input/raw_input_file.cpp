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

namespace bw {
namespace {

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

}  // namespace

void Input_RawInputPack(const InputStepState& state, uint8_t* record) {
  size_t at = 0;
  EachField([&](const void* p, size_t n) { std::memcpy(record + at, p, n), at += n; }, state);
}

void Input_RawInputUnpack(const uint8_t* record, InputStepState* state) {
  size_t at = 0;
  EachField([&](const void* p, size_t n) { std::memcpy(const_cast<void*>(p), record + at, n), at += n; },
                 *state);
  state->text[1024] = 0;
}

void Input_RawInputFileOpen() {
  Input_RawInputFileClose();
  const RunnerSwitches& s = Base_Switches();
  if (!s.playback && !s.recording) return;
  // A recording is replayed frame by frame: both runs read a clock on which every frame lasts
  // one period, whatever the machine's speed.
  Base_GameClockLockToFrames(true);
  g_playback = s.playback;
  g_atEnd = false;
  g_playedFocus = true;
  g_file = File_OpenUTF8(s.inputFile.c_str(), s.playback ? "rb" : "w+b");
  if (g_file != nullptr) std::setvbuf(g_file, nullptr, _IONBF, 0);
  // A recording made before the focus track had the focus throughout, as far as it can tell.
  if (g_file != nullptr) g_focusFile = File_OpenUTF8((s.inputFile + ".focus").c_str(), s.playback ? "rb" : "w+b");
  if (g_focusFile != nullptr) std::setvbuf(g_focusFile, nullptr, _IONBF, 0);
  if (g_playback) {
    Input_PadScriptOpen();
    // The desktop cursor is the played-back one, so device space reads the recorded pointer: the
    // step state the file is read into holds it.
    if (g_file != nullptr) Graphics_DisplaySetPlaybackPointer(&Input_Step().mouseX, &Input_Step().mouseY);
  }
}

void Input_RawInputFileClose() {
  if (g_file != nullptr) std::fclose(g_file);
  if (g_focusFile != nullptr) std::fclose(g_focusFile);
  g_file = nullptr;
  g_focusFile = nullptr;
  g_playback = false;
  Base_GameClockLockToFrames(false);
  Input_PadScriptClose();
  Graphics_DisplaySetPlaybackPointer(nullptr, nullptr);
}

bool Input_RawInputFilePlaying() { return g_file != nullptr && g_playback; }

bool Input_RawInputFilePlaybackEnded() { return Input_RawInputFilePlaying() && g_atEnd; }

bool Input_RawInputFileReadStep(InputStepState* state) {
  if (!Input_RawInputFilePlaying() || g_atEnd) return false;
  uint8_t record[kRawInputRecordSize];
  if (std::fread(record, 1, sizeof record, g_file) != sizeof record) {
    // The held keys of the last record stay held; the step's edges were already cleared.
    g_atEnd = true;
    return false;
  }
  Input_RawInputUnpack(record, state);
  // The step's focus; a lost focus is the system pause the recording saw, on the same step.
  if (int focus = 0; g_focusFile != nullptr && (focus = std::fgetc(g_focusFile)) != EOF) {
    const bool focused = focus != 0;
    if (g_playedFocus && !focused) OS_RequestPauseEvent();
    g_playedFocus = focused;
  }
  return true;
}

bool Input_RawInputFileFocused(bool windowHas) { return Input_RawInputFilePlaying() ? g_playedFocus : windowHas; }

void Input_RawInputFileWriteStep(const InputStepState& state) {
  if (g_file == nullptr || g_playback) return;
  uint8_t record[kRawInputRecordSize];
  Input_RawInputPack(state, record);
  std::fwrite(record, 1, sizeof record, g_file);
  std::fflush(g_file);
  if (g_focusFile != nullptr) std::fputc(Graphics_WindowBlock()->hasFocus != 0 ? 1 : 0, g_focusFile);
}

}  // namespace bw
