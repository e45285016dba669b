#pragma once
// The game window's handles and the desktop's text clipboard, as built-ins of the
// miscellaneous group.

namespace bw {
// Entries 9-10 (window and device handles) and 61-63 (clipboard) of the group.
void Desktop_BuiltinsRegisterHandles();
void Desktop_BuiltinsRegisterClipboard();
}  // namespace bw
