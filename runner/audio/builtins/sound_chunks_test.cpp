// The sound chunks written by the data file writer and read back by the runner, and the audio
// groups loaded from their own files with their events.
#include "runner/audio/engine/sound_chunks.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

#include "tests/fixtures/platform/page_table_probe.h"
#include "tests/fixtures/runner/audio/builtins/sound_engine_test_fixture.h"
#include "runner/audio/engine/audio_wrappers.h"
#include "runner/audio/library/audio_sound.h"
#include "runner/audio/library/vxal_core.h"
#include "runner/audio/library/vxal_groups.h"
#include "runner/audio/mixer/ogg_vorbis_writer.h"

namespace bw::sound_chunks_test {

using testing_io::Num;

class SoundChunks : public SoundEngineTest {
 protected:
  // Sounds: 0 a stereo WAV in group 0 at volume 0.5, 1 an empty slot, 2 an Ogg Vorbis image
  // decoded when the group is prepared, 3 streamed from "music.ogg", 4 a WAV of group 1.
  void LoadGame() {
    std::vector<datawin::SoundRecord> sounds(5);
    sounds[0] = {"snd_wav", 101, "", 0.5f, 0, 0, 0.01f};
    sounds[2] = {"snd_ogg", 103, "", 1.0f, 0, 1, 0.1f};
    sounds[3] = {"snd_stream", 100, "music.ogg", 1.0f, 0, -1, 2.0f};
    sounds[4] = {"snd_grp1", 101, "", 1.0f, 1, 0, 0.01f};
    std::vector<float> tone(4800 * 2);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * float(std::sin(double(i / 2) * 0.05));
    ogg_ = Audio_OggVorbisEncode(tone, 2, 48000);
    ASSERT_FALSE(ogg_.empty());
    LoadSoundChunks(sounds, {"audiogroup_default", "music"}, {DcWav(16384, -8192, 480), ogg_},
                    {false, true, false, false, false});
  }
  std::vector<uint8_t> ogg_;
};

TEST_F(SoundChunks, RoundTripGivesNamesGroupsPathsAndPlayableData) {
  LoadGame();
  Start();
  struct Case {
    int32_t id;
    const char* name;
    int32_t group;
  };
  for (const Case& c : {Case{0, "snd_wav", 0}, Case{1, "unused", -1}, Case{2, "snd_ogg", 0},
                        Case{3, "snd_stream", 0}, Case{4, "snd_grp1", 1}}) {
    EXPECT_EQ(Call("audio_get_name", {Num(c.id)}).text(), c.name) << c.id;
    EXPECT_EQ(Call("audio_sound_get_audio_group", {Num(c.id)}).value.i32, c.group) << c.id;
  }
  EXPECT_EQ(Call("audio_group_name", {Num(1)}).text(), "music");
  EXPECT_FLOAT_EQ(float(Call("audio_sound_length", {Num(0)}).real()), 0.01f);
  EXPECT_EQ(Call("audio_get_type", {Num(3)}).real(), 1);
  EXPECT_EQ(Call("audio_get_type", {Num(0)}).real(), 0);
  const char* path = nullptr;
  ASSERT_EQ(VxAL_AudioGetFilePath(3, &path), 0);
  EXPECT_EQ(std::string(path), game_ + "music.ogg");

  // The WAV plays at its asset volume, channel by channel.
  const double voice = Call("audio_play_sound", {Num(0), Num(0), Num(0)}).real();
  EXPECT_GE(voice, 400000);
  std::vector<float> out = Mix(256);
  EXPECT_NEAR(out[200], 0.5 * 0.5, 1e-3);
  EXPECT_NEAR(out[201], 0.5 * -0.25, 1e-3);
  Call("audio_stop_sound", {Num(voice)});
  // The Ogg image decodes to the encoded tone.
  Call("audio_play_sound", {Num(2), Num(0), Num(0)});
  Tick();
  out = Mix(2048);
  double peak = 0;
  for (float v : out) peak = std::max(peak, double(std::fabs(v)));
  EXPECT_NEAR(peak, 0.5, 0.05);
}

TEST_F(SoundChunks, GroupFileLoadsAsynchronouslyAndUnloads) {
  LoadGame();
  Start();
  {
    std::ofstream f(game_ + "audiogroup1.dat", std::ios::binary);
    const std::vector<uint8_t> image = datawin::AudioGroupFileImage({DcWav(8192, 8192, 4800)});
    f.write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
  }
  EXPECT_EQ(Call("audio_group_load_progress", {Num(0)}).real(), 100);
  EXPECT_EQ(Call("audio_play_sound", {Num(4), Num(0), Num(0)}).real(), -1);  // not loaded yet
  EXPECT_EQ(Call("audio_group_load", {Num(1)}).value.kind, uint32_t(KIND_BOOL));
  double events72 = 0;
  for (int i = 0; i < 500 && events72 == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Tick();
    // Group 0 is reported loaded once the library starts; group 1 once its file is prepared.
    for (const PostedAudioEvent& e : TakeEvents())
      if (e.subtype == 72 && e.Number("group_id") == 1) ++events72;
  }
  EXPECT_EQ(events72, 1);
  EXPECT_EQ(Call("audio_group_is_loaded", {Num(1)}).real(), 1);
  EXPECT_EQ(Call("audio_group_load_progress", {Num(1)}).real(), 100);
  // The group's image is its file mapped, not a copy read into fresh memory, and the pages its
  // loading read are let go once it is loaded: they come back from the file as the sound plays.
  EXPECT_EQ(Audio_GroupImageMappedCount(), 1);
  const uint8_t* block = Audio_Sounds().assets[4]->file_image;
  ASSERT_NE(block, nullptr);
  EXPECT_FALSE(testing_pages::PageEntered(block + 8192)) << "a page of the loaded group's file";
  Console().clear();
  EXPECT_EQ(Call("audio_group_load", {Num(1)}).real(), 0);
  EXPECT_EQ(Console(), "audio_group_load() -> Group 'music' is already loaded\n");
  // The loaded sound plays its block.
  Call("audio_play_sound", {Num(4), Num(0), Num(0)});
  std::vector<float> out = Mix(64);
  EXPECT_NEAR(out[40], 0.25, 1e-3);
  EXPECT_EQ(Call("audio_group_unload", {Num(1)}).real(), 1);
  for (int i = 0; i < 50; ++i) Tick();
  EXPECT_EQ(Call("audio_group_is_loaded", {Num(1)}).real(), 0);
  const std::vector<PostedAudioEvent> rest = TakeEvents();
  for (const PostedAudioEvent& e : rest) EXPECT_NE(e.subtype, 72);
  // The library goes while the group still holds its image: it comes back to the engine at once.
  Audio_Quit();
  const void* left = nullptr;
  EXPECT_EQ(VxAL_GroupNextReleasedData(&left), VxAL_NothingPending);
  EXPECT_EQ(Audio_GroupImageMappedCount(), 0);  // unmapped once the library let it go
}

// A play refused because its group has not finished loading answers -1; a caller that steers
// that answer at once (gain, pitch, position) must not be stopped by a runtime error, as a late
// load is no fault of its call. An ended voice or an unknown voice id is told the same quiet way;
// an asset id of 0 or more that names no asset stays the caller's error.
TEST_F(SoundChunks, SteeringWhatARefusedPlayAnsweredIsOnlyTold) {
  LoadGame();
  Start();
  Console().clear();
  const double refused = Call("audio_play_sound", {Num(4), Num(1), Num(1)}).real();
  EXPECT_EQ(refused, -1) << "group 1 is not loaded";
  const double ended = Call("audio_play_sound", {Num(0), Num(0), Num(0)}).real();
  ASSERT_GE(ended, 400000);
  Audio_SoundStopAll(true);
  for (int i = 0; i < 4; ++i) Tick();

  const std::string noAsset = "Index did not map to an existing audio asset\n";
  const std::string noVoice = "Index did not map to an existing sound instance\n";
  struct Case {
    const char* what;
    const char* builtin;
    double id;
    std::string console, error;
  };
  for (const Case& c : {
           Case{"gain of a refused play", "audio_sound_gain", refused, "Error: " + noAsset, ""},
           Case{"gain read of a refused play", "audio_sound_get_gain", refused, "Error: " + noAsset, ""},
           Case{"pitch of a refused play", "audio_sound_pitch", refused, "Error: " + noAsset, ""},
           Case{"pitch read of a refused play", "audio_sound_get_pitch", refused, "Error: " + noAsset, ""},
           Case{"position of a refused play", "audio_sound_set_track_position", refused, "Error: " + noAsset, ""},
           Case{"position read of a refused play", "audio_sound_get_track_position", refused, "Error: " + noVoice, ""},
           Case{"gain of an unknown voice id", "audio_sound_gain", 499999, "Error: " + noVoice, ""},
           Case{"pitch of an unknown voice id", "audio_sound_pitch", 499999, "Error: " + noVoice, ""},
           Case{"gain of an unmapped asset", "audio_sound_gain", 300, "", noAsset},
           Case{"pitch of an unmapped asset", "audio_sound_pitch", 300, "", noAsset},
       }) {
    Console().clear();
    const bool setter = std::string(c.builtin).find("_get_") == std::string::npos;
    const testing_io::CallResult r =
        setter ? Call(c.builtin, {Num(c.id), Num(0.5), Num(0)}) : Call(c.builtin, {Num(c.id)});
    EXPECT_EQ(r.error, c.error) << c.what;
    EXPECT_EQ(Console(), c.console) << c.what;
  }
  // The ended voice's record may still be found: its steering then succeeds or is told, never
  // raised.
  for (const char* builtin : {"audio_sound_gain", "audio_sound_pitch", "audio_sound_set_track_position"})
    EXPECT_EQ(Call(builtin, {Num(ended), Num(0.5), Num(0)}).error, "") << builtin;
}

TEST_F(SoundChunks, StreamedSoundsLookForTheirFileUntilFound) {
  Audio_StreamedSoundRemove(3);  // the set lives as long as the process
  LoadGame();
  Start();
  const std::string missing = "Failed to find streamed sound with path '" + game_ + "music.ogg'\n";
  EXPECT_EQ(Call("audio_play_sound", {Num(3), Num(0), Num(0)}).error, missing);
  {
    std::ofstream f(game_ + "music.ogg", std::ios::binary);
    f.write(reinterpret_cast<const char*>(ogg_.data()), std::streamsize(ogg_.size()));
  }
  EXPECT_EQ(Call("audio_play_sound", {Num(3), Num(0), Num(0)}).error, "");
  EXPECT_TRUE(Audio_StreamedSoundKnown(3));
  std::remove((game_ + "music.ogg").c_str());
  EXPECT_EQ(Call("audio_play_sound", {Num(3), Num(0), Num(0)}).error, "") << "tested once";
  Audio_SoundStopAll(true);
}

TEST_F(SoundChunks, LoadNoticesNoTickTookEndWithTheRun) {
  LoadGame();
  Start();  // group 0 counts as loaded: its notice waits for a tick
  Audio_Quit();
  int32_t group = -1;
  EXPECT_EQ(VxAL_GroupNextLoaded(&group), VxAL_NothingPending);
}

TEST_F(SoundChunks, GroupLoadRefusals) {
  LoadGame();
  Start();
  {
    std::ofstream f(game_ + "audiogroup1.dat", std::ios::binary);
    f << "FORMxxxxWAVE\1\0\0\0";
  }
  struct Case {
    double group;
    bool result;
    const char* console;
  };
  for (const Case& c : {Case{0, false, ""}, Case{2, false, ""}, Case{1, true, ""}}) {
    Console().clear();
    EXPECT_EQ(Call("audio_group_load", {Num(c.group)}).real(), c.result ? 1 : 0) << c.group;
    EXPECT_EQ(Console(), c.console) << c.group;
  }
  // -1 passes the index tests and fails in the state query, which is reported.
  EXPECT_EQ(Call("audio_group_load", {Num(-1)}).error, VxAL_GetLastError());
  for (int i = 0; i < 5; ++i) Tick();
  for (const PostedAudioEvent& e : TakeEvents())
    EXPECT_FALSE(e.subtype == 72 && e.Number("group_id") == 1);
  EXPECT_EQ(Call("audio_group_is_loaded", {Num(1)}).real(), 0);
}

TEST_F(SoundChunks, GroupFileWithABlockOutsideItIsRefusedWhole) {
  std::vector<uint8_t> image = datawin::AudioGroupFileImage({DcWav(1, 1, 16)});
  EXPECT_TRUE(Audio_GroupFileIsSound(image.data(), int32_t(image.size())));
  for (size_t cut : {size_t(1), size_t(8), image.size() - 20}) {
    EXPECT_FALSE(Audio_GroupFileIsSound(image.data(), int32_t(image.size() - cut))) << cut;
  }
  std::vector<uint8_t> longBlock = image;
  const uint32_t huge = 0x7fffffff;
  std::memcpy(longBlock.data() + 24, &huge, 4);  // the first block's length
  EXPECT_FALSE(Audio_GroupFileIsSound(longBlock.data(), int32_t(longBlock.size())));
}

TEST_F(SoundChunks, ReadersSkipTheirChunksWhileAudioIsDisabled) {
  Base_Switches().audioDisabled = true;
  datawin::Writer w;
  datawin::SoundRecord a;
  a.name = "a";
  datawin::WriteSoundChunk(w, {a});
  std::vector<uint8_t> file = w.Finish();
  const ChunkView c(file.data(), uint32_t(file.size()), 16, uint32_t(file.size() - 16), "SOND");
  EXPECT_FALSE(Audio_LoadSounds(c));
  EXPECT_FALSE(Audio_LoadGroups(c));
  EXPECT_FALSE(Audio_LoadSoundData(c, 0));
  int32_t count = -1;
  VxAL_AudioGetCount(&count);
  EXPECT_EQ(count, 0);
}

}  // namespace bw::sound_chunks_test
