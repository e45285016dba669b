// Sprite built-ins that fetch a sprite's textures onto the graphics device early (prefetch) and
// release them (flush), one sprite or an array of them. A flush empties the vertex batch first,
// so nothing still queued draws from a texture being let go; borrowed textures are never touched.
// A prefetch refreshes the status of the texture group it touched.
#include "runner/sprite/sprite_builtins_textures.h"

#include "runner/value/memory/runtime_hooks.h"
#include "runner/graphics/texture_groups.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/sprite/sprite_builtins.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/script_array.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/sprite/skeleton_sprite_data.h"

namespace bw {
namespace {

// One prefetch or flush of one texture id; returns the group the prefetch remembers (-1 none).
int32_t Prefetch(int32_t id, int32_t remembered) {
  TextureEntry* e = GR_Texture_Get(id, false, true, true, true);
  if (e == nullptr || e->borrowed) return remembered;
  Graphics::PrepareTexture(e->texture);
  return e->textureGroup;
}
void Flush(int32_t id) {
  TextureEntry* e = GR_Texture_GetEntry(id);
  if (e != nullptr && !e->borrowed) Graphics::FlushTexture(e->texture);
}

enum class Outcome { Done, Missing, Vector, Skeleton };

// The work on one existing sprite, shared by the single and the array forms. The texts differ by
// built-in name only.
Outcome Process(const CSprite* s, int32_t index, bool prefetch, const char* name) {
  if (Sprite_IsVector(s)) {
    Console_DebugPrintf("%s: not supported for vector sprites (sprite id %d)\n", name, index);
    return Outcome::Vector;
  }
  if (s->kind == 2) {
    if (s->skeleton == nullptr) {
      Console_DebugPrintf("%s: spine sprite does not have skeleton (sprite id %d)\n", name, index);
      return Outcome::Skeleton;
    }
    for (int32_t page = 0; page < s->skeleton->GetAtlasPageCount(); ++page) {
      const int32_t id = s->skeleton->GetAtlasPageTexture(page);
      if (id == -1) {
        Console_DebugPrintf("%s: spine sprite atlas texture not valid (sprite id %d)\n", name, index);
        continue;
      }
      if (prefetch) {
        const int32_t group = Prefetch(id, -1);
        TextureGroup_RefreshStatus(group);
      } else {
        Flush(id);
      }
    }
    return Outcome::Skeleton;
  }
  int32_t group = -1;
  for (int32_t f = 0; f < s->frameCount; ++f) {
    const int32_t id = s->GetFrameTexture(f).TextureIndex();
    if (prefetch) group = Prefetch(id, group);
    else Flush(id);
  }
  if (prefetch) TextureGroup_RefreshStatus(group);
  return Outcome::Done;
}

void Single(RValue& result, RValue* args, bool prefetch) {
  const char* name = prefetch ? "sprite_prefetch" : "sprite_flush";
  Sprite_ResultReal(result, -1.0);
  const int32_t index = Sprite_ArgStrict(args, 0);
  const CSprite* s = Sprite_Get(index);
  if (s == nullptr) {
    Console_DebugPrintf("%s: Sprite id %d not found\n", name, index);
    return Sprite_ResultReal(result, 0.0);
  }
  if (!prefetch) Graphics::FlushBatch();
  if (Process(s, index, prefetch, name) == Outcome::Done) Sprite_ResultReal(result, 0.0);
}

void Multi(RValue& result, RValue* args, bool prefetch) {
  const char* name = prefetch ? "sprite_prefetch_multi" : "sprite_flush_multi";
  Sprite_ResultReal(result, -1.0);
  if (args[0].Kind() != KIND_ARRAY) {
    Console_DebugPrintf("%s: parameter should be array of sprite indices\n", name);
    return;
  }
  const ScriptArray* array = args[0].arr;
  if (array == nullptr || array->elements == nullptr) {
    Console_DebugPrintf("%s: array parameter invalid\n", name);
    return;
  }
  if (!prefetch) Graphics::FlushBatch();
  for (int32_t i = 0; i < array->length; ++i) {
    const int32_t index = Sprite_ArgStrict(array->elements, i);
    const CSprite* s = Sprite_Get(index);
    if (s == nullptr) {
      Console_DebugPrintf("%s: Sprite id %d not found\n", name, index);
      continue;
    }
    if (Process(s, index, prefetch, name) != Outcome::Done) return;
  }
  Sprite_ResultReal(result, 0.0);
}

}  // namespace

void F_sprite_prefetch(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Single(result, args, true);
}
void F_sprite_flush(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Single(result, args, false);
}
void F_sprite_prefetch_multi(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Multi(result, args, true);
}
void F_sprite_flush_multi(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Multi(result, args, false);
}

}  // namespace bw
