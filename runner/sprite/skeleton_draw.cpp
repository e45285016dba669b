// Skeleton drawing: a posed skeleton becomes textured triangles in the vertex batch, one list per
// attachment, rotated about the skeleton's position by the draw angle; bounds draw as lines.
//
// Invariants: main thread, inside the frame's drawing. Triangles go straight into the vertex
// batch, one AllocVerts per attachment; the render states a slot's blend mode changes are put
// back after the skeleton. The world-vertex scratch is shared by every skeleton draw and only
// grows. Drawing an instance's skeleton poses it first (UpdateToFrame), so the pose drawn is the
// instance's frame.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "runner/base/draw_depth.h"
#include "runner/base/draw_state.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/shaders.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/base/instance.h"
#include "runner/base/frame_timing.h"
#include "runner/sprite/skeleton_draw.h"
#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_page_textures.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/skeleton_state.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_hooks.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw {
namespace {

// Main-thread module state: the world-vertex scratch (grown, never shrunk), the shader seen by
// the last skeleton draw with its tint-black uniform, and the tint-black value last sent.
float* g_scratch = nullptr;
// Capacity in (x, y) pairs, not floats or bytes. It is 0 whenever g_scratch is null, so a request
// for at least one pair then goes on to allocate.
size_t g_scratchPairs = 0;
// Compared by pointer only, to tell when the uniform index must be looked up again; the shader is
// not read through it.
const ShaderAsset* g_lastShader = nullptr;
int32_t g_tintUniform = -1;
float g_lastTint[4] = {0, 0, 0, 0};
bool g_blendModes = false;

// The render-state ids of the blend factors: kRsSrcBlend, kRsDestBlend, kRsSrcBlendAlpha and
// kRsDestBlendAlpha of render_state_manager.h.
constexpr int32_t kSrcColour = 6, kDestColour = 7, kSrcAlpha = 34, kDestAlpha = 35;

// Smallest power of two not below n: 5 gives 8, 8 stays 8, and both 0 and 1 give 1.
size_t Io_NextPowerOfTwo(size_t n) {
  size_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

// Drops the fraction rather than rounding, so 127.5 becomes 127.
uint8_t ColourByte(double v) { return static_cast<uint8_t>(static_cast<int32_t>(v) & 0xFF); }

// Grows the scratch to the next power of two of (x, y) pairs, 128-byte aligned; allocates only
// when a bigger attachment than any before is drawn. On allocation failure the scratch is null
// and the callers skip the attachment.
void Skeleton_EnsureVertexScratch(size_t pairs) {
  if (bw::g_scratchPairs >= pairs) return;
  const size_t capacity = bw::Io_NextPowerOfTwo(pairs);
  // The old contents are not carried over, so a caller must grow the scratch before it computes
  // vertices, and a pointer taken from g_scratch earlier is dead afterwards.
  std::free(bw::g_scratch);
  // A pair is two floats, 8 bytes. aligned_alloc wants a size that is a multiple of the alignment:
  // 5 pairs give capacity 8, 64 bytes, rounded up to 128; 20 pairs give capacity 32 and exactly
  // 256 bytes.
  bw::g_scratch = static_cast<float*>(std::aligned_alloc(128, ((capacity * 8 + 127) / 128) * 128));
  // Recording 0 after a failure makes the next call try again instead of returning early with a
  // null scratch.
  bw::g_scratchPairs = bw::g_scratch != nullptr ? capacity : 0;
}

}  // namespace
}  // namespace bw

namespace bw {
void Sprite_SkeletonSetBlendModesEnabled(bool on) { g_blendModes = on; }
bool Sprite_SkeletonBlendModesEnabled() { return g_blendModes; }
}  // namespace bw

namespace bw {
namespace {

// Draws one line by one of two routes: without a current shader it goes to the drawLine hook, and
// does nothing if none is installed; with a shader it writes two untextured vertices into the
// batch in the current draw colour and depth.
void Skeleton_DrawBoundsLine(float x1, float y1, float x2, float y2) {
  if (bw::Graphics_ShaderCurrent() == nullptr) {
    // The shapes' own line, a floor above (Sprite_Hooks).
    if (bw::Sprite_Hooks().drawLine != nullptr) bw::Sprite_Hooks().drawLine(x1, y1, x2, y2);
    return;
  }
  auto* v = static_cast<bw::Graphics::TexturedVertex*>(
      bw::Graphics::AllocVerts(2, nullptr, bw::Graphics::kFormatTextured, 2));
  // Without room in the batch this line is dropped and the rest of the outline still goes on.
  if (v == nullptr) return;
  const uint32_t colour = bw::Draw_GetColour();
  const float z = bw::Base_DrawGetDepth();
  v[0] = {0, 0, colour, x1, y1, z};
  v[1] = {0, 0, colour, x2, y2, z};
}

// The box, then every bounding polygon, as lines in the current draw colour.
void Skeleton_DrawBounds(SkeletonSpriteData*, bw::kit::SkeletonBounds* bounds) {
  if (bounds == nullptr) return;
  const float l = bounds->minX, t = bounds->minY, r = bounds->maxX, b = bounds->maxY;
  // The four edges run round the box from the top left corner and end there, each starting where
  // the one before it stopped.
  Skeleton_DrawBoundsLine(l, t, l, b);
  Skeleton_DrawBoundsLine(l, b, r, b);
  Skeleton_DrawBoundsLine(r, b, r, t);
  Skeleton_DrawBoundsLine(r, t, l, t);
  for (int i = 0; i < bounds->Count(); ++i) {
    const bw::kit::SkeletonBounds::Polygon& p = bounds->GetPolygon(i);
    // The count is of floats, two to a corner: a count of 6 is a triangle, n = 3.
    const int n = p.count / 2;
    for (int k = 0; k < n; ++k) {
      // The wrap closes the outline: with n = 3 the edges are 0-1, 1-2 and 2-0.
      const int next = (k + 1) % n;
      Skeleton_DrawBoundsLine(p.vertices[size_t(2 * k)], p.vertices[size_t(2 * k + 1)],
                                    p.vertices[size_t(2 * next)], p.vertices[size_t(2 * next + 1)]);
    }
  }
}

}  // namespace
}  // namespace bw

// Walks the slots in draw order and reduces each attachment to positions, uvs, indices and a page
// region, which one shared tail clips, tints, rotates and writes out. The skeleton must already be
// posed, as nothing here moves its bones. The pivot is the point the angle turns about; the
// callers pass the skeleton's own position.
void SkeletonSpriteData::RenderSkeleton(SkeletonSpriteData* data, bw::kit::Skeleton* skeleton,
                                        uint32_t colour, float alpha, float angle, float pivotX,
                                        float pivotY) {
  namespace k = bw::kit;
  if (data == nullptr || skeleton == nullptr) return;
  RenderStateManager& states = bw::Graphics_RenderStates();
  // Read once, so that the saving here and the restoring at the end always go by the same answer.
  const bool blendModes = bw::g_blendModes;
  int32_t saved[4] = {0, 0, 0, 0};
  if (blendModes) {
    saved[0] = states.GetRenderState(bw::kSrcColour);
    saved[1] = states.GetRenderState(bw::kDestColour);
    saved[2] = states.GetRenderState(bw::kSrcAlpha);
    saved[3] = states.GetRenderState(bw::kDestAlpha);
  }
  // Red is the lowest byte of the draw colour, then green, then blue: 0x0000FF gives factors 1, 0,
  // 0. The top byte is ignored, since opacity comes in through alpha.
  const float blendR = static_cast<float>(colour & 0xFF) / 255.0f;
  const float blendG = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
  const float blendB = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;

  const ShaderAsset* shader = bw::Graphics_ShaderCurrent();
  bool mustSend = false;
  // The uniform index belongs to one shader, so it is looked up when the shader changes and kept
  // otherwise. The last value sent went to the previous shader, hence mustSend: comparing against
  // it would prove nothing about the new one.
  if (shader != bw::g_lastShader) {
    bw::g_lastShader = shader;
    bw::g_tintUniform =
        shader != nullptr ? bw::Graphics::Shader_GetUniformIndex(shader, "bw_SpineTintBlackColour") : -1;
    mustSend = true;
  }
  // The angle is in degrees and negated because y grows downwards. At 90, cos is 0 and sin is -1,
  // so a point 10 to the right of the pivot lands 10 above it: positive angles turn
  // counterclockwise on screen.
  const double a = -static_cast<double>(angle) * M_PI / 180.0;
  const double ca = std::cos(a), sa = std::sin(a);
  const float depth = bw::Base_DrawGetDepth();
  // Two triangles over the four corners of a region, sharing the edge between corners 0 and 2.
  static const uint16_t kQuad[6] = {0, 1, 2, 2, 3, 0};

  // Every slot passed over, drawn or not, may be where a clip ends.
  auto endSlot = [&](const k::Slot& slot) {
    if (data->clipper != nullptr) data->clipper->ClipEnd(slot);
  };
  for (k::Slot* slot : skeleton->drawOrder) {
    k::Attachment* attachment = slot->attachment;
    if (attachment == nullptr) {
      endSlot(*slot);
      continue;
    }
    if (blendModes) {
      // Blend factors as the device maps them (platform/gl_device.cpp): 2 one, 4 one minus source
      // colour, 5 source alpha, 6 one minus source alpha, 9 destination colour.
      int32_t src = 5, dest = 6;
      // The alpha factors below are set to the same pair as the colour ones. They are set for each
      // slot that has an attachment, so a normal slot after an additive one returns to 5 and 6.
      switch (slot->data.blendMode) {
        case k::BlendMode::Additive: src = 5; dest = 2; break;
        case k::BlendMode::Multiply: src = 9; dest = 6; break;
        case k::BlendMode::Screen: src = 2; dest = 4; break;
        default: break;
      }
      states.SetRenderState(bw::kSrcColour, src);
      states.SetRenderState(bw::kSrcAlpha, src);
      states.SetRenderState(bw::kDestColour, dest);
      states.SetRenderState(bw::kDestAlpha, dest);
    }
    k::Color attachmentColour;
    const float* uvs = nullptr;
    const uint16_t* triangles = nullptr;
    // Counts indices, not triangles: a quad has 6. An attachment that is neither region, mesh nor
    // clipping leaves both counts at 0 and the region null, so it falls through the tail without
    // drawing and still reaches endSlot.
    int32_t triangleCount = 0;
    int32_t vertexCount = 0;
    const k::AtlasRegion* region = nullptr;
    if (attachment->type == k::AttachmentType::Region) {
      auto* r = static_cast<k::RegionAttachment*>(attachment);
      attachmentColour = r->color;
      bw::Skeleton_EnsureVertexScratch(4);
      if (bw::g_scratch == nullptr) {
        endSlot(*slot);
        continue;
      }
      // Writes four corners as tightly packed pairs, from offset 0 with a stride of 2 floats.
      r->ComputeWorldVertices(slot->bone, bw::g_scratch, 0, 2);
      uvs = r->uvs;
      triangles = kQuad;
      triangleCount = 6;
      vertexCount = 4;
      region = r->region;
    } else if (attachment->type == k::AttachmentType::Mesh) {
      auto* m = static_cast<k::MeshAttachment*>(attachment);
      attachmentColour = m->color;
      // The length is in floats, so 8 means 4 vertices.
      const int32_t pairs = m->worldVerticesLength / 2;
      // At least one pair is asked for, because a request for 0 on an unused scratch would return
      // with it still null, and an empty mesh would look like a failed allocation.
      bw::Skeleton_EnsureVertexScratch(size_t(pairs > 0 ? pairs : 1));
      if (bw::g_scratch == nullptr) {
        endSlot(*slot);
        continue;
      }
      m->ComputeWorldVertices(*slot, 0, m->worldVerticesLength, bw::g_scratch, 0, 2);
      uvs = m->uvs.data();
      triangles = m->triangles.data();
      triangleCount = static_cast<int32_t>(m->triangles.size());
      vertexCount = pairs;
      region = m->region;
      // Only triangles whose corners the mesh has can be drawn.
      if (static_cast<int32_t>(m->uvs.size()) < 2 * vertexCount) {
        endSlot(*slot);
        continue;
      }
    } else if (attachment->type == k::AttachmentType::Clipping) {
      // The clipper is made on the first clipping attachment and kept with the sprite data, so
      // sprites without clips never allocate one. A clip draws nothing itself; it affects the
      // slots that follow it in draw order.
      if (data->clipper == nullptr) data->clipper = std::make_unique<k::SkeletonClipping>();
      data->clipper->ClipStart(*slot, static_cast<k::ClippingAttachment*>(attachment));
      continue;
    }
    const float* positions = bw::g_scratch;
    // Clipping can add or remove vertices, so positions, indices, uvs and both counts are all
    // switched together to the clipper's output. The pointers refer to the clipper's own vectors
    // and are used up within this slot. A shape cut away entirely leaves counts of 0 and is not
    // drawn.
    if (data->clipper != nullptr && data->clipper->IsClipping() && vertexCount > 0) {
      data->clipper->ClipTriangles(bw::g_scratch, 2 * vertexCount, triangles, triangleCount, uvs,
                                   2);
      positions = data->clipper->clippedVertices.data();
      vertexCount = static_cast<int32_t>(data->clipper->clippedVertices.size() / 2);
      triangles = data->clipper->clippedTriangles.data();
      triangleCount = static_cast<int32_t>(data->clipper->clippedTriangles.size());
      uvs = data->clipper->clippedUVs.data();
    }
    const k::Color& sk = skeleton->color;
    const k::Color& sc = slot->color;
    // Skeleton, slot, attachment and draw colour multiply, each as a fraction of 1: a slot red of
    // 0.5 with the others at 1 gives 127.5, stored as 127.
    const uint32_t r8 = bw::ColourByte(sk.r * sc.r * attachmentColour.r * blendR * 255.0);
    const uint32_t g8 = bw::ColourByte(sk.g * sc.g * attachmentColour.g * blendG * 255.0);
    const uint32_t b8 = bw::ColourByte(sk.b * sc.b * attachmentColour.b * blendB * 255.0);
    const uint32_t a8 = bw::ColourByte(sk.a * sc.a * attachmentColour.a * alpha * 255.0);
    // Red goes in the lowest byte and alpha in the highest, so opaque red is 0xFF0000FF.
    const uint32_t vertexColour = r8 | g8 << 8 | b8 << 16 | a8 << 24;

    if (shader != nullptr && bw::g_tintUniform != -1) {
      // A slot without a dark colour sends zeros, so the dark colour of an earlier slot does not
      // carry over to it.
      const k::Color dark = slot->hasDarkColor ? slot->darkColor : k::Color{0, 0, 0, 0};
      const float value[4] = {dark.r * blendR, dark.g * blendG, dark.b * blendB, alpha};
      if (mustSend || std::memcmp(value, bw::g_lastTint, sizeof value) != 0) {
        // Triangles already in the batch were made for the old uniform value and must be drawn
        // before it changes. The comparison above keeps slots with equal tints in one batch.
        bw::Graphics::FlushBatch();
        bw::Graphics::Shader_SetUniformFArray(bw::g_tintUniform, 4, value);
        std::memcpy(bw::g_lastTint, value, sizeof value);
        mustSend = false;
      }
    }

    // Without a region or a page texture the entry stays null and the slot is not drawn, but its
    // clip bookkeeping below still runs.
    const int32_t texture = region != nullptr ? bw::Sprite_SkeletonPageTexture(region->page) : -1;
    TextureEntry* entry = texture >= 0 ? bw::GR_Texture_Get(texture, false, false, false, true) : nullptr;
    if (vertexCount > 0 && triangleCount > 0 && entry != nullptr) {
      auto* out = static_cast<bw::Graphics::TexturedVertex*>(
          bw::Graphics::AllocVerts(4, entry->texture, bw::Graphics::kFormatTextured, triangleCount));
      if (out != nullptr) {
        for (int32_t i = 0; i < triangleCount; ++i) {
          // An index past the last vertex is replaced by corner 0, which keeps the reads of
          // positions and uvs inside their arrays.
          const int32_t v = triangles[i] < vertexCount ? triangles[i] : 0;
          // Rotation is done on the offset from the pivot, which is added back below; a vertex
          // exactly on the pivot does not move.
          const double wx = positions[2 * v] - pivotX, wy = positions[2 * v + 1] - pivotY;
          out[i].u = uvs[2 * v];
          out[i].v = uvs[2 * v + 1];
          out[i].colour = vertexColour;
          out[i].x = static_cast<float>(ca * wx - sa * wy + pivotX);
          out[i].y = static_cast<float>(sa * wx + ca * wy + pivotY);
          out[i].z = depth;
        }
      }
    }
    // Comes after the drawing, so the slot at which a clip ends is still clipped itself.
    endSlot(*slot);
  }
  // Closes a clip that no slot ended. The clipper outlives this call, so an open clip would
  // otherwise cut the next skeleton drawn from the same data.
  if (data->clipper != nullptr) data->clipper->ClipEnd();
  if (blendModes) {
    states.SetRenderState(bw::kSrcColour, saved[0]);
    states.SetRenderState(bw::kDestColour, saved[1]);
    states.SetRenderState(bw::kSrcAlpha, saved[2]);
    states.SetRenderState(bw::kDestAlpha, saved[3]);
  }
}

// Uses the current instance's own skeleton state when it has one; otherwise DrawAnimation poses a
// temporary one with no animation or skin named.
void SkeletonSpriteData::Draw(float f, float x, float y, float xscale, float yscale, float angle,
                              uint32_t colour, float alpha, CSprite* sprite) {
  CInstance* inst = bw::Sprite_SkeletonCurrentInstance();
  SkeletonState* state = inst != nullptr ? bw::Sprite_InstanceGetSkeletonInstance(inst) : nullptr;
  if (state != nullptr) {
    bw::kit::Bone::SetYDown(true);
    if (state->skeleton != nullptr) {
      state->UpdateToFrame(f, x, y, xscale, yscale, angle, inst, sprite);
      // The pivot is read after UpdateToFrame, so it is the position of the pose being drawn.
      RenderSkeleton(this, state->skeleton.get(), colour, alpha, angle, state->skeleton->x,
                     state->skeleton->y);
      if (state->drawCollision) bw::Skeleton_DrawBounds(this, state->bounds.get());
    }
    // An instance state without a skeleton draws nothing; it does not fall back to the temporary
    // state.
    return;
  }
  DrawAnimation(nullptr, nullptr, f, x, y, xscale, yscale, angle, colour, alpha, nullptr, sprite);
}

// Without an instance's state a temporary state is made and posed for this one draw, which
// allocates a skeleton and its animation state per call.
void SkeletonSpriteData::DrawAnimation(const char* animation, const char* skin, float f, float x,
                                       float y, float xscale, float yscale, float angle,
                                       uint32_t colour, float alpha, CInstance* inst,
                                       CSprite* sprite) {
  bw::kit::Bone::SetYDown(true);
  // When the instance has a state, the animation and skin chosen below are set on that state and
  // remain there after the draw.
  SkeletonState* own = inst != nullptr ? bw::Sprite_InstanceGetSkeletonInstance(inst) : nullptr;
  std::unique_ptr<SkeletonState> temporary;
  if (own == nullptr) {
    temporary = std::make_unique<SkeletonState>(this);
    own = temporary.get();
  }
  const bw::kit::Animation* before = own->currentAnimation;
  if (animation != nullptr) {
    // Setting is skipped when track 0 already has this name, so drawing the same animation every
    // frame does not set it again each time.
    if (std::strcmp(animation, own->GetTrackAnimationName(0)) != 0)
      own->SetAnimation(animation, true, nullptr);
  } else {
    own->SetAnimation(nullptr, true, nullptr);
  }
  if (skin != nullptr) {
    if (std::strcmp(skin, own->GetSkinName()) != 0) own->SetSkinByName(skin);
  } else {
    own->SetSkinByName(nullptr);
  }
  // Marked before the update, so that UpdateToFrame sees the change of animation.
  if (own->currentAnimation != before) own->dirty = true;
  own->UpdateToFrame(f, x, y, xscale, yscale, angle, nullptr, sprite);
  if (own->skeleton != nullptr)
    RenderSkeleton(this, own->skeleton.get(), colour, alpha, angle, own->skeleton->x,
                   own->skeleton->y);
}

// Draws a pose given by a time in seconds: the time is turned into a frame number at the game's
// frame rate and passed to a state that lives only for this call.
void SkeletonSpriteData::DrawAtTime(const char* animation, const char* skin, float time, float x,
                                    float y, float xscale, float yscale, float angle,
                                    uint32_t colour, float alpha) {
  bw::kit::Bone::SetYDown(true);
  SkeletonState state(this);
  state.SetAnimation(animation, true, nullptr);
  state.SetSkinByName(skin);
  const double fps = bw::Base_FrameTime().rate;
  double f = 0;
  if (const bw::kit::Animation* current = state.currentAnimation;
      current != nullptr && current->duration > 0) {
    const double length = current->duration * fps;
    // Rounds to the nearest frame. At rate 60, a 2 second animation is 120 frames long, and time
    // 0.5 gives 0.25 * 120 + 0.5 = 30.5, so frame 30. Without an animation, or with one of no
    // duration, the frame stays 0.
    f = std::floor(time / current->duration * length + 0.5);
  }
  // The frame speed is the game speed whatever the sprite's own: no sprite is passed.
  state.UpdateToFrame(static_cast<float>(f), x, y, xscale, yscale, angle, nullptr, nullptr);
  if (state.skeleton != nullptr)
    RenderSkeleton(this, state.skeleton.get(), colour, alpha, angle, state.skeleton->x,
                   state.skeleton->y);
}

// Draws the source's skeleton with another animation, skin or frame. The work is done on a copy,
// so the source keeps its own pose; afterwards the attachments its slots show are carried over to
// the copy.
void SkeletonSpriteData::DrawInstance(SkeletonState* source, const char* animation,
                                      const char* skin, float f, float x, float y, float xscale,
                                      float yscale, float angle, uint32_t colour, float alpha) {
  if (source == nullptr) return;
  bw::kit::Bone::SetYDown(true);
  SkeletonState copy(nullptr);
  copy.CopyFrom(*source);
  copy.SetAnimation(animation, true, nullptr);
  copy.ReleaseSkinObject();
  if (copy.skeleton != nullptr) {
    std::string name;
    if (skin != nullptr) name = skin;
    else if (skeletonData != nullptr && skeletonData->defaultSkin != nullptr)
      name = skeletonData->defaultSkin->name;
    // A skin passed by the caller counts even when its name is empty; with none passed, only a
    // default skin that has a name is applied.
    if (skin != nullptr || !name.empty()) {
      // A copy already wearing the skin is left alone, which also spares its slots the reset to
      // the setup pose.
      if (copy.skeleton->skin == nullptr || copy.skeleton->skin->name != name) {
        copy.skeleton->SetSkinByName(name);
        bw::Skeleton_SetSlotsToSetupPose(copy.skeleton.get());
      }
    }
  }
  copy.UpdateToFrame(f, x, y, xscale, yscale, angle, nullptr, nullptr);
  // Runs after the copy is posed, so that what the source's slots show has the last word over
  // attachments set by the pose.
  if (source->skeleton != nullptr) {
    for (const auto& from : source->skeleton->slots) {
      const std::string& slotName = from->data.name;
      const bw::kit::Attachment* shown = from->attachment;
      if (copy.skeleton == nullptr || copy.skeleton->skin == nullptr) {
        const char* attachmentName = shown != nullptr ? shown->name.c_str() : "";
        bw::Value_MainConsolePrintf(
            copy.skeleton == nullptr
                ? "Skeleton instance invalid - attempting to set attachment \"%s\" on slot "
                  "\"%s\"\n"
                : "Skeleton instance has no skin set so cannot set attachment \"%s\" on slot "
                  "\"%s\"\n",
            attachmentName, slotName.c_str());
        continue;
      }
      bw::kit::Slot* to = copy.skeleton->FindSlot(slotName);
      if (to == nullptr) continue;
      // A slot that is empty in the source is emptied in the copy too, whatever the new animation
      // put there.
      if (shown == nullptr || shown->name.empty()) {
        to->SetAttachment(nullptr);
        continue;
      }
      // Only custom attachments are matched by name, and the first match wins; for any other name
      // the slot keeps what the pose gave it. The attachment taken is the copy's own, which lives
      // until the rendering below is done.
      for (const auto& custom : copy.customAttachments) {
        if (custom->name == shown->name) {
          to->SetAttachment(custom.get());
          break;
        }
      }
    }
  }
  if (copy.skeleton != nullptr)
    RenderSkeleton(this, copy.skeleton.get(), colour, alpha, angle, copy.skeleton->x,
                   copy.skeleton->y);
}

// Poses a temporary state and draws only its bounds. The colour argument is unnamed and unused:
// the lines take the current draw colour.
void SkeletonSpriteData::DrawCollision(const char* animation, float f, float x, float y,
                                       float xscale, float yscale, float angle, uint32_t,
                                       CSprite* sprite) {
  bw::kit::Bone::SetYDown(true);
  SkeletonState state(this);
  // With no name given, an animation is set only if the skeleton data has any.
  if (animation != nullptr || (skeletonData != nullptr && !skeletonData->animations.empty()))
    state.SetAnimation(animation, true, nullptr);
  state.UpdateToFrame(f, x, y, xscale, yscale, angle, nullptr, sprite);
  bw::Skeleton_DrawBounds(this, state.bounds.get());
}
