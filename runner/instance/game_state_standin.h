#pragma once
// Stand-in until runner/instance builds the game-wide values: their state at game start (score
// 0, lives -1, health 100, the show flags, no transition, no cursor sprite, view 0, game id 0,
// the default captions), and the per-launch texts, ids and counters dropped between launches.

void GameState_ResetVariables();
// The captions, the game file path and the cached folder texts go; a full collection runs and
// the object pools are emptied.
void Runner_ResetLaunchGlobals();
