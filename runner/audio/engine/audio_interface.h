#pragma once
// The engine's one way into the audio library: a guarded wrapper per library entry point (see
// audio_wrappers.h), the life cycle (start with the runner's own services, the per-frame tick
// that turns the library's notifications into asynchronous events, shutdown), and the report that
// turns every library result code into a console line or a script runtime error (audio_guard.h).
#include <cstdint>

#include "runner/audio/engine/audio_guard.h"

namespace bw {
// Starts the library unless audio is disabled ("-noaudio"); the initialised flag is set whatever
// the library answered.
void Audio_Init();
void Audio_Quit();
void Audio_Tick();
void Audio_SubTick();
// Posts the "audio_system_status" event once the game has started.
void Audio_PostSystemStatus();

// The name of a registered sound, null when the id names none (nothing reported).
const char* Audio_AssetName(int32_t id);
// Sounds streamed from files already found, so a play tests the file once.
bool Audio_StreamedSoundKnown(int32_t id);
void Audio_StreamedSoundAdd(int32_t id);
void Audio_StreamedSoundRemove(int32_t id);
}  // namespace bw
