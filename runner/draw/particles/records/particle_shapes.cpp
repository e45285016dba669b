// The particle shape images: the data file's named images and the built-in textures.
#include "runner/draw/particles/records/particle_shapes.h"

#include "runner/graphics/embedded_images.h"
#include "runner/graphics/gpu_texture.h"

namespace bw {
namespace {

// The names by shape index; the data file's image of a shape is the first whose name holds it.
const char* const kShapeNames[kParticleShapeCount] = {
    "pt_shape_pixel",  "pt_shape_disk",  "pt_shape_square",    "pt_shape_line",
    "pt_shape_star",   "pt_shape_circle", "pt_shape_ring",     "pt_shape_sphere",
    "pt_shape_flare",  "pt_shape_spark", "pt_shape_explosion", "pt_shape_cloud",
    "pt_shape_smoke",  "pt_shape_snow"};

struct Images {
  const TexturePageEntry* entries[kParticleShapeCount] = {};
  GPUTexture* textures[kParticleShapeCount] = {};
  // Whether the built-in textures are to be made when asked for.
  bool offered = false;
};

Images& I() {
  static Images images;
  return images;
}

bool InRange(int32_t shape) { return shape >= 0 && shape < kParticleShapeCount; }

}  // namespace
}  // namespace bw

void bw::Particles_CreateShapeTextures() {
  bw::Draw_ParticlesFreeShapeTextures();
  bw::I().offered = true;
}

void bw::Particles_FindShapeTextures() {
  for (int32_t i = 0; i < kParticleShapeCount; ++i) {
    const EmbeddedImage* image = EmbeddedTexture_Find(bw::kShapeNames[i], true);
    bw::I().entries[i] = image != nullptr ? image->entry : nullptr;
  }
}

namespace bw {

void Draw_ParticlesFreeShapeTextures() {
  I().offered = false;
  for (GPUTexture*& t : I().textures) {
    if (t != nullptr) Graphics::FreeTexture(t);
    t = nullptr;
  }
  // The data file's images live in its image, which a later launch may not have.
  for (const TexturePageEntry*& e : I().entries) e = nullptr;
}

const TexturePageEntry* Draw_ParticleShapeEntry(int32_t shape) {
  return InRange(shape) ? I().entries[shape] : nullptr;
}

GPUTexture* Draw_ParticleShapeTexture(int32_t shape) {
  if (!InRange(shape)) return nullptr;
  Images& images = I();
  // The built-in image table keeps the shapes in entries 1 to 14.
  if (images.textures[shape] == nullptr && images.offered) images.textures[shape] = EmbeddedImage_CreateTexture(shape + 1);
  return images.textures[shape];
}

bool Draw_ParticleShapeOneColour(int32_t shape) { return shape == 2; }

}  // namespace bw
