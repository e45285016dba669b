/*
 * Routes the library's log hook into a per-test list, so a test can drive the library and then
 * search what it reported. SetUp installs the hook and the list before VxAL_Init, which lets
 * messages from initialisation be recorded too. TearDown undoes this after VxAL_Quit, so shutdown
 * messages still reach the list.
 */
#pragma once
// Test support: the audio library initialised on a context whose device mixes only when a test
// asks, with sounds made from 16-bit sample data and a log that records every message.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "runner/audio/library/sound_play_request.h"
#include "runner/audio/library/vxal_core.h"
#include "runner/audio/library/vxal_sounds.h"
#include "runner/audio/library/vxal_voices.h"
#include "runner/audio/mixer/audio_test_fixture.h"
#include "runner/audio/mixer/vxal_hooks.h"

namespace bw {

// Returned by reference so the fixture can repoint it; the logger hook is a plain function and has
// no other way to the running test's list.
inline std::vector<std::string>*& VxalTestLog() {
  static std::vector<std::string>* log = nullptr;
  return log;
}

inline void VxalTestRecord(int level, const char* format, ...) {
  // Longer messages are cut to 511 characters.
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (VxalTestLog()) VxalTestLog()->push_back(std::to_string(level) + " " + text);
}

class VxalLibraryTest : public AudioContextTest {
 protected:
  void SetUp() override {
    AudioContextTest::SetUp();
    saved_ = Audio_Hooks();
    AudioHooks hooks = saved_;
    hooks.logger = VxalTestRecord;
    Audio_SetHooks(hooks);
    VxalTestLog() = &log_;
    ASSERT_EQ(VxAL_Init(), VxAL_Ok);
  }
  void TearDown() override {
    context_->SetDevice(nullptr);  // the fixture owns the device
    VxAL_Quit();
    // Cleared before the base TearDown runs, so it finds neither pointer set.
    context_ = nullptr;
    mixer_ = nullptr;
    VxalTestLog() = nullptr;
    Audio_SetHooks(saved_);
    AudioContextTest::TearDown();
  }

  // A stereo 16-bit buffer sound at the device rate.
  int32_t Sound(const std::vector<int16_t>& interleaved) {
    // The copy keeps the sample pointer valid for the whole test: growing samples_ moves the inner
    // vectors but not their data.
    samples_.push_back(interleaved);
    int32_t id = -1;
    EXPECT_EQ(VxAL_BufferSoundCreate(samples_.back().data(), 0, 2, 48000, 0,
                                     int32_t(interleaved.size() * 2), 1, &id),
              VxAL_Ok);
    return id;
  }
  int32_t Dc(int16_t left, int16_t right, int frames = 48000) {
    std::vector<int16_t> s(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
      s[size_t(i) * 2] = left;
      s[size_t(i) * 2 + 1] = right;
    }
    return Sound(s);
  }
  // A refused play still returns VxAL_Ok and shows up as voice -1.
  int32_t Play(int32_t sound, double priority = 5, bool loop = false) {
    SoundPlayRequest r;
    r.sound = sound;
    r.priority = priority;
    r.loop = loop;
    int32_t voice = 0;
    EXPECT_EQ(VxAL_AudioPlay(&r, &voice), VxAL_Ok);
    return voice;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : log_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  AudioHooks saved_;
  std::vector<std::string> log_;
  std::vector<std::vector<int16_t>> samples_;
};

}  // namespace bw
