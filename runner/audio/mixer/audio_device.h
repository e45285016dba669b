#pragma once
// The device layer: the base record of every output and capture device, with the output format,
// the channel matrix and the 512-direction panning table the mixer places voices with, and the
// device-change flags (opening, closing and the queries: device_open.h).
//
// Threads: a device's mixing thread (SDL's callback, or the null device's own thread) calls the
// mixer for each block; opening, closing and the queries run on the main thread, from the
// library's life cycle and tick. The format fields are written by OpenOutput before mixing
// starts and read by the mixer only; the rest of the record does not change while it mixes.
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

  // Fills the channel matrix and the panning table for the channel count and order.
  void SetupSpeakers();
  // Called by the mixing thread before a block: a device that replaced a removed one first
  // moves the sources on by the frames that came due meanwhile. The frames moved.
  int CatchUpAfterSwitch(int frames);

  int32_t reserved0 = 0;
  // The AL format code of the output block (channels and sample width), as the device opened.
  int32_t format = 0x1103;
  // Frames a second, as the device granted.
  uint32_t frequency = 48000;
  // Frames per block of a device that mixes on its own clock (the null device): 1,600 is
  // 1/30 s at 48 kHz.
  uint32_t update_size = 1600;
  int32_t reserved1 = 1;
  float reserved2 = 0.25f;
  // A source is mixed into this output only when its listener mask shares a bit with this.
  uint32_t output_mask = 1;
  bool duplicate_stereo = false;
  int32_t channel_count = 2;
  // channel_matrix[a][b]: the linear share of internal channel a folded into internal channel b,
  // so a channel the layout lacks reaches the speakers beside it (identity for those it has).
  float channel_matrix[9][9];
  // channel_order[i]: the internal channel output channel i carries.
  int32_t channel_order[9];
  // Per-speaker gains for 512 directions around the listener (Audio_PanTablePosition picks one).
  float panning[512][9];
  // Set when the device opened after a removal had been signalled; CatchUpAfterSwitch clears it.
  bool replaces_earlier_device = false;
};

namespace bw {
// The device-change flag: SDL's event watch (any thread) signals a removed device; the library's
// tick takes the signal on the main thread and reopens the default device. One atomic exchange
// each way, so a signal is taken exactly once however the two threads interleave.
bool AudioDevice_NoChangeSeen();
int32_t AudioDevice_SignalChanged();
bool AudioDevice_TakeChanged();
}  // namespace bw
