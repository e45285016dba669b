#pragma once
// The high-score built-ins over the runner's table of the ten best scores (runner/main/
// highscore.h): highscore_clear, highscore_add, highscore_value, highscore_name and
// draw_highscore, registered in that order with the interaction group.

void HighscoreBuiltins_Register();
