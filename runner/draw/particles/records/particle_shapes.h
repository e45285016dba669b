#pragma once
// The images particle shapes are drawn with: the game data file's own "pt_shape_" images where
// it has them, else the runner's built-in shape textures (64 by 64, one per shape).

#include <cstdint>

struct GPUTexture;
struct TexturePageEntry;

constexpr int32_t kParticleShapeCount = 14;

namespace bw {
// Makes the built-in shape textures available from the runner's built-in image table
// (start-up): each is made when its shape is first drawn, so a game that never draws one makes
// none.
void Particles_CreateShapeTextures();
// Looks up the game data file's "pt_shape_" images, once its embedded images are read.
void Particles_FindShapeTextures();
// Frees the built-in shape textures and forgets the data file's images (game end).
void Draw_ParticlesFreeShapeTextures();
// The game data file's image of the shape, null when it has none or the shape is out of range.
const TexturePageEntry* Draw_ParticleShapeEntry(int32_t shape);
// The built-in texture of the shape, made on the first ask after Particles_CreateShapeTextures;
// null before that, after Draw_ParticlesFreeShapeTextures, or when the shape is out of range.
GPUTexture* Draw_ParticleShapeTexture(int32_t shape);
// Whether the shape's built-in image is one colour throughout (the square: white, opaque), so
// that it samples the same anywhere.
bool Draw_ParticleShapeOneColour(int32_t shape);
}  // namespace bw
