// End to end: keys tapped as a slow frame sees them, on the shipped program and its data file. A
// tap that begins and ends between two frames reaches the runner as a key pressed and released in
// one step, never held; one held over a frame's boundary as a key held for a step or two. Either
// acts once: the inventory opens and closes, the pause menu opens, its selector moves one place a
// tap, and the pause menu closes. A tap between two frames once did nothing at all: on a machine
// drawing four frames a second a short press of Return was lost.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/game_walk.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"

namespace bw::quick_taps_e2e_test {

using namespace test::walk;
using test::GameState;

constexpr int kEscape = 27;

TEST(QuickTaps, AKeyTappedBetweenTwoFramesOrHeldOverOneActsOnce) {
  test::NoRasterRun noRaster;
  test::UnpacedRun unpaced;
  test::TemporarySaveHome home;
  WriteOptions(home.Path() / "Brasswick");
  test::PlaythroughOptions options = Walk::Options(Seed());
  options.items.push_back("oMenu_Game.SelectorPos");
  Walk w(home.Path() / "walk.log", options);
  ASSERT_TRUE(w.Driver().Running()) << w.Driver().Error();
  ASSERT_EQ(PlayStages(w, {{"title", [&] { return PlayTitle(w); }},
                           {"new user", [&] { return PlayNewUser(w); }},
                           {"new game", [&] { return PlayNewGame(w); }}}),
            "");
  // Once the walk-in is over (waited out by its length, as the walk does) he stands, and the
  // overlays may open.
  w.Driver().HoldUntil({}, 600, [](const GameState&) { return false; });
  ASSERT_EQ(w.State().Number("oTavin.State"), 1) << w.State().line;

  const auto selector = [](const GameState& s) { return s.Number("oMenu_Game.SelectorPos"); };
  struct Case {
    const char* what;
    int key;
    int heldSteps;  // 0: a tap between two frames
    std::function<bool(const GameState&)> done;
  };
  const Case cases[] = {
      {"Return tapped opens the inventory", kEnter, 0, [](const GameState& s) { return s.Number("#oInventory") == 1; }},
      {"Return tapped closes it", kEnter, 0, [](const GameState& s) { return s.Number("#oInventory") == 0; }},
      {"Escape tapped opens the pause menu", kEscape, 0, [](const GameState& s) { return s.Number("#oMenu_Game") == 1; }},
      {"Down tapped moves its selector one place", kDown, 0, [&](const GameState& s) { return selector(s) == 1; }},
      {"Down held over a step's end moves it one place more", kDown, 2, [&](const GameState& s) { return selector(s) == 2; }},
      {"Escape tapped closes it", kEscape, 0, [](const GameState& s) { return s.Number("#oMenu_Game") == 0; }},
  };
  for (const Case& c : cases) {
    // The screen before settles first: an overlay opens and closes over some steps.
    w.Driver().HoldUntil({}, 90, [](const GameState&) { return false; });
    const double before = selector(w.State());
    if (c.heldSteps == 0) {
      ASSERT_TRUE(w.Driver().Step({}, {c.key})) << w.Driver().Error();
    } else {
      for (int s = 0; s < c.heldSteps; ++s) ASSERT_TRUE(w.Driver().Step({c.key})) << w.Driver().Error();
    }
    EXPECT_TRUE(w.WaitUntil(90, c.done)) << c.what << "; last state: " << w.State().line;
    // It acts once: the selector does not move on by itself after.
    if (c.key == kDown) {
      w.Driver().HoldUntil({}, 30, [](const GameState&) { return false; });
      EXPECT_EQ(selector(w.State()), before + 1) << c.what;
    }
  }
  w.Driver().Finish(5000);
}

}  // namespace bw::quick_taps_e2e_test
