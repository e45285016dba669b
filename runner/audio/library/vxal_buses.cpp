// The bus and effect entry points (vxal_buses.h). Main thread only; the mixer takes its own
// lock for what the mixing thread reads. Handle 0 names the main bus, which cannot be
// destroyed.

#include "runner/audio/library/vxal_buses.h"

#include "runner/audio/library/audio_emitter.h"
#include "runner/audio/library/vxal_result.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/audio_bus.h"
#include "runner/audio/mixer/audio_device.h"
#include "runner/audio/mixer/filter_effects.h"
#include "runner/audio/mixer/vxal_hooks.h"

namespace bw::vxal_buses {
// Checks the arguments of bus and effect calls, resolves integer handles through the mixer and
// passes the work on to the mixer, bus or effect found. The small helpers record a message through
// VxAL_SetLastError and hand back its return value, so an entry point can fail with a single
// return. Nothing is cached between calls: the mixer is fetched afresh and handles are looked up
// again. Out parameters are written only on success, so a caller's variable keeps its old value
// after an error.
int32_t BusMissing() {
  return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
}
int32_t NoMixer() {
  return VxAL_SetLastError(VxAL_NotInitialised, "Audio mixer has not been initialised\n");
}
int32_t NoBus() {
  return VxAL_SetLastError(VxAL_InvalidHandle, "Handle did not map to an existing audio bus\n");
}
int32_t NoEffect() {
  return VxAL_SetLastError(VxAL_InvalidHandle, "Handle did not map to an existing audio effect\n");
}
// The mixer and the bus a handle names, with the codes for either missing.
int32_t FindBus(int32_t handle, AudioMixer** mixer, AudioBus** bus) {
  *mixer = Audio_MixerGet();
  // Returns before *bus is written, so callers start their pointers at null.
  if (!*mixer) return NoMixer();
  *bus = (*mixer)->FindBus(handle);
  return *bus ? VxAL_Ok : NoBus();
}
// The handle is tested as well as the pointer, so 0 counts as the main bus even when the lookup
// gave null.
bool IsMain(AudioMixer* mixer, int32_t handle, AudioBus* bus) {
  return handle == 0 || bus == mixer->GetMainBus();
}
}  // namespace bw::vxal_buses

namespace vb = bw::vxal_buses;

int32_t bw::VxAL_BusCreate(int32_t* out_handle) {
  if (!out_handle) return vb::BusMissing();
  AudioMixer* m = bw::Audio_MixerGet();
  if (!m) return vb::NoMixer();
  *out_handle = m->CreateBus();
  return VxAL_Ok;
}

// With no mixer there is nothing left to free, so destroying a bus then succeeds instead of
// reporting a missing mixer.
int32_t bw::VxAL_BusDestroy(int32_t handle) {
  AudioMixer* m = bw::Audio_MixerGet();
  if (!m) return VxAL_Ok;
  AudioBus* bus = m->FindBus(handle);
  // Comes before the null test so that handle 0 is refused as an invalid operation, not as an
  // unknown handle.
  if (vb::IsMain(m, handle, bus))
    return VxAL_SetLastError(VxAL_InvalidOperation, "Cannot free main audio bus\n");
  if (!bus) return vb::NoBus();
  m->FreeBus(bus);
  return VxAL_Ok;
}

int32_t bw::VxAL_BusClearEmitters(int32_t handle) {
  AudioMixer* m = nullptr;
  AudioBus* bus = nullptr;
  // Relies on VxAL_Ok being zero: a nonzero code leaves at once, and below this line both pointers
  // are set.
  if (int32_t r = vb::FindBus(handle, &m, &bus)) return r;
  if (bus == m->GetMainBus())
    return VxAL_SetLastError(VxAL_InvalidOperation, "Cannot clear emitters on the main audio bus\n");
  // Walks the emitter slots rather than bus->GetEmitters(), so the loop does not iterate the list
  // of the very bus it is emptying.
  for (int32_t i = 0; i < bw::Audio_EmitterSlots(); ++i)
    if (AudioEmitter* e = bw::Audio_VxALEmitterAt(i); e && e->GetBus() == bus) m->MoveEmitterToMainBus(e);
  return VxAL_Ok;
}

// Writes the slot index of each emitter on the bus, in ascending order, with no terminator and no
// count. If slots 2 and 5 match, out_ids receives 2, 5 and the rest stays untouched, so the buffer
// needs room for every match.
int32_t bw::VxAL_BusGetEmitterIds(int32_t handle, int32_t* out_ids) {
  if (!out_ids) return vb::BusMissing();
  AudioMixer* m = nullptr;
  AudioBus* bus = nullptr;
  if (int32_t r = vb::FindBus(handle, &m, &bus)) return r;
  for (int32_t i = 0; i < bw::Audio_EmitterSlots(); ++i)
    if (AudioEmitter* e = VxAL_FindEmitter(i); e && e->GetBus() == bus) *out_ids++ = i;
  return VxAL_Ok;
}

int32_t bw::VxAL_BusGetNumEmitters(int32_t handle, int32_t* out_count) {
  if (!out_count) return vb::BusMissing();
  AudioMixer* m = nullptr;
  AudioBus* bus = nullptr;
  if (int32_t r = vb::FindBus(handle, &m, &bus)) return r;
  *out_count = static_cast<int32_t>(bus->GetEmitters().size());
  return VxAL_Ok;
}

// Parameter 0 is bypass, read as 1 or 0, and parameter 1 is the linear gain.
int32_t bw::VxAL_BusGetParameter(int32_t handle, int32_t parameter, double* out_value) {
  if (!out_value) return vb::BusMissing();
  AudioMixer* m = nullptr;
  AudioBus* bus = nullptr;
  if (int32_t r = vb::FindBus(handle, &m, &bus)) return r;
  if (parameter == 0) {
    *out_value = bus->GetBypass() ? 1 : 0;
  } else if (parameter == 1) {
    *out_value = bus->GetGain();
  } else {
    return VxAL_SetLastError(VxAL_InvalidOperation, "Attempted to get unknown bus parameter\n");
  }
  return VxAL_Ok;
}

int32_t bw::VxAL_BusSetParameter(int32_t handle, int32_t parameter, double value) {
  AudioMixer* m = nullptr;
  AudioBus* bus = nullptr;
  if (int32_t r = vb::FindBus(handle, &m, &bus)) return r;
  // Rejected before the lock is taken, which also lets the else branch below stand for parameter 1
  // alone.
  if (parameter != 0 && parameter != 1)
    return VxAL_SetLastError(VxAL_InvalidOperation, "Attempted to set unknown bus parameter\n");
  // The mixing thread reads the bus under the mixer's lock.
  bw::AudioLock lock(m->Mutex());
  // Any nonzero value turns bypass on, so 0.5 does as much as 1.
  if (parameter == 0)
    bus->SetBypass(value != 0);
  else
    bus->SetGain(static_cast<float>(value));
  return VxAL_Ok;
}

int32_t bw::VxAL_BusGetEffect(int32_t handle, int32_t slot, int32_t* out_effect) {
  if (!out_effect) return vb::BusMissing();
  AudioMixer* m = nullptr;
  AudioBus* bus = nullptr;
  if (int32_t r = vb::FindBus(handle, &m, &bus)) return r;
  // The local shared_ptr keeps the effect alive while its id is read; an empty slot gives -1.
  const std::shared_ptr<AudioEffect> effect = bus->GetEffect(slot);  // null outside 0-7
  *out_effect = effect ? effect->GetId() : -1;
  return VxAL_Ok;
}

int32_t bw::VxAL_BusSetEffect(int32_t handle, int32_t slot, int32_t effect) {
  AudioMixer* m = nullptr;
  AudioBus* bus = nullptr;
  if (int32_t r = vb::FindBus(handle, &m, &bus)) return r;
  std::shared_ptr<AudioEffect> e = m->FindEffect(effect);
  // An unknown effect handle is an error, so a slot cannot be emptied from here;
  // VxAL_BusClearEffect does that.
  if (!e) return vb::NoEffect();
  bus->SetEffect(slot, std::move(e));  // slots outside 0-7 are ignored
  return VxAL_Ok;
}

int32_t bw::VxAL_BusClearEffect(int32_t handle, int32_t slot) {
  AudioMixer* m = bw::Audio_MixerGet();
  if (!m) return vb::NoMixer();
  // Checked before the bus lookup, so a bad slot is reported even when the bus handle is bad too.
  if (slot > 7 || slot < 0)
    return VxAL_SetLastError(VxAL_InvalidValue, "Attempted to clear a non-existent effect slot\n");
  AudioBus* bus = m->FindBus(handle);
  if (!bus) return vb::NoBus();
  if (!bus->GetEffect(slot))
    return VxAL_SetLastError(VxAL_InvalidOperation, "Attempted to clear an empty bus slot\n");
  bus->SetEffect(slot, nullptr);
  return VxAL_Ok;
}

// The bus is resolved before the emitter, so when both are wrong the error names the bus.
int32_t bw::VxAL_EmitterSetBus(int32_t emitter, int32_t handle) {
  AudioMixer* m = nullptr;
  AudioBus* bus = nullptr;
  if (int32_t r = vb::FindBus(handle, &m, &bus)) return r;
  AudioEmitter* e = VxAL_FindEmitter(emitter);
  if (!e)
    return VxAL_SetLastError(VxAL_InvalidHandle, "Index did not map to an existing audio emitter\n");
  m->SetEmitterBus(e, bus);
  return VxAL_Ok;
}

int32_t bw::VxAL_EmitterGetBus(int32_t emitter, int32_t* out_bus) {
  if (!out_bus) return vb::BusMissing();
  // Only the mixer's presence matters here; the bus itself is read from the emitter.
  if (!bw::Audio_MixerGet()) return vb::NoMixer();
  AudioEmitter* e = VxAL_FindEmitter(emitter);
  if (!e)
    return VxAL_SetLastError(VxAL_InvalidHandle, "Index did not map to an existing audio emitter\n");
  if (!e->GetBus()) return vb::NoBus();
  *out_bus = e->GetBus()->GetId();
  return VxAL_Ok;
}

int32_t bw::VxAL_EffectCreate(int32_t type, const double* parameters, int32_t* out_handle) {
  if (!out_handle) return vb::BusMissing();
  AudioMixer* m = bw::Audio_MixerGet();
  if (!m) return vb::NoMixer();
  *out_handle = m->CreateEffect(type, parameters);
  return VxAL_Ok;
}

// Succeeds whether or not a mixer exists, and reports nothing about an unknown handle.
int32_t bw::VxAL_EffectDestroy(int32_t effect) {
  if (AudioMixer* m = bw::Audio_MixerGet()) m->FreeEffect(effect);
  return VxAL_Ok;
}

int32_t bw::VxAL_EffectSetParameter(int32_t effect, int32_t parameter, double value) {
  AudioMixer* m = bw::Audio_MixerGet();
  if (!m) return vb::NoMixer();
  // The shared_ptr holds the effect through the call, so SetParam never runs on one whose last
  // other owner has let go.
  std::shared_ptr<AudioEffect> e = m->FindEffect(effect);
  if (!e) return vb::NoEffect();
  // The mixing thread runs the effect under the mixer's lock.
  bw::AudioLock lock(m->Mutex());
  e->SetParam(parameter, value);
  return VxAL_Ok;
}

int32_t bw::VxAL_EffectSetBand(int32_t equaliser, int32_t band, int32_t band_effect) {
  AudioMixer* m = bw::Audio_MixerGet();
  if (!m) return vb::NoMixer();
  std::shared_ptr<AudioEffect> e = m->FindEffect(equaliser);
  auto* eq = dynamic_cast<EQEffect*>(e.get());
  // One test covers two cases: an unknown handle gives a null pointer, which the cast passes
  // through, and an effect that is not an EQEffect makes the cast fail.
  if (!eq) return vb::NoEffect();
  // An unknown band_effect is not an error here; SetBand then receives null. Declared before the
  // lock, this reference is also released after the lock.
  const std::shared_ptr<AudioEffect> band_to = m->FindEffect(band_effect);
  // The mixing thread reads the band under the mixer's lock.
  bw::AudioLock lock(m->Mutex());
  eq->SetBand(band, band_to);
  return VxAL_Ok;
}

// Asks the current context's device, not the mixer, so it works without one. VxAL_Tick may reopen
// the device after a change, so a rate read earlier can go stale.
int32_t bw::VxAL_EngineGetSampleRate(int32_t* out_rate) {
  if (!out_rate) return vb::BusMissing();
  ALCcontext* c = Audio_VxalcGetCurrentContext();
  if (!c || !c->device)
    return VxAL_SetLastError(VxAL_NotInitialised, "Audio output device has not been initialised\n");
  *out_rate = static_cast<int32_t>(c->device->frequency);
  return VxAL_Ok;
}
