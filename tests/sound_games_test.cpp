// End-to-end run of a game with sounds: the data file's sound, audio group and embedded audio
// chunks and a group file beside it, written by the data file writer; the game plays sounds from
// its routines, receives the group's load and the ends of playback as asynchronous events, and
// the mixed output (SDL's disk output in place of a sound card) holds both sounds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tools/datawin/audio_data_chunk.h"
#include "tools/datawin/audio_group_chunk.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/objects_chunk.h"
#include "tools/datawin/room_chunk.h"
#include "tools/datawin/sound_chunk.h"

namespace bw::sound_games_test {

namespace fs = std::filesystem;

// A stereo 16-bit WAV image at 48 kHz of `frames` frames at constant levels.
std::vector<uint8_t> Wav(int16_t left, int16_t right, uint32_t frames) {
  std::vector<uint8_t> out;
  auto put = [&out](const void* p, size_t n) {
    out.insert(out.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
  };
  auto u32 = [&put](uint32_t v) { put(&v, 4); };
  auto u16 = [&put](uint16_t v) { put(&v, 2); };
  put("RIFF", 4);
  u32(36 + frames * 4);
  put("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(2);
  u32(48000);
  u32(48000 * 4);
  u16(4);
  u16(16);
  put("data", 4);
  u32(frames * 4);
  for (uint32_t i = 0; i < frames; ++i) {
    u16(uint16_t(left));
    u16(uint16_t(right));
  }
  return out;
}

// The folder of the game: its data file and the group file of audio group 1.
fs::path WriteGame() {
  const fs::path dir = fs::temp_directory_path() / ("bw_soundgame_" + std::to_string(getpid()));
  fs::create_directories(dir);
  datawin::Writer w;
  datawin::GameHeader h;
  h.roomOrder = {0};
  h.gameName = "BrasswickSounds";
  h.lastInstanceId = 100001;
  datawin::WriteHeaderChunk(w, h);
  datawin::SoundRecord beep{"snd_beep", 101, "", 1.0f, 0, 0, 0.1f};
  datawin::SoundRecord chime{"snd_chime", 101, "", 1.0f, 1, 0, 0.1f};
  datawin::WriteSoundChunk(w, {beep, chime});
  datawin::WriteAudioGroupChunk(w, {"audiogroup_default", "sfx"});
  datawin::ObjectRecord listener;
  listener.name = "oListener";
  listener.events = {{7, 80, 1}, {7, 72, 2}};
  datawin::WriteObjectsChunk(w, {listener});
  datawin::RoomRecord room;
  room.name = "rSound";
  room.creationCode = 0;
  datawin::RoomInstance inst;
  inst.object = 0;
  inst.id = 100001;
  inst.colour = -1;
  room.instances.push_back(inst);
  datawin::WriteRoomChunk(w, {room});
  datawin::WriteAudioDataChunk(w, {Wav(8192, 8192, 4800)});  // 0.25 on both sides
  EXPECT_TRUE(w.WriteFile((dir / "data.win").string()));
  const std::vector<uint8_t> group = datawin::AudioGroupFileImage({Wav(16384, -16384, 4800)});
  std::ofstream(dir / "audiogroup1.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(group.data()), std::streamsize(group.size()));
  return dir;
}

// The frames of the mixed output (float stereo) at the levels given.
size_t FramesAt(const std::vector<float>& mix, float left, float right) {
  size_t n = 0;
  for (size_t i = 0; i + 1 < mix.size(); i += 2)
    if (std::fabs(mix[i] - left) < 1e-3f && std::fabs(mix[i + 1] - right) < 1e-3f) ++n;
  return n;
}

TEST(SoundGames, SoundsPlayFromRoutinesAndTheirEventsArrive) {
  const fs::path dir = WriteGame();
  const fs::path mixFile = dir / "mix.raw";
  const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
  const std::string savedDriver = oldDriver != nullptr ? oldDriver : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", mixFile.c_str(), 1);
  test::NoRasterRun noRaster;  // reads no pixel
  test::ProcessRunner r(test::BuildProgramPath("brasswick_soundgame"),
                        {"-game", (dir / "data.win").string()});
  const int code = r.Finish();
  if (oldDriver != nullptr)
    setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  const std::string& out = r.Output();
  EXPECT_EQ(code, 0) << out;
  const size_t played = out.find("played sound 0 as voice 4000");
  const size_t started = out.find("group 1 load started 1\n");
  const size_t beepEnd = out.find("asset 0 stopped 0\n");
  const size_t loaded = out.find("group loaded: 1\n");
  const size_t chime = out.find("played sound 1 as voice 4000");
  const size_t chimeEnd = out.find("asset 1 stopped 0\n");
  for (size_t at : {played, started, beepEnd, loaded, chime, chimeEnd})
    EXPECT_NE(at, std::string::npos) << out;
  EXPECT_NE(out.find(", playing 1\n", played), std::string::npos) << out;
  EXPECT_LT(beepEnd, started) << out;
  EXPECT_LT(loaded, chime) << out;
  EXPECT_LT(chime, chimeEnd) << out;
  EXPECT_EQ(out.find("timeout"), std::string::npos) << out;

  std::ifstream in(mixFile, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<float> mix(bytes.size() / sizeof(float));
  std::memcpy(mix.data(), bytes.data(), mix.size() * sizeof(float));
  // Each sound's 4,800 frames reach the output at their levels (the first block of each may
  // start inside a device block, the rest are whole).
  std::string seen;
  for (size_t i = 0; i + 1 < mix.size() && seen.size() < 2000; i += 97)
    seen += std::to_string(mix[i]) + "," + std::to_string(mix[i + 1]) + " ";
  EXPECT_GT(FramesAt(mix, 0.25f, 0.25f), 4000u) << mix.size() << ": " << seen;
  EXPECT_GT(FramesAt(mix, 0.5f, -0.5f), 4000u) << mix.size() << ": " << seen;
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace bw::sound_games_test
