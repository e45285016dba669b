/*
 * Holds one shared set of matrices, created on first use, and derives the device's
 * world-view-projection from the world-view and projection entries, which must be current before
 * the compose runs.
 */
#include "runner/graphics/device_matrices.h"

namespace bw {

DeviceMatrices& Graphics_DeviceMatrices() {
  static DeviceMatrices matrices;
  return matrices;
}

void Graphics_DeviceMatricesCompose() {
  DeviceMatrices& d = Graphics_DeviceMatrices();
  Matrix4* mats = d.m;
  if (!d.clipPlaced) {
    Matrix_Multiply(&mats[kMatrixWorldViewProjection], &mats[kMatrixWorldView], &mats[kMatrixProjection]);
    return;
  }
  Matrix4 product;
  // The first product goes to a local, so the second multiply never reads the matrix it writes.
  Matrix_Multiply(&product, &mats[kMatrixWorldView], &mats[kMatrixProjection]);
  Matrix_Multiply(&mats[kMatrixWorldViewProjection], &product, &d.clipPlacement);
}

}  // namespace bw

namespace bw::Graphics {

void GetMatrix(int32_t kind, Matrix4* out) {
  if (kind < 0 || kind > 4) return;
  *out = bw::Graphics_DeviceMatrices().m[kind];
}

}  // namespace bw::Graphics

namespace bw {

bool Graphics_TargetIsFlipped() { return Graphics_DeviceMatrices().flipped; }

}  // namespace bw
