#pragma once
// The run-time checks flag as the grid code sees it: on at start; it decides whether ds_grid_set
// and ds_grid_get test their cells and whether the grid statistics warn about mixed values.

namespace bw {
bool DsGridChecksOn();
}  // namespace bw

// Binds ds_grid_set and ds_grid_get to the testing or the fast routines for the new state.
void DsGrid_SelectAccessors(bool checks);
