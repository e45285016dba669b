#pragma once
// Stand-in until runner/instance builds motion planning: no motion grids exist, so shutdown has
// none to free.

void MotionGrids_FreeAll();
