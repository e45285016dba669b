#pragma once
// The graphics subsystem's part of each frame: the texture loader's step before drawing and the
// video clock after it.

namespace bw {
void Graphics_FillFrameHooks();
}  // namespace bw
