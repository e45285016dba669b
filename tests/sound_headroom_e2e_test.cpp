// End to end: what the player hears of the first minutes, the mixer's output written by SDL's
// disk output in place of a sound card, on the shipped program and its data file moved by keys
// alone. The title and its music, a new user and New Game, level 0's sign held open while its
// text types out (a letter's sound each few steps), the way to the castle with its bomb, level
// 1's first room fought, and then the hero walked into the enemies until he falls and his death
// plays out. Sounds play on top of each other all the while; no sample of the minute and more
// the output holds reaches full scale, and the output is no near-silence that would pass anyway.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/game_walk.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::sound_headroom_e2e_test {

using namespace test::walk;
using test::GameState;
namespace fs = std::filesystem;

// The device the runner opens on SDL's disk output: float samples, two channels, 48 kHz.
constexpr double kFramesPerSecond = 48000;

// The sign of the room he stands in read from below and held open for `steps`, then closed.
bool HoldTheSignOpen(Walk& w, int steps) {
  const std::vector<Point> signs = Points(w.State().Text(kSigns));
  if (signs.empty()) return false;
  const auto reading = [](const GameState& s) { return s.Number("#oDialogueBox") > 0; };
  w.WalkTo(signs[0].x, signs[0].y + 26, 3, 900, reading);
  w.Driver().HoldUntil({kUp}, 6, reading);
  if (!w.Driver().HoldUntil({kUp, kAlt}, 4, reading) && !w.Driver().HoldUntil({kUp}, 4, reading) &&
      !w.Driver().HoldUntil({kUp, kAlt}, 4, reading))
    return false;
  w.WaitUntil(steps, [](const GameState&) { return false; });
  for (int presses = 0; presses < 12 && reading(w.State()); ++presses)
    w.PressUntil(kAlt, [](const GameState& s) { return s.Number("#oDialogueBox") == 0; }, 1, 30);
  return !reading(w.State());
}

// Into the nearest enemy until the hero falls, then his death played to its game-over menu.
bool FallToTheEnemies(Walk& w) {
  const auto foesHere = [](const GameState& s) { return !Foes(s).empty(); };
  if (!PlayStairs(w, 2, kFightOnTheWay, foesHere) || !foesHere(w.State())) return false;
  const auto dying = [](const GameState& s) { return s.Number("#oTavinDeath") > 0; };
  w.SetGuard(false);  // he strikes at nothing: the enemies are to fell him
  // At the enemy he stands and takes its blows a while, then goes after it again.
  for (int walks = 0; walks < 300 && !dying(w.State()); ++walks) {
    const std::vector<Point> foes = NearestFirst(w.State(), Foes(w.State()));
    if (foes.empty()) return false;
    w.WalkTo(foes[0].x, foes[0].y, 2, 60, dying);
    w.WaitUntil(20, dying);
  }
  return dying(w.State()) && w.WaitUntil(1500, [](const GameState& s) { return s.Number("oTavinDeath.ShowMenu") == 1; });
}

TEST(SoundHeadroom, TheSignTheFightAndTheDeathNeverReachFullScale) {
  test::NoRasterRun noRaster;  // reads no pixel: the state lines and the sound
  test::OwnSaveHome home("sound_headroom");
  WriteOptions(home.Path() / "Brasswick");
  const fs::path mixFile = home.Path() / "mix.raw";
  test::PlaythroughOptions options = Walk::Options(Seed());
  options.items.insert(options.items.end(), {"#oTavinDeath", "oTavinDeath.ShowMenu"});
  options.environment = {home.Variable(), "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + mixFile.string()};
  Walk w(home.Path() / "walk.log", options);
  ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
  Stages stages = FirstMinutes(w);
  Stages played(stages.begin(), stages.begin() + 3);  // the title, a new user, New Game
  played.push_back({"level 0's sign held open", [&] { return HoldTheSignOpen(w, 600); }});
  played.push_back(stages[3]);  // level 0 to the castle and in
  played.push_back(stages[4]);  // level 1's first room fought
  played.push_back({"the hero felled and his death", [&] { return FallToTheEnemies(w); }});
  const std::string failure = PlayStages(w, played);
  w.Driver().Finish(5000);
  ASSERT_EQ(failure, "") << "reached: " << ::testing::PrintToString(w.ReachedStages());

  std::ifstream in(mixFile, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<float> mix(bytes.size() / sizeof(float));
  std::memcpy(mix.data(), bytes.data(), mix.size() * sizeof(float));
  const double seconds = double(mix.size()) / 2 / kFramesPerSecond;
  ASSERT_GE(seconds, 60) << "a capture of " << seconds << " s";
  size_t atFullScale = 0;
  double peak = 0;
  for (float v : mix) {
    peak = std::max(peak, double(std::fabs(v)));
    if (!(std::fabs(v) < 1.0f)) ++atFullScale;
  }
  std::printf("the capture: %.1f s, its loudest sample %.4f (%.2f dBFS)\n", seconds, peak, 20 * std::log10(peak));
  EXPECT_EQ(atFullScale, 0u) << "of " << mix.size() << " samples over " << seconds << " s";
  EXPECT_GT(peak, 0.25) << "the capture is near silence";
}

}  // namespace bw::sound_headroom_e2e_test
