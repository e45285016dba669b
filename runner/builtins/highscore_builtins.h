#pragma once
// The high-score built-ins over the runner's table of the ten best scores (runner/builtins/
// highscore.h): highscore_clear, highscore_add, highscore_value, highscore_name and
// draw_highscore, registered in that order as
// entries 8 to 12 of the interaction group.

namespace bw {
void Builtins_HighscoreBuiltinsRegister();
}  // namespace bw
