#pragma once
// The release-mode switch (bws_release_mode): the grid built-ins bind ds_grid_set and ds_grid_get
// to their checking or fast routines and turn their checks on or off, and the vertex builder picks
// its checked or fast writers. It spans both families, so it stands here, above them; its place
// in the built-in table is in the system built-ins' run (runner/main/builtin_groups.cpp).

namespace bw {
void Builtins_RegisterReleaseMode();
// Release mode on (fast routines, no checks) or off.
void ReleaseMode_Set(bool release);
}  // namespace bw
