#pragma once
// Images the runner itself uses: the data file's named page entries (the fallback image shown
// while textures load, particle shapes) and the built-in image table compiled into the program.

#include <cstdint>

namespace bw {
class ChunkView;
}
struct GPUTexture;
struct TexturePageEntry;

struct EmbeddedImage {
  const char* name = nullptr;
  const TexturePageEntry* entry = nullptr;
};

namespace bw {
// With substring matching, the first image whose name contains `name`; else an exact match.
const EmbeddedImage* EmbeddedTexture_Find(const char* name, bool substring);

// The built-in image table: a 32-bit count, then per image a 32-bit byte size and a 32-bit
// offset from the table's start; each image a "RAW " block or a PNG file.
void EmbeddedImages_Register(const uint8_t* table);
GPUTexture* EmbeddedImage_CreateTexture(int32_t image);
bool EmbeddedImages_Contains(const void* address);

// The program's own built-in image table (17 images: 0-14 raw 64 x 64, 15 raw 256 x 128,
// 16 a 64 x 64 PNG).
const uint8_t* Graphics_BuiltinImagesTable();
void Graphics_EmbeddedTexturesClear();
bool Graphics_EmbeddedTexturesLoadChunk(const bw::ChunkView& chunk);
// Registers the program's own table (bw::Graphics_BuiltinImagesTable) without making it: it is made the
// first time one of its images is asked for, so a run that draws no built-in image never pays
// for drawing the shapes and the debug font.
void Graphics_EmbeddedImagesRegisterBuiltin();
}  // namespace bw
