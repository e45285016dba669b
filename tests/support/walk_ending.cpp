// The walk's ending: after the final boss the ending's scenes run (the boss's last message, its
// explosions, the closing texts); he closes the message with the action key and waits the rest
// out, and once the ending lets him leave, the action key takes him back to the title. `watch`,
// when given, sees each step's state before the walk's keys (a picture test takes its pictures
// there).

#include "tests/support/game_walk.h"

namespace bw::test::walk {

bool PlayEnding(Walk& w, const std::function<void()>& watch) {
  const auto title = [](const GameState& s) { return InRoom(s, kTitleRoom); };
  bool ending = false;
  for (int steps = 0; steps < 20000 && !title(w.State()); ++steps) {
    if (watch) watch();
    const GameState& s = w.State();
    if (!ending && s.Number("#oSorvane_End") > 0) {
      ending = true;
      w.Reached("the ending's closing scene");
    }
    const bool press = s.Number("#oDialogueBox") > 0 || s.Number("oSorvane_End.AllowExit") == 1;
    if (!w.Driver().Step({press && steps % 2 == 0 ? kAlt : 0})) break;
  }
  if (title(w.State())) {
    w.Reached("the ending, back at the title");
    return true;
  }
  w.Note(ending ? "the ending did not lead back to the title" : "the ending's closing scene never came");
  return false;
}

}  // namespace bw::test::walk
