// End to end: enemies of one species in the game itself (brasswick_dungeonprobe -walk -species NAME
// on the game's own data file), level 1 built with a fixed seed, the keys played back from a raw
// frame file. The probe sets a few instances in free floor beside the hero, prints each one's
// state, place, facing and energy every frame, the shots in flight and the drops on the floor, and
// puts the hero beside the nearest one at the strike frames, where the played-back keys swing the
// sword.
// - The probe itself: the instances stand where it placed them, apart, on the hero's floor level,
//   and a name that is no object is said so.
// - Each species of the table: no script error in the whole run, the behaviour of its row within
//   its frames, and the sword's hits kill every instance, each leaving its drop (or, where the
//   sword cannot hurt it, leave every instance with its energy, or in the state they put it in).
//   A row may have the hero strike from one side first, or with a stronger sword.
// A species is one row of kSpecies below. The rows a run of this program selects share one probe
// run, which plays their species one after another, each on the floor built again (EachSpecies).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/input_frames.h"
#include "tests/support/probe_frames.h"
#include "tests/support/process_runner.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::enemy_species_e2e_test {

namespace fs = std::filesystem;

constexpr int kCtrl = 17;  // the sword verb's default key
constexpr int kPlaced = 40;  // the probe's placing frame

using Fields = test::ProbeFields;
using Frames = std::map<int, Fields>;

// What a row's species must show before its kill begins.
enum class Shows {
  kMoves,  // an instance leaves the place it was set at
  kFires,  // a shot of oProjectile's family is in flight
  kEnters,  // an instance enters the row's state (a charge once the hero is in sight, a swing)
  kStands,  // every instance keeps the place it was set at
};

struct SpeciesCase {
  const char* species;
  Shows shows;
  int by;  // the frame by which it shows it
  int count = 2;  // instances placed
  int state = -1;  // kEnters: the state number
  int strikes = 16;  // sword strikes once it has shown it, one every kStrikeEvery frames
  bool killed = true;  // the strikes kill every instance
  bool unhurt = false;  // not killed: the hero is put beside it, and every instance keeps its energy
  int after = -1;   // not killed: the state every instance is in at the end, or none checked
  int side = -1;    // the side the hero strikes from first (the probe's -side), or the probe's order
  int sword = -1;   // the hero's sword level (the probe's -sword), or the save's own
  bool drop = true;  // a killed instance leaves its drop
};

// The rows: one per species. The kill begins after `by`.
const std::vector<SpeciesCase> kSpecies = {
    {"oEnemy_Gibdo", Shows::kMoves, 50, 1},
    // It stands first, a while. Its mask turns a blow from in front into a push-back: the hero
    // strikes from behind it or beside it.
    {.species = "oEnemy_Helmasaur", .shows = Shows::kMoves, .by = 140, .count = 1, .strikes = 24, .side = 0},
    {"oEnemy_Hoarder", Shows::kMoves, 60},
    {"oEnemy_Hover", Shows::kEnters, 150, 2, 3},  // its dash; off the water it stays where it is
    {"oEnemy_Keese", Shows::kEnters, 60, 2, 2},   // it rests until the hero comes near
    // From the ropa to the zol; the rolling spike, the wallmaster, the wizzrobe, the zazak, the
    // vezud and the zol follow the rat. The tougher ones come one at a time, so that the sword's
    // strikes go to it.
    {"oEnemy_Ropa", Shows::kMoves, 130, 1},       // leaps after a 60-step wait
    {"oEnemy_Rope", Shows::kMoves, 50},           // always on the move
    {"oEnemy_Skeleton", Shows::kMoves, 100},      // stands 32 steps at most, then walks
    {"oEnemy_SnapDragon", Shows::kMoves, 50, 1},  // hops at once
    {"oEnemy_Tektite", Shows::kMoves, 140, 1},    // stands 30 to 90 steps, then leaps
    {"oEnemy_Soldier_Simple", Shows::kMoves, 120},
    // Nor does any row name the foot soldier: it stands, and the strikes leave it unhurt.
    {.species = "oEnemy_FootSoldier", .shows = Shows::kStands, .by = 60, .count = 1, .strikes = 4, .killed = false,
     .unhurt = true},
    // Its blade meets the sword in front of its body: it takes more strikes. It charges once it
    // faces the hero, after walks of its own whose length the entrance room's blocks decide.
    {"oEnemy_Soldier_Advanced", Shows::kEnters, 160, 3, 4, 24},
    {"oEnemy_Soldier_Mace", Shows::kEnters, 200, 1, 7},
    // No row of the enemy data table names it: it runs at the hero, and the strikes leave it unhurt.
    {.species = "oEnemy_Soldier_Slasher", .shows = Shows::kMoves, .by = 60, .strikes = 4, .killed = false,
     .unhurt = true},
    // From the Zidov to the Geldman. The statues and burrowers stand until the hero is put beside
    // one for the strikes, which wakes it or makes it rise; the sword kills them only once they are
    // up (the Zidov and the Eyegore, tough, take one alone). The Bubble is hurt only by a sword of
    // level 4 or more, the Bari (once charged) and the Buzz blob by one of level 3 or more: a
    // weaker one only renews their shock. The Eyegore is struck from its left, the Geldman from
    // above it, away from the wall below them, where it would sink at once.
    {"oEnemy_Zidov", Shows::kStands, 60, 1, -1, 24},
    {.species = "oEnemy_Bari", .shows = Shows::kMoves, .by = 60, .strikes = 8, .sword = 3},
    // No row of the enemy data table names the cannon or the Delavant: the hero's weapons pass
    // them by.
    {.species = "oEnemy_Cannon", .shows = Shows::kStands, .by = 60, .strikes = 4, .killed = false,
     .unhurt = true},
    // The laser-eye statue takes no harm from a sword.
    {.species = "oEnemy_Beamos", .shows = Shows::kStands, .by = 60, .count = 1, .strikes = 4, .killed = false,
     .unhurt = true},
    {.species = "oEnemy_Bubble", .shows = Shows::kMoves, .by = 60, .strikes = 8, .sword = 4},
    {"oEnemy_Buzz", Shows::kMoves, 140},
    {.species = "oEnemy_BuzzBlob", .shows = Shows::kMoves, .by = 120, .count = 3, .strikes = 16, .sword = 3},
    // Its energy is far beyond any number of strokes: struck, it takes fright and runs.
    {.species = "oEnemy_Chicken", .shows = Shows::kMoves, .by = 60, .strikes = 4, .killed = false,
     .after = 4},
    {"oEnemy_Crab", Shows::kMoves, 60},
    {.species = "oEnemy_Delavant", .shows = Shows::kStands, .by = 60, .count = 1, .strikes = 8, .killed = false,
     .unhurt = true},
    {.species = "oEnemy_Eyegore", .shows = Shows::kStands, .by = 60, .count = 1, .strikes = 16, .side = 3},
    {.species = "oEnemy_Geldman", .shows = Shows::kStands, .by = 60, .count = 1, .strikes = 24, .side = 1},
    // The Leever to the rat. The Leever surfaces from hiding before it chases; the Medusa is hit
    // only by a stronger sword than the first one, so it fires and the strikes leave it as it was.
    // The worm never stops crawling: one of it, with more strikes. The Poe drifts on through walls
    // and away from a swing started 20 pixels from it, so that few strikes reach it: it takes many.
    // The moving spike block and the Pikit's tongue follow the rat.
    {"oEnemy_Leever", Shows::kMoves, 260, 1},
    {"oEnemy_Medusa", Shows::kFires, 200, 1, -1, 4, false, true},
    {"oEnemy_Dozazid", Shows::kMoves, 60, 1, -1, 24},
    {"oEnemy_Octorok", Shows::kFires, 320},
    {"oEnemy_Pikit", Shows::kMoves, 120},
    {"oEnemy_Poe", Shows::kMoves, 60, 1, -1, 24},
    {"oEnemy_Popo", Shows::kMoves, 260},
    {"oEnemy_Rat", Shows::kMoves, 200},
    // From the Goriya to the Kyameron. The guru bar's gurus and the Kyameron's emitter take no harm
    // from a sword, nor does the bar, which is no more than a block; a moving Kyameron bursts when
    // struck, which leaves nothing behind.
    {"oEnemy_Goriya", Shows::kMoves, 140, 1},
    {"oEnemy_HardhatBeetle", Shows::kMoves, 60, 1},
    {"oEnemy_Kodongo", Shows::kFires, 280, 1},  // walks 90 to 200 steps, stands 30, breathes fire
    {"oEnemy_Zarav", Shows::kMoves, 60, 1, -1, 24},
    {.species = "oEnemy_Guru_Bar", .shows = Shows::kStands, .by = 60, .count = 1, .strikes = 4, .killed = false,
     .unhurt = true},
    {.species = "oEnemy_Guru", .shows = Shows::kStands, .by = 60, .count = 1, .strikes = 4, .killed = false,
     .unhurt = true},
    {.species = "oEnemy_Kyameron_Emitter", .shows = Shows::kEnters, .by = 300, .count = 1, .state = 5,
     .strikes = 4, .killed = false, .unhurt = true},  // it wakes and leaps
    {.species = "oEnemy_Kyameron_Moving", .shows = Shows::kMoves, .by = 60, .strikes = 4, .drop = false},
    // Made as their own creators make them (the probe's header says how). Like the Medusa, the
    // moving spike block is hurt only by a stronger sword than the first, and the rolling spike by
    // no sword at all: they slide along and the strikes leave them as they were.
    {"oEnemy_MovingSpikeBlock", Shows::kMoves, 50, 1, -1, 4, false, true},
    {"oEnemy_RollingSpike", Shows::kMoves, 50, 1, -1, 4, false, true},
    // No enemy: the sword passes it by. Its Pikit shoots it at once; it goes out and comes back.
    {"oEnemy_Pikit_Tongue", Shows::kMoves, 100, 1, -1, 1, false},
    // It waits unseen for 200 steps, then drifts; its energy would take 999 strokes of the first
    // sword, so the strikes only knock it back to rest.
    {"oEnemy_Wallmaster", Shows::kMoves, 260, 1, -1, 4, false},
    // Hit only while it casts, once a cycle: a beam first, then strikes through five cycles.
    // It fires along its facing: struck from beside, out of the line of its shots.
    {.species = "oEnemy_Wizzrobe", .shows = Shows::kFires, .by = 185, .count = 1, .strikes = 40, .side = 4},
    {"oEnemy_Zazak", Shows::kMoves, 60, 1},  // on its patrol; the hero is out of its sight until struck
    {"oEnemy_Vezud", Shows::kFires, 100, 1},  // a bomb on its first hover
    // Hidden in the floor it keeps its place, and the sword passes it by until the hero, put beside
    // it in its enemy area, wakes it: above it, as it stands on the area's lower edge.
    {.species = "oEnemy_Zol", .shows = Shows::kStands, .by = 60, .count = 1, .side = 1},
};

constexpr int kStrikeEvery = 24;

// One species' part of a probe run: its instances, its last frame, its strikes and the options
// of its row.
struct Segment {
  std::string species;
  int count = 1;
  int frames = 0;
  std::vector<int> strikes;
  int side = -1;
  int sword = -1;
};

// Runs the probe on the segments one after another (each on the floor built again, its frames
// counted from its own start: probe_species_scenario.cpp), the keys of each played back in its own
// frames. Returns the whole output.
std::string RunSegments(const std::string& game, const fs::path& folder, const std::vector<Segment>& segments,
                        const std::string& keysName, std::string* error) {
  const bool grouped = segments.size() > 1;
  int total = -1;
  for (const Segment& s : segments) total += s.frames + 1;
  std::vector<std::vector<int>> held(size_t(total) + 1);
  std::vector<std::string> args = {"-game", game, "-seed", "1", "-level", "1", "-walk", std::to_string(total)};
  int first = 0;  // the run's frame of the segment's frame 0
  for (const Segment& s : segments) {
    args.insert(args.end(), {"-species", s.species, "-count", std::to_string(s.count)});
    if (grouped) args.insert(args.end(), {"-until", std::to_string(s.frames)});
    if (s.side >= 0) args.insert(args.end(), {"-side", std::to_string(s.side)});
    if (s.sword >= 0) args.insert(args.end(), {"-sword", std::to_string(s.sword)});
    for (int at : s.strikes) {
      args.push_back("-strike");
      args.push_back(std::to_string(at));
      for (int f = at + 1; f < at + 3 && f <= s.frames; ++f) held[size_t(first + f)] = {kCtrl};
    }
    first += s.frames + 1;
  }
  const fs::path keys = folder / (keysName + ".raw");
  if (!test::WriteInputFrames(keys.string(), held, error)) return "";
  args.push_back("-playback");
  args.push_back(keys.string());
  test::TemporarySaveHome home;
  test::NoRasterRun noRaster;  // the species rows read no pixel
  test::UnpacedRun unpaced;  // played by frame numbers, not by the clock
  test::ProcessRunner run(test::BuildProgramPath("brasswick_dungeonprobe"), args);
  const int status = run.Finish();
  std::string out = run.Output();
  if (status != 0) *error = "exit status " + std::to_string(status);
  return out;
}

void Keep(const std::string& name, const std::string& out) {
  if (const char* keep = std::getenv("BW_SPECIES_E2E_KEEP")) std::ofstream(std::string(keep) + name + ".txt") << out;
}

std::string RunProbe(const std::string& game, const fs::path& folder, const std::string& species, int count,
                     int frames, const std::vector<int>& strikes, std::string* error) {
  const std::string out = RunSegments(game, folder, {{species, count, frames, strikes}}, species, error);
  Keep(species, out);
  return out;
}

// A species' own output in a run of several: what the run printed before its first segment began,
// then its segment's lines from "begin" to "end"; "" with the reason if the run never began it.
struct SegmentOutput {
  std::string out;
  std::string error;
};
std::vector<SegmentOutput> SplitSegments(const std::string& out, const std::vector<Segment>& segments,
                                         const std::string& runError) {
  auto Marker = [&](size_t k, const char* what) {
    return "probe species segment " + std::to_string(k) + " " + segments[k].species + " " + what + "\n";
  };
  const size_t firstBegin = out.find(Marker(0, "begin"));
  const std::string before = out.substr(0, firstBegin == std::string::npos ? out.size() : firstBegin);
  std::vector<SegmentOutput> parts(segments.size());
  bool allEnded = true;
  for (size_t k = 0; k < segments.size(); ++k) {
    SegmentOutput& part = parts[k];
    const size_t begin = out.find(Marker(k, "begin"));
    if (begin == std::string::npos) {
      part.out = before;
      part.error = "the run never began " + segments[k].species + (runError.empty() ? "" : " (" + runError + ")");
      allEnded = false;
      continue;
    }
    const std::string endLine = Marker(k, "end");
    size_t end = out.find(endLine, begin);
    if (end == std::string::npos) {
      part.error = "the run stopped in " + segments[k].species + (runError.empty() ? "" : " (" + runError + ")");
      allEnded = false;
    } else {
      end += endLine.size();
    }
    part.out = before + out.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  }
  // A run that played every segment through and still failed fails every one.
  if (allEnded && !runError.empty())
    for (SegmentOutput& part : parts) part.error = runError;
  return parts;
}

class EnemySpeciesInPlay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/bw_species_e2e_XXXXXX";
    folder_ = mkdtemp(tmpl);
    game_ = test::BuildProgramPath("data.win");
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }

  static fs::path folder_;
  static std::string game_;
};
fs::path EnemySpeciesInPlay::folder_;
std::string EnemySpeciesInPlay::game_;

// Where the probe set each instance: "probe species placed K object= at=X,Y hero=X,Y".
struct Placement {
  double x, y, heroX, heroY;
};
std::vector<Placement> Placements(const std::string& out) {
  std::vector<Placement> placed;
  for (const std::string& line : test::OutputLines(out, "probe species placed ")) {
    const Fields w = test::ProbeWords(line);
    const std::string at = w.at("at"), hero = w.at("hero");
    placed.push_back({std::stod(at), std::stod(at.substr(at.find(',') + 1)), std::stod(hero),
                      std::stod(hero.substr(hero.find(',') + 1))});
  }
  return placed;
}

TEST_F(EnemySpeciesInPlay, TheProbePlacesTheNamedObjectApartInFreeFloorBesideTheHero) {
  std::string error;
  // Three of an enemy object of the data file, looked up by its name.
  const std::string out = RunProbe(game_, folder_, "oEnemy_Wall", 3, kPlaced + 2, {}, &error);
  ASSERT_TRUE(error.empty()) << error << "\n" << out;
  EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
  const std::vector<Placement> placed = Placements(out);
  ASSERT_EQ(placed.size(), 3u) << out;
  for (size_t k = 0; k < placed.size(); ++k) {
    const Placement& p = placed[k];
    const double d = std::hypot(p.x - p.heroX, p.y - p.heroY);
    EXPECT_GE(d, 40) << k;
    EXPECT_LE(d, 96) << k;
    for (size_t j = 0; j < k; ++j) EXPECT_GE(std::hypot(p.x - placed[j].x, p.y - placed[j].y), 24) << k << " " << j;
    const Frames frames = test::ProbeFrames(out, "probe species " + std::to_string(k) + " frame ");
    ASSERT_EQ(frames.count(kPlaced), 1u) << out;
    EXPECT_EQ(std::stod(frames.at(kPlaced).at("x")), p.x) << k;
    EXPECT_EQ(std::stod(frames.at(kPlaced).at("y")), p.y) << k;
  }
  const Frames whole = test::ProbeFrames(out, "probe species frame ");
  ASSERT_EQ(whole.count(kPlaced + 1), 1u) << out;
  EXPECT_EQ(whole.at(kPlaced + 1).at("alive"), "3") << out;

  const std::string none = RunProbe(game_, folder_, "oNoSuchObject", 1, kPlaced + 1, {}, &error);
  ASSERT_TRUE(error.empty()) << error << "\n" << none;
  EXPECT_NE(none.find("probe species no object oNoSuchObject"), std::string::npos) << none;
  EXPECT_TRUE(Placements(none).empty()) << none;
}

// A row's strikes: once it has shown its behaviour, one every kStrikeEvery frames; its run ends 60
// frames after the last.
std::vector<int> Strikes(const SpeciesCase& c) {
  std::vector<int> strikes;
  for (int s = 0; s < c.strikes; ++s) strikes.push_back(c.by + 10 + s * kStrikeEvery);
  return strikes;
}
int LastFrame(const SpeciesCase& c) { return Strikes(c).back() + 60; }

// The species rows share one probe run: the rows this program runs (its filter and its shard) are
// played one after another in it, each species on the floor built again, and each row reads its
// species' part of the output.
class EachSpecies : public EnemySpeciesInPlay, public ::testing::WithParamInterface<SpeciesCase> {
 protected:
  static void SetUpTestSuite() {
    EnemySpeciesInPlay::SetUpTestSuite();
    if (game_.empty()) return;
    std::vector<Segment> segments;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
      const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
      if (std::string(suite.name()) != "Species/EachSpecies") continue;
      for (int j = 0; j < suite.total_test_count(); ++j) {
        const ::testing::TestInfo& info = *suite.GetTestInfo(j);
        if (!info.should_run()) continue;
        const std::string name = info.name();
        for (const SpeciesCase& c : kSpecies)
          if (name.substr(name.find('/') + 1) == c.species)
            segments.push_back({c.species, c.count, LastFrame(c), Strikes(c), c.side, c.sword});
      }
    }
    if (segments.empty()) return;
    std::string error;
    const std::string out = RunSegments(game_, folder_, segments, "species", &error);
    Keep("grouped", out);
    const std::vector<SegmentOutput> parts =
        segments.size() == 1 ? std::vector<SegmentOutput>{{out, error}} : SplitSegments(out, segments, error);
    for (size_t k = 0; k < segments.size(); ++k) {
      runs_[segments[k].species] = parts[k];
      Keep(segments[k].species, parts[k].out);
    }
  }
  static void TearDownTestSuite() {
    runs_.clear();
    EnemySpeciesInPlay::TearDownTestSuite();
  }

  static std::map<std::string, SegmentOutput> runs_;
};
std::map<std::string, SegmentOutput> EachSpecies::runs_;
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EachSpecies);

TEST_P(EachSpecies, ActsAndTheSwordKillsItWithItsDrop) {
  const SpeciesCase& c = GetParam();
  {
    const std::vector<int> strikes = Strikes(c);
    const int last = LastFrame(c);
    ASSERT_EQ(runs_.count(c.species), 1u) << "no run of " << c.species;
    const std::string& out = runs_.at(c.species).out;
    const std::string& error = runs_.at(c.species).error;
    ASSERT_TRUE(error.empty()) << error << "\n" << out;
    EXPECT_EQ(out.find("ERROR in action"), std::string::npos) << out;
    EXPECT_EQ(out.find("FATAL ERROR"), std::string::npos) << out;
    const std::vector<Placement> placed = Placements(out);
    ASSERT_EQ(placed.size(), size_t(c.count)) << out;
    const Frames whole = test::ProbeFrames(out, "probe species frame ");
    ASSERT_EQ(whole.count(last), 1u) << out;

    // Its behaviour, by its row's frame: one instance in one frame shows it, or for standing,
    // every instance in every frame.
    const bool every = c.shows == Shows::kStands;
    bool shown = every;
    for (int k = 0; k < c.count; ++k) {
      const Frames frames = test::ProbeFrames(out, "probe species " + std::to_string(k) + " frame ");
      for (auto it = frames.lower_bound(kPlaced); it != frames.end() && it->first <= c.by; ++it) {
        const Fields& f = it->second;
        const bool atPlace =
            std::stod(f.at("x")) == placed[size_t(k)].x && std::stod(f.at("y")) == placed[size_t(k)].y;
        bool now = false;
        switch (c.shows) {
          case Shows::kMoves: now = !atPlace; break;
          case Shows::kFires: now = whole.count(it->first) != 0 && whole.at(it->first).at("shots") != "0"; break;
          case Shows::kEnters: now = f.at("state") == std::to_string(c.state); break;
          case Shows::kStands: now = atPlace; break;
        }
        shown = every ? shown && now : shown || now;
      }
    }
    EXPECT_TRUE(shown) << "by frame " << c.by << "\n" << out;

    // Unhurt: the hero was put beside it, and at the end every instance is there with the energy it
    // had before the first strike.
    if (c.unhurt) {
      EXPECT_NE(out.find("probe species strike at "), std::string::npos) << out;
      for (int k = 0; k < c.count; ++k) {
        const Frames frames = test::ProbeFrames(out, "probe species " + std::to_string(k) + " frame ");
        ASSERT_EQ(frames.count(strikes.front()), 1u) << k << "\n" << out;
        ASSERT_EQ(frames.count(last), 1u) << k << "\n" << out;
        EXPECT_EQ(frames.at(last).at("energy"), frames.at(strikes.front()).at("energy")) << k << "\n" << out;
      }
    }
    // What the strikes put it in, where they cannot kill it.
    if (c.after >= 0) {
      for (int k = 0; k < c.count; ++k) {
        const Frames frames = test::ProbeFrames(out, "probe species " + std::to_string(k) + " frame ");
        ASSERT_EQ(frames.count(last), 1u) << k << "\n" << out;
        EXPECT_EQ(frames.at(last).at("state"), std::to_string(c.after)) << k << "\n" << out;
      }
    }

    // The kill: every instance is destroyed, and a drop lies on the floor by then.
    if (!c.killed) return;
    const std::vector<std::string> gone = test::OutputLines(out, "probe species ");
    int destroyed = 0;
    for (const std::string& line : gone)
      if (line.find(" destroyed at frame ") != std::string::npos) ++destroyed;
    EXPECT_EQ(destroyed, c.count) << out;
    EXPECT_EQ(whole.at(last).at("alive"), "0") << out;
    const int dropped = test::FirstFrame(whole, c.by, [](const Fields& f) { return f.at("drops") != "0"; });
    if (c.drop) {
      EXPECT_GT(dropped, c.by) << out;
    } else {
      EXPECT_LT(dropped, 0) << out;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Species, EachSpecies, ::testing::ValuesIn(kSpecies),
                         [](const ::testing::TestParamInfo<SpeciesCase>& info) { return std::string(info.param.species); });

}  // namespace bw::enemy_species_e2e_test
