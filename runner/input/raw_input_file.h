#pragma once
// The raw frame file of "-record" and "-playback": the whole keyboard and mouse step state of
// every step, 5,146 bytes a step, back to back. Pads are played back from a script beside it
// (pad_script.h), and the window's focus from the focus track beside it (`<file>.focus`, one byte
// a step, 1 while the window had the focus): a replay sees the focus the recording saw, whatever
// the replaying window's, so a game that pauses when it loses the focus pauses where it did.

#include <cstdint>

namespace bw {

struct InputStepState;

constexpr int32_t kRawInputRecordSize = 5146;

// Opens the file the command line named ("-playback" wins over "-record"), closing one left
// open; playback also opens the pad script beside it, and closing unplugs its pads.
void Input_RawInputFileOpen();
void Input_RawInputFileClose();
// True in playback mode, also once the file has run out (the last record then stays).
bool Input_RawInputFilePlaying();
// True once the played-back file has run out (a driven run's input has ended).
bool Input_RawInputFilePlaybackEnded();
// Reads the next record into the step state; false at the end of the file.
bool Input_RawInputFileReadStep(InputStepState* state);
// Appends the step state when recording.
void Input_RawInputFileWriteStep(const InputStepState& state);

// Whether the window has the focus as the game is to see it: the recorded focus of the step in
// playback (held when a recording has no focus track), else `windowHas`.
bool Input_RawInputFileFocused(bool windowHas);

// One record in the file's layout, and back.
void Input_RawInputPack(const InputStepState& state, uint8_t* record);
void Input_RawInputUnpack(const uint8_t* record, InputStepState* state);

}  // namespace bw
