#pragma once
// The miscellaneous built-ins of the "Pellucid.." group, from the folders that hold them (the
// device answers, the GUI layer, web addresses, digests, videos, the other platforms' stubs),
// registered in one go after the system built-ins' first run (runner/input/system_builtins.h) and
// the release-mode switch.

namespace bw {
void Misc_RegisterBuiltins();
}  // namespace bw
