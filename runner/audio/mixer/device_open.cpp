/*
 * Brings an output device up in four ordered steps and reads the shared error code after each,
 * since the steps themselves return nothing. The first error discards the device and a silent one
 * goes through the same steps. Closing stops mixing before output, the reverse of opening. The
 * queries answer a few parameters and log some of the others.
 */
#include "runner/audio/mixer/device_open.h"

#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/capture_device.h"
#include "runner/audio/mixer/null_audio_device.h"
#include "runner/audio/mixer/sdl_audio_device.h"

namespace bw {
namespace device_open {
ALCdevice_struct* MakeSdl() { return new ALCdevice_sdl(); }
OutputDeviceMaker g_output_maker = MakeSdl;
}  // namespace device_open

void Audio_SetOutputDeviceMaker(OutputDeviceMaker maker) {
  // Null is replaced here because opening calls the pointer without testing it.
  device_open::g_output_maker = maker ? maker : device_open::MakeSdl;
}
}  // namespace bw

using bw::device_open::g_output_maker;

ALCdevice_struct* bw::Audio_VxalcOpenDevice(const char* name) {
  // Discards an error left by an earlier call, which would otherwise be blamed on OpenOutput.
  Audio_VxalGetError();
  ALCdevice_struct* device = g_output_maker();
  if (device) {
    device->OpenOutput(name);
    bool ok = Audio_VxalGetError() == AL_NO_ERROR;
    if (ok) { device->SetupSpeakers(); ok = Audio_VxalGetError() == AL_NO_ERROR; }
    if (ok) { device->StartOutput(); ok = Audio_VxalGetError() == AL_NO_ERROR; }
    if (ok) { device->StartMixing(); ok = Audio_VxalGetError() == AL_NO_ERROR; }
    if (ok) return device;
    // StopMixing and StopOutput are not called on this path, so a device's destructor must itself
    // undo the steps that succeeded.
    delete device;
  }
  // The player hears nothing and can mend it (a device, a sound server): said at the errors'
  // level, which reaches the console a player sees.
  const auto log = bw::Audio_Hooks().logger;
  log(2, "Warning: Could not initialize audio output device. Falling back to dummy device.\n");
  log(2, "Note: No audio will be heard.\n");
  // No error check follows: this device is returned whatever its steps report.
  device = new ALCdevice_null();
  device->OpenOutput(name);
  device->SetupSpeakers();
  device->StartOutput();
  device->StartMixing();
  return device;
}

bool bw::Audio_VxalcCloseDevice(ALCdevice_struct* device) {
  if (!device) return true;
  device->StopMixing();
  device->StopOutput();
  delete device;
  return true;
}

void bw::Audio_VxalcGetIntegerv(ALCdevice_struct* device, int parameter, int size, int32_t* values) {
  if (parameter == ALC_CAPTURE_SAMPLES) {
    // With no device or no room for a value, the caller's array is left untouched.
    if (values && size >= 1 && device) values[0] = device->AvailableCaptureSamples();
    return;
  }
  bw::Audio_Hooks().logger(
      1, "VxOpenAl vxalcGetIntegerv currently does not support parameter %d\n", parameter);
}

const char* bw::Audio_VxalcGetString(ALCdevice_struct* device, int parameter) {
  if (parameter == ALC_DEVICE_SPECIFIER) return device ? "VxOpenAL Device" : nullptr;
  if (parameter == ALC_CAPTURE_DEVICE_SPECIFIER) {
    // Here a null device asks for the list of capture devices, not for one name.
    if (!device) return CaptureDevices_Enumerate();
    bw::Audio_Hooks().logger(
        1, "VxOpenAl vxalcGetString currently does not support getting the name of a device\n");
    return nullptr;
  }
  return nullptr;
}
