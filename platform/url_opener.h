#pragma once
// Starts the user's browser on an address: the desktop's opener program ("xdg-open", or the one
// BRASSWICK_URL_OPENER names), given the address as its one argument, never through a shell.

namespace bw {

// True when the opener was started.
bool Platform_OpenUrl(const char* address);

}  // namespace bw
