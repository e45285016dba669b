#pragma once
// Audio capture: a capture device on SDL2's capture in queue mode, polled every 10 ms by its own
// thread, which turns each packet into 16-bit mono samples at 16 kHz and writes them into a ring
// the library reads from.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "runner/audio/mixer/audio_device.h"

class CaptureRingBuffer {
 public:
  explicit CaptureRingBuffer(uint64_t capacity);
  ~CaptureRingBuffer();
  CaptureRingBuffer(const CaptureRingBuffer&) = delete;
  CaptureRingBuffer& operator=(const CaptureRingBuffer&) = delete;
  int Readable();
  int Read(void* destination, int bytes);
  int Write(const void* source, int bytes);

 private:
  void* mutex_;
  uint8_t* data_;
  uint64_t capacity_;
  int32_t read_ = 0;
  int32_t write_ = 0;
};

struct ALCdevice_capture : ALCdevice_struct {
  ALCdevice_capture();
  ~ALCdevice_capture() override;
  void OpenCapture(int rate, int bytes) override;
  void CloseCapture() override;
  void StartCapture() override { capturing = true; }
  void StopCapture() override { capturing = false; }
  void CaptureSamples(void* destination, int samples) override;
  int32_t AvailableCaptureSamples() override;

  std::atomic<void*> thread{nullptr};
  CaptureRingBuffer* ring = nullptr;
  uint32_t sdl_device = 0;
  int32_t stream_rate = 16000, stream_channels = 0, stream_bits = 0;
  std::atomic<bool> capturing{false};
  const char* name = nullptr;
  float scratch[2048];
  int16_t output[2048];
};

// Where capture devices come from: SDL's capture unless a test hands in its own list of names and
// the routine that opens one of them (null for a name it cannot open).
struct CaptureDeviceMaker {
  std::vector<std::string> (*names)();
  ALCdevice_struct* (*open)(const char* name);
};
// Null puts SDL's capture back.
void Audio_SetCaptureDeviceMaker(const CaptureDeviceMaker* maker);

// The capture device names, each ended by a NUL, the list ended by an empty text (1,024 bytes).
const char* CaptureDevices_Enumerate();
ALCdevice_struct* CaptureDevices_OpenByName(const char* name);
ALCdevice_struct* vxalcCaptureOpenDevice(const char* name, int frequency, int format,
                                         int buffer_size);
bool vxalcCaptureCloseDevice(ALCdevice_struct* device);
void vxalcCaptureStart(ALCdevice_struct* device);
void vxalcCaptureSamples(ALCdevice_struct* device, void* destination, int samples);

namespace bw {
// Converts one packet of n frames to 16-bit mono at 16 kHz. Returns the samples written, or -1
// for a format the capture path does not handle (logged) or a packet too long for the block.
int Capture_ConvertPacket(const void* data, int frames, int channels, int bits, int rate,
                          int16_t* out, int capacity);
}  // namespace bw
