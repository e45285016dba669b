// The texture built-ins: whether texture pages and groups are on the device, prefetching and
// flushing them, loading and unloading dynamic groups, listing a group's contents, and texture
// debugging.
//
// Script calls, main thread only. Borrowed textures (the game's own surfaces and the like) are
// never prefetched or flushed. A group named by a string that matches none gets a console line
// and the built-in's failure result, not a script error.
#include "runner/sprite/texture_group_builtins.h"

#include "runner/base/debug_flags.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/base/command_line.h"
#include "runner/graphics/texture_groups.h"
#include "runner/graphics/texture_load_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/texture_debug.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// The kind is masked before the comparison, so bits outside KIND_MASK do not hide a string.
bool IsString(const RValue& v) { return (v.kind & KIND_MASK) == KIND_STRING; }
const char* TextOf(const RValue& v) {
  const char* t = Value_StringText(&v);
  // Callers pass the text on to the group lookup and to %s formats, so a null becomes an empty
  // string.
  return t != nullptr ? t : "";
}

// On the device: the texture is unpacked (GPUTexture flag 0x80, gpu_texture.h).
bool EntryReady(const TextureEntry* e) {
  // A borrowed texture is reported as not ready, even when its own flag is set.
  return e != nullptr && !e->borrowed && e->texture != nullptr &&
         (e->texture->flags & 0x80u) != 0;
}

// Fetches a texture with loading and creates its device texture now.
void TextureGroupPrefetch(int32_t id) {
  TextureEntry* e = GR_Texture_Get(id, false, true, true, true);
  if (e != nullptr && !e->borrowed) Graphics::PrepareTexture(e->texture);
}
void TextureGroupFlush(int32_t id) {
  TextureEntry* e = GR_Texture_GetEntry(id);
  if (e != nullptr && !e->borrowed) Graphics::FlushTexture(e->texture);
}

// The group a string argument names, or null after the built-in's console line.
TextureGroup* GroupOrReport(const char* name, int32_t* index, const char* format) {
  // The lookup also writes the group's index when the caller passes a place for it; callers that
  // need only the group pass null.
  TextureGroup* g = TextureGroup_Find(name, index);
  // The name is the only argument, so each format passed in must hold exactly one %s.
  if (g == nullptr) Console_DebugPrintf(format, name);
  return g;
}

enum class GroupList { Textures, Sprites, Fonts, Tilesets };
// Shared body of the four list built-ins. A wrong argument count is a script error with result -1,
// while an unknown group quietly gives an empty array and no console line, unlike the built-ins
// that go through GroupOrReport.
void ListGetter(RValue& result, int argc, const RValue* args, GroupList which,
                const char* needsName) {
  if (argc != 1) {
    Value_ResultSetReal(result, -1);
    Runtime_ReportErrorText(needsName);
    return;
  }
  const TextureGroup* g = TextureGroup_Find(Arg_GetString(args, 0), nullptr);
  if (g == nullptr) {
    Value_ResultSetNewArray(result, 0);
    return;
  }
  // Bound by reference, so the group's list is not copied before the result array is made. A new
  // GroupList value needs its own arm here, or it would fall through to the tilesets.
  const std::vector<int32_t>& list = which == GroupList::Textures  ? g->textures
                                     : which == GroupList::Sprites ? g->sprites
                                     : which == GroupList::Fonts   ? g->fonts
                                                                   : g->tilesets;
  Base_ResultSetRealArray(result, list);
}

}  // namespace

// A group is ready only when every texture of it is on the device.
void F_texture_is_ready(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Not ready is stored first, so each early return below already carries its answer. A group with
  // no textures passes the loop and counts as ready.
  Value_ResultSetReal(result, 0);
  if (IsString(args[0])) {
    const TextureGroup* g = GroupOrReport(TextOf(args[0]), nullptr,
                                                "texture_is_ready(): Texture group %s not found\n");
    if (g == nullptr) return;
    for (int32_t id : g->textures)
      if (!EntryReady(GR_Texture_GetEntry(id))) return;
    Value_ResultSetReal(result, 1);
    return;
  }
  // An argument that is not a string is taken as a texture number.
  Value_ResultSetReal(result, EntryReady(GR_Texture_GetEntry(Arg_GetInt32(args, 0))) ? 1 : 0);
}

void F_texture_prefetch(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // The result is -1 on success as well, so a script cannot tell from it whether the prefetch
  // worked.
  Value_ResultSetReal(result, -1);
  if (IsString(args[0])) {
    int32_t index = -1;
    const TextureGroup* g = GroupOrReport(TextOf(args[0]), &index,
                                                "texture_prefetch(): Texture group %s not found\n");
    if (g == nullptr) return;
    for (int32_t id : g->textures) TextureGroupPrefetch(id);
    // Refreshed after the whole loop, so that the status is worked out from the textures as the
    // prefetch left them.
    TextureGroup_RefreshStatus(index);
    return;
  }
  const int32_t id = Arg_GetInt32(args, 0);
  TextureGroupPrefetch(id);
  // The entry is looked up again to learn which group the texture belongs to; without an entry the
  // refresh is given -1.
  const TextureEntry* e = GR_Texture_GetEntry(id);
  TextureGroup_RefreshStatus(e != nullptr ? e->textureGroup : -1);
}

// Loads still queued for the textures are cancelled first, so one finishing later does not put a
// flushed texture back on the device.
void F_texture_flush(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, -1);
  // The loader can be null. The flush then goes ahead with nothing to cancel.
  TextureLoadManager* loader = Graphics_TextureLoaderGet();
  if (IsString(args[0])) {
    int32_t index = -1;
    const TextureGroup* g = GroupOrReport(TextOf(args[0]), &index,
                                                "texture_flush(): Texture group %s not found\n");
    if (g == nullptr) return;
    if (loader != nullptr) loader->CancelGroup(index, true);
    for (int32_t id : g->textures) TextureGroupFlush(id);
    return;
  }
  const int32_t id = Arg_GetInt32(args, 0);
  if (loader != nullptr) loader->CancelTexture(id, true);
  TextureGroupFlush(id);
}

// Gives 0 when the loader accepts the request and -1 otherwise: for an argument that is not a
// string, an unknown group, no loader, or a refusal by LoadGroup.
void F_texturegroup_load(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Value_ResultSetReal(result, -1);
  if (!IsString(args[0])) return;
  // Prefetching is the default when the second argument is left out.
  const bool prefetch = argc >= 2 ? Arg_GetBool(args, 1) : true;
  int32_t index = -1;
  if (GroupOrReport(TextOf(args[0]), &index,
                          "texturegroup_load(): Texture group \"%s\" not found\n") == nullptr)
    return;
  TextureLoadManager* loader = Graphics_TextureLoaderGet();
  // The manager's current automatic-loading setting is passed along, so an earlier
  // texturegroup_set_mode call affects this request.
  if (loader != nullptr && loader->LoadGroup(index, prefetch, loader->automaticLoading))
    Value_ResultSetReal(result, 0);
}

void F_texturegroup_unload(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, -1);
  if (!IsString(args[0])) return;
  int32_t index = -1;
  if (GroupOrReport(TextOf(args[0]), &index,
                          "texturegroup_load(): Texture group %s not found\n") == nullptr)
    return;
  TextureLoadManager* loader = Graphics_TextureLoaderGet();
  // As with loading, 0 means the loader took the request; without a loader the result stays -1.
  if (loader != nullptr && loader->UnloadGroup(index)) Value_ResultSetReal(result, 0);
}

void F_texturegroup_get_status(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, -1);
  if (!IsString(args[0])) return;
  const char* name = TextOf(args[0]);
  int32_t index = -1;
  if (GroupOrReport(name, &index, "texturegroup_load(): Texture group %s not found\n") ==
      nullptr)
    return;
  // A missing loader is folded into the negative status, so both cases share the console line and
  // the -1 result below.
  const int32_t status = Graphics_TextureLoaderGet() != nullptr ? TextureGroup_GetStatus(index) : -1;
  if (status < 0) {
    Console_DebugPrintf("texturegroup_load(): Texture group %s status can't be determined\n", name);
    return;
  }
  Value_ResultSetReal(result, status);
}

// The three arguments are optional from the right, and a setting whose argument is left out keeps
// its value. The result is -1 in every case.
void F_texturegroup_set_mode(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  Value_ResultSetReal(result, -1);
  TextureLoadManager* loader = Graphics_TextureLoaderGet();
  if (argc >= 1) {
    const bool explicitLoading = Arg_GetBool(args, 0);
    // The script's flag asks for explicit loading and the manager stores the opposite: true here
    // turns automatic loading off.
    if (loader != nullptr) loader->automaticLoading = !explicitLoading;
  }
  if (argc >= 2) {
    // Held by reference, so the changes below act on the live debug flags and not on a copy.
    uint32_t& overlay = Base_DebugFlags();
    if (Arg_GetBool(args, 1)) {
      // Turning the text on also opens the overlay. Turning it off clears the text bit alone, so
      // an open overlay stays open.
      overlay |= kDebugTextureGroupText | kDebugOverlayOpen;
    } else {
      overlay &= ~kDebugTextureGroupText;
    }
  }
  if (argc >= 3) {
    int32_t sprite = Arg_GetInt32(args, 2);
    // The sprite is checked only now, at the time of the call. Passing -1 to go back to the
    // default takes this path too, and so prints the line.
    if (Sprite_Get(sprite) == nullptr) {
      Console_DebugPrintf(
          "texturegroup_mode: Specified sprite %d does not exist, switching back to default\n",
          sprite);
      sprite = -1;
    }
    if (loader != nullptr) loader->fallbackSprite = sprite;
  }
}

void F_texturegroup_get_names(RValue& result, CInstance*, CInstance*, int, RValue*) {
  const int32_t count = Graphics_TextureGroupsCount();
  // With no groups the result is left as it came in, and no array is made.
  if (count == 0) return;
  ScriptArray* a = Value_ResultSetNewArray(result, count);
  // Counts down from the last group: with three groups i is 2, 1, then 0. Each name lands at its
  // group's own index, so the array's order matches the group numbers.
  for (int32_t i = count; i-- > 0;) {
    const char* name = Graphics_TextureGroupsAt(i)->name;
    RValue_InitString(&a->elements[i], name != nullptr ? name : "");
  }
}

// This getter and the three after it differ only in the list they pick and in the text of the
// error for a wrong argument count.
void F_texturegroup_get_textures(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  ListGetter(result, argc, args, GroupList::Textures,
                   "texturegroup_get_textures() - needs the name of the texture group");
}
void F_texturegroup_get_sprites(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  ListGetter(result, argc, args, GroupList::Sprites,
                   "texturegroup_get_sprites() - needs the name of the texture group");
}
void F_texturegroup_get_fonts(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  ListGetter(result, argc, args, GroupList::Fonts,
                   "texturegroup_get_fonts() - needs the name of the texture group");
}
void F_texturegroup_get_tilesets(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  ListGetter(result, argc, args, GroupList::Tilesets,
                   "texturegroup_get_tilesets() - needs the name of the texture group");
}

void F_texture_debug_messages(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Graphics_TextureDebugSetLevel(Arg_GetInt32(args, 0));
  // The result is a fixed -1 and does not give back the level that was set.
  Value_ResultSetReal(result, -1);
}

}  // namespace bw
