// The vector records that own device textures give them back when they go.

#include "runner/graphics/texture_table.h"
#include "runner/sprite/vector_sprite.h"

VectorGradientFill::~VectorGradientFill() {
  if (rampTexture >= 0) bw::GR_Texture_Free(rampTexture);
}

VectorBitmapItem::~VectorBitmapItem() {
  if (texture >= 0) bw::GR_Texture_Free(texture);
}
