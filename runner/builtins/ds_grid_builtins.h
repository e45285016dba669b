#pragma once
// The grid built-ins' routine choice: the release-mode switch picks checked or fast accessors.

namespace bw {
// Binds ds_grid_set and ds_grid_get to the testing or the fast routines for the new state.
void DsGrid_SelectAccessors(bool checks);
}  // namespace bw
