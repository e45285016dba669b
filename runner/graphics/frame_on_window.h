#pragma once
// Where the window's back buffer cannot keep its picture from one swap to the next, the frame is
// drawn into a target of its own, which the present copies onto the window: that target is what
// a frame drawing over the last one finds. A frame that is about to replace (nearly) the whole
// window's picture needs none of it from there on: the room's clear of the back buffer (before
// the pre-draw event, or after the application surface's pass), or the application surface laid
// over it. From that moment the rest of the frame is drawn on the back buffer itself,
// upright as the frame target would hold it: what the cover leaves uncovered (the black bars
// beside a kept aspect) is copied onto the window first and back into the frame target at the end
// of the frame, so that the next frame finds it there; the present then copies nothing.
//
// A back buffer without depth or stencil (an X window's) takes the moved frame too: nothing is
// ordered by depth on it, the clears of depth and stencil the frame asks for are kept for its
// target, and a draw or clear that needs them sends the frame back there, the picture drawn so
// far copied with it and those clears put in, to be presented as a frame never moved.
//
// The frame target's picture under the cover is not brought up to date: a frame that reads or
// draws over its target before it covers it (the pre-draw event reading the back buffer), or one
// that covers nothing after frames that did (the application surface switched off with the
// room's clearing off), finds there the picture the target held before the cover, not the one
// last shown.

#include <cstdint>

namespace bw::Graphics {

// Before reading the frame: a kept clear is put in.
void SettleFrameColour();

}  // namespace bw::Graphics

namespace bw {
struct PixelRect;

// The frame's drawing is done: what was left uncovered goes back into the frame target.
void Graphics_EndMovedFrame();
// The frame target is the frame again (after the present, or when a new frame begins).
void Graphics_SettleMovedFrame();
// Before a clear of the bound frame's colour within its viewport and scissor, one that begins
// the frame's picture afresh (the room's clear of the back buffer): the frame moves onto the
// window when that covers at least half of it.
void Graphics_MoveFrameBeforeClear();
// Before an opaque quad over (x0, y0)-(x1, y1) at depth z, in the current world, view and
// projection, drawn with states that replace what it covers (no blending, alpha, stencil or
// depth test, no culling, every colour written, no shader of a script's): the frame moves onto
// the window when the quad, within the viewport and scissor, covers at least half of it.
void Graphics_MoveFrameBeforeCover(float x0, float y0, float x1, float y1, float z);
// A full clear of the frame's colour, with the frame alone bound in an open frame: kept back
// (true) until the next command that may write pixels while the frame is bound, a read of the
// frame, or the frame's end; dropped when the frame moves onto the window leaving nothing of its
// target shown, or when an opaque quad that replaces what it covers (as Graphics_MoveFrameBeforeCover
// takes it) covers the whole frame. Most frames clear a window-sized buffer that the application
// surface then covers whole.
bool Graphics_KeepFrameColourClear(uint32_t colour);

// Before a draw that replaces every pixel of `rects` (the bound frame's pixels from the top left)
// with no blending, alpha, stencil or depth test: a full clear of the frame kept back is dropped
// when they cover the whole frame within the viewport and scissor, so that its pixels are not
// written twice. Where they leave bars it stays whole: on the software device, the bars cleared
// apart changed texels of the picture beside them.
void Graphics_KeptClearCovered(const PixelRect* rects, int32_t count);

// A new frame target was made (or freed): whether a frame may move onto the window is known
// anew, and none is moved.
void Graphics_FrameMoveTargetMade();
// The rest of this frame is drawn on the back buffer.
bool Graphics_FrameMoveActive();
// The name the back buffer's depth buffer goes by while a moved frame is drawn on it.
const void* Graphics_FrameMoveDepthIdentity();
// Frames moved onto the window since start (test support).
int32_t Graphics_FrameMoveCount();
// Moved frames that went back to their own target since start, on a back buffer without depth
// or stencil when a draw tested them (test support).
int32_t Graphics_FrameMoveBackCount();
// Whether a frame may move onto the window at all (test support: off, every frame is drawn in
// the frame target and copied at the present, as before a cover was known).
bool& Graphics_FrameMoveAllowed();
// Whether a back buffer's depth and stencil are used by the frames moved onto it (test support:
// off, they are drawn as on a back buffer without them).
bool& Graphics_FrameMoveWindowDepthUsed();
// Whether a clear of the frame's colour may be kept back at all (test support: off, every clear
// is sent at once).
bool& Graphics_FrameClearMayWait();
// Whether a clear of the frame's colour is kept back now (test support).
bool Graphics_FrameClearWaits();

}  // namespace bw
