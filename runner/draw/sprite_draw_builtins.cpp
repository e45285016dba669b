/*
 * Implements the script functions that draw sprites, plus typed C++ entry points for some of them.
 * A call settles its frame number first, then finds the sprite in the sprite table, and passes the
 * remaining values to one of the sprite's own Render methods, which do the drawing. Shared helpers
 * handle negative frames, missing sprites and sprite kinds that a function does not support.
 * Nothing can be called from a script until Draw_SpriteDrawBuiltinsRegister has run. The state
 * touched here is small: an instance's pending frame offset and the current skeleton instance,
 * both used when an instance draws itself.
 */
#include "runner/draw/sprite_draw_builtins.h"

#include "runner/base/draw_state.h"
#include "runner/base/instance.h"
#include "runner/base/room.h"
#include "runner/sprite/skeleton_state.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_builtins.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/vx_object.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw {
namespace {

// Passed as the colour by the draws that take no colour argument; these pair it with
// Draw_GetAlpha().
constexpr int32_t kSpriteDrawWhite = 0xFFFFFF;

// The frame argument; a negative frame drawn by an instance is that instance's current frame.
float SpriteDrawFrame(CInstance* self, const RValue* args, int index) {
  // A negative frame passes through unchanged when self is not an instance, so the Render methods
  // can still receive one.
  const float frame = Arg_GetFloat(args, index);
  if (frame < 0 && Value_IsInstanceObject(self)) return Sprite_InstanceGetImageIndex(self);
  return frame;
}

// The typed entry points get the running code's self, which may be a struct: only an instance
// has an image index to give.
float DirectFrame(CInstance* instance, float subimg) {
  return subimg < 0 && Value_IsInstanceObject(instance) ? Sprite_InstanceGetImageIndex(instance) : subimg;
}

// Colours are 32-bit words; reals past the int32 range wrap rather than saturate.
int32_t SpriteDrawColour(const RValue* args, int index) { return static_cast<int32_t>(Arg_GetUInt32(args, index)); }

// The sprite of the handle argument (the handle reader reports bad indexes); null after
// `message` (with the index, when it takes one) when the report returns and no sprite is there.
CSprite* SpriteOrReport(const RValue* args, int index, const char* message) {
  // The id is kept apart from the lookup because the report needs it when there is no sprite to
  // ask. With a null message this function adds no report of its own, and the caller must still
  // test the result.
  const int32_t id = Sprite_ArgStrict(args, index);
  CSprite* s = Sprite_Get(id);
  if (s == nullptr && message != nullptr) Runtime_ReportError(message, id);
  return s;
}
// The %d takes the sprite id, so each report with this text must pass one.
constexpr const char* kUnableToRender = "Unable to render sprite %d\n";

// Refuses vector and skeleton sprites with the built-in's own texts; true when refused.
bool Refused(const CSprite* s, const char* builtin) {
  // The sprite is dereferenced below, so callers test for null first, in the same condition. They
  // must also leave on true, because the error report can return and the draw would then go ahead.
  if (Sprite_IsVector(s)) {
    Runtime_ReportError("%s: not supported for vector sprites", builtin);
    return true;
  }
  if (s->kind == SpriteKind::Skeleton) {
    Runtime_ReportError("%s: not supported for skeleton based sprites", builtin);
    return true;
  }
  return false;
}
// Skeleton sprites are reported but drawn when the report returns.
void WarnSkeleton(const CSprite* s, const char* builtin) {
  // Gives no result to test, so the caller carries on to its draw. Call it only after the null
  // check.
  if (s->kind == SpriteKind::Skeleton)
    Runtime_ReportError("%s: not supported for skeleton based sprites", builtin);
}

// The instance whose skeleton a transformed draw shows: the drawing instance when it draws its
// own sprite, else none.
CInstance* OwnSpriteInstance(CInstance* instance, int32_t sprite) {
  // The instance test comes first because self may be a struct, which has no sprite index to read.
  // For example, an instance whose spriteIndex is 5 gets itself back when drawing sprite 5, and
  // nullptr when drawing sprite 7.
  return Value_IsInstanceObject(instance) && instance->spriteIndex == sprite ? instance : nullptr;
}

void RenderExt(CSprite* s, CInstance* current, float frame, float x, float y, float xscale,
               float yscale, float rot, int32_t colour, float alpha) {
  // The scope must be a named local: it then lasts until the render call below has returned, while
  // an unnamed temporary would be destroyed before it.
  SkeletonInstanceScope scope(current);
  s->RenderExt(frame, x, y, xscale, yscale, rot, colour, alpha);
}

// Drawing an instance's own sprite: the pending frame offset joins the image index and is used
// up; the instance is the current draw instance during the draw and none afterwards.
class DrawInstanceScope {
 public:
  explicit DrawInstanceScope(CInstance* instance) { Sprite_SkeletonSetCurrentInstance(instance); }
  // Clears the instance instead of putting back an earlier one, so a scope opened inside another
  // leaves none current for the rest of the outer one.
  ~DrawInstanceScope() { Sprite_SkeletonSetCurrentInstance(nullptr); }
  // A copy would run the destructor a second time and could clear the instance in the middle of a
  // draw.
  DrawInstanceScope(const DrawInstanceScope&) = delete;
  DrawInstanceScope& operator=(const DrawInstanceScope&) = delete;
};
// Draws with the instance's own position, scale, angle, blend and alpha. A self that is not an
// instance, or one without a sprite, ends quietly with no report, and in that case the frame
// offset stays pending.
void DrawSelf(CInstance* instance) {
  if (!Value_IsInstanceObject(instance)) return;
  CSprite* s = Sprite_Get(instance->spriteIndex);
  if (s == nullptr) return;
  // With an image index of 2 and an offset of 0.5 this draws frame 2.5; a second draw before the
  // offset is set again uses 2.
  const float frame = Sprite_InstanceGetImageIndex(instance) + instance->frameDelta;
  instance->frameDelta = 0;
  DrawInstanceScope current(instance);
  s->RenderExt(frame, instance->x, instance->y, instance->xscale, instance->yscale,
               instance->angle, static_cast<int32_t>(instance->blend), instance->alpha);
}

// Arguments 2 to 5 are the left, top, width and height of the part, and 6 and 7 the position.
// Scale is fixed at 1.
void DrawPart(CSprite* s, float frame, const RValue* args) {
  s->RenderPart(frame, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), Arg_GetFloat(args, 7), 1, 1, kSpriteDrawWhite,
                Draw_GetAlpha());
}

}  // namespace

void F_draw_self(RValue&, CInstance* self, CInstance*, int, RValue*) { DrawSelf(self); }

void F_draw_sprite(RValue&, CInstance* self, CInstance*, int, RValue* args) {
  const float frame = SpriteDrawFrame(self, args, 1);
  CSprite* s = SpriteOrReport(args, 0, kUnableToRender);
  if (s == nullptr) return;
  s->Render(frame, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
}

void F_draw_sprite_ext(RValue&, CInstance* self, CInstance*, int, RValue* args) {
  const float frame = SpriteDrawFrame(self, args, 1);
  CSprite* s = SpriteOrReport(args, 0, kUnableToRender);
  if (s == nullptr) return;
  // Compares by the index stored in the found sprite, not by the raw argument.
  RenderExt(s, OwnSpriteInstance(self, s->index), frame, Arg_GetFloat(args, 2),
                 Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), Arg_GetFloat(args, 5),
                 Arg_GetFloat(args, 6), SpriteDrawColour(args, 7), Arg_GetFloat(args, 8));
}

void F_draw_sprite_general(RValue&, CInstance* self, CInstance*, int, RValue* args) {
  const float frame = SpriteDrawFrame(self, args, 1);
  CSprite* s = SpriteOrReport(args, 0, nullptr);
  // The null test must stay on the left, since Refused reads the sprite.
  if (s == nullptr || Refused(s, "draw_sprite_general")) return;
  // Arguments 2 to 10 are plain floats, 11 to 14 four separate colours, and 15 the last float.
  s->RenderGeneral(frame, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                   Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), Arg_GetFloat(args, 7),
                   Arg_GetFloat(args, 8), Arg_GetFloat(args, 9), Arg_GetFloat(args, 10),
                   SpriteDrawColour(args, 11), SpriteDrawColour(args, 12), SpriteDrawColour(args, 13),
                   SpriteDrawColour(args, 14), Arg_GetFloat(args, 15));
}

void F_draw_sprite_part(RValue&, CInstance* self, CInstance*, int, RValue* args) {
  const float frame = SpriteDrawFrame(self, args, 1);
  CSprite* s = SpriteOrReport(args, 0, nullptr);
  if (s == nullptr || Refused(s, "draw_sprite_part")) return;
  DrawPart(s, frame, args);
}

void F_draw_sprite_part_ext(RValue&, CInstance* self, CInstance*, int, RValue* args) {
  const float frame = SpriteDrawFrame(self, args, 1);
  CSprite* s = SpriteOrReport(args, 0, nullptr);
  if (s == nullptr || Refused(s, "draw_sprite_part_ext")) return;
  // Same layout as DrawPart up to argument 7; then come two scales, the colour and the alpha,
  // which DrawPart fills with constants and the draw state.
  s->RenderPart(frame, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), Arg_GetFloat(args, 7),
                Arg_GetFloat(args, 8), Arg_GetFloat(args, 9), SpriteDrawColour(args, 10),
                Arg_GetFloat(args, 11));
}

void F_draw_sprite_pos(RValue&, CInstance* self, CInstance*, int, RValue* args) {
  const float frame = SpriteDrawFrame(self, args, 1);
  CSprite* s = SpriteOrReport(args, 0, nullptr);
  if (s == nullptr) {
    // Uses its own text without an index, which is why the lookup above is given no message.
    Runtime_ReportError("Trying to draw non-existing sprite.");
    return;
  }
  if (Refused(s, "draw_sprite_pos")) return;
  s->RenderPos(frame, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
               Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), Arg_GetFloat(args, 7),
               Arg_GetFloat(args, 8), Arg_GetFloat(args, 9), -1, Arg_GetFloat(args, 10));
}

void F_draw_sprite_stretched(RValue&, CInstance* self, CInstance*, int, RValue* args) {
  const float frame = SpriteDrawFrame(self, args, 1);
  CSprite* s = SpriteOrReport(args, 0, kUnableToRender);
  if (s == nullptr) return;
  // Unlike Refused, this does not look for vector sprites, which go on to the stretched draw.
  WarnSkeleton(s, "draw_sprite_stretched");
  s->RenderStretched(frame, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                     Arg_GetFloat(args, 5), kSpriteDrawWhite, Draw_GetAlpha());
}

void F_draw_sprite_stretched_ext(RValue&, CInstance* self, CInstance*, int, RValue* args) {
  const float frame = SpriteDrawFrame(self, args, 1);
  CSprite* s = SpriteOrReport(args, 0, kUnableToRender);
  if (s == nullptr) return;
  WarnSkeleton(s, "draw_sprite_stretched_ext");
  s->RenderStretched(frame, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                     Arg_GetFloat(args, 5), SpriteDrawColour(args, 6), Arg_GetFloat(args, 7));
}

// Tiling covers the current room; with no room there is nothing to cover and nothing is read.
void F_draw_sprite_tiled(RValue&, CInstance* self, CInstance*, int, RValue* args) {
  if (bw::g_currentRoom == nullptr) return;
  const float frame = SpriteDrawFrame(self, args, 1);
  CSprite* s = SpriteOrReport(args, 0, kUnableToRender);
  if (s == nullptr) return;
  WarnSkeleton(s, "draw_sprite_tiled");
  // The area runs from 0, 0 to the room's size: a room of 640 by 480 passes 0, 0, 640, 480. Scale
  // stays 1 here, while draw_sprite_tiled_ext reads it from arguments 4 and 5.
  s->RenderTiled(frame, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), 1, 1, true, true, 0, 0,
                 float(bw::g_currentRoom->width), float(bw::g_currentRoom->height), kSpriteDrawWhite,
                 Draw_GetAlpha());
}

void F_draw_sprite_tiled_ext(RValue&, CInstance* self, CInstance*, int, RValue* args) {
  // Must come before the room's width and height are read below.
  if (bw::g_currentRoom == nullptr) return;
  const float frame = SpriteDrawFrame(self, args, 1);
  CSprite* s = SpriteOrReport(args, 0, kUnableToRender);
  if (s == nullptr) return;
  WarnSkeleton(s, "draw_sprite_tiled_ext");
  s->RenderTiled(frame, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                 Arg_GetFloat(args, 5), true, true, 0, 0, float(bw::g_currentRoom->width),
                 float(bw::g_currentRoom->height), SpriteDrawColour(args, 6), Arg_GetFloat(args, 7));
}

}  // namespace bw

void bw::Direct_draw_self(CInstance* instance) { bw::DrawSelf(instance); }

// Takes a plain sprite index, so the lookup goes straight to the table without the handle reader
// that the script version uses.
void bw::Direct_draw_sprite(CInstance* instance, int32_t sprite, float subimg, float x, float y) {
  subimg = bw::DirectFrame(instance, subimg);
  CSprite* s = bw::Sprite_Get(sprite);
  if (s == nullptr) {
    bw::Runtime_ReportError(bw::kUnableToRender, sprite);
    return;
  }
  s->Render(subimg, x, y);
}

void bw::Direct_draw_sprite_ext(CInstance* instance, int32_t sprite, float subimg, float x, float y,
                                     float xscale, float yscale, float rot, int32_t colour, float alpha) {
  subimg = bw::DirectFrame(instance, subimg);
  CSprite* s = bw::Sprite_Get(sprite);
  if (s == nullptr) {
    bw::Runtime_ReportError(bw::kUnableToRender, sprite);
    return;
  }
  // Only the low 24 bits of the colour are kept: 0x80FF0000 becomes 0xFF0000. The script version
  // passes all 32 bits on.
  bw::RenderExt(s, bw::OwnSpriteInstance(instance, sprite), subimg, x, y, xscale, yscale, rot,
                 colour & 0xFFFFFF, alpha);
}

void bw::Direct_draw_sprite_part(CInstance* instance, int32_t sprite, float subimg, float left,
                                      float top, float width, float height, float x, float y) {
  subimg = bw::DirectFrame(instance, subimg);
  CSprite* s = bw::Sprite_Get(sprite);
  // A missing sprite ends the call with no report, whereas the two typed draws above report the
  // index.
  if (s == nullptr) return;
  s->RenderPart(subimg, left, top, width, height, x, y, 1, 1, bw::kSpriteDrawWhite, bw::Draw_GetAlpha());
}

namespace bw {

// The number is the argument count, sprite and frame included. The handlers ignore the count they
// are passed and read args by fixed index, so each number must stay one above the highest index
// read: draw_sprite_general reads up to 15 and is registered with 16.
void Draw_SpriteDrawBuiltinsRegister() {
  Function_Add("draw_self", F_draw_self, 0);
  Function_Add("draw_sprite", F_draw_sprite, 4);
  Function_Add("draw_sprite_tiled", F_draw_sprite_tiled, 4);
  Function_Add("draw_sprite_stretched", F_draw_sprite_stretched, 6);
  Function_Add("draw_sprite_stretched_ext", F_draw_sprite_stretched_ext, 8);
  Function_Add("draw_sprite_part", F_draw_sprite_part, 8);
  Function_Add("draw_sprite_tiled_ext", F_draw_sprite_tiled_ext, 8);
  Function_Add("draw_sprite_ext", F_draw_sprite_ext, 9);
  Function_Add("draw_sprite_pos", F_draw_sprite_pos, 11);
  Function_Add("draw_sprite_part_ext", F_draw_sprite_part_ext, 12);
  Function_Add("draw_sprite_general", F_draw_sprite_general, 16);
}

}  // namespace bw
