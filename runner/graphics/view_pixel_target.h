#pragma once
// A view drawn at its own pixel size: a view whose port is twice its camera's rectangle or more
// (a whole multiple or not, and not the same on both axes) is drawn into a target of one texel
// per room pixel and put into its port scaled once, nearest neighbour: each port pixel shows the
// room pixel under its centre, as it does drawn at the port's size. Pixel art then costs its own
// pixels to shade, not the port's.
//
// What the drawing sees stays the port's: the matrices scripts set and read are the camera's, the
// surface stack still names the target below, and a clip-space placement (vertex_batch.h) maps
// the port onto the small target while it is bound. A camera between whole room pixels is drawn
// from the whole pixel before it into a target one texel wider and taller, and the copy starts
// that fraction into it, so scrolling keeps its steps of a port pixel.

#include <cstdint>

struct GPUTexture;

namespace bw {

struct ViewPixelPass {
  int32_t view = 0;                 // the view drawn (each has small targets of its own)
  int32_t scale = 0;                // whole port pixels per room pixel, on the axis with fewer
  int32_t viewWidth = 0, viewHeight = 0;  // the camera's rectangle, in room pixels
  float fractionX = 0, fractionY = 0;     // how far the camera lies past a whole room pixel
  float viewX = 0, viewY = 0;             // the camera's corner, in room pixels
};

// Binds the small target above the current target, the view's part of it the viewport: the
// views of a frame take parts side by side of one texture, made larger when they do not fit.
// Cleared of nothing: the view's own clear fills its part. False, with nothing changed, when the
// device cannot make or bind it.
bool Graphics_ViewPixelTargetBegin(const ViewPixelPass& pass);
// Takes the small target down (the target below is bound again) and gives its colour texture
// with the texture rectangle that holds the port's picture (left, top, right, bottom); null when
// no pass runs. The view's drawing is handed to the device's workers at once: the window's draw
// of the views' pictures waits for all of it, and a software device otherwise leaves its workers
// idle through the views and only then shades them all, in that wait.
GPUTexture* Graphics_ViewPixelTargetEnd(float* uvs);
// Whether the texture is the small target's colour or depth texture.
bool Graphics_ViewPixelTargetIs(const GPUTexture* texture);
// A flat rectangle (left, top, right, bottom) about to be drawn in the current coordinates: while a
// view with its camera between whole room pixels is drawn at its own pixel size with no world
// transform, each of its edges that lies on the view's edge is moved a room pixel outward and true
// is returned. Such a rectangle (a veil over the view) then covers the texels of the room pixels
// the view shows only in part, however their texels sample the room; drawn at the port's size
// the view's edge cuts it where it did.
bool Graphics_ViewPixelTargetReachPastViewEdges(float* left, float* top, float* right, float* bottom);
// After a target is bound: the placement is on while the small target is the one drawn into.
void Graphics_ViewPixelTargetTargetBound(const GPUTexture* colour);

}  // namespace bw
