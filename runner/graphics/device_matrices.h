#pragma once
// The matrices the device draws with: the view, projection and world set, their products, the
// clip-space placement composed after the projection while a target drawn for a bigger port is
// bound (see view_pixel_target.h), and whether the bound target is drawn upside down. The batch
// sets them (vertex_batch.h), sending the vertices it holds first; the device's state and its
// programs read them here.

#include <cstdint>

#include "runner/graphics/matrix4.h"

namespace bw {

struct DeviceMatrices {
  // view, projection, world, world-view, world-view-projection
  Matrix4 m[5] = {
      {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
      {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
  // The matrices scripts set and read stay as they are while a placement is composed.
  bool clipPlaced = false;
  Matrix4 clipPlacement{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  bool flipped = false;
  // The rows of the back buffer when it is drawn as the frame, else 0.
  int32_t frameRowsOnWindow = 0;
};
DeviceMatrices& Graphics_DeviceMatrices();

// The world-view-projection the device draws with: the product, then the placement.
void Graphics_DeviceMatricesCompose();

}  // namespace bw

namespace bw::Graphics {
// Kinds 0-4 (view, projection, world, world-view, world-view-projection).
void GetMatrix(int32_t kind, Matrix4* out);
}  // namespace bw::Graphics

namespace bw {
// Whether the bound target is drawn upside down (framebuffer objects keep rows bottom-up).
bool Graphics_TargetIsFlipped();
}  // namespace bw
