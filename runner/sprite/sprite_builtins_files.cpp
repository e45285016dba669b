// Sprite built-ins that make, copy, merge, delete and save sprites.
//
// Script calls, main thread only. Sprites made from surfaces read the whole surface back from
// the GPU (a blocking readback) and keep the pixels as bitmaps, so they survive the surface. Copy
// and merge refuse vector and skeleton sprites with a script error before touching anything.
#include "runner/sprite/sprite_builtins_files.h"

#include <cstring>
#include <memory>

#include "runner/value/memory/handle_type.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/image_decode.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/surface_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/sprite/sprite_builtins.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/sprite/sprite.h"
#include "runner/graphics/general_bitmap.h"
#include "runner/sprite/sprite_runtime.h"
#include "runner/sprite/sprite_table.h"

namespace bw {
namespace {

// The surface region read back into a bitmap; false when the surface cannot be read.
// Only 8-bit RGBA surfaces (format 6) are read.
bool ReadSurfaceRegion(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h,
                       CBitmap32* out) {
  // The region is cut from a copy of the whole surface. Size and format are checked before a
  // buffer is made from them, and out is written only on success, so after false the caller's
  // bitmap is as it was.
  SurfacePixels info;
  if (!Graphics_SurfaceDescribe(surface, info) || info.width <= 0 || info.height <= 0 || info.format != 6)
    return false;
  // The buffer matches the described size, and the byte count passed along is four per pixel: a 64
  // x 32 surface needs 2048 pixels, or 8192 bytes.
  CBitmap32 whole(info.width, info.height);
  if (!Graphics_SurfaceReadPixels(surface, false, reinterpret_cast<uint8_t*>(whole.pixels.data()),
                          static_cast<int32_t>(whole.pixels.size() * 4)))
    return false;
  // The usual region is the whole surface, which the crop would only copy.
  if (x == 0 && y == 0 && w == info.width && h == info.height)
    *out = std::move(whole);
  else
    *out = whole.Crop(x, y, w, h);
  return true;
}

// The first refusal that applies, in the order the copy built-ins check them.
bool RefuseCopy(const CSprite* dst, const CSprite* src, const char* missing, const char* name) {
  // Comes first because the kind tests below read through both pointers. True means the error is
  // already reported and the caller must simply return.
  if (dst == nullptr || src == nullptr) {
    Runtime_ReportErrorText(missing);
    return true;
  }
  // The destination is tested before the source, so when both are vector sprites the message names
  // the destination.
  if (Sprite_IsVector(dst)) {
    Runtime_ReportError("%s: not supported for vector sprites - destination sprite is a vector sprite", name);
    return true;
  }
  if (Sprite_IsVector(src)) {
    Runtime_ReportError("%s: not supported for vector sprites - source sprite is a vector sprite", name);
    return true;
  }
  // Skeletons need their own test because Sprite_IsVector is false for kind 2.
  if (dst->kind == 2) {
    Runtime_ReportError("%s: not supported for skeleton based sprites - destination sprite is a skeleton sprite", name);
    return true;
  }
  if (src->kind == 2) {
    Runtime_ReportError("%s: not supported for skeleton based sprites - source sprite is a skeleton sprite", name);
    return true;
  }
  return false;
}

}  // namespace

void F_sprite_add(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  std::string name = Arg_GetString(args, 0);
  const int32_t frames = Arg_GetInt32(args, 1);
  // Flags given as numbers count as set only above zero, so -1 is off just like 0. The other
  // built-ins here read their numeric flags the same way.
  const bool removeBackground = Arg_GetInt32(args, 2) > 0;
  const bool smooth = Arg_GetInt32(args, 3) > 0;
  const int32_t x = Arg_GetInt32(args, 4);
  const int32_t y = Arg_GetInt32(args, 5);
  Sprite_ResultSpriteRef(result,
                   Sprite_Add(name.c_str(), frames, false, removeBackground, smooth, x, y));
}

// Has no background or smoothing arguments, so x and y sit two places earlier than in sprite_add.
void F_sprite_add_ext(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  std::string name = Arg_GetString(args, 0);
  const int32_t frames = Arg_GetInt32(args, 1);
  const int32_t x = Arg_GetInt32(args, 2);
  const int32_t y = Arg_GetInt32(args, 3);
  const bool prefetch = Arg_GetBool(args, 4);
  Sprite_ResultSpriteRef(result, Sprite_AddExt(name.c_str(), frames, x, y, prefetch));
}

// The slot is made before the surface is read: a surface that cannot be read (not 8-bit RGBA, or
// gone) still gives the new index, of an empty sprite.
void F_sprite_create_from_surface(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t surface = Arg_GetHandle(args, 0, bw::kHandleSurface, false);
  int32_t v[8];
  // v[0] to v[3] are the region's x, y, width and height and v[4] is the background flag; v[6] and
  // v[7] go on unchanged to CreateFromPixels.
  for (int i = 0; i < 8; ++i) v[i] = Arg_GetInt32(args, i + 1);
  // Tested before Sprite_AddNew, so an empty region uses up no slot in the table.
  if (v[2] <= 0 || v[3] <= 0) return Sprite_ResultSpriteRef(result, -1);
  const int32_t index = Sprite_AddNew();
  // Stored before the readback so that the early return below still hands the index to the script.
  Sprite_ResultSpriteRef(result, index);
  CBitmap32 region;
  if (!ReadSurfaceRegion(surface, v[0], v[1], v[2], v[3], &region)) return;
  const bool removeBackground = v[4] > 0;
  // The pixels are moved into the sprite, so region must not be used after this call. The last
  // argument is the opposite of the background flag.
  Sprite_Get(index)->CreateFromPixels(std::move(region), true, removeBackground, v[5] > 0, false, v[6],
                                      v[7], !removeBackground);
}

void F_sprite_add_from_surface(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CSprite* s = Sprite_Get(Sprite_ArgStrict(args, 0));
  const int32_t surface = Arg_GetHandle(args, 1, bw::kHandleSurface, false);
  int32_t v[6];
  // The numbers start at argument 2, after the sprite and the surface; v[0] to v[3] are again the
  // region.
  for (int i = 0; i < 6; ++i) v[i] = Arg_GetInt32(args, i + 2);
  if (s == nullptr) return;
  if (s->kind != 0) {
    Runtime_ReportError("sprite_add_from_surface: not supported with vector sprites");
    return;
  }
  // Only a sprite that keeps bitmaps can take another frame. Testing this before the readback
  // spares a refused call the wait for the GPU.
  if (s->bitmapCount == 0) {
    Runtime_ReportError("sprite_add_from_surface() requires the destination sprite to have been duplicated");
    return;
  }
  CBitmap32 region;
  if (!ReadSurfaceRegion(surface, v[0], v[1], v[2], v[3], &region)) return;
  const bool removeBackground = v[4] > 0;
  // The temporary bitmap is owned here and freed on return; AddFromSurfaceBitmap is only lent the
  // pointer.
  std::unique_ptr<TBitmap> bitmap(region.ToTBitmap());
  s->AddFromSurfaceBitmap(bitmap.get(), removeBackground, v[5] > 0, !removeBackground);
}

void F_sprite_replace(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t index = Sprite_ArgStrict(args, 0);
  std::string name = Arg_GetString(args, 1);
  const int32_t frames = Arg_GetInt32(args, 2);
  const bool removeBackground = Arg_GetInt32(args, 3) > 0;
  const bool smooth = Arg_GetInt32(args, 4) > 0;
  const int32_t x = Arg_GetInt32(args, 5);
  const int32_t y = Arg_GetInt32(args, 6);
  if (!Sprite_Exists(index)) return Sprite_ResultSpriteRef(result, -1);
  const bool ok = Sprite_Replace(index, name.c_str(), frames, true, removeBackground, smooth, x, y);
  // The index stays the same while the image behind it changes, so instances already showing the
  // sprite need new boxes. They are marked whether or not the replacement succeeded.
  Sprite_MarkInstancesDirty(index);
  Sprite_ResultSpriteRef(result, ok ? 1 : 0);
}

void F_sprite_delete(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t index = Sprite_ArgStrict(args, 0);
  // Scripts can tell three outcomes apart: -1 for no such sprite, 1 for deleted, 0 when
  // Sprite_Delete answers false.
  if (!Sprite_Exists(index)) return Sprite_ResultReal(result, -1.0);
  Sprite_ResultReal(result, Sprite_Delete(index) ? 1.0 : 0.0);
}

void F_sprite_duplicate(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int32_t index = Sprite_ArgStrict(args, 0);
  const CSprite* s = Sprite_Get(index);
  // Both kind tests let a null sprite through, so a missing sprite reaches the last line and gives
  // -1. A refused kind returns without writing the result.
  if (s != nullptr && Sprite_IsVector(s)) {
    Runtime_ReportError("sprite_duplicate: not supported for vector sprites");
    return;
  }
  if (s != nullptr && s->kind == 2) {
    Runtime_ReportError("sprite_duplicate: not supported for skeleton based sprites");
    return;
  }
  Sprite_ResultSpriteRef(result, s ? Sprite_Duplicate(index) : -1);
}

void F_sprite_assign(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t to = Sprite_ArgStrict(args, 0);
  const int32_t from = Sprite_ArgStrict(args, 1);
  CSprite* dst = Sprite_Get(to);
  const CSprite* src = Sprite_Get(from);
  if (RefuseCopy(dst, src, "Cannot assign to or from non-existing sprite", "sprite_assign"))
    return;
  // A failed assignment is reported and leaves before the instances are marked.
  if (!dst->Assign(src)) {
    Runtime_ReportError("Error assigning a sprite.");
    return;
  }
  // Only the destination's instances are marked, since the source is read but not changed.
  Sprite_MarkInstancesDirty(to);
}

void F_sprite_merge(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CSprite* dst = Sprite_Get(Sprite_ArgStrict(args, 0));
  const CSprite* src = Sprite_Get(Sprite_ArgStrict(args, 1));
  if (RefuseCopy(dst, src, "Cannot merge to or from non-existing sprite", "sprite_merge"))
    return;
  // The source is const here: its frames are added to the destination and it keeps its own.
  dst->AddFromSprite(src);
}

void F_sprite_save(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const CSprite* s = Sprite_Get(Sprite_ArgStrict(args, 0));
  const int32_t frame = Arg_GetInt32(args, 1);
  std::string name = Arg_GetString(args, 2);
  if (s == nullptr) return;
  if (s->kind != 0) {
    Runtime_ReportError("sprite_save: not supported for vector sprites");
    return;
  }
  // The returned bitmap is owned here and freed on return. Null means the frame has no pixels to
  // give, and then no file is written.
  std::unique_ptr<TBitmap> bitmap(s->GetFrameTBitmap(frame));
  if (bitmap == nullptr) {
    Console_DebugPrintf("sprite_save() failed - no bitmap data available\n");
    return;
  }
  // The picture is brought to the sprite's size, so a frame stored as 30 x 20 in a 32 x 32 sprite
  // is saved as 32 x 32.
  CBitmap32 out = CBitmap32::CreateFrom32BitBitmap(bitmap.get(), false, false).Resized(s->width, s->height);
  write_png_file(name.c_str(), reinterpret_cast<const uint8_t*>(out.pixels.data()), out.width, out.height);
}

// The frames side by side at the sprite's size on opaque black; any frame without readable pixels
// stops the save with a console line, writing nothing.
void F_sprite_save_strip(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const CSprite* s = Sprite_Get(Sprite_ArgStrict(args, 0));
  std::string name = Arg_GetString(args, 1);
  if (s == nullptr) return;
  if (s->kind != 0) {
    Runtime_ReportError("sprite_save_strip: not supported for vector sprites");
    return;
  }
  // Keeps the strip from being made with a zero or negative size.
  if (s->frameCount <= 0 || s->width <= 0 || s->height <= 0) return;
  // Three frames of 16 x 8 give a strip of 48 x 8, with frame 2 starting at column 32.
  CBitmap32 strip(s->width * s->frameCount, s->height, 0xFF000000u);
  for (int32_t i = 0; i < s->frameCount; ++i) {
    std::unique_ptr<TBitmap> bitmap(s->GetFrameTBitmap(i));
    // Both the fetched bitmap and its converted copy live for one pass of the loop, so a long
    // strip holds only one frame's copies at a time.
    const std::unique_ptr<CBitmap32> frame(
        bitmap ? new CBitmap32(CBitmap32::CreateFrom32BitBitmap(bitmap.get(), false, false)) : nullptr);
    if (frame == nullptr) {
      Console_DebugPrintf("sprite_save_strip() failed - Missing bitmap data\n");
      return;
    }
    // Copying stops at the smaller size. A larger frame would otherwise run into its neighbour or
    // past the last row, while a smaller one leaves the black showing at its right and bottom.
    const int32_t w = std::min(frame->width, s->width), h = std::min(frame->height, s->height);
    // Goes row by row because a strip row is frameCount times as wide as the sprite. Pixels are
    // copied, not blended, so a frame's transparent pixels replace the black and stay transparent.
    for (int32_t y = 0; y < h; ++y)
      std::memcpy(strip.Row(y) + static_cast<size_t>(i) * s->width, frame->Row(y),
                  static_cast<size_t>(w) * sizeof(uint32_t));
  }
  // Reached only when every frame was copied, so an incomplete strip is not written.
  write_png_file(name.c_str(), reinterpret_cast<const uint8_t*>(strip.pixels.data()), strip.width, strip.height);
}

}  // namespace bw
