#pragma once
// The output device nobody hears: mixes at wall-clock speed into a scratch block on a thread of
// its own, so playing sources advance in real time. It cannot fail.
#include <atomic>

#include "runner/audio/mixer/audio_device.h"

struct ALCdevice_null : ALCdevice_struct {
  ~ALCdevice_null() override;
  void StartMixing() override;
  void StopMixing() override;

  std::atomic<void*> thread{nullptr};
  void* scratch = nullptr;
};
