#pragma once
// The audio library's voice entry points: plays, stops, fades, pauses and resumes, with gain,
// pitch, listener masks and playback positions applied to sounds (every voice of the sound) or
// to single voices (ids from 400,000 up), and the engine's voice count and debug view. The voice
// records and their table are voice_table.h's; these entry points check ids and turn the
// table's answers into result codes.
#include <cstdint>

struct AudioNoise;
struct SoundPlayRequest;

struct VoiceDebugInfo {
  int32_t source_id;
  int32_t buffer_id;
  const char* buffer_name;
  int32_t bus_id;
  int32_t buffers_queued;
  int32_t gain_fixed;
  int32_t position_frames;
  float progress;
  int32_t state;
};

namespace bw {
int32_t VxAL_AudioPlay(const SoundPlayRequest* request, int32_t* out_voice);
int32_t VxAL_AudioStop(int32_t id);
int32_t VxAL_AudioStopAll(bool immediate);
int32_t VxAL_AudioPause(int32_t id);
int32_t VxAL_AudioResume(int32_t id);
int32_t VxAL_AudioPauseAll();
int32_t VxAL_AudioResumeAll();
int32_t VxAL_AudioIsPlaying(int32_t id, int32_t* out_flag);
int32_t VxAL_AudioIsPaused(int32_t id, int32_t* out_flag);
int32_t VxAL_AudioGetIdFromVoice(int32_t voice_id, int32_t* out_sound);
int32_t VxAL_AudioSetGain(int32_t id, double gain, double ms);
int32_t VxAL_AudioGetGain(int32_t id, float* out);
int32_t VxAL_AudioSetPitch(int32_t id, double pitch);
int32_t VxAL_AudioGetPitch(int32_t id, float* out);
int32_t VxAL_AudioSetListenerMask(int32_t id, uint32_t mask);
int32_t VxAL_AudioGetListenerMask(int32_t id, uint32_t* out);
int32_t VxAL_AudioGetPlaybackPosition(int32_t id, float* out_seconds);
int32_t VxAL_AudioSetPlaybackPosition(int32_t id, double seconds);
int32_t VxAL_EngineSetNumVoices(int32_t count);
int32_t VxAL_EngineGetNumSources(int32_t* out_count);
int32_t VxAL_EngineGetDebugInfo(VoiceDebugInfo* out);
int32_t VxAL_LoopSetState(int32_t voice_id, int32_t flag);
int32_t VxAL_LoopGetState(int32_t voice_id, int32_t* out_flag);

void Audio_SetGainForNoiseImmediate(AudioNoise* voice, float gain);
void Audio_SetGainForSoundImmediate(int32_t sound_id, float gain);
}  // namespace bw
