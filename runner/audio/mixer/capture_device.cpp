// Capture devices (capture_device.h): each started device runs a capture thread that writes
// into a ring buffer, which the main thread reads; the ring and the capturing flag are all they
// share.

#include "runner/audio/mixer/capture_device.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl_audio_capture.h"
#include "runner/audio/mixer/vxal_hooks.h"

namespace bw {
namespace capture_device {
char g_list[1024];
const CaptureDeviceMaker* g_maker = nullptr;

void CaptureThread(void* arg) {
  auto* d = static_cast<ALCdevice_capture*>(arg);
  auto stop = [&] {
    void* self = d->thread.load();
    return self && bw::Audio_Hooks().thread.stop_requested(self);
  };
  const int frame_bytes = d->stream_channels * d->stream_bits / 8;
  while (!stop()) {
    for (;;) {
      // Whole frames that fit the scratch block, one packet at a time.
      const int room = frame_bytes > 0 ? int(sizeof d->scratch) / frame_bytes * frame_bytes : 0;
      const int got = room > 0 ? SdlCapture_Dequeue(d->sdl_device, d->scratch, room) : 0;
      if (got <= 0) break;
      const int frames = got / frame_bytes;
      // A stopped input still drains the device, so SDL's queue never fills while nothing is
      // recorded; what it drains reaches the ring as silence.
      if (!d->capturing) std::memset(d->scratch, 0, size_t(got));
      const int n = Audio_CaptureConvertPacket(d->scratch, frames, d->stream_channels, d->stream_bits,
                                          d->stream_rate, d->output, 2048);
      if (n > 0) d->ring->Write(d->output, n * 2);
    }
    bw::Audio_Hooks().thread.sleep(10);
  }
}
}  // namespace capture_device

namespace capture_device {
// A float sample as 16-bit: a device may give samples past full scale, which would not fit.
int16_t ToInt16(float v) {
  if (!(v == v)) return 0;  // NaN
  return static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767);
}
}  // namespace capture_device

// Runs on the capture thread. 16-bit mono is copied as it is (at the device's own rate); 32-bit
// float mono or stereo is averaged to mono and stepped down to 16 kHz in the mixer's 14-bit
// fixed point, taking the nearest earlier frame (no interpolation). Any other layout is refused
// (-1, logged), as is a packet that would not fit the output block.
int Audio_CaptureConvertPacket(const void* data, int frames, int channels, int bits, int rate,
                          int16_t* out, int capacity) {
  if (channels == 1 && bits == 16) {
    const int n = std::min(frames, capacity);
    std::memcpy(out, data, size_t(n) * 2);
    return n;
  }
  if (bits != 32 || (channels != 1 && channels != 2)) {
    bw::Audio_Hooks().logger(2, "Unhandled input format : %d channels, %d bits per sample\n",
                         channels, bits);
    return -1;
  }
  const auto* in = static_cast<const float*>(data);
  const uint32_t step = static_cast<uint32_t>(double(rate) / 16000.0 * 16384.0);
  if (step == 0) return -1;
  // Count first: a packet that would overflow the block is dropped whole.
  const int count = static_cast<int>((uint64_t(frames) * 16384 + step - 1) / step);
  if (count > capacity) return -1;
  int written = 0;
  uint64_t pos = 0;
  uint32_t fraction = 0;
  while (pos < uint64_t(frames)) {
    if (channels == 1) {
      out[written++] = capture_device::ToInt16(in[pos]);
    } else {
      const float l = in[pos * 2], r = in[pos * 2 + 1];
      out[written++] = capture_device::ToInt16((l + r) * 0.5f);
    }
    fraction += step;
    pos += fraction >> 14;
    fraction &= 0x3FFF;
  }
  return written;
}
}  // namespace bw

CaptureRingBuffer::CaptureRingBuffer(uint64_t capacity)
    : mutex_(bw::Audio_Hooks().mutex.create()),
      data_(static_cast<uint8_t*>(bw::Audio_Hooks().allocator.allocate(capacity))),
      capacity_(data_ ? capacity : 0) {}

CaptureRingBuffer::~CaptureRingBuffer() {
  bw::Audio_Hooks().allocator.release(data_);
  bw::Audio_Hooks().mutex.destroy(mutex_);
}

int CaptureRingBuffer::Readable() {
  bw::AudioLock lock(mutex_);
  if (capacity_ == 0) return 0;
  return static_cast<int>((capacity_ + write_ - read_) % capacity_);
}

int CaptureRingBuffer::Read(void* destination, int bytes) {
  const int readable = Readable();
  bw::AudioLock lock(mutex_);
  const int n = std::max(0, std::min(readable, bytes));
  auto* out = static_cast<uint8_t*>(destination);
  for (int done = 0; done < n;) {
    const int chunk = std::min<int>(n - done, static_cast<int>(capacity_ - read_));
    std::memcpy(out + done, data_ + read_, size_t(chunk));
    done += chunk;
    read_ = static_cast<int32_t>((read_ + chunk) % capacity_);
  }
  return n;
}

// One byte of the ring always stays empty, so read == write means empty and never full. A write
// that does not fit is cut short: the capture thread drops what the game has not read rather
// than wait for it, and the samples lost are the newest.
int CaptureRingBuffer::Write(const void* source, int bytes) {
  bw::AudioLock lock(mutex_);
  if (capacity_ == 0) return 0;
  const int free_bytes = static_cast<int>((capacity_ + read_ - write_ - 1) % capacity_);
  const int n = std::max(0, std::min(free_bytes, bytes));
  const auto* in = static_cast<const uint8_t*>(source);
  for (int done = 0; done < n;) {
    const int chunk = std::min<int>(n - done, static_cast<int>(capacity_ - write_));
    std::memcpy(data_ + write_, in + done, size_t(chunk));
    done += chunk;
    write_ = static_cast<int32_t>((write_ + chunk) % capacity_);
  }
  return n;
}

ALCdevice_capture::ALCdevice_capture() { frequency = 16000; }

ALCdevice_capture::~ALCdevice_capture() {
  CloseCapture();
  delete ring;
}

void ALCdevice_capture::OpenCapture(int, int bytes) {
  bw::SdlCaptureFormat have;
  sdl_device = bw::SdlCapture_Open(name, &have);
  if (!sdl_device) return;
  stream_rate = have.rate;
  stream_channels = have.channels;
  stream_bits = have.bits;
  bw::Audio_Hooks().logger(4,
                           "Using audio input with stream format: %d Hz - %d channel(s) - %d "
                           "bits/sample\n",
                           stream_rate, stream_channels, stream_bits);
  ring = new CaptureRingBuffer(uint64_t(bytes) * 2);
  thread.store(bw::Audio_Hooks().thread.start(bw::capture_device::CaptureThread, this));
}

void ALCdevice_capture::CloseCapture() {
  if (void* t = thread.load()) {
    bw::Audio_Hooks().thread.stop(t);
    thread.store(nullptr);
  }
  bw::SdlCapture_Close(sdl_device);
  sdl_device = 0;
}

void ALCdevice_capture::CaptureSamples(void* destination, int samples) {
  if (ring) ring->Read(destination, samples * 2);
}

int32_t ALCdevice_capture::AvailableCaptureSamples() { return ring ? ring->Readable() / 2 : 0; }

void bw::Audio_SetCaptureDeviceMaker(const CaptureDeviceMaker* maker) {
  bw::capture_device::g_maker = maker;
}

const char* bw::CaptureDevices_Enumerate() {
  using bw::capture_device::g_list;
  using bw::capture_device::g_maker;
  std::memset(g_list, 0, sizeof g_list);
  size_t used = 0;
  const std::vector<std::string> names = g_maker ? g_maker->names() : bw::SdlCapture_DeviceNames();
  for (size_t i = 0; i < names.size(); ++i) {
    // The name, its NUL and the list's closing empty text must still fit.
    if (used + names[i].size() + 2 > sizeof g_list) {
      bw::Audio_Hooks().logger(2, "out of space for device string %d\n", static_cast<int>(i));
      break;
    }
    std::memcpy(g_list + used, names[i].data(), names[i].size());
    used += names[i].size() + 1;
  }
  return g_list;
}

ALCdevice_struct* bw::CaptureDevices_OpenByName(const char* name) {
  const char* list = CaptureDevices_Enumerate();
  for (const char* p = list; name && *p; p += std::strlen(p) + 1) {
    if (std::strcmp(p, name) != 0) continue;
    if (const CaptureDeviceMaker* maker = bw::capture_device::g_maker) return maker->open(p);
    auto* d = new ALCdevice_capture();
    d->name = p;
    d->OpenCapture(16000, 32000);
    if (d->sdl_device) return d;
    delete d;
    return nullptr;
  }
  bw::Audio_Hooks().logger(2, "could not find device %s\n", name ? name : "");
  return nullptr;
}

ALCdevice_struct* bw::Audio_VxalcCaptureOpenDevice(const char* name, int, int, int) {
  return CaptureDevices_OpenByName(name);
}

bool bw::Audio_VxalcCaptureCloseDevice(ALCdevice_struct* device) {
  if (device) {
    device->StopCapture();
    device->CloseCapture();
  }
  return true;
}

void bw::Audio_VxalcCaptureStart(ALCdevice_struct* device) {
  if (device) device->StartCapture();
}

void bw::Audio_VxalcCaptureSamples(ALCdevice_struct* device, void* destination, int samples) {
  if (device) device->CaptureSamples(destination, samples);
}
