// Frames of a sprite between their three forms: texture page regions, per-frame bitmaps, and the
// textures and frame entries made from those bitmaps; and the synchronous loads of image files.
//
// Main thread only. For a run-time sprite the bitmaps are the truth: textures are made from them
// (MakeTexturesFromBitmaps), then entries from the bitmaps and textures
// (MakeFrameEntriesFromBitmaps). A game-data sprite's borrowed entries are never replaced here.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/general_bitmap.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/image_decode.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/texture_table.h"
#include "runner/io/file_sandbox.h"
#include "runner/sprite/skeleton_sprite_bounds.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/sprite.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// The texture format number of 8-bit RGBA, the only one frames are read back from.
constexpr int32_t kFormatRgba8 = 6;
// The largest frame side read back (the image decoder's limit too): a bound on what a damaged
// entry can make us allocate.
constexpr int32_t kLargestSide = 16384;

// A 24-bit little-endian number.
int32_t U24(const uint8_t* p) { return int32_t(p[0]) | int32_t(p[1]) << 8 | int32_t(p[2]) << 16; }

}  // namespace
}  // namespace bw

// Frame arrays grow with empty slots and shrink by freeing what falls off their end.
void CSprite::SetBitmapCount(int32_t n) {
  n = std::max(n, 0);
  if (n == bitmapCount) return;
  auto** grown = n > 0 ? new CBitmap32*[n]() : nullptr;
  for (int32_t i = 0; i < bitmapCount; ++i) {
    if (i < n) grown[i] = bitmaps[i];
    else delete bitmaps[i];
  }
  delete[] bitmaps;
  bitmaps = grown;
  bitmapCount = n;
}

// Only the sprite's own run-time entries are deleted: the frame arrays of a sprite read from the
// game data are shared with its copies and freed with the table, never one sprite at a time.
void CSprite::FreeOwnedFrames() {
  if (frames != nullptr && ownsFrames) {
    for (int32_t i = 0; i < frameEntryCount; ++i) delete frames[i];
    delete[] frames;
  }
  frames = nullptr;
  ownsFrames = false;
  frameEntryCount = 0;
}

void CSprite::SetTextureCount(int32_t n) {
  n = std::max(n, 0);
  if (n == textureCount) return;
  int32_t* grown = n > 0 ? new int32_t[n] : nullptr;
  for (int32_t i = 0; i < n; ++i) grown[i] = i < textureCount ? textures[i] : -1;
  for (int32_t i = n; i < textureCount; ++i)
    if (textures[i] >= 0) bw::GR_Texture_Free(textures[i]);
  delete[] textures;
  textures = grown;
  textureCount = n;
}


// Reads the frame's region back from its texture page (a GPU readback that blocks) and places it,
// scaled to the entry's target size, at its offset in a bitmap of the frame's full size. Null for
// a frame without a readable 8-bit RGBA page. The caller owns the bitmap.
CBitmap32* bw::Sprite_GenerateBitmapDataForFrame(const CSprite* sprite, int32_t frame) {
  if (sprite == nullptr || sprite->kind != SpriteKind::Bitmap || frame < 0 ||
      frame >= sprite->frameCount)
    return nullptr;
  const FrameTexture ft = sprite->GetFrameTexture(frame);
  const TexturePageEntry* e = ft.entry;
  using bw::kLargestSide;
  if (e == nullptr) return nullptr;
  const TextureEntry* t = bw::GR_Texture_Get(e->textureIndex, true, false, true, false);
  if (t == nullptr || t->borrowed || t->texture == nullptr) return nullptr;
  if (t->texture->format != bw::kFormatRgba8) {
    bw::Runtime_ReportError("GenerateBitmapDataForFrame() - can't use texture with format %s, must be %s",
                                 bw::Surface_FormatName(t->texture->format), "surface_rgba8unorm");
    return nullptr;
  }
  const int32_t rw = e->width, rh = e->height;
  if (rw <= 0 || rh <= 0) return nullptr;
  const std::vector<uint8_t> region = bw::Graphics::ReadTextureRect(t->texture, e->x, e->y, rw, rh);
  if (region.size() < static_cast<size_t>(rw) * rh * 4) return nullptr;
  const float sx = float(e->targetWidth) / float(rw), sy = float(e->targetHeight) / float(rh);
  const int32_t tw = e->targetWidth, th = e->targetHeight;
  // The frame's full size, which an entry of the file may make absurd: a frame larger than the
  // largest texture side is refused rather than allocated.
  const float fullW = float(e->boundingWidth) * sx, fullH = float(e->boundingHeight) * sy;
  if (!(fullW <= float(kLargestSide) && fullH <= float(kLargestSide))) return nullptr;
  const int32_t W = std::max<int32_t>(tw, int32_t(fullW));
  const int32_t H = std::max<int32_t>(th, int32_t(fullH));
  if (W <= 0 || H <= 0 || W > kLargestSide || H > kLargestSide) return nullptr;
  auto* out = new CBitmap32(W, H);
  const float px = float(e->xOffset) * sx, py = float(e->yOffset) * sy;
  int32_t X = int32_t(px), Y = int32_t(py);
  if (tw + X > W) X = W - tw;
  if (th + Y > H) Y = H - th;
  X = std::max(X, 0);
  Y = std::max(Y, 0);
  const auto pixelAt = [&](int32_t col, int32_t row) {
    uint32_t word;
    std::memcpy(&word, region.data() + (static_cast<size_t>(row) * rw + col) * 4, 4);
    return word;
  };
  if (tw == rw && th == rh) {
    for (int32_t r = 0; r < rh && Y + r < H; ++r)
      for (int32_t k = 0; k < rw && X + k < W; ++k) out->Row(Y + r)[X + k] = pixelAt(k, r);
  } else {
    const float stepX = sx > 0 ? 1.0f / sx : 1.0f, stepY = sy > 0 ? 1.0f / sy : 1.0f;
    float fy = py - float(int32_t(py));
    for (int32_t r = 0; r < th && Y + r < H; ++r, fy += stepY) {
      const int32_t srcRow = std::min(int32_t(fy), rh - 1);
      float fx = px - float(int32_t(px));
      for (int32_t k = 0; k < tw && X + k < W; ++k, fx += stepX)
        out->Row(Y + r)[X + k] = pixelAt(std::min(int32_t(fx), rw - 1), srcRow);
    }
  }
  return out;
}

// Entry fields are 16-bit: a bitmap side or texture index above 32,767 would wrap. Decoded images
// stay within 16,384 pixels a side; nothing here checks other sources.
void CSprite::MakeFrameEntriesFromBitmaps() {
  if (frames != nullptr && !ownsFrames) return;
  FreeOwnedFrames();
  frames = bitmapCount > 0 ? new const TexturePageEntry*[bitmapCount] : nullptr;
  for (int32_t i = 0; i < bitmapCount; ++i) {
    const CBitmap32* b = bitmaps[i];
    const int16_t w = b ? int16_t(b->width) : 0, h = b ? int16_t(b->height) : 0;
    const int32_t texture = i < textureCount ? textures[i] : -1;
    frames[i] = new TexturePageEntry{0, 0, w, h, 0, 0, w, h, w, h, int16_t(texture)};
  }
  ownsFrames = true;
  frameEntryCount = bitmapCount;
}

void CSprite::MakeTexturesFromBitmaps(bool raw) {
  FreeTextures();
  if (frames != nullptr && !ownsFrames) return;
  SetTextureCount(frameCount);
  for (int32_t i = 0; i < textureCount; ++i) {
    const CBitmap32* b = i < bitmapCount ? bitmaps[i] : nullptr;
    if (b == nullptr || b->Empty()) continue;
    textures[i] = raw ? bw::GR_Texture_CreateFromData(
                            b->width, b->height, reinterpret_cast<const uint8_t*>(b->pixels.data()),
                            static_cast<uint32_t>(b->pixels.size() * 4), bw::kFormatRgba8)
                      : bw::GR_Texture_CreateFromBitmap(b);
    if (preload && textures[i] >= 0) bw::GR_Texture_Preload(textures[i]);
  }
}

// One blocking readback per frame; false at the first frame that cannot be read (that frame's
// bitmap is then null; the frames after it are left as they were).
bool CSprite::GenerateBitmaps() {
  SetBitmapCount(frameCount);
  for (int32_t i = 0; i < bitmapCount; ++i) {
    delete bitmaps[i];
    bitmaps[i] = bw::Sprite_GenerateBitmapDataForFrame(this, i);
    if (bitmaps[i] == nullptr) return false;
  }
  return true;
}

TBitmap* CSprite::GetFrameTBitmap(int32_t frame) const {
  if (kind != SpriteKind::Bitmap || bitmapCount == 0 || frame < 0 || frame >= frameCount ||
      frame >= bitmapCount || bitmaps[frame] == nullptr)
    return nullptr;
  return bitmaps[frame]->ToTBitmap();
}

// Cuts the loader's first image into n frames side by side (columns past n whole frames are
// dropped). Frees the sprite first, which clears its index and name: the callers put them back.
void CSprite::LoadStrip(IBitmapLoader* loader, bool removeBackground, bool smoothArg, int32_t n,
                        bool raw) {
  std::unique_ptr<TBitmap> image(loader != nullptr ? loader->GetFrame(0) : nullptr);
  Free();
  transparent = removeBackground;
  smooth = smoothArg;
  frameCount = n > 0 ? n : 1;
  const int32_t imageWidth = image ? image->GetWidth() : 0;
  width = imageWidth / frameCount;
  height = image ? image->GetHeight() : 0;
  const CBitmap32 whole = raw ? CBitmap32::CreateFrom32BitBitmap(image.get(), false, false)
                              : CBitmap32::CreateFromBitmap(image.get(), removeBackground, smoothArg);
  image.reset();
  SetBitmapCount(frameCount);
  for (int32_t i = 0; i < frameCount; ++i)
    bitmaps[i] = new CBitmap32(CBitmap32::CreateSubRect(whole, i * width, 0, width, height));
}

bool CSprite::LoadFromPixels(const uint32_t* pixels, int32_t w, int32_t h, int32_t n, bool precise,
                             bool removeBackground, bool smoothArg, int32_t xOriginArg,
                             int32_t yOriginArg, bool raw) {
  std::unique_ptr<BitmapLoader> loader(bw::BitmapLoader_CreateFromPixels(pixels, w, h));
  LoadStrip(loader.get(), removeBackground, smoothArg, n, raw);
  loader.reset();
  bboxMode = 0;
  preload = true;
  collisionKind = precise ? 1 : 0;
  xOrigin = xOriginArg;
  yOrigin = yOriginArg;
  MakeTexturesFromBitmaps(false);
  MakeFrameEntriesFromBitmaps();
  bw::Sprite_RefreshBoxAndMasks(this);
  return true;
}

bool CSprite::LoadFromPNG(const uint8_t* data, int32_t size, int32_t n, bool precise,
                          bool removeBackground, bool smoothArg, int32_t xo, int32_t yo, bool raw) {
  int32_t w = -1, h = -1;
  std::vector<uint32_t> pixels = bw::PNG_Decode(data, size > 0 ? size_t(size) : 0, &w, &h, false);
  if (pixels.empty()) return false;
  const bool ok = LoadFromPixels(pixels.data(), w, h, n, precise, removeBackground, smoothArg, xo,
                                 yo, raw);
  bw::PNG_FreeDecoded(&pixels);
  return ok;
}

bool CSprite::LoadFromJPEG(const uint8_t* data, int32_t size, int32_t n, bool precise,
                           bool removeBackground, bool smoothArg, int32_t xo, int32_t yo,
                           bool raw) {
  int32_t w = -1, h = -1;
  const std::vector<uint32_t> pixels = bw::Graphics_ReadJPEG(data, size > 0 ? size_t(size) : 0, &w, &h);
  if (pixels.empty()) return false;
  return LoadFromPixels(pixels.data(), w, h, n, precise, removeBackground, smoothArg, xo, yo, raw);
}

bool CSprite::LoadFromGIF(const uint8_t* data, int32_t size, int32_t n, bool precise,
                          bool removeBackground, bool smoothArg, int32_t xo, int32_t yo, bool raw) {
  int32_t w = -1, h = -1;
  const std::vector<uint32_t> pixels = bw::Graphics_ReadGIF(data, size > 0 ? size_t(size) : 0, &w, &h, false);
  if (pixels.empty()) return false;
  return LoadFromPixels(pixels.data(), w, h, n, precise, removeBackground, smoothArg, xo, yo, raw);
}

// The kind is told by the file's first bytes (JPEG, GIF, PNG, the engine's raw 32-bit block), a
// ".json" path first trying the skeleton form. Reads the whole file at once (blocking); false when
// it cannot be read or decoded.
bool CSprite::LoadFromFile(const char* path, int32_t n, bool precise, bool removeBackground,
                           bool smoothArg, int32_t xo, int32_t yo, bool raw) {
  if (path == nullptr) return false;
  if (bw::Sprite_SkeletonSpriteNamesFile(path)) {
    // The previous contents go first, so a replaced sprite never keeps frames of its old kind.
    const int32_t keepIndex = index;
    const char* keepName = name;
    Free();
    index = keepIndex;
    name = keepName;
    auto data = std::make_unique<SkeletonSpriteData>();
    data->LoadFromFiles(path, -1);
    if (data->IsValid()) {
      bw::Sprite_SkeletonSpriteAdopt(this, data.release());
      return true;
    }
    // Not a skeleton after all: the file is tried as an image, which normally refuses it.
  }
  int32_t size = 0;
  uint8_t* data = bw::Io_LoadSaveReadFile(path, &size);
  if (data == nullptr) return false;
  bool ok = false;
  const auto has = [&](const char* sig, int32_t len) {
    return size >= len && std::memcmp(data, sig, size_t(len)) == 0;
  };
  if (has("\xFF\xD8\xFF", 3)) {
    ok = LoadFromJPEG(data, size, n, precise, removeBackground, smoothArg, xo, yo, raw);
  } else if (has("GIF8", 4)) {
    ok = LoadFromGIF(data, size, n, precise, removeBackground, smoothArg, xo, yo, raw);
  } else if (has("\x89PNG", 4)) {
    ok = LoadFromPNG(data, size, n, precise, removeBackground, smoothArg, xo, yo, raw);
  } else if (has("\x13\xAB\xA1\x5C", 4) && size >= 13) {
    // The raw 32-bit form: the whole file block (header included) is the pixel block, so a file
    // shorter than width x height x 4 bytes is refused rather than read past its end.
    const int32_t w = bw::U24(data + 7), h = bw::U24(data + 10);
    if (w > 0 && h > 0 && uint64_t(w) * uint64_t(h) * 4 <= uint64_t(size)) {
      Free();
      frameCount = 1;
      SetBitmapCount(1);
      auto* b = new CBitmap32(w, h);
      std::memcpy(b->pixels.data(), data, size_t(w) * size_t(h) * 4);
      bitmaps[0] = b;
      bboxMode = 0;
      preload = true;
      collisionKind = precise ? 1 : 0;
      xOrigin = xo;
      yOrigin = yo;
      MakeTexturesFromBitmaps(true);
      MakeFrameEntriesFromBitmaps();
      bw::Sprite_RefreshBoxAndMasks(this);
      // The pixels were the file's own block, which is released now: the bitmap keeps none.
      *b = CBitmap32();
      ok = true;
    }
  }
  std::free(data);
  return ok;
}
