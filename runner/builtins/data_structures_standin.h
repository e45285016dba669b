#pragma once
// Stand-in until runner/builtins builds the data-structure built-ins: the release-mode switch
// that chooses between the two forms of ds_grid_set and ds_grid_get, none of them registered yet.

void DataStructures_SetReleaseMode(bool release);
