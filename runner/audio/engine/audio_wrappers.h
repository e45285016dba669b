#pragma once
// The engine's guarded wrappers of the audio library's entry points. Each returns its off value
// (nothing, false, 0, -1, or the value noted) silently while audio is disabled, with a warning
// while the library is not initialised, and when the library call fails (its result code is
// reported through Audio_ReportError). They take and return plain values, never script values.
#include <cstdint>
#include <vector>

struct SoundPlayRequest;
struct VoiceDebugInfo;

namespace bw {
// Sounds and voices.
int32_t Audio_SoundPlay(const SoundPlayRequest& request);
void Audio_SoundStop(int32_t id);
void Audio_SoundStopAll(bool immediate);
void Audio_SoundPause(int32_t id);
void Audio_SoundPauseAll();
void Audio_SoundResume(int32_t id);
void Audio_SoundResumeAll();
bool Audio_SoundIsPlaying(int32_t id);
bool Audio_SoundIsPaused(int32_t id);
bool Audio_SoundExists(int32_t id);
float Audio_SoundGetDuration(int32_t id);  // -1 off
float Audio_SoundGetGain(int32_t id);
void Audio_SoundSetGain(int32_t id, double gain, double milliseconds);
float Audio_SoundGetPitch(int32_t id);  // 1 off
void Audio_SoundSetPitch(int32_t id, double pitch);
float Audio_SoundGetPlaybackPosition(int32_t id);
void Audio_SoundSetPlaybackPosition(int32_t id, double seconds);
uint32_t Audio_SoundGetListenerMask(int32_t id);
void Audio_SoundSetListenerMask(int32_t id, uint32_t mask);
const char* Audio_SoundGetName(int32_t id);  // "<undefined>" off or unnamed
int32_t Audio_SoundGetType(int32_t id);
int32_t Audio_SoundGetGroupId(int32_t id);
int32_t Audio_SoundGetIdFromVoice(int32_t voice);
void Audio_SoundList(std::vector<int32_t>& list);
int32_t Audio_Find(const char* name);  // not reported
double Audio_LoopGetStart(int32_t id);
void Audio_LoopSetStart(int32_t id, double seconds);
double Audio_LoopGetEnd(int32_t id);
void Audio_LoopSetEnd(int32_t id, double seconds);
bool Audio_LoopGetState(int32_t id);
void Audio_LoopSetState(int32_t id, bool on);
int32_t Audio_StreamCreate(const char* name);
int32_t Audio_StreamFree(int32_t id);  // 1 or -1

// Audio groups.
bool Audio_GroupLoad(int32_t group);
bool Audio_GroupUnload(int32_t group);
bool Audio_GroupIsLoaded(int32_t group);
double Audio_GroupGetLoadProgress(int32_t group);
const char* Audio_GroupGetName(int32_t group);  // "<undefined>" off
float Audio_GroupGetGain(int32_t group);
void Audio_GroupSetGain(int32_t group, double gain, double milliseconds);
void Audio_GroupStopAll(int32_t group);
std::vector<int32_t> Audio_GroupGetAssetIds(int32_t group);

// Emitters.
int32_t Audio_EmitterCreate();
void Audio_EmitterFree(int32_t emitter);
bool Audio_EmitterExists(int32_t emitter);
void Audio_EmitterGetPosition(int32_t emitter, float out[3]);
void Audio_EmitterSetPosition(int32_t emitter, double x, double y, double z);
void Audio_EmitterGetVelocity(int32_t emitter, float out[3]);
void Audio_EmitterSetVelocity(int32_t emitter, double x, double y, double z);
void Audio_EmitterSetFalloff(int32_t emitter, double reference, double maximum, double factor);
float Audio_EmitterGetGain(int32_t emitter);
void Audio_EmitterSetGain(int32_t emitter, double gain);
float Audio_EmitterGetPitch(int32_t emitter);  // 1 off
void Audio_EmitterSetPitch(int32_t emitter, double pitch);
uint32_t Audio_EmitterGetListenerMask(int32_t emitter);  // 1 off
void Audio_EmitterSetListenerMask(int32_t emitter, uint32_t mask);

// Listeners and the engine.
int32_t Audio_ListenerGetCount();
int32_t Audio_ListenerGetInfo(int32_t listener);  // a new ds_map, -1 off
int32_t Audio_ListenerGetData(int32_t listener);  // a new ds_map, -1 off
float Audio_ListenerGetGain(int32_t listener);
void Audio_ListenerSetGain(int32_t listener, float gain);
void Audio_ListenerSetPosition(int32_t listener, double x, double y, double z);
void Audio_ListenerSetVelocity(int32_t listener, double x, double y, double z);
void Audio_ListenerSetOrientation(int32_t listener, double ax, double ay, double az, double ux,
                                  double uy, double uz);
uint32_t Audio_ListenerGetGlobalMask();
void Audio_ListenerSetGlobalMask(uint32_t mask);
bool Audio_EngineIsAvailable();
void Audio_EngineSetFalloffModel(int32_t model);
void Audio_EngineSetNumVoices(int32_t count);
void Audio_EngineDebug(bool on);
// Records the caller owns (delete[]), with their count; null when there are none.
VoiceDebugInfo* Audio_EngineGetDebugInfo(int32_t* count);
int32_t Audio_EngineGetNumEmitters(int32_t* highest, int32_t* allocated);
double Audio_DbToLin(double decibels);  // 0 off
double Audio_LinToDb(double linear);    // minus infinity off

// Buffer sounds, play queues, recording and sync groups.
int32_t Audio_BufferSoundCreate(int32_t buffer, int32_t dataType, int32_t rate, int32_t offset,
                                int32_t length, int32_t channels);
bool Audio_BufferSoundFree(int32_t id);
int32_t Audio_QueueCreate(int32_t dataType, int32_t rate, int32_t channels, bool events);
int32_t Audio_QueueBuffer(int32_t queue, int32_t buffer, int32_t offset, int32_t length);
bool Audio_QueueFree(int32_t queue);
int32_t Audio_QueueGetNumBuffers(int32_t queue);
void Audio_GenerateQueueEvents();
int32_t Audio_InputGetCount();
int32_t Audio_InputGetInfo(int32_t input);  // a new ds_map, -1 off
int32_t Audio_InputStart(int32_t input);
int32_t Audio_InputStop(int32_t handle);  // 0, or -1 off
int32_t Audio_SyncGroupCreate(bool loop);
void Audio_SyncGroupFree(int32_t group);
int32_t Audio_SyncGroupAddSound(int32_t group, int32_t sound);
void Audio_SyncGroupPlay(int32_t group);
void Audio_SyncGroupPause(int32_t group);
void Audio_SyncGroupResume(int32_t group);
void Audio_SyncGroupStop(int32_t group);
bool Audio_SyncGroupIsPlaying(int32_t group);
bool Audio_SyncGroupIsPaused(int32_t group);
float Audio_SyncGroupGetPlaybackPosition(int32_t group);
}  // namespace bw
