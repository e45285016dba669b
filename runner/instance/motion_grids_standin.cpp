// Stand-in until runner/instance builds motion planning (see motion_grids_standin.h).
#include "runner/instance/motion_grids_standin.h"

void MotionGrids_FreeAll() {}
