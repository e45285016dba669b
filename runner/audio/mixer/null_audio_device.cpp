// The null output device (null_audio_device.h): its own thread mixes update_size frames each time
// that many frames of wall-clock time have passed, catching up in whole blocks after a late wake,
// so sources advance as they would on a real device.

#include "runner/audio/mixer/null_audio_device.h"

#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/mix_clock.h"
#include "runner/audio/mixer/sound_mixer.h"

namespace bw {
namespace null_audio_device {
void MixThread(void* arg) {
  auto* device = static_cast<ALCdevice_null*>(arg);
  auto stop = [&] {
    void* self = device->thread.load();
    return self && bw::Audio_Hooks().thread.stop_requested(self);
  };
  int64_t start = Clock_NowNs();
  const double duration = double(device->update_size) / device->frequency;
  const int64_t step = static_cast<int64_t>(duration * 1e6) * 1000;
  while (!stop()) {
    int64_t due = static_cast<int64_t>(double(Clock_NowNs() - start) / 1e9 * device->frequency);
    if (due < int64_t{device->update_size}) {
      bw::Audio_Hooks().thread.sleep(1);
      continue;
    }
    while (due >= int64_t{device->update_size} && !stop()) {
      Mixer_MixToDevice(device, device->scratch, static_cast<int>(device->update_size), true);
      SoundMixer_UpdateSources(device, static_cast<int>(device->update_size));
      due -= device->update_size;
      start += step;
    }
  }
}
}  // namespace null_audio_device
}  // namespace bw

ALCdevice_null::~ALCdevice_null() {
  StopMixing();
  if (scratch) bw::Audio_Hooks().allocator.release(scratch);
}

void ALCdevice_null::StartMixing() {
  if (!scratch) {
    const size_t bytes =
        size_t(bw::Audio_FormatBytesPerSample(format)) * channel_count * update_size;
    scratch = bw::Audio_Hooks().allocator.allocate(bytes);
  }
  thread.store(bw::Audio_Hooks().thread.start(bw::null_audio_device::MixThread, this));
}

void ALCdevice_null::StopMixing() {
  // The thread reads its own handle to see the stop request: clear it only once it has ended.
  bw::Audio_Hooks().thread.stop(thread.load());
  thread.store(nullptr);
}
