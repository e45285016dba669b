#pragma once
// The system and device information built-ins.

namespace bw {
void SystemBuiltins_Register();
}  // namespace bw

// The release-mode switch (bws_release_mode): the data-structure and vertex-builder built-ins
// follow it.
void ReleaseMode_Set(bool release);

namespace bw {
bool ReleaseMode_Get();

// The one call up the switch makes: the grid built-ins (runner/builtins) bind ds_grid_set and
// ds_grid_get to their checking or fast routines. Filled by Runner_FillRuntimeHooks with
// DsGrid_SelectAccessors. Null: only the vertex builder follows the switch.
struct ReleaseModeHooks {
  void (*selectGridAccessors)(bool checks) = nullptr;
};
ReleaseModeHooks& ReleaseMode_Hooks();
}  // namespace bw
