// Speaker layouts and panning rows, device queries and SDL format codes, then opening devices: the
// SDL device on the dummy driver, the fallback to the null device (which still advances), and a
// lost device replaced without a crash.

#include "runner/audio/mixer/audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/fixtures/runner/audio/mixer/audio_console_capture.h"
#include "tests/fixtures/runner/audio/mixer/audio_test_fixture.h"
#include "runner/audio/mixer/device_open.h"
#include "runner/audio/mixer/mix_clock.h"
#include "runner/audio/mixer/null_audio_device.h"
#include "runner/audio/mixer/sdl_audio_device.h"

namespace bw {
namespace {

// Builds a bare base record, whose virtual open and start methods do nothing, so no hardware or
// mixing thread takes part. The format has to be set before SetupSpeakers, which derives the
// channel count, order, matrix and panning rows from it.
std::unique_ptr<ALCdevice_struct> Device(int format) {
  auto d = std::make_unique<ALCdevice_struct>();
  d->format = format;
  d->SetupSpeakers();
  return d;
}

// The 512 directions make one full turn clockwise from straight ahead, so index 128 is 90 degrees
// right and 384 is 90 degrees left. Ahead, both speakers get cos 45° = 0.7071, whose squares add
// up to 1, so the power stays constant.
TEST(AudioDeviceTest, StereoPanningRows) {
  auto d = Device(AL_FORMAT_STEREO16);
  const float c = std::cos(3.14159265f / 4);
  EXPECT_NEAR(d->panning[0][kFrontLeft], c, 1e-6);
  EXPECT_NEAR(d->panning[0][kFrontRight], c, 1e-6);
  EXPECT_NEAR(d->panning[128][kFrontRight], 1.0f, 1e-6);
  EXPECT_NEAR(d->panning[128][kFrontLeft], 0.0f, 1e-6);
  EXPECT_NEAR(d->panning[384][kFrontLeft], 1.0f, 1e-6);
  EXPECT_EQ(d->channel_count, 2);
  // The first index is the channel being folded away, the second the one receiving it: back left
  // goes whole into front left, while the centre reaches front right at 0.7071, half its power.
  EXPECT_EQ(d->channel_matrix[kBackLeft][kFrontLeft], 1.0f);
  EXPECT_EQ(d->channel_matrix[kFrontCenter][kFrontRight], static_cast<float>(std::sqrt(0.5)));
}

TEST(AudioDeviceTest, MonoAnd51Layouts) {
  auto mono = Device(AL_FORMAT_MONO_FLOAT32);
  // A step of 37 samples 14 directions, 0 to 481; with a single speaker the row must not depend on
  // direction.
  for (int p = 0; p < 512; p += 37) {
    EXPECT_EQ(mono->panning[p][kFrontCenter], 1.0f);
    EXPECT_EQ(mono->panning[p][kFrontLeft], 0.0f);
  }
  EXPECT_EQ(mono->channel_matrix[kBackCenter][kFrontCenter], 1.0f);
  EXPECT_EQ(mono->channel_matrix[kSideRight][kFrontCenter], static_cast<float>(std::sqrt(0.5)));
  EXPECT_EQ(mono->channel_count, 1);

  auto s51 = Device(AL_FORMAT_51CHN16);
  // Low frequency has no direction, so panning must not feed it at any angle.
  for (int p = 0; p < 512; ++p) EXPECT_EQ(s51->panning[p][kLowFrequency], 0.0f);
  // Straight behind lies between back-right (110) and back-left (-110) through the wrap.
  EXPECT_GT(s51->panning[256][kBackLeft], 0.5f);
  // Index 256 is 180 degrees, 70 from each back speaker (110 and 250), so both must carry a
  // substantial share.
  EXPECT_GT(s51->panning[256][kBackRight], 0.5f);
  const int order[] = {kFrontLeft, kFrontRight, kFrontCenter, kLowFrequency, kBackLeft, kBackRight};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s51->channel_order[i], order[i]);
  EXPECT_EQ(s51->channel_count, 6);

  auto s71 = Device(AL_FORMAT_71CHN32);
  // Output order is not enum order here: output channel 6 carries internal channel 7, because this
  // layout has no back centre.
  EXPECT_EQ(s71->channel_order[6], kSideLeft);
  EXPECT_EQ(s71->channel_count, 8);
}

TEST(AudioDeviceTest, UnknownFormatLeavesTablesAlone) {
  // A format SetupSpeakers does not recognise leaves silent panning rows, but the count, order and
  // matrix keep their stereo and identity defaults.
  auto d = Device(0x1207);
  for (int p = 0; p < 512; ++p)
    for (int k = 0; k < 9; ++k) ASSERT_EQ(d->panning[p][k], 0.0f);
  EXPECT_EQ(d->channel_count, 2);
  EXPECT_EQ(d->channel_order[0], kFrontLeft);
  EXPECT_EQ(d->channel_matrix[3][3], 1.0f);
}

TEST(AudioDeviceTest, QueriesAndClock) {
  ALCdevice_struct d;
  EXPECT_EQ(Audio_VxalcGetString(nullptr, ALC_DEVICE_SPECIFIER), nullptr);
  EXPECT_STREQ(Audio_VxalcGetString(&d, ALC_DEVICE_SPECIFIER), "VxOpenAL Device");
  EXPECT_EQ(Audio_VxalcGetString(&d, ALC_CAPTURE_DEVICE_SPECIFIER), nullptr);
  // The 77 is a marker: a query with room for zero values must leave the destination untouched.
  // With room for one it writes 0, the base record's AvailableCaptureSamples.
  int32_t v = 77;
  Audio_VxalcGetIntegerv(&d, ALC_CAPTURE_SAMPLES, 0, &v);
  EXPECT_EQ(v, 77);
  Audio_VxalcGetIntegerv(&d, ALC_CAPTURE_SAMPLES, 1, &v);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(Audio_ClockCounterToNs(12345, 10000000), 1234500);
  // A 3 MHz tick is 333.33 ns, so a whole-number tick length would give 1,498,500,000 here; the
  // exact result needs the multiplication before the division.
  EXPECT_EQ(Audio_ClockCounterToNs(3000000 + 1500000, 3000000), 1500000000);
}

TEST(AudioDeviceTest, SdlFormatCodes) {
  EXPECT_EQ(Audio_SdlAudioFormatCode(true, 32, 7), AL_FORMAT_61CHN32);
  EXPECT_EQ(Audio_SdlAudioFormatCode(false, 16, 2), AL_FORMAT_STEREO16);
  EXPECT_EQ(Audio_SdlAudioFormatCode(false, 8, 8), AL_FORMAT_71CHN8);
  // Three channels match no layout and fall back to mono; 24-bit samples, on the next line, fall
  // back to 32-bit float.
  EXPECT_EQ(Audio_SdlAudioFormatCode(true, 32, 3), AL_FORMAT_MONO_FLOAT32);
  EXPECT_EQ(Audio_SdlAudioFormatCode(false, 24, 2), AL_FORMAT_STEREO_FLOAT32);
}

class OpenDeviceTest : public AudioContextTest {
 protected:
  // Plays a short mono sound on the opened device and waits (at most two seconds) for the
  // device's own thread to finish it.
  void PlaysToTheEnd(ALCdevice_struct* device) {
    context_->SetDevice(device);
    std::vector<float> pcm(2400, 0.25f);
    const int32_t s = Source(Buffer(AL_FORMAT_MONO_FLOAT32, pcm.data(), pcm.size() * 4));
    Audio_VxalSourcePlay(s);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (State(s) != AL_STOPPED && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Checked after the loop, so a source that never finishes fails the test instead of hanging
    // it, and the device is still closed below.
    EXPECT_EQ(State(s), AL_STOPPED);
    // The helper closes the device it was given, so callers must not use or close that pointer
    // afterwards.
    Audio_VxalcCloseDevice(device);
    context_->SetDevice(nullptr);
  }
};

TEST_F(OpenDeviceTest, SdlDeviceOpensOnTheDummyDriverAndMixes) {
  ALCdevice_struct* d = Audio_VxalcOpenDevice(nullptr);
  ASSERT_NE(d, nullptr);
  // The null fallback is also a non-null device, so only the cast shows that the SDL one opened.
  EXPECT_NE(dynamic_cast<ALCdevice_sdl*>(d), nullptr);
  EXPECT_GT(d->frequency, 0u);
  EXPECT_EQ(d->channel_count, Audio_FormatChannels(d->format));
  PlaysToTheEnd(d);
}

// The fallback is said at the errors' level: the player hears nothing, and a quiet console shows
// the library's errors only.
TEST_F(OpenDeviceTest, FailedOutputFallsBackToTheNullDeviceWhichStillAdvances) {
  struct Failing : ALCdevice_struct {
    // OpenOutput returns nothing, so a failure is reported through the library's error state.
    void OpenOutput(const char*) override { Audio_ALSetError(AL_INVALID_VALUE); }
  };
  Audio_SetOutputDeviceMaker([]() -> ALCdevice_struct* { return new Failing(); });
  ALCdevice_struct* d = nullptr;
  {
    AudioConsoleCapture capture;
    d = Audio_VxalcOpenDevice(nullptr);
  }
  // The maker is global to the process; resetting it at once keeps later tests from opening the
  // failing device.
  Audio_SetOutputDeviceMaker(nullptr);
  // Compared whole, without an early return: a failing check must still close the device below,
  // or its mixing thread outlives the test.
  EXPECT_EQ(AudioConsoleCapture::Lines(),
            (std::vector<std::string>{
                "error Warning: Could not initialize audio output device. Falling back to dummy "
                "device.\n",
                "error Note: No audio will be heard.\n"}));
  ASSERT_NE(dynamic_cast<ALCdevice_null*>(d), nullptr);
  EXPECT_EQ(d->format, AL_FORMAT_STEREO16);
  // Nothing is heard, yet the source can reach its stopped state only if the null device's own
  // thread keeps mixing blocks.
  PlaysToTheEnd(d);
}

TEST_F(OpenDeviceTest, LostDeviceIsReplacedWithoutACrash) {
  ALCdevice_struct* d = Audio_VxalcOpenDevice(nullptr);
  context_->SetDevice(d);
  std::vector<float> pcm(48000, 0.25f);
  const int32_t s = Source(Buffer(AL_FORMAT_MONO_FLOAT32, pcm.data(), pcm.size() * 4));
  // Looping keeps the source from ending by itself, so the playing state checked at the end can't
  // depend on timing.
  Audio_VxalSourcei(s, AL_LOOPING, 1);
  Audio_VxalSourcePlay(s);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(AudioDevice_SignalChanged(), 1);
  EXPECT_FALSE(AudioDevice_NoChangeSeen());
  // What the library's tick does when it sees the flag.
  ASSERT_TRUE(AudioDevice_TakeChanged());
  // The first take cleared the flag, so one signal leads to one reopening.
  EXPECT_FALSE(AudioDevice_TakeChanged());
  Audio_VxalcCloseDevice(context_->device);
  context_->SetDevice(nullptr);
  ALCdevice_struct* replacement = Audio_VxalcOpenDevice(nullptr);
  // CatchUpAfterSwitch clears the mark once mixing runs, so an SDL device passes with or without
  // it.
  EXPECT_TRUE(replacement->replaces_earlier_device || dynamic_cast<ALCdevice_sdl*>(replacement));
  context_->SetDevice(replacement);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  // The source belongs to the context and not to the device, so it must still be playing after the
  // switch.
  EXPECT_EQ(State(s), AL_PLAYING);
  Audio_VxalSourceStop(s);
  Audio_VxalcCloseDevice(replacement);
  context_->SetDevice(nullptr);
}

}  // namespace
}  // namespace bw
