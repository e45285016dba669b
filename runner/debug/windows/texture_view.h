#pragma once
// The overlay's "Textures" window: browses the texture table, showing one texture over a
// checkerboard with its alpha optionally as grey, and a zoomed tooltip under the mouse.

#include <cstdint>

#include "runner/debug/overlay/debug_window.h"

namespace bw {
// The width a texture is shown at in `available` pixels: the smallest power of two not below
// it, halved.
int32_t Debug_TextureViewShownWidth(int32_t available);
// The zoom tooltip: the side of the source square in shown pixels, and the tooltip's side.
float Debug_TextureViewZoomSource(int32_t zoom);
float Debug_TextureViewZoomSide(int32_t zoom);
}  // namespace bw

class BwTextureView : public BwDebugWindowBase {
 public:
  BwTextureView() : BwDebugWindowBase("Texture", bw::kDebugWindowTexture) {}
  void Draw() override;

  int32_t textureIndex = 0;
  bool grid = true;
  bool drawAlpha = false;
  bool tooltipZoom = true;
  float dark[3] = {0.125f, 0.125f, 0.125f};
  float light[3] = {0.5f, 0.5f, 0.5f};
  int32_t zoom = 1;
  // What the last frame laid out: the shown size, and the tooltip's side when one was shown.
  float shownWidth = 0, shownHeight = 0, tooltipSide = 0;

  // The render states the draw callbacks save and restore.
  int32_t savedBlend[4] = {};
  int32_t savedFilter[2] = {};

 private:
  // Checkerboard, alpha view and image over a rectangle of the current draw list, between the
  // callbacks that set and restore the sampling and blending.
  void DrawImage(void* texture, float x, float y, float width, float height, float u0, float v0, float u1, float v1,
                 float square);
};
