// The runner's headline figure: whole frames of a running game, beside LOVE 11 drawing the same
// scene (its bunnymark kit) in the same run. The runner program brasswick_bunnymark runs a data
// file written here: a 1280 x 720 room of N instances of one object whose step event moves and
// bounces its 32 x 32 sprite and whose drawing is the default self-draw, and one clock instance
// that prints the mean frame time. Reports both sprites per millisecond and their ratio.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/love_peer.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/objects_chunk.h"
#include "tools/datawin/room_chunk.h"
#include "tools/datawin/sprite_chunk.h"
#include "tools/datawin/texture_page_chunk.h"
#include "tools/datawin/texture_pages_chunk.h"

namespace bw {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 1280, kHeight = 720, kSize = 32;
// Measured frames; BW_BENCH_FRAMES shortens a run.
const int32_t kFrames = std::getenv("BW_BENCH_FRAMES") ? std::atoi(std::getenv("BW_BENCH_FRAMES")) : 60;

// The data file of n bunnies at random places, written to `path`.
bool WriteGame(const std::string& path, int32_t n) {
  datawin::Writer w;
  datawin::GameHeader h;
  h.roomOrder = {0};
  h.windowWidth = kWidth;
  h.windowHeight = kHeight;
  h.gameSpeed = 1000;
  h.lastInstanceId = 100001 + static_cast<uint32_t>(n);
  datawin::WriteHeaderChunk(w, h);

  // The peer's image: red across, green down, half blue, opaque.
  std::vector<uint32_t> pixels(kSize * kSize);
  for (int32_t y = 0; y < kSize; ++y) {
    for (int32_t x = 0; x < kSize; ++x) {
      pixels[y * kSize + x] = static_cast<uint32_t>(x * 255 / 31) |
                              static_cast<uint32_t>(y * 255 / 31) << 8 | 0x80u << 16 | 0xFFu << 24;
    }
  }
  const std::vector<datawin::Label> entries =
      datawin::WriteTexturePagesChunk(w, {datawin::WholeFrame(0, 0, kSize, kSize, 0)});
  datawin::SpriteRecordDesc sprite;
  sprite.name = "sBunny";
  sprite.width = sprite.height = kSize;
  sprite.bboxRight = sprite.bboxBottom = kSize - 1;
  sprite.frames = {entries[0]};
  datawin::WriteSpriteChunk(w, {sprite});
  datawin::TexturePageRecord page;
  page.image = datawin::EncodePageImage(datawin::PageImageKind::Png, kSize, kSize, pixels);
  datawin::WriteTexturePageChunk(w, {page});

  datawin::ObjectRecord bunny;
  bunny.name = "oBunny";
  bunny.sprite = 0;
  bunny.events = {{0, 0, 0}, {3, 0, 1}};  // create, step: routines 0 and 1
  datawin::ObjectRecord clock;
  clock.name = "oClock";
  clock.visible = false;
  clock.events = {{3, 0, 2}};
  datawin::WriteObjectsChunk(w, {bunny, clock}, h.version);

  datawin::RoomRecord room;
  room.name = "rBunnies";
  room.width = kWidth;
  room.height = kHeight;
  // A period of a millisecond, far below a frame's work: the frames run unpaced, as the peer's do. A
  // shorter one would only make the collector's thread, which wakes once a period, spin.
  room.speed = 1000;
  room.recordVersion = 2;  // a record with layers
  datawin::RoomLayer layer;
  layer.name = "Instances";
  layer.id = 1;
  std::mt19937 random(1);
  std::uniform_real_distribution<float> across(0, kWidth - kSize), down(0, kHeight - kSize);
  for (int32_t i = 0; i <= n; ++i) {
    datawin::RoomInstance inst;
    inst.object = i < n ? 0 : 1;
    inst.x = i < n ? across(random) : 0;
    inst.y = i < n ? down(random) : 0;
    inst.id = 100001 + i;
    inst.colour = -1;
    room.instances.push_back(inst);
    layer.instanceIds.push_back(inst.id);
  }
  room.layers = {layer};
  datawin::WriteRoomChunk(w, {room});
  return w.WriteFile(path);
}

// The folder of this benchmark program, where the build puts the runner programs too.
std::string ProgramDir() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

// Mean milliseconds per frame of the runner on the data file, -1 when it cannot run.
double RunnerFrameMs(const std::string& game) {
  const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy FRAMES=" +
                              std::to_string(kFrames) + " " + ProgramDir() +
                              "/brasswick_bunnymark -game " + game + " 2>/dev/null";
  return love_peer::CommandFrameMs(command, "brasswick bunnymark: %d sprites, %lf ms/frame");
}

void BM_WholeFrameVersusLove(benchmark::State& state) {
  const int32_t n = static_cast<int32_t>(state.range(0));
  const fs::path game = fs::temp_directory_path() /
                        ("bw_bunnymark_" + std::to_string(getpid()) + "_" + std::to_string(n) + ".win");
  if (!WriteGame(game.string(), n)) {
    state.SkipWithError("cannot write the data file");
    return;
  }
  double ours = 0, love = 0;
  for (auto _ : state)
    love_peer::BestOfRounds(2, [&] { return love_peer::BunnymarkFrameMs(n, kFrames); },
                            [&] { return RunnerFrameMs(game.string()); }, &ours, &love);
  fs::remove(game);
  if (ours == 1e30) {
    state.SkipWithError("the runner program did not report");
    return;
  }
  love_peer::ReportVersusPeer(state, n, "sprites", ours, love);
}
BENCHMARK(BM_WholeFrameVersusLove)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
