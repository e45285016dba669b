#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/texture_table.h"
#include "runner/instance/instance.h"
#include "runner/sprite/nine_slice.h"
#include "runner/value/gc.h"
#include "runner/value/object_container.h"
#include "runner/sequence/sequence_model_standin.h"
#include "runner/sprite/skeleton_standin.h"
#include "runner/value/runtime_error.h"

void CSprite::ComputeScaledBBox(float box[4], float xs, float ys) const {
  box[0] = static_cast<float>(bbox[0] - xOrigin) * xs;
  box[1] = static_cast<float>(bbox[1] - yOrigin) * ys;
  box[2] = static_cast<float>(bbox[2] + 1 - xOrigin) * xs;
  box[3] = static_cast<float>(bbox[3] + 1 - yOrigin) * ys;
}

// Pixel masks: a world point is taken back into the sprite's unscaled, unrotated frame and looked
// up in the shared mask; area tests sample the pixel centres of the overlap with the box. The
// instance's rotation is taken once per test, not once per sampled pixel.
namespace bw::sprite_detail {
struct MaskPlacement {
  MaskPlacement(const CSprite* sprite, const CInstance* instance) : s(sprite), inst(instance) {
    const float a = inst->angle * 3.14159274f / 180.0f;
    c = std::cos(a);
    sn = std::sin(a);
  }
  bool Covers(float px, float py) const {
    if (s->mask.empty()) return true;
    float dx = px - inst->x, dy = py - inst->y;
    float lx = dx * c - dy * sn, ly = dx * sn + dy * c;
    float mx = lx / inst->xscale + s->xOrigin, my = ly / inst->yscale + s->yOrigin;
    int ix = static_cast<int>(std::floor(mx)), iy = static_cast<int>(std::floor(my));
    if (ix < 0 || iy < 0 || ix >= s->width || iy >= s->height) return false;
    return s->mask[static_cast<size_t>(iy) * s->width + ix] != 0;
  }
  const CSprite* s;
  const CInstance* inst;
  float c = 0, sn = 0;
};

template <typename Inside>
bool SampleArea(const CSprite* s, const CInstance* inst, float l, float t, float r, float b,
                Inside inside) {
  const MaskPlacement mask(s, inst);
  l = std::max(l, inst->bboxLeft);
  t = std::max(t, inst->bboxTop);
  r = std::min(r, inst->bboxRight + 1);
  b = std::min(b, inst->bboxBottom + 1);
  for (float py = std::floor(t) + 0.5f; py < b; py += 1.0f)
    for (float px = std::floor(l) + 0.5f; px < r; px += 1.0f)
      if (inside(px, py) && mask.Covers(px, py)) return true;
  return false;
}
}  // namespace bw::sprite_detail

bool CSprite::MaskCollidesWithPoint(float, const CInstance* inst, float px, float py) const {
  return bw::sprite_detail::MaskPlacement(this, inst).Covers(px, py);
}
bool CSprite::MaskCollidesWithRect(float, const CInstance* inst, float x1, float y1, float x2,
                                   float y2) const {
  return bw::sprite_detail::SampleArea(this, inst, std::min(x1, x2), std::min(y1, y2),
                                               std::max(x1, x2), std::max(y1, y2),
                                               [](float, float) { return true; });
}
bool CSprite::MaskCollidesWithEllipse(float, const CInstance* inst, float x1, float y1, float x2,
                                      float y2) const {
  float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, rx = std::fabs(x2 - x1) / 2,
        ry = std::fabs(y2 - y1) / 2;
  return bw::sprite_detail::SampleArea(
      this, inst, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
      [=](float px, float py) {
        float dx = (px - cx) / rx, dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
      });
}
bool CSprite::MaskCollidesWithLine(float, const CInstance* inst, float x1, float y1, float x2,
                                   float y2) const {
  const bw::sprite_detail::MaskPlacement mask(this, inst);
  float len = std::hypot(x2 - x1, y2 - y1);
  int steps = static_cast<int>(len * 2) + 1;
  for (int i = 0; i <= steps; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(steps);
    if (mask.Covers(x1 + (x2 - x1) * f, y1 + (y2 - y1) * f)) return true;
  }
  return false;
}
bool CSprite::MaskCollidesWithSprite(float, const CInstance* inst, const CSprite* other, float,
                                     const CInstance* otherInst) const {
  const bw::sprite_detail::MaskPlacement otherMask(other, otherInst);
  return bw::sprite_detail::SampleArea(
      this, inst, otherInst->bboxLeft, otherInst->bboxTop, otherInst->bboxRight + 1,
      otherInst->bboxBottom + 1,
      [&otherMask](float px, float py) { return otherMask.Covers(px, py); });
}

CSprite::CSprite() {
  separateMasks = true;
  playbackSpeed = 30.0f;
  speedType = 0;
  Free();
}

CSprite::~CSprite() { Free(); }

void CSprite::FreeTextures() {
  for (int32_t i = 0; i < textureCount; ++i)
    if (textures[i] >= 0) {
      GR_Texture_Free(textures[i]);
      textures[i] = -1;
    }
}

// Releases what the sprite owns and comes back to the empty record. The game data file's masks
// are forgotten too: a refilled sprite has a new box and the stored masks were shaped for the
// old one.
void CSprite::Free() {
  FreeVectorData();
  FreeVectorShapeData();
  delete skeleton;
  skeleton = nullptr;
  if (frames != nullptr && ownsFrames) {
    for (int32_t i = 0; i < frameEntryCount; ++i) delete frames[i];
    delete[] frames;
  }
  frames = nullptr;
  ownsFrames = false;
  frameEntryCount = 0;
  for (int32_t i = 0; i < bitmapCount; ++i) {
    delete bitmaps[i];
    bitmaps[i] = nullptr;
  }
  if (sequence != nullptr) {
    if (bw::GC_IsEnabled()) GlobalObjectContainer_Remove(sequence);
    else delete sequence;
    sequence = nullptr;
  }
  SetNineSliceObject(nullptr);
  FreeTextures();
  delete[] bitmaps;
  bitmaps = nullptr;
  delete[] textures;
  textures = nullptr;
  bitmapCount = 0;
  textureCount = 0;
  frameCount = 0;
  bbox[0] = bbox[1] = bbox[2] = bbox[3] = 0;
  width = height = 1;
  xOrigin = yOrigin = 0;
  transparent = true;
  smooth = false;
  preload = true;
  bboxMode = 0;
  collisionKind = 1;
  mask.clear();
  maskData = nullptr;
  maskCount = 0;
  name = nullptr;
  index = 0;
  kind = SpriteKind::Bitmap;
}

namespace bw::sprite_detail {

// Inclusive box of the pixels whose alpha is above the tolerance, over every frame; false when
// there is none.
bool OpaqueBounds(const CSprite* s, uint32_t alphaTolerance, float box[4]) {
  int32_t l = INT32_MAX, t = INT32_MAX, r = -1, b = -1;
  for (int32_t i = 0; i < s->bitmapCount; ++i) {
    const CBitmap32* bmp = s->bitmaps[i];
    if (bmp == nullptr) continue;
    for (int32_t y = 0; y < bmp->height; ++y)
      for (int32_t x = 0; x < bmp->width; ++x)
        if ((bmp->Row(y)[x] >> 24) > alphaTolerance) {
          l = std::min(l, x);
          r = std::max(r, x);
          t = std::min(t, y);
          b = std::max(b, y);
        }
  }
  if (r < 0) return false;
  box[0] = static_cast<float>(l);
  box[1] = static_cast<float>(t);
  box[2] = static_cast<float>(r);
  box[3] = static_cast<float>(b);
  return true;
}

// Grows (or shrinks) the texture array to n slots; new slots are -1, dropped ones freed.
void ResizeTextures(CSprite* s, int32_t n) {
  if (n == s->textureCount) return;
  int32_t* grown = n > 0 ? new int32_t[n] : nullptr;
  for (int32_t i = 0; i < n; ++i) grown[i] = i < s->textureCount ? s->textures[i] : -1;
  for (int32_t i = n; i < s->textureCount; ++i)
    if (s->textures[i] >= 0) GR_Texture_Free(s->textures[i]);
  delete[] s->textures;
  s->textures = grown;
  s->textureCount = n;
}

void RebuildTextures(CSprite* s) {
  s->FreeTextures();
  ResizeTextures(s, s->bitmapCount);
  for (int32_t i = 0; i < s->bitmapCount; ++i)
    s->textures[i] = s->bitmaps[i] ? GR_Texture_CreateFromBitmap(s->bitmaps[i]) : -1;
}

}  // namespace bw::sprite_detail

namespace sd = bw::sprite_detail;

void CSprite::SetBBox(const float rect[4]) { std::copy(rect, rect + 4, bbox); }

void CSprite::SetBBoxMode(int32_t mode) { bboxMode = mode; }

// The box follows the image in full-image mode; the other modes keep what was set or computed.
void CSprite::RefreshBounds() {
  if (bboxMode == 1) {
    const float full[4] = {0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1)};
    SetBBox(full);
  }
}

// kind: 0 precise, 1 rectangle, 2 ellipse, 3 diamond, 4 skeleton. The mask is built over the
// first frame (masks are shared between frames in this record).
void CSprite::ComputeMasks(bool separate, int32_t mode, const float rect[4], int32_t kindArg,
                           uint32_t tolerance) {
  separateMasks = separate;
  bboxMode = mode;
  float box[4] = {0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1)};
  if (mode == 2) std::copy(rect, rect + 4, box);
  else if (mode == 0) sd::OpaqueBounds(this, tolerance >> 24, box);
  SetBBox(box);
  mask.clear();
  collisionKind = kindArg == 1 ? 0 : kindArg == 4 ? 3 : 1;
  if (collisionKind != 1 || width <= 0 || height <= 0) return;
  mask.assign(static_cast<size_t>(width) * height, 0);
  const CBitmap32* first = bitmapCount == 0 ? nullptr : bitmaps[0];
  const float cx = (box[0] + box[2]) / 2, cy = (box[1] + box[3]) / 2;
  const float rx = (box[2] - box[0] + 1) / 2, ry = (box[3] - box[1] + 1) / 2;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      if (x < box[0] || x > box[2] || y < box[1] || y > box[3]) continue;
      const float dx = (x + 0.5f - cx - 0.5f) / rx, dy = (y + 0.5f - cy - 0.5f) / ry;
      bool in = true;
      if (kindArg == 0) in = !first || (first->Row(y)[x] >> 24) > (tolerance >> 24);
      else if (kindArg == 2) in = dx * dx + dy * dy <= 1.0f;
      else if (kindArg == 3) in = std::fabs(dx) + std::fabs(dy) <= 1.0f;
      mask[static_cast<size_t>(y) * width + x] = in ? 1 : 0;
    }
}

void CSprite::SetAlphaFromSprite(const CSprite* source) {
  if (source == nullptr || source->frameCount <= 0) return;
  if (fromGameData && bitmapCount == 0) {
    Runtime_ReportError(
        "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated");
    return;
  }
  if (source->fromGameData && source->bitmapCount == 0) {
    Runtime_ReportError(
        "sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated");
    return;
  }
  if (source->bitmapCount == 0) return;
  for (int32_t i = 0; i < bitmapCount; ++i) {
    CBitmap32* dst = bitmaps[i];
    const CBitmap32* src = source->bitmaps[i % source->bitmapCount];
    if (dst == nullptr || src == nullptr) continue;
    const int32_t h = std::min(dst->height, src->height), w = std::min(dst->width, src->width);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t s = src->Row(y)[x];
        const uint32_t bright = ((s & 0xFF) + ((s >> 8) & 0xFF) + ((s >> 16) & 0xFF)) / 3;
        uint32_t& p = dst->Row(y)[x];
        p = (p & 0x00FFFFFFu) | (std::min(p >> 24, bright) << 24);
      }
  }
  sd::RebuildTextures(this);
}

// The settings stay alive through the global object container while a sprite holds them.
void CSprite::SetNineSliceObject(CNineSliceData* settings) {
  if (settings == nineSlice) return;
  if (nineSlice) GlobalObjectContainer_Remove(nineSlice);
  nineSlice = settings;
  if (settings) GlobalObjectContainer_Add(settings);
}

bool CSprite::NineSliceEnabled() const { return nineSlice != nullptr && nineSlice->enabled; }

int32_t FrameTexture::TextureIndex() const { return entry ? entry->textureIndex : texture; }

FrameTexture CSprite::GetFrameTexture(int32_t frame) const {
  FrameTexture result;
  if (kind == SpriteKind::Vector || kind == SpriteKind::VectorShape || frameCount <= 0)
    return result;
  int32_t f = frame % frameCount;
  if (f < 0) f += frameCount;
  if (frames != nullptr) {
    if (ownsFrames ? f < frameEntryCount : true) result.entry = frames[f];
  } else if (f < textureCount) {
    result.texture = textures[f];
  }
  return result;
}


namespace bw {
void Sprite_RefreshBoxAndMasks(CSprite* s) {
  const int32_t kindKept = s->collisionKind;
  const float box[4] = {s->bbox[0], s->bbox[1], s->bbox[2], s->bbox[3]};
  s->ComputeMasks(s->separateMasks, s->bboxMode, box, kindKept == 1 ? 0 : 1, 0);
  s->collisionKind = kindKept;
}

void Sprite_RebuildMasks(CSprite* s) {
  const int32_t kindKept = s->collisionKind, modeKept = s->bboxMode;
  const float box[4] = {s->bbox[0], s->bbox[1], s->bbox[2], s->bbox[3]};
  s->ComputeMasks(s->separateMasks, 2, box, kindKept == 1 ? 0 : 1, 0);
  s->collisionKind = kindKept;
  s->bboxMode = modeKept;
}
}  // namespace bw

int32_t Sprite_GetFrameCount(int32_t spriteIndex) {
  const CSprite* sprite = Sprite_Get(spriteIndex);
  if (sprite == nullptr) return 0;
  if (sprite->kind == 2 && sprite->skeleton == nullptr) return 1;
  return sprite->frameCount;
}

void CSprite::GetFrameBounds(float box[4], int32_t frame) const {
  box[0] = box[1] = box[2] = box[3] = 0;
  if (frame < 0 || frame >= frameCount) return;
  if (kind == SpriteKind::Vector || kind == SpriteKind::VectorShape) return;
  if (frames != nullptr) {
    const TexturePageEntry* e = ownsFrames && frame >= frameEntryCount ? nullptr : frames[frame];
    if (e == nullptr) return;
    box[0] = e->xOffset;
    box[1] = e->yOffset;
    box[2] = float(e->xOffset + e->width);
    box[3] = float(e->yOffset + e->height);
    return;
  }
  if (frame < bitmapCount && bitmaps[frame] != nullptr)
    CBitmap32::GetOpaqueBounds(*bitmaps[frame], box);
}
