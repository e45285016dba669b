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
  // Guards read_ and write_ between the capture thread (Write) and the main thread (Read).
  void* mutex_;
  // Bytes from the library's allocator, owned; capacity_ is 0 when the allocation failed.
  uint8_t* data_;
  uint64_t capacity_;
  // Byte offsets; read_ == write_ means empty, and one byte always stays free.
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

  // The capture thread (host handle), null when not open; stopped by CloseCapture.
  std::atomic<void*> thread{nullptr};
  // Owned; made by OpenCapture with room for the given bytes twice over.
  CaptureRingBuffer* ring = nullptr;
  // SDL's device id, 0 when not open.
  uint32_t sdl_device = 0;
  // The format SDL granted, which the conversion reads.
  int32_t stream_rate = 16000, stream_channels = 0, stream_bits = 0;
  // Whether packets reach the ring as samples (true) or as silence (false: the queue is still
  // drained); set by the main thread, read by the capture thread.
  std::atomic<bool> capturing{false};
  const char* name = nullptr;
  // The capture thread's blocks: one packet read, and its conversion.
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
namespace bw {
void Audio_SetCaptureDeviceMaker(const CaptureDeviceMaker* maker);

// The capture device names, each ended by a NUL, the list ended by an empty text (1,024 bytes).
const char* CaptureDevices_Enumerate();
ALCdevice_struct* CaptureDevices_OpenByName(const char* name);
ALCdevice_struct* Audio_VxalcCaptureOpenDevice(const char* name, int frequency, int format,
                                               int buffer_size);
bool Audio_VxalcCaptureCloseDevice(ALCdevice_struct* device);
void Audio_VxalcCaptureStart(ALCdevice_struct* device);
void Audio_VxalcCaptureSamples(ALCdevice_struct* device, void* destination, int samples);

// Converts one packet of n frames to 16-bit mono at 16 kHz. Returns the samples written, or -1
// for a format the capture path does not handle (logged) or a packet too long for the block.
int Audio_CaptureConvertPacket(const void* data, int frames, int channels, int bits, int rate,
                          int16_t* out, int capacity);
}  // namespace bw
