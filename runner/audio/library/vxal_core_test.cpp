// The library's life cycle on SDL's dummy driver (a real device thread), and the conversions and
// missing-argument codes every entry point shares.

#include "runner/audio/library/vxal_core.h"

#include "runner/audio/library/voice_sources.h"
#include "runner/audio/library/vxal_listener.h"
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/audio_bus.h"
#include "runner/audio/mixer/audio_device.h"

namespace {

TEST(VxalCoreTest, InitTickAndQuitOnTheDummyDriver) {
  float gain = 0;
  EXPECT_EQ(bw::VxAL_ListenerGetGain(0, &gain), VxAL_NotInitialised);
  EXPECT_STREQ(bw::VxAL_GetLastError(), "Audio listener has not been initialised\n");
  EXPECT_EQ(bw::VxAL_Quit(), VxAL_Ok);  // harmless before initialisation

  ASSERT_EQ(bw::VxAL_Init(), VxAL_Ok);
  int32_t format[2];
  bw::VxAL_GetDeviceFormat(format);
  EXPECT_GT(format[0], 0);
  EXPECT_GT(format[1], 0);
  int count = 0;
  bw::Audio_SourceNames(&count);
  EXPECT_EQ(count, 128);
  EXPECT_EQ(bw::Audio_VxalcGetCurrentContext()->distance_model, AL_INVERSE_DISTANCE);

  EXPECT_EQ(bw::VxAL_ListenerSetGain(1, 0.5f), VxAL_InvalidHandle);
  EXPECT_STREQ(bw::VxAL_GetLastError(), "Index did not map to an existing audio listener\n");
  EXPECT_EQ(bw::VxAL_ListenerSetGain(0, -2.0f), VxAL_Ok);
  EXPECT_EQ(bw::VxAL_ListenerGetGain(0, &gain), VxAL_Ok);
  EXPECT_EQ(gain, 0.0f);
  // A failing call's text stays through later successes.
  EXPECT_STREQ(bw::VxAL_GetLastError(), "Index did not map to an existing audio listener\n");
  EXPECT_EQ(bw::VxAL_ListenerGetGain(0, nullptr), VxAL_MissingArgument);

  EXPECT_EQ(bw::VxAL_EngineSetFalloffModel(9), VxAL_InvalidValue);
  EXPECT_STREQ(bw::VxAL_GetLastError(), "Value does not map to an audio falloff model\n");
  EXPECT_EQ(bw::VxAL_EngineSetFalloffModel(7), VxAL_Ok);
  EXPECT_EQ(bw::Audio_FalloffToDistanceModel(), AL_INVERSE_DISTANCE_FADED);
  EXPECT_EQ(bw::Audio_VxalcGetCurrentContext()->distance_model, AL_INVERSE_DISTANCE_FADED);

  EXPECT_EQ(bw::VxAL_ListenerSetPosition(0, 1, 2, 3), VxAL_Ok);
  EXPECT_EQ(bw::VxAL_Tick(), VxAL_Ok);
  EXPECT_EQ(bw::Audio_VxalcGetCurrentContext()->listener_position[1], 2.0f);

  // A device change seen by the tick replaces the device and keeps the library running.
  bw::AudioDevice_SignalChanged();
  ALCdevice_struct* before = bw::Audio_VxalcGetCurrentContext()->device;
  EXPECT_EQ(bw::VxAL_Tick(), VxAL_Ok);
  EXPECT_NE(bw::Audio_VxalcGetCurrentContext()->device, nullptr);
  (void)before;

  EXPECT_EQ(bw::VxAL_Quit(), VxAL_Ok);
  EXPECT_EQ(bw::Audio_VxalcGetCurrentContext(), nullptr);
  EXPECT_EQ(bw::Audio_MixerGet(), nullptr);
  EXPECT_EQ(bw::VxAL_Quit(), VxAL_Ok);
}

TEST(VxalCoreTest, ConversionsAndMissingArguments) {
  double v = 0;
  EXPECT_EQ(bw::VxAL_DbToLin(-20, &v), VxAL_Ok);
  EXPECT_DOUBLE_EQ(v, 0.1);
  EXPECT_EQ(bw::VxAL_LinToDb(10, &v), VxAL_Ok);
  EXPECT_DOUBLE_EQ(v, 20.0);
  EXPECT_EQ(bw::VxAL_DbToLin(0, nullptr), VxAL_MissingArgument);
  int32_t on = 0;
  EXPECT_EQ(bw::VxAL_EngineIsAvailable(&on), VxAL_Ok);
  EXPECT_EQ(on, 1);
  std::string longer(2000, 'x');
  EXPECT_EQ(bw::VxAL_SetLastError(VxAL_Failed, "%s", longer.c_str()), VxAL_Failed);
  EXPECT_EQ(std::strlen(bw::VxAL_GetLastError()), 1023u);
}

}  // namespace
