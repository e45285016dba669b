#pragma once
// The video playback built-ins. They drive the runner's one video player
// (runner/graphics/video_player.h) and copy its current frame into a surface scripts can draw;
// with no player every built-in answers as for "no video".

namespace bw {
void Graphics_VideoBuiltinsRegister();

// Test support: lets go of video_draw's surface and frame.
void Graphics_VideoBuiltinsReset();
}  // namespace bw
