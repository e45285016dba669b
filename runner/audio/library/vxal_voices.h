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
int32_t Audio_VxALAudioPlay(const SoundPlayRequest* request, int32_t* out_voice);
int32_t Audio_VxALAudioStop(int32_t id);
int32_t Audio_VxALAudioStopAll(bool immediate);
int32_t Audio_VxALAudioPause(int32_t id);
int32_t Audio_VxALAudioResume(int32_t id);
int32_t Audio_VxALAudioPauseAll();
int32_t Audio_VxALAudioResumeAll();
int32_t Audio_VxALAudioIsPlaying(int32_t id, int32_t* out_flag);
int32_t Audio_VxALAudioIsPaused(int32_t id, int32_t* out_flag);
int32_t Audio_VxALAudioGetIdFromVoice(int32_t voice_id, int32_t* out_sound);
int32_t Audio_VxALAudioSetGain(int32_t id, double gain, double ms);
int32_t Audio_VxALAudioGetGain(int32_t id, float* out);
int32_t Audio_VxALAudioSetPitch(int32_t id, double pitch);
int32_t Audio_VxALAudioGetPitch(int32_t id, float* out);
int32_t Audio_VxALAudioSetListenerMask(int32_t id, uint32_t mask);
int32_t Audio_VxALAudioGetListenerMask(int32_t id, uint32_t* out);
int32_t Audio_VxALAudioGetPlaybackPosition(int32_t id, float* out_seconds);
int32_t Audio_VxALAudioSetPlaybackPosition(int32_t id, double seconds);
int32_t Audio_VxALEngineSetNumVoices(int32_t count);
int32_t Audio_VxALEngineGetNumSources(int32_t* out_count);
int32_t Audio_VxALEngineGetDebugInfo(VoiceDebugInfo* out);
int32_t Audio_VxALLoopSetState(int32_t voice_id, int32_t flag);
int32_t Audio_VxALLoopGetState(int32_t voice_id, int32_t* out_flag);

void Audio_SetGainForNoiseImmediate(AudioNoise* voice, float gain);
void Audio_SetGainForSoundImmediate(int32_t sound_id, float gain);
}  // namespace bw
