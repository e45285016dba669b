// Vector sprites filled from their data: the records move into the sprite, the bitmaps that come
// with the data and the gradient ramps become textures, and the sprite's size, box, origin,
// collision kind and masks follow from the timeline or the shape.

#include <algorithm>
#include <cmath>
#include <string>

#include "runner/graphics/texture_table.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/vector_sprite.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw::vector_sprite_load {

// The texture format number of 8-bit RGBA, which the ramps are made in.
constexpr int32_t kRgba8 = 6;

// A gradient's ramp: 256 x 1 for linear gradients, 64 x 64 around the centre for radial ones
// (ratio 255 at 31 pixels from the centre). The texture is the fill's, freed with it.
void MakeRamp(VectorGradientFill* g) {
  int32_t w = 0, h = 0;
  std::vector<uint32_t> pixels;
  if (g->gradientKind == 0) {
    w = 256, h = 1;
    pixels.resize(256);
    for (int32_t i = 0; i < 256; ++i) pixels[static_cast<size_t>(i)] = VectorGradient_ColourAt(g, i);
  } else if (g->gradientKind == 1) {
    w = 64, h = 64;
    pixels.resize(64 * 64);
    for (int32_t r = 0; r < 64; ++r)
      for (int32_t k = 0; k < 64; ++k) {
        const float x = static_cast<float>(k - 31), y = static_cast<float>(r - 31);
        const int32_t ratio = static_cast<int32_t>(std::sqrt(x * x + y * y) / 31.0f * 255.0f);
        pixels[static_cast<size_t>(r * 64 + k)] = VectorGradient_ColourAt(g, ratio);
      }
  } else {
    return;
  }
  g->rampTexture = GR_Texture_CreateFromData(w, h, reinterpret_cast<const uint8_t*>(pixels.data()),
                                                  static_cast<uint32_t>(w * h * 4), kRgba8);
  if (TextureEntry* e = GR_Texture_Get(g->rampTexture, false, false, false, true)) {
    g->rampGPUTexture = e->texture;
  }
}

void MakeRamps(std::vector<VectorSubShape>& subShapes) {
  for (VectorSubShape& s : subShapes)
    for (std::unique_ptr<VectorFillStyle>& f : s.fillStyles)
      if (f && f->type == 2) MakeRamp(static_cast<VectorGradientFill*>(f.get()));
}

// A stored mask stream must cover the mask of the box it is read for: each run byte covers at
// most 128 bits, so a stream shorter than that is damaged (and a box from damaged data could
// otherwise ask for an enormous mask).
bool MasksFitBox(const VectorDataContents& c, const float box[4]) {
  const double rows = std::trunc(static_cast<double>(box[3]) - box[1] + 1);
  const double cols = std::trunc(static_cast<double>(box[2]) - box[0] + 1);
  if (!(rows > 0) || !(cols > 0)) return true;
  const double bytes = rows * std::floor((cols + 7) / 8);
  for (const VectorMaskStream& m : c.masks)
    if (bytes > 16.0 * m.length) return false;
  return true;
}

// The largest distance from the origin to a corner of the box, in single precision.
float CornerDistance(const CSprite* s) {
  float best = 0;
  for (int i = 0; i < 4; ++i) {
    const float dx = (i & 1 ? s->bbox[2] : s->bbox[0]) - static_cast<float>(s->xOrigin);
    const float dy = (i & 2 ? s->bbox[3] : s->bbox[1]) - static_cast<float>(s->yOrigin);
    best = std::max(best, std::sqrt(dx * dx + dy * dy));
  }
  return best;
}

// Sizes, box, origin, collision kind and masks, shared by both kinds. `bounds` is left, top,
// right, bottom; `size` the width and height without masks. A sprite of the game data file keeps
// the box, origin and collision kind its record gave; a file loaded at run time takes them from
// the data: without masks it collides by box, with masks by them (and takes their size).
// False, nothing decoded, when a mask stream is too short for the box.
bool Finish(CSprite* s, const VectorDataContents& c, const float bounds[4], int32_t w, int32_t h,
            int32_t xOrigin, int32_t yOrigin) {
  if (!s->fromGameData) {
    s->bboxMode = 0;
    s->preload = true;
    for (int i = 0; i < 4; ++i) s->bbox[i] = bounds[i];
    s->xOrigin = xOrigin;
    s->yOrigin = yOrigin;
  }
  if (c.masks.empty()) {
    s->width = w;
    s->height = h;
    if (!s->fromGameData) s->collisionKind = 0;
    return true;
  }
  s->width = static_cast<int32_t>(c.maskWidth);
  s->height = static_cast<int32_t>(c.maskHeight);
  if (!s->fromGameData) s->collisionKind = 1;
  if (!MasksFitBox(c, s->bbox)) {
    Value_MainConsolePrintf("Vector sprite data refused: a mask stream is too short for its box\n");
    return false;
  }
  // The box is settled before the masks are decoded: masks are laid out for the box.
  std::vector<const uint8_t*> streams;
  std::vector<uint32_t> lengths;
  for (const VectorMaskStream& m : c.masks) {
    streams.push_back(m.bytes);
    lengths.push_back(m.length);
  }
  s->DecodeMasks(streams.data(), lengths.data(), static_cast<int32_t>(streams.size()));
  return true;
}

}  // namespace bw::vector_sprite_load

// The records move from the parsed contents into the sprite only after the whole block parsed;
// a bitmap that does not decode leaves its item without a texture (its fills are skipped when
// drawn) rather than refusing the sprite.
bool CSprite::LoadVectorData(const uint8_t* data, size_t size, int32_t xOrigin, int32_t yOrigin) {
  namespace l = bw::vector_sprite_load;
  if (data == nullptr) return false;
  FreeVectorData();
  VectorDataContents c;
  std::string error;
  if (!bw::Sprite_VectorDataParse(data, size, &c, &error)) {
    bw::Value_MainConsolePrintf("Vector sprite data refused: %s\n", error.c_str());
    return false;
  }
  vectorItemCount = static_cast<int32_t>(c.items.size());
  vectorItems = vectorItemCount > 0 ? new VectorItem*[c.items.size()] : nullptr;
  for (size_t i = 0; i < c.items.size(); ++i) {
    if (c.items[i]->type == 1) l::MakeRamps(static_cast<VectorShapeItem*>(c.items[i].get())->subShapes);
    vectorItems[i] = c.items[i].release();
  }
  for (const VectorBitmapBlocks& b : c.bitmaps) {
    auto* item = static_cast<VectorBitmapItem*>(vectorItems[b.itemIndex]);
    CreateFillTexture(item, b.format, item->width, item->height, b.imageLength, b.alphaLength,
                      b.paletteLength, b.image, b.alpha, b.palette, c.tables, c.tablesLength);
  }
  vectorTimeline = c.timeline.release();
  const VectorTimeline& t = *vectorTimeline;
  const float bounds[4] = {t.left, t.top, t.right, t.bottom};
  if (!l::Finish(this, c, bounds, static_cast<int32_t>(t.right), static_cast<int32_t>(t.bottom),
                 xOrigin, yOrigin)) {
    FreeVectorData();
    return false;
  }
  frameCount = t.frameCount;
  transparent = true;
  cullRadius = static_cast<int32_t>(l::CornerDistance(this));
  return true;
}

bool CSprite::LoadVectorShape(const uint8_t* data, size_t size, int32_t xOrigin, int32_t yOrigin) {
  namespace l = bw::vector_sprite_load;
  if (data == nullptr) return false;
  FreeVectorShapeData();
  VectorDataContents c;
  std::string error;
  if (!bw::Sprite_VectorShapeParse(data, size, &c, &error)) {
    bw::Value_MainConsolePrintf("Vector shape data refused: %s\n", error.c_str());
    return false;
  }
  vectorShape = c.shape.release();
  const VectorShapeData& d = *vectorShape;
  const float bounds[4] = {d.left, d.top, d.right, d.bottom};
  if (!l::Finish(this, c, bounds, static_cast<int32_t>(d.right - d.left),
                 static_cast<int32_t>(d.bottom - d.top), xOrigin, yOrigin)) {
    FreeVectorShapeData();
    return false;
  }
  frameCount = 1;
  transparent = true;
  // Measured to the shape's own bounds, whatever box a game-data record gave.
  float best = 0;
  for (int i = 0; i < 4; ++i) {
    const float dx = (i & 1 ? d.right : d.left) - static_cast<float>(this->xOrigin);
    const float dy = (i & 2 ? d.bottom : d.top) - static_cast<float>(this->yOrigin);
    best = std::max(best, std::sqrt(dx * dx + dy * dy));
  }
  cullRadius = static_cast<int32_t>(std::ceil(best));
  return true;
}

void CSprite::FreeVectorData() {
  for (int32_t i = 0; i < vectorItemCount; ++i) delete vectorItems[i];
  delete[] vectorItems;
  vectorItems = nullptr;
  vectorItemCount = 0;
  delete vectorTimeline;
  vectorTimeline = nullptr;
}

void CSprite::FreeVectorShapeData() {
  delete vectorShape;
  vectorShape = nullptr;
}
