#pragma once
// The audio library's interface core: result codes and the last-error text, initialisation,
// the per-frame tick and shutdown, the device format, the falloff model, the listener entry
// points and the decibel conversions. Every entry point runs on the game's main thread.
#include <cstdint>

enum VxAL_Result : int32_t {
  VxAL_Ok = 0,
  VxAL_Failed = 1,
  VxAL_NotInitialised = 2,
  VxAL_MissingArgument = 3,
  VxAL_InvalidOperation = 4,
  VxAL_InvalidHandle = 5,
  VxAL_InvalidSoundInstance = 6,
  VxAL_InvalidValue = 7,
  VxAL_NothingPending = 8,
};

// Formats the text into the library's last error (1,023 characters at most) and returns code.
int32_t VxAL_SetLastError(int32_t code, const char* format, ...);
const char* VxAL_GetLastError();

int32_t VxAL_Init();
int32_t VxAL_Tick();
// One pass of the decoding work that runs on the main thread.
int32_t VxAL_SubTick();
int32_t VxAL_Quit();
int32_t VxAL_EngineIsAvailable(int32_t* out);
// The oldest playback-ended event: 3 without an out-pointer, 8 when there is none.
struct PlaybackEvent;
int32_t VxAL_GetNextPlaybackEvent(PlaybackEvent* out);
int32_t VxAL_DbToLin(double decibels, double* out);
int32_t VxAL_LinToDb(double value, double* out);
// {sample rate, channel count} of the current output device, {0, 0} without one.
void VxAL_GetDeviceFormat(int32_t out[2]);
int32_t VxAL_EngineSetFalloffModel(int32_t model);

int32_t VxAL_ListenerGetGain(int32_t index, float* out);
int32_t VxAL_ListenerSetGain(int32_t index, float gain);
int32_t VxAL_ListenerSetPosition(int32_t index, float x, float y, float z);
int32_t VxAL_ListenerSetVelocity(int32_t index, float x, float y, float z);
int32_t VxAL_ListenerSetOrientation(int32_t index, float ax, float ay, float az, float ux,
                                    float uy, float uz);

// The library's falloff model (0 to 8) as an AL distance model; -1 (logged) for other values.
int Audio_FalloffToDistanceModel();
// Generates the source-name array of count device sources.
void Audio_CreateSources(int count);
// Deletes the sources of the source-name array and frees it.
void Audio_DeleteSources();

namespace bw {
// The device source names of the voice slots.
const int32_t* Audio_SourceNames(int* count);
}  // namespace bw
