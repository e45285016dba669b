#pragma once
// The engine's one way into the audio library: a guarded wrapper per library entry point (see
// audio_wrappers.h), the life cycle (start with the runner's own services, the per-frame tick
// that turns the library's notifications into asynchronous events, shutdown), and the report that
// turns every library result code into a console line or a script runtime error.
#include <cstdint>

// Starts the library unless audio is disabled ("-noaudio"); the initialised flag is set whatever
// the library answered.
void Audio_Init();
void Audio_Quit();
void Audio_Tick();
void Audio_SubTick();
// Posts the "audio_system_status" event once the game has started.
void Audio_PostSystemStatus();
void Audio_SetThrowOnError(bool on);
// Codes 0 and 8 pass silently; 1, 2, 3 and 6 print the library's text; 4, 5, 7 and unknown codes
// raise it as a runtime error while throw-on-error is set, else print it. Returns the code.
int32_t Audio_ReportError(int32_t code, const char* context);

namespace bw {
bool Audio_IsDisabled();
bool Audio_IsInitialised();
// The wrapper guard: true (the caller returns its off value) when audio is disabled (silently)
// or the library is not initialised (with the warning naming the wrapper).
bool Audio_Blocked(const char* wrapper);
// The name of a registered sound, null when the id names none (nothing reported).
const char* Audio_AssetName(int32_t id);
// Test support: marks the interface started without starting the library.
void Audio_SetInitialisedForTests(bool on);
// The code's report text, or null for the codes that pass silently.
const char* Audio_ErrorText(int32_t code);
// Sounds streamed from files already found, so a play tests the file once.
bool Audio_StreamedSoundKnown(int32_t id);
void Audio_StreamedSoundAdd(int32_t id);
void Audio_StreamedSoundRemove(int32_t id);
}  // namespace bw
