// The dungeon's frame on the shipped program against the device's floor, in the same run: the
// game played by recorded keys (a new user, New Game, level 0 walked to the castle; or on to the
// first lit room of level 2 and stood in it), its frames' work read from its frame figures, beside
// the frames that only lay one full-window textured quad over a window of the game's size, ours and
// LOVE's (bench/love/quad, straight into the window), as many frames on each side as the round
// measured of the game. The rounds alternate them. The ratios are the game's median (and p99) frame
// over each floor's median. The game plays full screen: in a real window (SDL_VIDEODRIVER=x11) the window
// is the X screen's size, 1280 x 800 under `Xvfb :N -screen 0 1280x800x24` (a window with fewer
// pixels than 1600 x 900 but a room scaled by no whole number), and the floors are laid at that
// size; off screen they are 1600 x 900.
//
// The recordings are made once by the walk (tests/support/game_walk.h) on a fixed seed and kept in
// the build folder (bench_dungeon/); the game then plays them with "-playback" and the same seed,
// drawing every frame. With SDL_VIDEODRIVER=x11 and DISPLAY set both sides draw in real windows.
// Arg 0: level 0; arg 2: the lit room of level 2; arg 3: a dark room of level 2, the one drawn
// with the lighting in which the fewest of its lights shine (the hero's lamp and the darkness do
// the rest). From the save the game wrote on level 5, the save level before the village
// (tests/data/save_before_village), Continued: arg 5, the save room of level 5 the hero starts in;
// arg 6, the village square, the first room down its stairs; arg 7, a dark room of the village,
// the first drawn with the lighting that its lanes lead to.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_process.h"
#include "bench/love_peer.h"
#include "bench/recorded_play.h"
#include "platform/sdl_window.h"
#include "runner/draw/surface_drawing.h"
#include "runner/graphics/surface_stack.h"
#include "runner/graphics/surface_table.h"
#include "tests/support/game_walk.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::dungeon_frame_bench {

namespace fs = std::filesystem;
using namespace test::walk;
using test::GameState;
using recorded_play::AppendIdle;

constexpr uint32_t kSeed = 7;
constexpr int kIdleSteps = 900;  // frames stood still at the end of a recording
constexpr int kDungeonRoom = 3;
constexpr int kDarkRoom = 3;  // the argument that stands in a dark room of level 2
constexpr int kSaveRoom = 5, kVillageSquare = 6, kDarkVillageRoom = 7;  // played from the save on level 5
constexpr int kBeforeVillage = 5, kVillage = 6;

bool FromVillageSave(int level) { return level >= kSaveRoom; }

// The save the game wrote on the save level before the village, beside the tests' pictures.
fs::path VillageSave() {
  std::string here = __FILE__;
  std::string dir = here.substr(0, here.find_last_of('/') + 1);
  if (dir.empty() || dir[0] != '/') dir = bench_process::ProgramFolder() + "/" + dir;
  return fs::path(dir) / ".." / "tests" / "data" / "save_before_village" / "Users";
}

// A save folder as the game's runs start with it: the options, and for the village's arguments
// the save before the village.
void Prepare(const fs::path& saveFolder, int level) {
  WriteOptions(saveFolder);
  if (FromVillageSave(level)) fs::copy_file(VillageSave(), saveFolder / "Users", fs::copy_options::overwrite_existing);
}

struct Recording {
  int level = 0;
  std::string file;
  int steps = 0;        // records in the file
  int measureFrom = 0;  // the steps measured: from the walk's first second in the place it went
  int measureTo = 0;    // to (level 0: the castle door blown open; level 2: the end)
};

fs::path Folder() { return fs::path(bench_process::ProgramFolder()) / "bench_dungeon"; }

// Walks the game to the place `level` names, keeping the keys; false with `error` said.
bool MakeRecording(int level, const Recording& r, std::string* error) {
  fs::create_directories(Folder());
  test::NoRasterRun noRaster;
  test::UnpacedRun unpaced;
  test::TemporarySaveHome home;
  Prepare(home.Path() / "Brasswick", level);
  const std::string lighting = "global.Level.Rooms[*].Lighting", colours = "global.Level.Rooms[*].Lights_RGB[*]";
  test::PlaythroughOptions options = Walk::Options(kSeed);
  options.items.push_back(lighting);
  options.items.push_back(colours);
  options.keepInput = r.file + ".part";
  Walk w(home.Path() / "walk.log", options);
  if (!w.Driver().Running()) return *error = w.Driver().Error(), false;
  Stages stages = {{"title", [&] { return PlayTitle(w); }}};
  if (!FromVillageSave(level)) {
    stages.push_back({"new user", [&] { return PlayNewUser(w); }});
    stages.push_back({"new game", [&] { return PlayNewGame(w); }});
  } else {
    stages.push_back({"continue onto level 5", [&] {
                        return w.PressUntil(kEnter, [](const GameState& s) { return InMenu(s, kSavedUserMenu); }) &&
                               w.PressUntil(kEnter, [](const GameState& s) { return InRoom(s, kDungeonRoom); }, 6, 120) &&
                               w.WaitUntil(600, [](const GameState& s) { return OnLevel(s, kBeforeVillage); });
                      }});
  }
  int from = 0, to = 0;
  stages.push_back({"in the dungeon", [&] { return (from = w.State().step + 60) > 0; }});
  // Each room's entry of a per-room item.
  const auto perRoom = [](const GameState& s, const std::string& item) {
    std::vector<std::string> rooms;
    std::stringstream all(s.Text(item));
    for (std::string one; std::getline(all, one, '/');) rooms.push_back(one);
    return rooms;
  };
  const auto litHere = [&](const GameState& s) {
    const std::vector<std::string> rooms = perRoom(s, lighting);
    const double here = s.Number("global.CurrentRoomIndex");
    return here >= 0 && here < double(rooms.size()) && rooms[size_t(here)] == "1";
  };
  if (FromVillageSave(level)) {
    if (level != kSaveRoom) {
      stages.push_back({"down the stairs into the village", [&] {
                          const bool ok = PlayStairs(w, kVillage, false);
                          from = w.State().step + 60;
                          return ok;
                        }});
    }
    if (level == kDarkVillageRoom) {
      stages.push_back({"a dark room of the village", [&] {
                          const std::vector<std::string> rooms = perRoom(w.State(), lighting);
                          bool ok = false;
                          for (size_t room = 0; room < rooms.size() && !ok && OnLevel(w.State(), kVillage); ++room)
                            ok = rooms[room] == "1" && WalkToRoom(w, int(room)) && litHere(w.State());
                          from = w.State().step + 60;
                          return ok;
                        }});
    }
  } else if (level == 0) {
    stages.push_back({"level 0 to the castle and in", [&] { return PlayLevel0(w); }});
  } else {
    stages.push_back({"level 0 to the castle and in", [&] { return PlayLevel0(w); }});
    stages.push_back({"level 1's first room fought", [&] { return PlayLevel1Fight(w); }});
    stages.push_back({"the stairs to level 2", [&] { return PlayStairs(w, 2, kFightOnTheWay); }});
    const auto lit = [&](const GameState& s) { return OnLevel(s, 2) && litHere(s); };
    if (level != kDarkRoom) {
      stages.push_back({"a lit room of level 2", [&] {
                          const bool ok = PlayStairs(w, 3, kFightOnTheWay, lit) && lit(w.State());
                          from = w.State().step + 60;
                          return ok;
                        }});
    } else {
      // The room drawn with the lighting in which the fewest of its lights shine (entries of a
      // colour other than 0 in its table of 144 values) that the hero can walk to through the level.
      stages.push_back({"a dark room of level 2", [&] {
                          const std::vector<std::string> rooms = perRoom(w.State(), lighting);
                          const std::vector<std::string> rgb = perRoom(w.State(), colours);
                          std::vector<std::pair<int, int>> dark;  // (lights shining, room)
                          for (size_t room = 0; room < rooms.size(); ++room) {
                            int on = 0;
                            for (size_t i = room * 144; i + 2 < rgb.size() && i < room * 144 + 144; i += 3)
                              on += std::atof(rgb[i].c_str()) + std::atof(rgb[i + 1].c_str()) + std::atof(rgb[i + 2].c_str()) > 0;
                            if (rooms[room] == "1") dark.push_back({on, int(room)});
                          }
                          std::sort(dark.begin(), dark.end());
                          bool ok = false;
                          for (size_t k = 0; k < dark.size() && !ok && OnLevel(w.State(), 2); ++k)
                            ok = WalkToRoom(w, dark[k].second) && lit(w.State());
                          from = w.State().step + 60;
                          return ok;
                        }});
    }
  }
  // The keys let go before the recording's standing still begins.
  stages.push_back({"standing still", [&] {
                      w.Driver().HoldUntil({}, 60, [](const GameState&) { return false; });
                      return w.Driver().Running();
                    }});
  const std::string failure = PlayStages(w, stages);
  // Level 0 is measured until the bomb blows the castle door open (the castle's level is built in
  // the 150 steps after it); the others until the recording ends.
  to = level == 0 ? w.State().step - 150 : w.State().step + kIdleSteps;
  w.Driver().Finish(2000);
  if (!failure.empty()) return *error = "the walk stopped: " + failure, false;
  if (!AppendIdle(r.file + ".part", kIdleSteps)) return *error = "cannot write " + r.file, false;
  std::ofstream(r.file + ".steps") << from << " " << to << "\n";
  fs::rename(r.file + ".part", r.file);
  return true;
}

bool Recorded(int level, Recording* r, std::string* error) {
  r->level = level;
  r->file = (Folder() / ("seed" + std::to_string(kSeed) + "_level" + std::to_string(level) + ".raw")).string();
  if (!fs::exists(r->file) && !MakeRecording(level, *r, error)) return false;
  std::ifstream(r->file + ".steps") >> r->measureFrom >> r->measureTo;
  r->steps = recorded_play::StepsOf(r->file);
  if (r->measureFrom <= 0 || r->measureTo <= r->measureFrom) return *error = "no steps to measure in " + r->file, false;
  return true;
}

// Plays the recording with its frames drawn and gives the frames of the dungeon between the steps
// measured.
std::vector<recorded_play::FrameWork> PlayRecording(const Recording& r, std::string* error) {
  std::vector<recorded_play::FrameWork> frames;
  recorded_play::Play(r.file, r.steps, kSeed, [&](const fs::path& folder) { Prepare(folder, r.level); }, error, {}, &frames);
  std::vector<recorded_play::FrameWork> kept;
  for (const recorded_play::FrameWork& f : frames)
    if (f.room == kDungeonRoom && f.step >= r.measureFrom && f.step <= r.measureTo) kept.push_back(f);
  if (kept.empty() && error->empty()) *error = "no frame of the dungeon was figured";
  return kept;
}

struct WindowSize {
  int32_t width = 1600, height = 900;
};
// The size of the game's full-screen window: the X screen's in a real window, else 1600 x 900.
WindowSize GameWindowSize() {
  WindowSize size;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  int32_t w = 0, h = 0;
  if (driver != nullptr && std::string(driver) == "x11" && Platform_CurrentDisplaySize(&w, &h) && w > 0 && h > 0)
    size = {w, h};
  return size;
}

// The median and p99 of a floor's frames, in milliseconds; a median of 0 or less when it did not run.
struct FloorFigures {
  double medianMs = -1, p99Ms = -1;
};

// LOVE's floor beside ours: its kit (bench/love/quad) laying one textured quad of the window's
// size straight into its window for `frames` frames, on the video driver this run draws with. A
// peer that was asked for and gave no figure says why in `error`: a run without its ratio must not
// read as a run that had one.
FloorFigures LoveFloor(const WindowSize& size, int32_t frames, std::string* error) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string settings = std::string("SDL_VIDEODRIVER=") + (driver != nullptr ? driver : "offscreen") +
                               " FRAMES=" + std::to_string(frames) + " QW=" + std::to_string(size.width) +
                               " QH=" + std::to_string(size.height);
  std::string output;
  FloorFigures f;
  const std::string kit = love_peer::KitDir("BW_LOVE_QUAD", "quad");
  f.medianMs =
      love_peer::KitFrameMs(kit, settings, "love quad full %*dx%*d: %d frames, median %lf ms", error, &output);
  if (const size_t at = output.find("p99 "); at != std::string::npos) f.p99Ms = std::atof(output.c_str() + at + 4);
  if (f.medianMs <= 0 && love_peer::PeerWanted() && error->empty()) {
    *error = "LOVE's quad (" + kit + ") printed no frame figure; BW_LOVE_QUAD names the kit, BW_BENCH_PEER=none times ours alone";
  }
  return f;
}

// Ours: a frame that lays one surface of the window's size over the whole window, `frames` frames
// timed one by one as the peer's are.
FloorFigures Floor(const WindowSize& size, int32_t frames) {
  if (!love_peer::OpenDevice(size.width, size.height)) return {};
  static int32_t surface = -1;
  if (!Surface_Exists(surface) || Surface_GetWidth(surface) != size.width || Surface_GetHeight(surface) != size.height) {
    if (Surface_Exists(surface)) Surface_Free(surface, true);
    surface = Surface_Create(size.width, size.height, -1, 6);
    Surface_PushTarget(0, surface, -1);
    Graphics::Clear(0xff405060u, 1.0f, 0, 7);
    Surface_PopTarget();
  }
  const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
  const std::vector<double> times =
      love_peer::EachFrameMs(30, frames, [&] { Surface_DrawStretched(surface, 0, 0, w, h, 0xFFFFFF, 1); });
  return {bench_process::Median(times), bench_process::Quantile(times, 0.99)};
}

}  // namespace bw::dungeon_frame_bench

// Each round plays the recording, then runs LOVE's floor and ours for as many frames as the round
// measured of the game; each side's median and p99 are taken over its own frames, and the figures
// are the medians of the rounds'.
static void BM_DungeonFrameAgainstFloor(benchmark::State& state) {
  namespace d = bw::dungeon_frame_bench;
  using bw::bench_process::Median;
  using bw::bench_process::Quantile;
  const int level = int(state.range(0));
  d::Recording recording;
  std::string error;
  if (!d::Recorded(level, &recording, &error)) return state.SkipWithError(error.c_str());
  std::vector<double> medians, p99s, cpus, floors, floorP99s, loveFloors, loveP99s;
  double frames = 0;
  const d::WindowSize size = d::GameWindowSize();
  for (auto _ : state) {
    const std::vector<bw::recorded_play::FrameWork> played = d::PlayRecording(recording, &error);
    if (played.empty()) return state.SkipWithError(error.c_str());
    std::vector<double> work, cpu;
    for (const bw::recorded_play::FrameWork& f : played) work.push_back(f.workMs), cpu.push_back(f.cpuMs);
    const int32_t n = static_cast<int32_t>(work.size());
    frames = n;
    medians.push_back(Median(work));
    p99s.push_back(Quantile(work, 0.99));
    cpus.push_back(Median(cpu));
    std::string peerError;
    const d::FloorFigures love = d::LoveFloor(size, n, &peerError);
    if (!peerError.empty()) return state.SkipWithError(peerError.c_str());
    if (love.medianMs > 0) loveFloors.push_back(love.medianMs), loveP99s.push_back(love.p99Ms);
    const d::FloorFigures floor = d::Floor(size, n);
    if (floor.medianMs <= 0) return state.SkipWithError("no device for the floor");
    floors.push_back(floor.medianMs);
    floorP99s.push_back(floor.p99Ms);
  }
  const double median = Median(medians), p99 = Median(p99s), floor = Median(floors);
  state.counters["window_width"] = size.width;
  state.counters["window_height"] = size.height;
  state.counters["frames_a_round"] = frames;
  state.counters["frame_median_ms"] = median;
  state.counters["frame_p99_ms"] = p99;
  state.counters["main_thread_cpu_median_ms"] = Median(cpus);
  state.counters["floor_quad_ms"] = floor;
  state.counters["floor_quad_p99_ms"] = Median(floorP99s);
  state.counters["frame_over_floor"] = median / floor;
  if (!loveFloors.empty()) {
    const double loveFloor = Median(loveFloors);
    state.counters["love_quad_ms"] = loveFloor;
    state.counters["love_quad_p99_ms"] = Median(loveP99s);
    state.counters["frame_over_love_quad"] = median / loveFloor;
    state.counters["p99_over_love_quad"] = p99 / loveFloor;
  }
}
BENCHMARK(BM_DungeonFrameAgainstFloor)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
// Level 2's recordings play the way down from the title first: one round.
BENCHMARK(BM_DungeonFrameAgainstFloor)->Arg(2)->Arg(bw::dungeon_frame_bench::kDarkRoom)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
// The village's recordings Continue from the save on level 5: one round each.
BENCHMARK(BM_DungeonFrameAgainstFloor)
    ->Arg(bw::dungeon_frame_bench::kSaveRoom)
    ->Arg(bw::dungeon_frame_bench::kVillageSquare)
    ->Arg(bw::dungeon_frame_bench::kDarkVillageRoom)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
