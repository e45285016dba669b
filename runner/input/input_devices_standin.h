#pragma once
// Stand-in until runner/input builds the gesture recognisers: none exist yet.

void Gestures_Free();
