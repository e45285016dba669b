// The walk's ending: after the final boss the ending's scenes run; he waits them out, pressing
// nothing, until the title is back.

#include "tests/support/game_walk.h"

namespace bw::test::walk {

bool PlayEnding(Walk& w) {
  if (w.WaitUntil(20000, [](const GameState& s) { return InRoom(s, kTitleRoom); })) {
    w.Reached("the ending, back at the title");
    return true;
  }
  w.Note("the ending did not lead back to the title");
  return false;
}

}  // namespace bw::test::walk
