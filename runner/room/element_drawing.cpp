/*
 * Draws one layer element per call: the element's kind selects a drawer, and the element is cast
 * to the matching type. Sprites are looked up by index at draw time, so a deleted or missing one
 * is noticed then and not drawn from a stale pointer. Position, scale, colour and alpha come from
 * the element, and the sprite-based drawers add the layer's offset on top. Where a drawer changes
 * shared state (world matrix, render states, a sprite's origin), it saves the old values first and
 * puts them back afterwards, because the next element draws with the same state.
 */
#include "runner/room/element_drawing.h"

#include <algorithm>
#include <cmath>

#include "runner/base/draw_depth.h"
#include "runner/draw/particles/engine/particle_engine.h"
#include "runner/draw/particles/records/particle_systems.h"
#include "runner/draw/shader_builtins.h"
#include "runner/draw/text_block.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/base/instance.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/room/sequence_drawing.h"
#include "runner/room/tile_drawing.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// Null for an index that names no sprite; callers test the result before using it.
CSprite* SpriteOf(int32_t index) { return Sprite_Exists(index) ? Sprite_Get(index) : nullptr; }

// Drops the top byte, since alpha travels as a separate argument: 0xFF3366CC becomes 0x3366CC.
int32_t Colour24(uint32_t blend) { return static_cast<int32_t>(blend & 0xFFFFFFu); }

// Whether a part drawn at (x, y) of size (w, h) times (sx, sy) meets the visible area.
bool Overlaps(const ViewCullRectangle& v, float x, float y, float w, float h, float sx, float sy) {
  // A negative scale puts the far corner before the near one, hence min and max below: x 100,
  // width 32, scale -1 gives x2 = 68 and the span 68..100.
  const float x2 = x + w * sx, y2 = y + h * sy;
  // The comparisons include equality, so a part that only touches the edge still counts as
  // visible.
  return v.right >= std::min(x, x2) && v.bottom >= std::min(y, y2) && v.left <= std::max(x, x2) &&
         v.top <= std::max(y, y2);
}

void DrawSprite(const RoomLayer* layer, const SpriteElement* e) {
  if (CSprite* s = SpriteOf(e->sprite))
    s->RenderExt(e->imageIndex, e->x + layer->xoffset, e->y + layer->yoffset, e->xscale,
                 e->yscale, e->angle, Colour24(e->blend), e->alpha);
}

void DrawTile(const RoomLayer* layer, const TileElement* t) {
  if (!t->visible) return;
  const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
  const bool overlaps = Overlaps(Graphics_GetViewCullRect(), t->x, t->y, w, h, t->xscale, t->yscale);
  // ViewCullOff overrides the test: a tile outside the rectangle is then drawn as well.
  if (!overlaps && !ViewCullOff) return;
  if (CSprite* s = SpriteOf(t->sprite))
    s->RenderPart(0, static_cast<float>(t->left), static_cast<float>(t->top), w, h,
                  t->x + layer->xoffset, t->y + layer->yoffset, t->xscale, t->yscale,
                  Colour24(t->blend), t->alpha);
}

// The system drawn under its element's placement: moved to the element, scaled and turned
// about the system's own position.
void DrawParticleSystem(const ParticleSystemElement* e) {
  PartSystem* system = Draw_PartSystemGet(e->system);
  if (system == nullptr || !system->automaticDraw) return;
  Matrix4 saved;
  Graphics::GetMatrix(kMatrixWorld, &saved);
  Matrix4 toOrigin, scale, rotation, scaled, world;
  // Matrices multiply in the order they apply: the system's position goes to the origin first, so
  // that scale and rotation turn about it.
  Graphics_MatrixBuildTranslation(&toOrigin, -system->x, -system->y, 0);
  Graphics_MatrixBuildScale(&scale, e->xscale, e->yscale, 1);
  Matrix_BuildRotationZ(&rotation, system->angle + e->angle);
  Matrix_Multiply(&scaled, &toOrigin, &scale);
  Matrix_Multiply(&world, &scaled, &rotation);
  // Elements 12 and 13 hold the translation, so adding here equals multiplying by a final move.
  // With the system at (10, 20), the element at (100, 50), scale 2 and no angle, a particle at
  // (15, 20) goes to (5, 0), then (10, 0), then (120, 70).
  world.m[12] += e->x + system->x;
  world.m[13] += e->y + system->y;
  // The built matrix replaces the current world matrix and is not combined with it.
  Graphics::SetMatrix(kMatrixWorld, &world);
  PartSystem_SetMatrix(e->system, world.m);
  PartSystem_Draw(e->system, e->blend, e->alpha);
  Graphics::SetMatrix(kMatrixWorld, &saved);
}

// The alpha as a byte: alpha x 255 truncated, limited to 0..255.
uint32_t AlphaByte(float alpha) {
  const float v = alpha * 255.0f;
  // Written as a negated test so that NaN also gives 0; converting NaN or a negative float to
  // unsigned would be undefined.
  if (!(v > 0)) return 0;
  if (v > 255) return 255;
  return static_cast<uint32_t>(v);
}

// A background without a sprite fills the whole target in its colour.
void FillTarget(const BackgroundData* b) {
  Matrix4 world, view, projection, identity;
  Graphics::GetMatrix(kMatrixWorld, &world);
  Graphics::GetMatrix(kMatrixView, &view);
  Graphics::GetMatrix(kMatrixProjection, &projection);
  Graphics_MatrixIdentity(&identity);
  // With all three matrices at identity, the corners from -1 to 1 span the whole target whatever
  // view is active.
  Graphics::SetMatrices(&identity, &identity, &identity);
  RenderStateManager& states = Graphics_RenderStates();
  states.PushStates();
  states.SetRenderState(kRsCullMode, 0);
  states.SetRenderState(kRsFogEnable, 0);
  // The shift binds tighter than the or, so alpha lands in the top byte: blend 0x3366CC at alpha
  // 0.5 gives 0x7F3366CC.
  const uint32_t colour = (b->blend & 0xFFFFFFu) | AlphaByte(b->alpha) << 24;
  const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  GPUTexture* white = Graphics_DefaultTexture();
  constexpr int32_t kTriangleStrip = 5;
  // With a shader pending, the quad carries texture coordinates, running 0..1 with v = 0 at the
  // top: corner (-1, 1) gets (0, 0). Otherwise position and colour are enough.
  if (Draw_ShaderPending() != nullptr && white != nullptr) {
    auto* v = static_cast<Graphics::TexturedVertex*>(
        Graphics::AllocVerts(kTriangleStrip, white, Graphics::kFormatTextured, 4));
    for (int i = 0; i < 4; ++i)
      v[i] = {(corners[i][0] + 1) / 2, (1 - corners[i][1]) / 2, colour, corners[i][0],
              corners[i][1], 1};
  } else {
    auto* v = static_cast<Graphics::ColourVertex*>(
        Graphics::AllocVerts(kTriangleStrip, white, Graphics::kFormatColour, 4));
    for (int i = 0; i < 4; ++i) v[i] = {corners[i][0], corners[i][1], 1, colour};
  }
  // The vertices are only batched so far; they must be submitted while the identity matrices and
  // changed states still hold.
  Graphics::FlushBatch();
  Graphics::SetMatrices(&world, &view, &projection);
  states.PopStates(true);
}

}  // namespace

void Room_ElementDrawInstanceSprite(CInstance* inst) {
  CSprite* sprite = SpriteOf(inst->spriteIndex);
  if (sprite == nullptr) return;
  if (inst->HasFlag(INSTANCE_PLAIN_DRAW))
    sprite->RenderInstanceSimple(inst);
  else
    sprite->RenderInstance(inst);
}

void Room_ElementDraw(RoomLayer* layer, LayerElement* e) {
  switch (e->kind) {
    case kElementBackground:
      Layer_DrawBackground(layer, static_cast<BackgroundElement*>(e));
      break;
    case kElementSprite: DrawSprite(layer, static_cast<SpriteElement*>(e)); break;
    case kElementTilemap:
      Layer_DrawTilemap(layer, static_cast<TilemapElement*>(e), 0, 0, 0);
      break;
    case kElementParticleSystem: DrawParticleSystem(static_cast<ParticleSystemElement*>(e)); break;
    case kElementTile: DrawTile(layer, static_cast<TileElement*>(e)); break;
    case kElementSequence:
      Layer_DrawSequence(layer, static_cast<SequenceElement*>(e));
      break;
    case kElementText: Layer_DrawText(layer, static_cast<TextElement*>(e)); break;
    default: break;  // tile lists are never made; instances are the walk's own
  }
}

// A missing or hidden background draws nothing, while a visible one without a sprite becomes a
// colour fill.
void Layer_DrawBackground(const RoomLayer* layer, const BackgroundElement* background) {
  const BackgroundData* b = background->data;
  if (b == nullptr || !b->visible) return;
  CSprite* sprite = SpriteOf(b->sprite);
  if (sprite == nullptr) {
    FillTarget(b);
    return;
  }
  float xscale = b->xscale, yscale = b->yscale;
  if (b->stretch && g_currentRoom != nullptr) {
    // Stretching replaces the background's own scale: a room 1366 wide and a sprite 683 wide give
    // 2.
    xscale = static_cast<float>(g_currentRoom->width) / static_cast<float>(sprite->width);
    yscale = static_cast<float>(g_currentRoom->height) / static_cast<float>(sprite->height);
  }
  const int32_t xOrigin = sprite->xOrigin, yOrigin = sprite->yOrigin;
  // The sprite object is shared by whatever else draws it, so its origin is zeroed only for this
  // call, which lets the tiling start from the layer's offset itself.
  sprite->xOrigin = 0;
  sprite->yOrigin = 0;
  if (sprite->nineSlice != nullptr && sprite->nineSlice->enabled)
    Runtime_ReportError("Background can't draw sprites that have nine-slice drawing enabled\n");
  const ViewCullRectangle& visible = Graphics_GetViewCullRect();
  sprite->RenderTiled(std::trunc(b->imageIndex), layer->xoffset, layer->yoffset, xscale, yscale,
                      b->htiled, b->vtiled, visible.left, visible.top,
                      visible.right - visible.left, visible.bottom - visible.top,
                      Colour24(b->blend), b->alpha);
  sprite->xOrigin = xOrigin;
  sprite->yOrigin = yOrigin;
}

void Layer_DrawText(const RoomLayer*, const TextElement* e) {
  if (e == nullptr || e->text == nullptr) return;
  Matrix4 transform;
  Graphics_MatrixIdentity(&transform);
  bool changed = false;
  // Appends one step to the transform. The product goes through a temporary so that the
  // multiplication never writes into its own input.
  auto apply = [&](const Matrix4& part) {
    Matrix4 product;
    Matrix_Multiply(&product, &transform, &part);
    transform = product;
    changed = true;
  };
  Matrix4 part;
  // Steps that would change nothing are skipped. The order matters: origin, scale, rotation,
  // position. With xorigin 4, scale 2 and x 100, a point at 10 goes to 6, then 12, then 112.
  if (e->xorigin != 0 || e->yorigin != 0) {
    Graphics_MatrixBuildTranslation(&part, -e->xorigin, -e->yorigin, 0);
    apply(part);
  }
  if (e->xscale != 1 || e->yscale != 1) {
    Graphics_MatrixBuildScale(&part, e->xscale, e->yscale, 1);
    apply(part);
  }
  if (e->angle != 0) {
    Matrix_BuildRotationZ(&part, e->angle);
    apply(part);
  }
  if (e->x != 0 || e->y != 0) {
    Graphics_MatrixBuildTranslation(&part, e->x, e->y, 0);
    apply(part);
  }
  Matrix4 saved;
  if (changed) {
    Graphics::GetMatrix(kMatrixWorld, &saved);
    Matrix4 world;
    // The text's transform applies first and the current world matrix after it, so outer placement
    // is kept.
    Matrix_Multiply(&world, &transform, &saved);
    Graphics::SetMatrix(kMatrixWorld, &world);
  }
  Text_DrawBlock(e->text, e->font, e->blend, e->alpha, static_cast<int32_t>(e->frameWidth),
                     static_cast<int32_t>(e->frameHeight), e->alignment, e->wrap, e->charSpacing,
                     e->lineSpacing, 0, nullptr, false);
  // The saved matrix is filled only when a step was applied, so the restore depends on the same
  // flag.
  if (changed) Graphics::SetMatrix(kMatrixWorld, &saved);
}

}  // namespace bw
