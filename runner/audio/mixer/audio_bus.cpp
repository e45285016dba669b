// Buses and the mixer (audio_bus.h). The mixer is published through an atomic, since the mixing
// thread may already run when it is made; bus ids come from a process-wide counter.

#include "runner/audio/mixer/audio_bus.h"

#include <algorithm>
#include <atomic>

#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/audio_device.h"
#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/effect_factory.h"

namespace bw {
namespace audio_bus {
std::atomic<int32_t> g_next_bus_id{0};
// Read by the mixing callback on the audio thread, which may already run when the mixer is made:
// published once made, so the callback sees it whole.
std::atomic<AudioMixer*> g_mixer{nullptr};
}  // namespace audio_bus
}  // namespace bw

AudioMixer* bw::Audio_MixerGet() { return bw::audio_bus::g_mixer.load(std::memory_order_acquire); }
void bw::Audio_MixerSet(AudioMixer* mixer) {
  bw::audio_bus::g_mixer.store(mixer, std::memory_order_release);
}

AudioBus::AudioBus() : id_(bw::audio_bus::g_next_bus_id.fetch_add(1)) {}

void AudioBus::SetGain(double value) {
  const double v = !(value >= 0) ? 0 : value;
  gain_stage_.SetGainNow(v);
}

std::shared_ptr<AudioEffect> AudioBus::GetEffect(int slot) const {
  if (static_cast<unsigned>(slot) > 7) return nullptr;
  return slots_[slot];
}

void AudioBus::SetEffect(int slot, std::shared_ptr<AudioEffect> effect) {
  if (static_cast<unsigned>(slot) > 7) return;
  std::shared_ptr<AudioEffect> old;
  {
    AudioMixer* mixer = bw::Audio_MixerGet();
    if (mixer) {
      bw::AudioLock lock(mixer->Mutex());
      old = std::move(slots_[slot]);
      slots_[slot] = std::move(effect);
    } else {
      old = std::move(slots_[slot]);
      slots_[slot] = std::move(effect);
    }
  }
  // The old effect dies here, outside the mixer's lock.
}

void AudioBus::RunChain(int channels, int frames) {
  float* data = buffer_.Data();
  for (auto& slot : slots_)
    if (slot) slot->Process(data, channels, frames);
  gain_stage_.Process(data, channels, frames);
}

AudioMixer::AudioMixer() : mutex_(bw::Audio_Hooks().mutex.create()), main_bus_(new AudioBus()) {
  buses_.reserve(8);
}

AudioMixer::~AudioMixer() {
  delete main_bus_;
  for (AudioBus* b : buses_) delete b;
  registry_.clear();
  bw::Audio_Hooks().mutex.destroy(mutex_);
}

int32_t AudioMixer::CreateBus() {
  auto* bus = new AudioBus();
  bw::AudioLock lock(mutex_);
  buses_.push_back(bus);
  return bus->GetId();
}

AudioBus* AudioMixer::FindBus(int32_t id) {
  // Handle 0 names the main bus of whichever mixer is current: bus ids keep counting across
  // mixers, so a mixer made after a restart has a main bus of another id.
  if (id == 0 || main_bus_->GetId() == id) return main_bus_;
  for (AudioBus* b : buses_)
    if (b->GetId() == id) return b;
  return nullptr;
}

void AudioMixer::FreeBus(AudioBus* bus) {
  auto it = std::find(buses_.begin(), buses_.end(), bus);
  if (it == buses_.end()) return;
  {
    bw::AudioLock lock(mutex_);
    // The main bus lists what it is given, as any move does, so it can be counted and moved on.
    auto& main_list = main_bus_->GetEmitters();
    for (AudioBusInput* e : bus->GetEmitters()) {
      if (std::find(main_list.begin(), main_list.end(), e) == main_list.end()) main_list.push_back(e);
      e->SetBus(main_bus_);
    }
    buses_.erase(it);
  }
  delete bus;
}

int32_t AudioMixer::CreateEffect(int kind, const double* parameters) {
  AudioDeviceFormat format;
  if (ALCcontext* c = bw::Audio_VxalcGetCurrentContext())
    if (c->device) format = {static_cast<int32_t>(c->device->frequency), c->device->channel_count};
  std::shared_ptr<AudioEffect> effect = bw::AudioEffect_Create(kind, parameters, format);
  if (!effect) return -1;
  registry_[effect->GetId()] = effect;
  return effect->GetId();
}

std::shared_ptr<AudioEffect> AudioMixer::FindEffect(int32_t id) {
  auto it = registry_.find(id);
  return it == registry_.end() ? nullptr : it->second;
}

void AudioMixer::FreeEffect(int32_t id) { registry_.erase(id); }

void AudioMixer::NotifyDeviceChanged(const AudioDeviceFormat& format) {
  bw::AudioLock lock(mutex_);
  for (auto& [id, effect] : registry_) {
    std::shared_ptr<AudioEffect> hold = effect;
    hold->OnDeviceChanged(format);
  }
}

void AudioMixer::PrepareBuffers(int scratch_channels, int bus_channels, int frames) {
  mix_buffer_.Resize(scratch_channels, frames);
  main_bus_->GetBuffer().Resize(bus_channels, frames);
  for (AudioBus* b : buses_) b->GetBuffer().Resize(bus_channels, frames);
}

void AudioMixer::ProcessBuses(float* out, int channels, int frames) {
  const size_t n = size_t(channels) * size_t(frames);
  float* main = main_bus_->GetBuffer().Data();
  for (AudioBus* b : buses_) {
    if (!b->GetBypass() && !b->GetEmitters().empty()) b->RunChain(channels, frames);
    const float* data = b->GetBuffer().Data();
    for (size_t i = 0; i < n; ++i) main[i] += data[i];
  }
  if (!main_bus_->GetBypass()) main_bus_->RunChain(channels, frames);
  for (size_t i = 0; i < n; ++i) out[i] += main[i];
}

void AudioMixer::SetEmitterBus(AudioBusInput* emitter, AudioBus* bus) {
  if (!emitter || emitter->GetBus() == bus) return;
  bw::AudioLock lock(mutex_);
  if (AudioBus* old = emitter->GetBus()) {
    auto& list = old->GetEmitters();
    auto it = std::find(list.begin(), list.end(), emitter);
    if (it != list.end()) list.erase(it);
  }
  if (bus) {
    auto& list = bus->GetEmitters();
    if (std::find(list.begin(), list.end(), emitter) == list.end()) list.push_back(emitter);
  }
  emitter->SetBus(bus);
}
