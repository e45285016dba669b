// Drawing a particle system: each enabled emitter's particles in draw order, tinted by the
// system and the caller, additive types blended additively, shapes (as points where they can
// be, see point_sprites.h) or sprites.
#include <cmath>
#include <cstddef>
#include <optional>

#include "runner/base/colour.h"
#include "runner/base/draw_depth.h"
#include "runner/graphics/colour_corners.h"
#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/engine/particle_engine.h"
#include "runner/draw/particles/records/particle_shapes.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/point_run.h"
#include "runner/graphics/point_sprites.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/textured_quads.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/base/frame_timing.h"
#include "runner/sprite/skeleton_kit_animation.h"
#include "runner/sprite/skeleton_kit_data.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw {
namespace {

constexpr int32_t kBlendStates[4] = {kRsSrcBlend, kRsDestBlend, kRsSrcBlendAlpha, kRsDestBlendAlpha};

// The length a skeleton sprite's particle animates over: its first animation's duration.
float SkeletonLength(const CSprite& sprite) {
  const SkeletonSpriteData* data = sprite.skeleton;
  if (data == nullptr || data->skeletonData == nullptr || data->skeletonData->animations.empty()) return 0;
  return data->skeletonData->animations.front()->duration;
}

// The built-in shape about the truncated centre, turned by the angle (degrees) when it is not
// negligible: one point where the run of points (null: none) lets the square be one, else a quad.
void Shape(GPUTexture* texture, bool oneColour, float x, float y, float wf, float hf, float angle,
           uint32_t colour, float alpha, PointRun* run) {
  const float cx = std::trunc(x), cy = std::trunc(y);
  const bool upright = std::fabs(angle) < 0.0001f;
  const uint32_t* c = Draw_QuadColours(colour, alpha);
  const float z = Base_DrawGetDepth();
  if (run != nullptr && upright && wf == hf) {
    const PointSpriteFit fit = Graphics_PointSpriteFit(run->Placement(), cx, cy, 64 * wf, oneColour);
    // The image of one colour is white and opaque throughout: as a point it is drawn in its
    // colour alone, with no texture to sample.
    if (fit == PointSpriteFit::kPoint) run->AddPoint(oneColour ? nullptr : texture, cx, cy, z, 64 * wf, c[0]);
    if (fit != PointSpriteFit::kQuad) return;
  }
  const float hw = 32 * wf, hh = 32 * hf;
  const float dx[4] = {-hw, hw, hw, -hw}, dy[4] = {-hh, -hh, hh, hh};
  float px[4], py[4];
  if (upright) {
    for (int k = 0; k < 4; ++k) px[k] = cx + dx[k], py[k] = cy + dy[k];
  } else {
    const float a = angle * 0.017453292f, cs = std::cos(a), sn = std::sin(a);
    for (int k = 0; k < 4; ++k) {
      px[k] = cx + cs * dx[k] + sn * dy[k];
      py[k] = cy - sn * dx[k] + cs * dy[k];
    }
  }
  // Written as the batch sends quads, two triangles over the diagonal from the top right to the
  // bottom left corner (top right, bottom right, top left; bottom right, bottom left, top left),
  // so that it need not turn them on the way.
  using Vertex = Graphics::TexturedVertex;
  const Vertex tl{0, 0, c[0], px[0], py[0], z}, tr{1, 0, c[1], px[1], py[1], z};
  const Vertex br{1, 1, c[2], px[2], py[2], z}, bl{0, 1, c[3], px[3], py[3], z};
  if (run != nullptr) {
    const Vertex corners[6] = {tr, br, tl, br, bl, tl};
    run->AddQuad(texture, corners);
    return;
  }
  auto* v = static_cast<Vertex*>(Graphics::AllocVerts(4, texture, Graphics::kFormatTextured, 6));
  v[0] = tr, v[1] = br, v[2] = tl, v[3] = br, v[4] = bl, v[5] = tl;
}

// What drawing a type's particles needs of it, found once for each run of particles of the type.
struct TypeDraw {
  int32_t index = -1;
  const PartType* type = nullptr;
  CSprite* sprite = nullptr;
  const TexturePageEntry* entry = nullptr;
  GPUTexture* texture = nullptr;
  bool oneColour = false;  // the built-in texture is of one colour throughout
  bool drawable = false;  // false: the particle ends the drawing (a shape or sprite it cannot show)

  void For(int32_t i) {
    if (i == index) return;
    index = i;
    type = Draw_PartTypeGet(i);
    sprite = nullptr, entry = nullptr, texture = nullptr, oneColour = false;
    drawable = true;
    if (type == nullptr) return;
    sprite = Sprite_Exists(type->sprite) ? Sprite_Get(type->sprite) : nullptr;
    if (sprite == nullptr) {
      if (type->shape < 0 || type->shape >= kParticleShapeCount) {
        drawable = false;
        return;
      }
      entry = Draw_ParticleShapeEntry(type->shape);
      if (entry == nullptr) {
        texture = Draw_ParticleShapeTexture(type->shape);
        oneColour = Draw_ParticleShapeOneColour(type->shape);
      }
    } else if (sprite->kind != SpriteKind::Skeleton && sprite->frameCount <= 0) {
      drawable = false;
    }
  }
};

// One emitter's particles from first towards end (exclusive) by step (1 or -1).
void PartEmitter_DrawParticles(int32_t system, int32_t emitter, int32_t first, int32_t end,
                          int32_t step, uint32_t colour, float alpha) {
  const PartSystem* s = bw::Draw_PartSystemGet(system);
  PartEmitter* e = bw::Draw_PartEmitterGet(system, emitter);
  if (s == nullptr || e == nullptr || step == 0) return;
  const float ox = s->globalSpace ? 0 : s->x, oy = s->globalSpace ? 0 : s->y;
  RenderStateManager& states = bw::Graphics_RenderStates();
  int32_t saved[4];
  for (int k = 0; k < 4; ++k) saved[k] = states.GetRenderState(bw::kBlendStates[k]);
  bool additive = false;
  // The system's and the caller's tints, left out where white (a white tint keeps the colour).
  const bool tinted = s->colour != 0xFFFFFF || colour != 0xFFFFFF;
  bw::TypeDraw of;
  // Whether shapes may be drawn as points here: the states stay as they are through the run,
  // and a run's quads held aside are drawn before a type's blending or sprites and at the end.
  bw::PointSpritePlacement placement;
  std::optional<bw::PointRun> run;
  if (bw::Graphics_PointSpritesPlacement(bw::Base_DrawGetDepth(), &placement)) run.emplace(placement);
  for (int32_t i = first; i != end; i += step) {
    if (i < 0 || i >= e->count) break;
    Particle& p = e->particles[static_cast<size_t>(i)];
    if (p.life <= 0) break;
    if (run && p.type != of.index) run->End();
    of.For(p.type);
    const PartType* t = of.type;
    if (t == nullptr) continue;
    if (!of.drawable) break;
    CSprite* sprite = of.sprite;
    const TexturePageEntry* entry = of.entry;
    GPUTexture* texture = of.texture;
    if (sprite != nullptr) {
      const bool skeleton = sprite->kind == SpriteKind::Skeleton;
      if (t->animate) {
        if (t->stretch) {
          const float frames = skeleton ? bw::SkeletonLength(*sprite) : static_cast<float>(sprite->frameCount);
          p.frame = static_cast<float>(p.startFrame) + static_cast<float>(p.age) * frames / static_cast<float>(p.life);
        } else {
          const double rate = skeleton ? bw::Base_FrameTime().rate : 1.0;
          if (rate > 0) p.frame += static_cast<float>(1.0 / rate);
        }
      }
    }
    float angle = p.angle;
    if (t->orientationRelative) angle += p.direction;
    // A wiggle of no amount adds nothing whatever its phase (and its phase costs a branch that
    // goes either way from one particle to the next).
    if (t->orientationWiggle != 0)
      angle += Draw_ParticleWiggle(static_cast<float>((p.age + 2 * p.seed) % 16) / 4) * t->orientationWiggle;
    const float v = t->sizeXWiggle != 0 || t->sizeYWiggle != 0
                        ? Draw_ParticleWiggle(static_cast<float>((p.seed + p.age) % 16) / 4)
                        : 0;
    const float wf = (p.sizeX + v * t->sizeXWiggle) * t->xscale;
    const float hf = (p.sizeY + v * t->sizeYWiggle) * t->yscale;
    if (t->additive && !additive) {
      GR_SetBlendMode(1);
      additive = true;
    } else if (!t->additive && additive) {
      for (int k = 0; k < 4; ++k) states.SetRenderState(bw::kBlendStates[k], saved[k]);
      additive = false;
    }
    const uint32_t c = tinted ? bw::Colour_Multiply(s->colour, bw::Colour_Multiply(p.colour, colour)) : p.colour & 0xFFFFFFu;
    const float a = s->alpha * p.alpha * alpha;
    const float x = ox + p.x, y = oy + p.y;
    if (sprite != nullptr) {
      sprite->RenderExt(p.frame, x, y, wf, hf, angle, static_cast<int32_t>(c), a);
    } else if (entry != nullptr) {
      GR_TPE_Draw(const_cast<TexturePageEntry*>(entry), 32, 32, x, y, wf, hf, angle * 0.017453292f, c, a);
    } else if (texture != nullptr) {
      bw::Shape(texture, of.oneColour, x, y, wf, hf, angle, c, a, run ? &*run : nullptr);
    }
  }
  run.reset();
  if (additive)
    for (int k = 0; k < 4; ++k) states.SetRenderState(bw::kBlendStates[k], saved[k]);
}

}  // namespace
}  // namespace bw

void bw::PartSystem_Draw(int32_t system, uint32_t colour, float alpha) {
  const PartSystem* s = bw::Draw_PartSystemGet(system);
  if (s == nullptr) return;
  Matrix4 world;
  if (s->globalSpace) {
    // Global-space particles already hold room coordinates.
    Graphics::GetMatrix(kMatrixWorld, &world);
    Matrix4 identity;
    bw::Graphics_MatrixIdentity(&identity);
    Graphics::SetMatrix(kMatrixWorld, &identity);
  }
  for (size_t i = 0; i < s->emitters.size(); ++i) {
    const PartEmitter* e = s->emitters[i];
    if (!e->enabled) continue;
    const auto emitter = static_cast<int32_t>(i);
    if (s->oldToNew) PartEmitter_DrawParticles(system, emitter, 0, e->count, 1, colour, alpha);
    else PartEmitter_DrawParticles(system, emitter, e->count - 1, -1, -1, colour, alpha);
  }
  if (s->globalSpace) Graphics::SetMatrix(kMatrixWorld, &world);
}

namespace bw {

void Draw_PartSystemDrawIt(int32_t system) {
  const PartSystem* s = Draw_PartSystemGet(system);
  if (s == nullptr) return;
  Matrix4 world, shift, turn, about, combined;
  Graphics::GetMatrix(kMatrixWorld, &world);
  Graphics_MatrixIdentity(&shift);
  shift.m[12] = -s->x;
  shift.m[13] = -s->y;
  Matrix_BuildRotationZ(&turn, s->angle);
  Matrix_Multiply(&about, &shift, &turn);
  about.m[12] += s->x;
  about.m[13] += s->y;
  Matrix_Multiply(&combined, &about, &world);
  Graphics::SetMatrix(kMatrixWorld, &combined);
  PartSystem_SetMatrix(system, combined.m);
  PartSystem_Draw(system, 0xFFFFFF, 1);
  Graphics::SetMatrix(kMatrixWorld, &world);
}

}  // namespace bw
