#pragma once
// Test support: the engine audio interface started on a device that mixes only when a test asks
// (48 kHz float stereo), with the sound built-ins registered, calls of built-ins by name, the
// asynchronous events the interface posted, and sounds registered from WAV images.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runner/audio/builtins/audio_builtins.h"
#include "runner/audio/engine/audio_interface.h"
#include "runner/audio/engine/sound_chunks.h"
#include "runner/audio/library/audio_group_table.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/vxal_sounds.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/audio_device.h"
#include "runner/audio/mixer/sound_mixer.h"
#include "runner/audio/mixer/vxal_hooks.h"
#include "runner/audio/mixer/wav_test_writer.h"
#include "runner/io/async_request.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/io/io_files_test_support.h"
#include "runner/value/runtime_hooks.h"
#include "runner/base/command_line.h"
#include "runner/base/game_data_view.h"
#include "runner/value/function_registry.h"
#include "tools/datawin/audio_data_chunk.h"
#include "tools/datawin/audio_group_chunk.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/sound_chunk.h"

namespace bw {

// One posted asynchronous event with the numbers and texts of its map.
struct PostedAudioEvent {
  int32_t subtype = 0;
  int32_t buffer = -1;
  std::vector<std::pair<std::string, double>> numbers;
  double Number(const char* key) const {
    for (const auto& [k, v] : numbers)
      if (k == key) return v;
    return -12345;
  }
};

class SoundEngineTest : public testing_io::GameFolders {
 protected:
  static ALCdevice_struct* QuietDevice() {
    auto* device = new ALCdevice_struct();
    device->format = AL_FORMAT_STEREO_FLOAT32;
    device->frequency = 48000;
    return device;
  }

  static std::string& Console() {
    static std::string text;
    return text;
  }
  static void Record(const char* text) { Console() += text; }

  void SetUp() override {
    GameFolders::SetUp();
    savedConsole_ = Runtime_Hooks().mainConsoleWrite;
    Runtime_Hooks().mainConsoleWrite = &Record;
    Console().clear();
    int id = -1;
    if (!Function_Find("audio_play_sound", &id)) SoundBuiltins_Register();
    Switches().audioDisabled = false;
    Audio_SetOutputDeviceMaker(&QuietDevice);
    Audio_SetThrowOnError(true);
    DropEvents();
  }
  void TearDown() override {
    if (Audio_IsInitialised()) Audio_Quit();
    AudioSounds_Clear();
    AudioGroups().Clear();
    Audio_SetOutputDeviceMaker(nullptr);
    Audio_SetHooks(Audio_DefaultHooks());
    Switches().audioDisabled = false;
    DropEvents();
    Runtime_Hooks().mainConsoleWrite = savedConsole_;
    GameFolders::TearDown();
  }

  void Start() {
    Audio_Init();
    SoundMixer_SetLastMixNs(0);
    Audio_SetLastTickNs(0);
  }

  // One frame's tick; blocks mixed afterwards start at its time.
  void Tick() {
    Audio_Tick();
    SoundMixer_SetLastMixNs(0);
    Audio_SetLastTickNs(0);
  }

  // Mixes one block into float frames (left, right) and advances the sources.
  std::vector<float> Mix(int frames) {
    ALCdevice_struct* device = vxalcGetCurrentContext()->device;
    std::vector<float> out(size_t(frames) * size_t(device->channel_count));
    SoundMixer_Mix(device, out.data(), frames, false);
    SoundMixer_UpdateSources(device, frames);
    SoundMixer_SetLastMixNs(0);
    return out;
  }

  static BuiltinRoutine Routine(const char* name) {
    int id = -1;
    if (!Function_Find(name, &id)) return nullptr;
    return g_builtinFunctions.entries[id].routine;
  }
  static testing_io::CallResult Call(const char* name, std::vector<RValue> args) {
    BuiltinRoutine routine = Routine(name);
    EXPECT_NE(routine, nullptr) << name;
    if (routine == nullptr) return {};
    return testing_io::Call(routine, std::move(args));
  }

  // Writes the sound chunks with the data file writer and hands them to the readers in file
  // order, as the loader does (the image stays with the fixture: the sounds' data lies in it).
  void LoadSoundChunks(const std::vector<datawin::SoundRecord>& sounds,
                       const std::vector<std::string>& groups,
                       const std::vector<std::vector<uint8_t>>& blocks,
                       const std::vector<bool>& emptySounds = {}) {
    datawin::Writer w;
    datawin::WriteSoundChunk(w, sounds, emptySounds);
    datawin::WriteAudioGroupChunk(w, groups);
    datawin::WriteAudioDataChunk(w, blocks);
    files_.push_back(w.Finish());
    std::vector<uint8_t>& file = files_.back();
    for (size_t at = 8; at + 8 <= file.size();) {
      uint32_t length;
      std::memcpy(&length, file.data() + at + 4, 4);
      const char* tag = reinterpret_cast<const char*>(file.data() + at);
      const ChunkView c(file.data(), uint32_t(file.size()), uint32_t(at + 8), length, tag);
      if (std::memcmp(tag, "SOND", 4) == 0) {
        EXPECT_TRUE(Audio_LoadSounds(c));
      } else if (std::memcmp(tag, "AGRP", 4) == 0) {
        EXPECT_TRUE(Audio_LoadGroups(c));
      } else if (std::memcmp(tag, "AUDO", 4) == 0) {
        EXPECT_TRUE(Audio_LoadSoundData(c, 0));
      }
      at += 8 + length;
    }
  }

  // Takes every event posted so far off the request list.
  std::vector<PostedAudioEvent> TakeEvents() {
    std::vector<PostedAudioEvent> out;
    HTTP_REQ_CONTEXT** link = &AsyncRequestList;
    while (HTTP_REQ_CONTEXT* r = *link) {
      if (r->m_Process != AsyncEventInfo_Process) {
        link = &r->m_pNext;
        continue;
      }
      *link = r->m_pNext;
      auto* info = static_cast<AsyncEventInfo*>(r->m_pUserData);
      PostedAudioEvent e;
      e.subtype = info->subtype;
      e.buffer = info->buffer;
      for (const char* key : {"sound_id", "asset_id", "was_stopped", "group_id", "queue_id",
                              "buffer_id", "queue_shutdown", "channel_index", "data_len"}) {
        double v = 0;
        if (testing_io::MapNumber(info->map, key, &v)) e.numbers.emplace_back(key, v);
      }
      out.push_back(e);
      if (r->m_Cleanup) r->m_Cleanup(r);
      delete r;
    }
    return out;
  }
  void DropEvents() { TakeEvents(); }

  // A stereo 16-bit WAV image at 48 kHz holding the frames given (left, right).
  static std::vector<uint8_t> StereoWav(const std::vector<int16_t>& interleaved) {
    std::vector<uint8_t> data(interleaved.size() * 2);
    std::memcpy(data.data(), interleaved.data(), data.size());
    return WavWriter::Image({{"fmt ", WavWriter::Fmt(1, 2, 48000, 16)}, {"data", data}});
  }
  // `frames` frames of constant levels.
  static std::vector<uint8_t> DcWav(int16_t left, int16_t right, int frames) {
    std::vector<int16_t> s(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
      s[size_t(i) * 2] = left;
      s[size_t(i) * 2 + 1] = right;
    }
    return StereoWav(s);
  }

  std::vector<std::vector<uint8_t>> files_;
  void (*savedConsole_)(const char*) = nullptr;
};

}  // namespace bw
