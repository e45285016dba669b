// The input entry points (vxal_inputs.h): the capture device list is refreshed before it is
// read, and each started input gets a handle from a pool (oldest freed first). Main thread
// only; the devices' own threads fill their capture buffers.

#include "runner/audio/library/vxal_inputs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runner/audio/library/handle_pool.h"
#include "runner/audio/library/vxal_result.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/audio_device.h"
#include "runner/audio/mixer/device_open.h"
#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/capture_device.h"

struct AudioInputDevice {
  std::string name;
  ALCdevice_struct* device = nullptr;
  bool capturing = false;

  AudioInputDevice() = default;
  AudioInputDevice(const AudioInputDevice&) = delete;
  AudioInputDevice& operator=(const AudioInputDevice&) = delete;
  ~AudioInputDevice() {
    if (device) {
      bw::Audio_VxalcCaptureCloseDevice(device);
      delete device;
    }
  }
};

namespace bw {
namespace vxal_inputs {
std::vector<std::string> g_input_devices;
HandlePool<AudioInputDevice> g_input_pool;

int32_t InputMissing() {
  return VxAL_SetLastError(VxAL_MissingArgument, "A given parameter was nullptr\n");
}
int32_t InputNotActive() {
  return VxAL_SetLastError(VxAL_InvalidHandle, "Handle did not map to an active audio input\n");
}

// Re-reads the capture device names; the cached list changes only when they differ.
void InputRefresh() {
  const char* list = Audio_VxalcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
  std::vector<std::string> names;
  for (const char* p = list; p && *p; p += std::strlen(p) + 1) names.emplace_back(p);
  if (names != g_input_devices) g_input_devices = std::move(names);
}

AudioInputDevice* InputCapturing(int32_t handle) {
  AudioInputDevice* input = g_input_pool.Find(handle);
  return input && input->capturing ? input : nullptr;
}
}  // namespace vxal_inputs

void Audio_StopAllInputs() {
  for (auto& [handle, input] : vxal_inputs::g_input_pool.Records()) {
    if (!input->capturing) {
      bw::Audio_Hooks().logger(2, "Error: Audio input device '%s' is not currently capturing\n",
                           input->name.c_str());
      continue;
    }
    Audio_VxalcCaptureCloseDevice(input->device);
    input->capturing = false;
  }
  vxal_inputs::g_input_pool.Clear();
}
}  // namespace bw

using namespace bw::vxal_inputs;

int32_t bw::VxAL_InputGetCount(int32_t* out_count) {
  if (!out_count) return InputMissing();
  InputRefresh();
  *out_count = static_cast<int32_t>(g_input_devices.size());
  return VxAL_Ok;
}

int32_t bw::VxAL_InputGetInfo(int32_t index, const char** out_name) {
  if (!out_name) return InputMissing();
  InputRefresh();
  if (index < 0 || static_cast<size_t>(index) >= g_input_devices.size())
    return VxAL_SetLastError(VxAL_InvalidHandle,
                                  "Index did not map to an existing audio input device\n");
  *out_name = g_input_devices[static_cast<size_t>(index)].c_str();
  return VxAL_Ok;
}

int32_t bw::VxAL_InputStart(int32_t index, int32_t* out_handle) {
  if (!out_handle) return InputMissing();
  InputRefresh();
  if (index < 0 || static_cast<size_t>(index) >= g_input_devices.size())
    return VxAL_SetLastError(VxAL_InvalidHandle,
                                  "Index does not map to an existing audio input device\n");
  const std::string& name = g_input_devices[static_cast<size_t>(index)];
  int32_t handle = -1;
  AudioInputDevice* input = nullptr;
  for (auto& [h, record] : g_input_pool.Records())
    if (record->name == name) {
      handle = h;
      input = record.get();
      break;
    }
  if (!input) {
    auto record = std::make_unique<AudioInputDevice>();
    record->name = name;
    // The fixed recording format, 16 kHz mono 16-bit with two seconds of ring: the capture
    // device applies it itself, so these arguments only name it.
    record->device = Audio_VxalcCaptureOpenDevice(name.c_str(), 16000, AL_FORMAT_MONO16, 32000);
    if (!record->device) {
      bw::Audio_Hooks().logger(2, "Error: Unable to open audio input device '%s'\n", name.c_str());
      // The failed open still uses up a handle (taken and freed at once), so handle numbers
      // go on as if it had opened.
      g_input_pool.Release(g_input_pool.Add(std::move(record)));
      return VxAL_SetLastError(VxAL_Failed, "Failed to open audio input device\n");
    }
    handle = g_input_pool.Add(std::move(record));
    input = g_input_pool.Find(handle);
  }
  if (input->capturing)
    return VxAL_SetLastError(VxAL_InvalidOperation, "Audio input device is already active\n");
  if (!input->device) {
    bw::Audio_Hooks().logger(2, "Error: Unable to capture from audio input device '%s'\n",
                             name.c_str());
    return VxAL_SetLastError(VxAL_Failed, "Failed to start audio input device\n");
  }
  Audio_VxalcCaptureStart(input->device);
  input->capturing = true;
  *out_handle = handle;
  return VxAL_Ok;
}

int32_t bw::VxAL_InputStop(int32_t handle) {
  AudioInputDevice* input = InputCapturing(handle);
  if (!input) return InputNotActive();
  input->device->StopCapture();
  input->capturing = false;
  g_input_pool.Release(handle);
  return VxAL_Ok;
}

// The count of inputs holding a handle. Handles are not 0..count-1: when an input stops the
// others keep theirs, so a live handle may lie at or above the count.
int32_t bw::VxAL_InputGetNumActive(int32_t* out_count) {
  if (!out_count) return InputMissing();
  *out_count = static_cast<int32_t>(g_input_pool.Count());
  return VxAL_Ok;
}

int32_t bw::Audio_VxALInputGetActiveHandles(int32_t* out_handles, int32_t capacity, int32_t* out_count) {
  if (!out_count || (!out_handles && capacity > 0)) return InputMissing();
  std::vector<int32_t> handles;
  for (const auto& [handle, input] : g_input_pool.Records())
    if (input->capturing) handles.push_back(handle);
  std::sort(handles.begin(), handles.end());
  const size_t n = std::min(handles.size(), static_cast<size_t>(std::max(capacity, 0)));
  std::copy_n(handles.begin(), n, out_handles);
  *out_count = static_cast<int32_t>(n);
  return VxAL_Ok;
}

// Bytes of 16-bit mono samples waiting (two per sample).
int32_t bw::VxAL_InputGetAvailable(int32_t handle, int32_t* out_bytes) {
  if (!out_bytes) return InputMissing();
  AudioInputDevice* input = InputCapturing(handle);
  if (!input) return InputNotActive();
  int32_t samples = 0;
  Audio_VxalcGetIntegerv(input->device, ALC_CAPTURE_SAMPLES, 1, &samples);
  *out_bytes = samples * 2;
  return VxAL_Ok;
}

int32_t bw::VxAL_InputRead(int32_t handle, void* destination, int32_t bytes) {
  if (!destination) return InputMissing();
  if (bytes < 0)
    return VxAL_SetLastError(VxAL_InvalidValue,
                                  "Requested audio input data size cannot be less than 0\n");
  if (bytes % 2 != 0)
    return VxAL_SetLastError(VxAL_InvalidValue,
                                  "Requested audio input data size must be a multiple of 2\n");
  AudioInputDevice* input = InputCapturing(handle);
  if (!input) return InputNotActive();
  Audio_VxalcCaptureSamples(input->device, destination, bytes / 2);
  return VxAL_Ok;
}
