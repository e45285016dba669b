#pragma once
// The overlay's main menu bar: the built-in windows, the script-built views, the scale and alpha
// settings, and the runner's and the game's versions.

class BwDebugWindowBase;

namespace bw {
void Debug_OverlayMainMenuBar(BwDebugWindowBase* windows);
}  // namespace bw
