#pragma once
// The voice table: one voice record per device source slot, made on demand up to the voice
// count. A play takes a free voice, else a new one while the table is below the count, else
// steals the least important voice (one decoded while playing gives way only to a sound decoded
// while playing too). Invariants: a voice's slot and source never change while the table lives;
// a voice ends only through Audio_ReclaimVoice, which also takes it off its emitter, so no
// emitter keeps a voice that has ended.
//
// Main thread only. The table's records are owned by it (unique_ptr) and never move or die
// until Audio_DestroyVoices, so an AudioNoise* stays valid across plays; the voice it names
// may change, so a holder checks sound_instance_id before acting on an old pointer.
#include <cstdint>
#include <memory>
#include <vector>

struct AudioNoise;
struct AudioSound;

namespace bw {
// The voice a play of the sound gets (a stolen one is stopped at once first); null when every
// voice outranks it, or an audio queue already plays.
AudioNoise* Audio_GetSoundSourceToPlay(int32_t sound_id, float priority);
// Starts the configured voice's source (a compressed sound first gets its decoding task); false
// when nothing could start, and the voice is then taken off its emitter.
bool Audio_StartSoundNoise(AudioSound* sound, AudioNoise* voice);
// immediate: stopped and reclaimed now. Otherwise faded out: the voice is reclaimed once the
// mixer has stopped its source (Audio_VoicesReclaimStopped).
void Audio_StopSoundNoise(AudioNoise* voice, bool immediate);
void Audio_PauseSoundNoise(AudioNoise* voice);
void Audio_ResumeSoundNoise(AudioNoise* voice);
void Audio_ReclaimVoice(AudioNoise* voice);
bool Audio_NoiseIsPlaying(const AudioNoise* voice);
bool Audio_NoiseIsPaused(const AudioNoise* voice);

// Whether no active voice plays a sound of the group; stopping those voices with a fade.
bool AudioGroup_IsIdle(int32_t group_id);
void AudioGroup_StopVoices(int32_t group_id);

std::vector<std::unique_ptr<AudioNoise>>& Audio_Voices();
// The voice playing the instance id, null when none.
AudioNoise* Audio_FindVoice(int32_t instance_id);
// The first voice of a sound id that is not stopping (an audio queue's one voice).
AudioNoise* Audio_FirstVoiceNotStopping(int32_t sound_id);
// The state of the voice's source (AL_PLAYING, AL_PENDING, ...).
int Audio_VoiceSourceState(const AudioNoise* voice);
// Tick steps: releases voices whose source stopped; sets every live voice's source gain.
void Audio_VoicesReclaimStopped();
void Audio_VoicesApplyGains();
// Tick step: collects the decoder pool's finished tasks; a failed one logs its error and ends
// its voice as stopped. All are destroyed.
void Audio_EndFailedDecodes();
// Destroys every voice record (their ramps leave the moving list first).
void Audio_DestroyVoices();
}  // namespace bw
