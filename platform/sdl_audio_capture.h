#pragma once
// A thin adapter over SDL2's audio capture in queue mode: lists capture devices, opens one by
// name asking for 16 kHz float mono (SDL may give another rate or channel count), and dequeues
// what it recorded.
#include <cstdint>
#include <string>
#include <vector>

namespace bw {

struct SdlCaptureFormat {
  int rate = 0;
  int channels = 0;
  int bits = 0;
};

std::vector<std::string> SdlCapture_DeviceNames();
// 0 on failure; the device starts recording at once.
uint32_t SdlCapture_Open(const char* name, SdlCaptureFormat* have);
// Bytes dequeued (up to bytes).
int SdlCapture_Dequeue(uint32_t device, void* out, int bytes);
void SdlCapture_Close(uint32_t device);

}  // namespace bw
