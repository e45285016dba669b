#pragma once
// The overlay's seven built-in windows, made once at the overlay's first frame.

class BwDebugWindowBase;

namespace bw {
// Makes the windows and answers the first; they are linked by `next` in the order of the Debug
// menu and of drawing: FPS, Log, Audio, Memory, Texture, FlexPanel, DebugView.
BwDebugWindowBase* Debug_WindowsCreate();
}  // namespace bw
