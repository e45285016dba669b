#pragma once
// Runs that read no pixel of the frame (tests) drop the frame's drawing at the OpenGL adapter:
// every draw event and script runs, every batch is built, uploaded and handed to the device, and
// only the draw calls and clears aimed at the frame are taken and counted instead of issued, so
// no software rasteriser shades a frame nobody looks at, and the undrawn frame is not presented to
// the window. The context stays real: programs compile, textures upload and errors surface as
// before. A read-back of the frame's pixels is refused,
// never answered with pixels that were not drawn. Turned on for a process by BW_NO_RASTER=1 in
// its environment.

#include <cstdint>

namespace bw {

// Whether this process drops the frame's drawing (read from the environment the first time).
bool GlNoRaster_Enabled();
// Sets the mode for the rest of the process (tests of the mode itself).
void GlNoRaster_SetEnabled(bool enabled);
// Whether the target now bound is the frame (the window's back buffer, the frame target or the
// application surface): told by the device whenever it binds one. Targets the game reads back
// (surfaces it makes sprites of) are drawn as always.
void GlNoRaster_SetFrameBound(bool frame);
// A frame the window will never show (the display is made anew before another frame is
// presented, and that frees everything it drew) has its drawing dropped as the mode does, for that
// frame only: said when its drawing begins, unsaid when the next frame begins.
void GlNoRaster_SetFrameUnshown(bool unshown);
// The frame now drawn is one never shown (the mode aside).
bool GlNoRaster_FrameUnshown();
// The frame now drawn is not drawn: the mode is on, or the frame is one never shown.
bool GlNoRaster_FrameUndrawn();
// The frame is not drawn and is bound: what is drawn now is dropped.
bool GlNoRaster_Dropping();

struct GlNoRasterCounts {
  int64_t draws = 0;       // draw calls taken and dropped
  int64_t clears = 0;      // clears of the frame dropped
  int64_t presents = 0;    // frames not handed to the window
  int64_t refusedReads = 0;
};
GlNoRasterCounts GlNoRaster_Counts();
// Counts one dropped draw call or clear.
void GlNoRaster_CountDraw();
void GlNoRaster_CountClear();
void GlNoRaster_CountPresent();
// Refuses a read-back of the frame's pixels: says so on standard error, naming what was to be
// read, and returns false for the caller to return.
bool GlNoRaster_RefuseRead(const char* what);

}  // namespace bw
