// Emitter records and their table (audio_emitter.h). Main thread only; moving an emitter to
// another bus moves each of its voices' sources under the mixer's lock (AudioMixer::SetEmitterBus).

#include "runner/audio/library/audio_emitter.h"

#include "runner/audio/library/audio_noise.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_source.h"

AudioEmitter::AudioEmitter() {
  Defaults();
  if (AudioMixer* m = bw::Audio_MixerGet()) m->MoveEmitterToMainBus(this);
}

void AudioEmitter::Defaults() {
  for (int i = 0; i < 3; ++i) position[i] = velocity[i] = 0;
  reference_distance = 100.0f;
  max_distance = 100000.0f;
  falloff_factor = 1.0f;
  gain = 1.0f;
  pitch = 1.0f;
  ALCcontext* c = bw::Audio_VxalcGetCurrentContext();
  listener_mask = c ? static_cast<uint32_t>(c->default_listener_mask) : 1;
  voices.clear();
}

void AudioEmitter::Reset() {
  Defaults();
  if (AudioMixer* m = bw::Audio_MixerGet()) m->MoveEmitterToMainBus(this);
}

int AudioEmitter::AddVoice(AudioNoise* voice) {
  for (size_t i = 0; i < voices.size(); ++i)
    if (!voices[i] || !voices[i]->active) {
      voices[i] = voice;
      return static_cast<int>(i);
    }
  voices.push_back(voice);
  return static_cast<int>(voices.size() - 1);
}

void AudioEmitter::RemoveVoice(AudioNoise* voice) {
  for (auto& v : voices)
    if (v == voice) {
      v = nullptr;
      break;
    }
  if (voice) voice->emitter = nullptr;
}

// Called by the mixer under its lock (SetEmitterBus, FreeBus): the emitter's voices' sources
// follow it to the new bus in the same step.
void AudioEmitter::SetBus(AudioBus* bus) {
  AudioBusInput::SetBus(bus);
  for (AudioNoise* v : voices)
    if (v && v->source_index >= 0) bw::Audio_VxalSourcePointer(v->source_id, AL_SOURCE_BUS, bus);
}

namespace bw::audio_emitter {
std::vector<std::unique_ptr<AudioEmitter>> g_emitters;
}  // namespace bw::audio_emitter

std::vector<std::unique_ptr<AudioEmitter>>& bw::Audio_Emitters() { return audio_emitter::g_emitters; }

int32_t bw::Audio_EmitterSlots() { return static_cast<int32_t>(Audio_Emitters().size()); }

void bw::Audio_ClearEmitters() {
  for (auto& e : Audio_Emitters())
    if (AudioMixer* m = Audio_MixerGet()) m->SetEmitterBus(e.get(), nullptr);
  Audio_Emitters().clear();
}

AudioEmitter* bw::Audio_VxALEmitterAt(int32_t index) {
  auto& emitters = bw::Audio_Emitters();
  if (index < 0 || static_cast<size_t>(index) >= emitters.size()) return nullptr;
  return emitters[static_cast<size_t>(index)].get();
}

AudioEmitter* bw::VxAL_FindEmitter(int32_t index) {
  AudioEmitter* e = bw::Audio_VxALEmitterAt(index);
  return e && e->in_use ? e : nullptr;
}
