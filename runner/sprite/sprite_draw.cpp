// The draw entry points of a sprite: each settles the frame, culls against the view where the
// entry point culls, and hands the frame to its renderer (textured quads for bitmap frames, the
// nine-slice drawing, the vector and skeleton renderers).
//
// Invariants: main thread, inside the frame's drawing; the hot path of every sprite draw
// (bench/sprite_batch_bench.cpp). Frames are floored and wrapped into the sprite's frames before
// any lookup; a refused quad costs one console line and draws nothing. Bitmap frames draw without
// allocating (a skeleton drawn without an instance's state poses a temporary one, which does).

#include <algorithm>
#include <cmath>
#include <limits>

#include "runner/base/profiler.h"
#include "runner/base/draw_state.h"
#include "runner/base/draw_depth.h"
#include "runner/graphics/gpu_builtins.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/textured_quads.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/base/instance.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/skeleton_state.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_draw.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw::sprite_draw {

// Profiler sections (engine category) of the transformed and the plain draws.
constexpr int32_t kSectionDrawTransformed = 15;
constexpr int32_t kSectionDrawPlain = 16;

const char* const kNineSliceRefused =
    "This function can't be used to draw sprites that have nine-slice drawing enabled";

// A frame number wrapped into 0..count-1 (remainder, plus the count when negative). Worked in
// double precision, which holds every float exactly, so no integer conversion overflows.
int32_t Wrap(double frame, int32_t count) {
  if (!std::isfinite(frame)) return 0;
  double r = std::fmod(frame, double(count));
  if (r < 0) r += count;
  return static_cast<int32_t>(r);
}
int32_t WrapFloor(float subimg, int32_t count) { return Wrap(std::floor(double(subimg)), count); }

// The integer part (toward zero) of a frame number, kept within the 32-bit range.
int32_t IntegerPart(float subimg) {
  const double t = std::trunc(double(subimg));
  if (!(t > -2147483648.0)) return std::isnan(t) ? 0 : std::numeric_limits<int32_t>::min();
  if (t > 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(t);
}

// Common gate of the entry points taking subimg: frames exist, and a sprite with a sequence is
// never drawn at a negative subimg.
bool Drawable(const CSprite* s, float subimg) {
  return s->frameCount > 0 && !(s->sequence != nullptr && subimg < 0);
}

// The frame's page entry (the sprite has `frames`) or texture index; entry null and texture -1
// when the frame has neither. An owned entry list holds frameEntryCount entries, which may be
// fewer than the frames; a frame past its end has no entry (as GetFrameTexture reads it).
TexturePageEntry* Entry(const CSprite* s, int32_t frame) {
  if (s->ownsFrames && frame >= s->frameEntryCount) return nullptr;
  return const_cast<TexturePageEntry*>(s->frames[frame]);
}
int32_t Texture(const CSprite* s, int32_t frame) {
  return s->textures != nullptr && frame < s->textureCount ? s->textures[frame] : -1;
}

void Failed(const char* format, const CSprite* s) {
  Value_MainConsolePrintf(format, s->name != nullptr ? s->name : "");
}

bool CulledOut(float x, float y, float radius) {
  if (Graphics_SpriteCullingOff() || ViewCullOff) return false;
  const float point[3] = {x, y, Base_DrawGetDepth()};
  return !Sprite_SphereVisible(point, radius);
}

// The renderers of the other sprite kinds: vector items and shapes, and skeletons (drawn with
// an instance as the current skeleton instance for the instance forms).
// Vector and vector-shape frames about the sprite's origin; false for the other kinds.
bool VectorKinds(CSprite* s, int32_t frame, float x, float y, float xs, float ys, float angle,
                 int32_t colour, float alpha) {
  const float xo = float(s->xOrigin), yo = float(s->yOrigin);
  if (s->kind == SpriteKind::Vector) {
    s->RenderVector(frame, xo, yo, x, y, xs, ys, angle, colour, alpha);
    return true;
  }
  if (s->kind == SpriteKind::VectorShape) {
    s->RenderVectorShape(frame, xo, yo, x, y, xs, ys, angle, colour, alpha);
    return true;
  }
  return false;
}
void VectorTiled(CSprite* s, int32_t frame, float x, float y, float xs, float ys, bool tileX,
                 bool tileY, float left, float top, float w, float h, int32_t colour,
                 float alpha) {
  s->RenderVectorTiled(frame, x, y, xs, ys, tileX, tileY, left, top, w, h, colour, alpha);
}
void VectorShapeTiled(CSprite* s, int32_t frame, float x, float y, float xs, float ys,
                      bool tileX, bool tileY, float left, float top, float w, float h,
                      int32_t colour, float alpha) {
  s->RenderVectorShapeTiled(frame, x, y, xs, ys, tileX, tileY, left, top, w, h, colour, alpha);
}
void Skeleton(CSprite* s, float frame, float x, float y, float xs, float ys, float angle,
              int32_t colour, float alpha) {
  if (s->skeleton != nullptr) s->skeleton->Draw(frame, x, y, xs, ys, angle, uint32_t(colour), alpha, s);
}
void SkeletonOfInstance(CSprite* s, CInstance* instance, float frame, float x, float y, float xs,
                        float ys, float angle, int32_t colour, float alpha) {
  if (s->skeleton == nullptr) return;
  SkeletonInstanceScope current(instance);
  s->skeleton->Draw(frame, x, y, xs, ys, angle, uint32_t(colour), alpha, s);
}

// A bitmap frame at its top-left, untransformed, at the draw alpha; each refusal is reported with
// its own line.
void PlainFrame(CSprite* s, int32_t frame, float x, float y, const char* pageRefused,
                const char* textureRefused) {
  const float left = x - float(s->xOrigin), top = y - float(s->yOrigin);
  if (s->frames != nullptr) {
    if (!GR_TPE_DrawSimple(Entry(s, frame), left, top, Draw_GetAlpha())) Failed(pageRefused, s);
  } else if (!GR_Texture_DrawSimple(Texture(s, frame), left, top, Draw_GetAlpha())) {
    Failed(textureRefused, s);
  }
}

// A bitmap frame scaled and turned (degrees) about the sprite's origin.
void TransformedFrame(CSprite* s, int32_t frame, float x, float y, float xs, float ys,
                      float angle, int32_t colour, float alpha, const char* pageRefused,
                      const char* textureRefused) {
  const float radians = angle * 3.1415927f / 180.0f;
  const float xo = float(s->xOrigin), yo = float(s->yOrigin);
  if (s->frames != nullptr) {
    if (!GR_TPE_Draw(Entry(s, frame), xo, yo, x, y, xs, ys, radians, uint32_t(colour), alpha))
      Failed(pageRefused, s);
  } else if (!GR_Texture_Draw(Texture(s, frame), xo, yo, x, y, xs, ys, radians, uint32_t(colour),
                                   alpha)) {
    Failed(textureRefused, s);
  }
}

float ScaledRadius(const CSprite* s, float xscale, float yscale) {
  return std::max(std::fabs(float(s->cullRadius) * xscale), std::fabs(float(s->cullRadius) * yscale));
}

}  // namespace bw::sprite_draw

namespace spd = bw::sprite_draw;

// The point goes through the world matrix and is tested against the view frustum's planes; the
// radius is scaled by the world matrix's largest axis scale, so a scaled sprite is never culled
// while any of it can show. Errs toward drawing: the sphere holds the whole image.
bool bw::Sprite_SphereVisible(const float* point, float radius) {
  Matrix4 w;
  bw::Graphics::GetMatrix(kMatrixWorld, &w);
  const float* m = w.m;
  const float s = std::max({std::sqrt(m[0] * m[0] + m[4] * m[4] + m[8] * m[8]),
                            std::sqrt(m[1] * m[1] + m[5] * m[5] + m[9] * m[9]),
                            std::sqrt(m[2] * m[2] + m[6] * m[6] + m[10] * m[10])});
  const float x = point ? point[0] : 0, y = point ? point[1] : 0, z = point ? point[2] : 0;
  const float px = x * m[0] + y * m[4] + z * m[8] + m[12];
  const float py = x * m[1] + y * m[5] + z * m[9] + m[13];
  const float pz = x * m[2] + y * m[6] + z * m[10] + m[14];
  const Frustum& f = bw::GR_GetFrustum();
  for (const auto& p : f.planes) {
    if (p[0] * px + p[1] * py + p[2] * pz + p[3] < -(s * radius)) return false;
  }
  return true;
}

void bw::Sprite_DrawShutdown() {}

void CSprite::Render(float subimg, float x, float y) {
  bw::ProfiledScope section(bw::kProfileEngine, spd::kSectionDrawPlain);
  if (!spd::Drawable(this, subimg)) return;
  const int32_t frame = kind == SpriteKind::Skeleton ? -1 : spd::WrapFloor(subimg, frameCount);
  if (kind != SpriteKind::Skeleton && spd::CulledOut(x, y, float(cullRadius))) return;
  if (spd::VectorKinds(this, frame, x, y, 1, 1, 0, -1, 1)) return;
  if (kind == SpriteKind::Skeleton) {
    spd::Skeleton(this, subimg, x, y, 1, 1, 0, -1, 1);
    return;
  }
  if (NineSliceEnabled()) {
    nineSlice->Render(x, y, float(width), float(height), 0, -1, 1, frame, this, false);
    return;
  }
  spd::PlainFrame(this, frame, x, y, "Error attempting to draw sprite (7) %s\n",
                  "Error attempting to draw sprite (6) %s\n");
}

void CSprite::RenderExt(float subimg, float x, float y, float xscale, float yscale, float angle,
                        int32_t colour, float alpha) {
  if (!spd::Drawable(this, subimg)) return;
  bw::ProfiledScope section(bw::kProfileEngine, spd::kSectionDrawTransformed);
  const int32_t frame = spd::WrapFloor(subimg, frameCount);
  if (kind != SpriteKind::Skeleton && spd::CulledOut(x, y, spd::ScaledRadius(this, xscale, yscale)))
    return;
  if (spd::VectorKinds(this, frame, x, y, xscale, yscale, angle, colour, alpha)) return;
  if (kind == SpriteKind::Skeleton) {
    spd::Skeleton(this, subimg, x, y, xscale, yscale, angle, colour, alpha);
    return;
  }
  if (NineSliceEnabled()) {
    nineSlice->Render(x, y, float(width) * xscale, float(height) * yscale, angle, colour, alpha,
                      frame, this, false);
    return;
  }
  spd::TransformedFrame(this, frame, x, y, xscale, yscale, angle, colour, alpha,
                        "Error attempting to draw sprite %s\n",
                        "Error attempting to draw sprite %s\n");
}

// The skeleton path of the instance forms: the frame plus the instance's pending offset (then
// cleared), with the instance as the current skeleton instance while it draws.
static void RenderInstanceSkeleton(CSprite* sprite, CInstance* instance, float frame, float xscale,
                                   float yscale, float angle, int32_t colour, float alpha) {
  frame += instance->frameDelta;
  instance->frameDelta = 0;
  spd::SkeletonOfInstance(sprite, instance, frame, instance->x, instance->y, xscale,
                                    yscale, angle, colour, alpha);
}

void CSprite::RenderInstance(CInstance* instance) {
  if (frameCount <= 0) return;
  bw::ProfiledScope section(bw::kProfileEngine, spd::kSectionDrawTransformed);
  const float x = instance->x, y = instance->y;
  const float xscale = instance->xscale, yscale = instance->yscale;
  if (kind != SpriteKind::Skeleton && spd::CulledOut(x, y, spd::ScaledRadius(this, xscale, yscale)))
    return;
  const float imageIndex = bw::Sprite_InstanceGetImageIndex(instance);
  const int32_t frame = spd::WrapFloor(imageIndex, frameCount);
  const float angle = instance->angle, alpha = instance->alpha;
  const auto colour = static_cast<int32_t>(instance->blend);
  if (spd::VectorKinds(this, frame, x, y, xscale, yscale, angle, colour, alpha)) return;
  if (kind == SpriteKind::Skeleton) {
    RenderInstanceSkeleton(this, instance, imageIndex, xscale, yscale, angle, colour, alpha);
    return;
  }
  if (NineSliceEnabled()) {
    nineSlice->Render(x, y, float(width) * xscale, float(height) * yscale, angle, colour, alpha,
                      frame, this, false);
    return;
  }
  spd::TransformedFrame(this, frame, x, y, xscale, yscale, angle, colour, alpha,
                        "Error attempting to draw sprite (3) %s\n",
                        "Error attempting to draw sprite (4) %s\n");
}

void CSprite::RenderInstanceSimple(CInstance* instance) {
  bw::ProfiledScope section(bw::kProfileEngine, spd::kSectionDrawPlain);
  const float x = instance->x, y = instance->y;
  if (kind != SpriteKind::Skeleton && spd::CulledOut(x, y, float(cullRadius))) return;
  if (frameCount <= 0) return;
  const float imageIndex = bw::Sprite_InstanceGetImageIndex(instance);
  const int32_t frame = spd::Wrap(spd::IntegerPart(imageIndex), frameCount);
  // The index wrapped into [0, frameCount) as a float, for the skeleton and nine-slice paths.
  float wrapped = imageIndex;
  if (!(wrapped >= 0 && wrapped < float(frameCount))) {
    const float n = float(frameCount);
    wrapped = std::fmod(std::fmod(wrapped, n) + n, n);
    if (!std::isfinite(wrapped)) wrapped = 0;
  }
  if (spd::VectorKinds(this, frame, x, y, 1, 1, 0, -1, 1)) return;
  if (kind == SpriteKind::Skeleton) {
    RenderInstanceSkeleton(this, instance, wrapped, 1, 1, 0, -1, 1);
    return;
  }
  if (NineSliceEnabled()) {
    nineSlice->Render(x, y, float(width), float(height), 0, -1, 1,
                      spd::Wrap(spd::IntegerPart(wrapped), frameCount), this, false);
    return;
  }
  spd::PlainFrame(this, frame, x, y, "Error attempting to draw sprite (9) %s\n",
                  "Error attempting to draw sprite (8) %s\n");
}

void CSprite::RenderStretched(float subimg, float x, float y, float w, float h, int32_t colour,
                              float alpha) {
  if (!spd::Drawable(this, subimg) || !(w > 0) || !(h > 0) || width <= 0 || height <= 0) return;
  const float xscale = w / float(width), yscale = h / float(height);
  if (kind == SpriteKind::Vector || kind == SpriteKind::VectorShape) {
    const int32_t frame = spd::IntegerPart(subimg);
    if (kind == SpriteKind::Vector) {
      RenderVector(frame, 0, 0, x, y, xscale, yscale, 0, colour, alpha);
    } else {
      RenderVectorShape(frame, 0, 0, x, y, xscale, yscale, 0, colour, alpha);
    }
    return;
  }
  // Skeleton sprites are refused by every caller; drawing nothing is the sound answer.
  if (kind == SpriteKind::Skeleton) return;
  const int32_t frame = spd::WrapFloor(subimg, frameCount);
  if (NineSliceEnabled()) {
    nineSlice->Render(x, y, w, h, 0, colour, alpha, frame, this, true);
    return;
  }
  if (frames != nullptr) {
    if (!bw::GR_TPE_Draw(spd::Entry(this, frame), 0, 0, x, y, xscale, yscale, 0, uint32_t(colour),
                              alpha))
      spd::Failed("Error attempting to draw sprite (10) %s\n", this);
  } else if (!bw::GR_Texture_Draw(spd::Texture(this, frame), 0, 0, x, y, xscale, yscale, 0,
                                       uint32_t(colour), alpha)) {
    spd::Failed("Error attempting to draw sprite (11) %s\n", this);
  }
}

void CSprite::RenderTiled(float subimg, float x, float y, float xscale, float yscale, bool tileX,
                          bool tileY, float areaLeft, float areaTop, float areaWidth,
                          float areaHeight, int32_t colour, float alpha) {
  if (!spd::Drawable(this, subimg)) return;
  const int32_t frame = spd::WrapFloor(subimg, frameCount);
  if (kind == SpriteKind::Vector || kind == SpriteKind::VectorShape) {
    const auto tiled = kind == SpriteKind::Vector ? spd::VectorTiled : spd::VectorShapeTiled;
    tiled(this, spd::IntegerPart(subimg), x, y, xscale, yscale, tileX, tileY, areaLeft, areaTop,
          areaWidth, areaHeight, colour, alpha);
    return;
  }
  if (kind == SpriteKind::Skeleton) return;
  if (NineSliceEnabled()) {
    bw::Runtime_ReportError("%s", spd::kNineSliceRefused);
    return;
  }
  if (frames != nullptr) {
    if (!bw::GR_TPE_DrawTiled(spd::Entry(this, frame), float(xOrigin), float(yOrigin), x, y, xscale,
                                   yscale, tileX, tileY, areaLeft, areaTop, areaWidth, areaHeight,
                                   uint32_t(colour), alpha))
      spd::Failed("Error attempting to draw sprite (16) %s\n", this);
  } else if (!bw::GR_Texture_DrawTiled(spd::Texture(this, frame), float(xOrigin), float(yOrigin), x,
                                            y, xscale, yscale, tileX, tileY, areaLeft, areaTop, areaWidth,
                                            areaHeight, uint32_t(colour), alpha)) {
    spd::Failed("Error attempting to draw sprite (17) %s\n", this);
  }
}

void CSprite::RenderPart(float subimg, float left, float top, float w, float h, float x, float y,
                         float xscale, float yscale, int32_t colour, float alpha) {
  if (!spd::Drawable(this, subimg) || kind != SpriteKind::Bitmap) return;
  const int32_t frame = spd::WrapFloor(subimg, frameCount);
  if (NineSliceEnabled()) {
    bw::Runtime_ReportError("%s", spd::kNineSliceRefused);
    return;
  }
  if (frames != nullptr) {
    if (!bw::GR_TPE_DrawPart(spd::Entry(this, frame), left, top, w, h, x, y, xscale, yscale, 0,
                                  uint32_t(colour), alpha))
      spd::Failed("Error attempting to draw sprite (12) %s\n", this);
  } else if (!bw::GR_Texture_DrawPart(spd::Texture(this, frame), left, top, w, h, x, y, xscale, yscale,
                                           0, uint32_t(colour), alpha)) {
    spd::Failed("Error attempting to draw sprite (13) %s\n", this);
  }
}

void CSprite::RenderGeneral(float subimg, float left, float top, float w, float h, float x, float y,
                            float xscale, float yscale, float angle, int32_t colour1,
                            int32_t colour2, int32_t colour3, int32_t colour4, float alpha) {
  if (!spd::Drawable(this, subimg)) return;
  const int32_t frame = spd::WrapFloor(subimg, frameCount);
  if (kind != SpriteKind::Bitmap) return;
  const float radians = angle * 3.1415927f / 180.0f;
  if (!bw::Graphics_SpriteCullingOff() && !ViewCullOff) {
    // The circle around the drawn part's centre.
    const float f = w * xscale, g = h * yscale;
    const float cs = std::cos(radians), sn = std::sin(radians);
    const float centre[3] = {x + (f * cs + g * sn) / 2, y + (g * cs - f * sn) / 2,
                             bw::Base_DrawGetDepth()};
    if (!bw::Sprite_SphereVisible(centre, std::sqrt(f * f + g * g) / 2)) return;
  }
  if (NineSliceEnabled()) {
    bw::Runtime_ReportError("%s", spd::kNineSliceRefused);
    return;
  }
  if (frames != nullptr) {
    if (!bw::GR_TPE_DrawGeneral(spd::Entry(this, frame), left, top, w, h, x, y, xscale, yscale,
                                     radians, uint32_t(colour1), uint32_t(colour2), uint32_t(colour3),
                                     uint32_t(colour4), alpha))
      spd::Failed("Error attempting to draw sprite (14) %s\n", this);
  } else if (!bw::GR_Texture_DrawGeneral(spd::Texture(this, frame), left, top, w, h, x, y, xscale,
                                              yscale, radians, uint32_t(colour1), uint32_t(colour2),
                                              uint32_t(colour3), uint32_t(colour4), alpha)) {
    spd::Failed("Error attempting to draw sprite (15) %s\n", this);
  }
}

void CSprite::RenderPos(float subimg, float x1, float y1, float x2, float y2, float x3, float y3,
                        float x4, float y4, int32_t colour, float alpha) {
  if (!spd::Drawable(this, subimg)) return;
  const int32_t frame = spd::WrapFloor(subimg, frameCount);
  if (NineSliceEnabled()) {
    bw::Runtime_ReportError("%s", spd::kNineSliceRefused);
    return;
  }
  // Only bitmap frames on texture pages can be drawn through four corners.
  if (kind != SpriteKind::Bitmap || frames == nullptr) return;
  if (!bw::GR_TPE_DrawPos(spd::Entry(this, frame), x1, y1, x2, y2, x3, y3, x4, y4, uint32_t(colour),
                               alpha))
    spd::Failed("Error attempting to draw sprite (5) %s\n", this);
}
