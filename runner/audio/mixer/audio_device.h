#pragma once
// The device layer: the base record of every output and capture device, with the output format,
// the channel matrix and the 512-direction panning table the mixer places voices with, and the
// device-change flags (opening, closing and the queries: device_open.h).
#include <cstdint>

// Internal channels the mixer works on.
enum InternalChannel {
  kFrontLeft = 0, kFrontRight, kFrontCenter, kLowFrequency, kBackLeft, kBackRight, kBackCenter,
  kSideLeft, kSideRight
};

struct ALCdevice_struct {
  ALCdevice_struct();
  virtual ~ALCdevice_struct() = default;
  virtual void SetOutputChannelOrder();
  virtual void OpenOutput(const char* /*name*/) {}
  virtual void StopOutput() {}
  virtual void StartOutput() {}
  virtual void StartMixing() {}
  virtual void StopMixing() {}
  virtual void OpenCapture(int /*rate*/, int /*bytes*/) {}
  virtual void CloseCapture() {}
  virtual void StartCapture() {}
  virtual void StopCapture() {}
  virtual void CaptureSamples(void* /*destination*/, int /*samples*/) {}
  virtual int32_t AvailableCaptureSamples() { return 0; }

  void SetupSpeakers();
  int CatchUpAfterSwitch(int frames);

  int32_t reserved0 = 0;
  int32_t format = 0x1103;
  uint32_t frequency = 48000;
  uint32_t update_size = 1600;
  int32_t reserved1 = 1;
  float reserved2 = 0.25f;
  uint32_t output_mask = 1;
  bool duplicate_stereo = false;
  int32_t channel_count = 2;
  float channel_matrix[9][9];
  int32_t channel_order[9];
  float panning[512][9];
  bool replaces_earlier_device = false;
};

// The device-change flag: SDL's event watch (any thread) signals a removed device; the library's
// tick takes the signal on the main thread and reopens the default device. One atomic exchange
// each way, so a signal is taken exactly once however the two threads interleave.
bool AudioDevice_NoChangeSeen();
int32_t AudioDevice_SignalChanged();
bool AudioDevice_TakeChanged();
