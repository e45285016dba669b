// The element families' shared rules and the sprite and tile element built-ins.
#include <strings.h>

#include <cmath>
#include <cstdio>

#include "runner/room/layer_room_data.h"
#include "runner/base/asset_builtin_results.h"
#include "runner/room/element_builtin_rules.h"
#include "runner/room/layer_builtins.h"
#include "runner/base/room.h"
#include "runner/base/keyframe_store.h"
#include "runner/sequence/sequence_model.h"
#include "runner/sprite/float_wrap.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/script_array.h"
#include "runner/layers/layer_records.h"

namespace bw {

// The built-ins here create, find, change and read the sprite and tile elements on the layers of
// the target room. Each stores a default result first and then checks its argument count, so an
// early return still leaves a defined value; a false from this check means the error has already
// been reported and the caller just returns. Creation finds the layer, takes an element from the
// pool, fills it in and hands it to Room_ElementRuleAttach, which gives it its id. Plain field
// access comes from macros, which look the element up by id and kind before they touch a field.
bool Room_ElementRuleCount(int argc, int want, const char* name) {
  if (argc == want) return true;
  Runtime_ReportError("%s() - wrong number of arguments", name);
  return false;
}

// Neither the layer nor the element is checked for null, so callers reject a missing layer first.
// They also fill in the element's fields before the call, because in the current room the element
// is instantiated here.
int32_t Room_ElementRuleAttach(CRoom* room, RoomLayer* layer, LayerElement* e) {
  e->id = Layers_RoomLayersNextElementId();
  RoomLayers_AttachElement(room, layer, e, false);
  // The target room can differ from the room being played; in that case the element is attached to
  // the room's layer but not instantiated.
  if (room == g_currentRoom) RoomLayers_InstantiateElement(room, layer, e);
  return e->id;
}

// The kind is not compared, so layer_sprite_destroy given a tile's id removes the tile. Without a
// target room nothing happens.
void Room_ElementRuleDestroy(const RValue* args) {
  CRoom* room = Layer_GetTargetRoom();
  if (room != nullptr) RoomLayers_RemoveElement(room, Arg_GetInt32(args, 0), true, false);
}

double Room_ElementRuleExists(const RValue* args, int32_t kind) {
  CRoom* room = Layer_GetTargetRoom();
  RoomLayer* layer = room != nullptr ? Room_LayerArgFind(room, args, 0) : nullptr;
  if (layer == nullptr) return 0;
  const int32_t id = Arg_GetInt32(args, 1);
  for (const LayerElement* e = layer->firstElement; e != nullptr; e = e->next) {
    // Ids decide before kinds: if the id belongs to a tile, a question about sprites is answered 0
    // at once and the rest of the layer is not searched.
    if (e->id == id) return e->kind == kind ? 1 : 0;
  }
  return 0;
}

double Room_ElementRuleGetId(const RValue* args, int32_t kind) {
  CRoom* room = Layer_GetTargetRoom();
  RoomLayer* layer = room != nullptr ? Room_LayerArgFind(room, args, 0) : nullptr;
  if (layer == nullptr) return -1;
  // The name is read only once the layer is found, so a missing layer gives -1 whatever the second
  // argument holds.
  const char* name = Arg_GetString(args, 1);
  for (const LayerElement* e = layer->firstElement; e != nullptr; e = e->next) {
    // Unnamed elements are skipped first because strcasecmp needs two real strings. Case is
    // ignored: with a tile "Tree" ahead of a sprite "tree", asking for the sprite "tree" stops at
    // the tile and returns -1.
    if (e->name == nullptr || strcasecmp(e->name, name) != 0) continue;
    return e->kind == kind ? e->id : -1;
  }
  return -1;
}


namespace {

// The sprite's own sequence's last track when it shows sprite frames with keyframes.
const IKeyframeStore* SpriteFrames(int32_t spriteIndex) {
  const CSprite* sprite = Sprite_Get(spriteIndex);
  if (sprite == nullptr || sprite->sequence == nullptr) return nullptr;
  // The tracks form a singly linked list, so the last one is reached by walking from the first; an
  // empty list means there are no frames.
  const CSequenceBaseTrack* last = sprite->sequence->tracks;
  if (last == nullptr) return nullptr;
  while (last->next != nullptr) last = last->next;
  // Requiring at least one keyframe matters to layer_sprite_index, which clamps to count - 1 and
  // then to 0: with a count of 0 it would read keyframe 0 of an empty list.
  if (last->type != 13 || last->store == nullptr || last->store->GetKeyframeCount() < 1) return nullptr;
  return last->store;
}

}  // namespace

// ---- sprite elements ----

BW_LAYER_BUILTIN(F_layer_sprite_create) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 4, "layer_sprite_create")) return;
  CRoom* room = Layer_GetTargetRoom();
  RoomLayer* layer = room != nullptr ? Room_LayerArgFind(room, args, 0) : nullptr;
  if (layer == nullptr) {
    Runtime_ReportError("layer_sprite_create() - could not find specified layer in current room\n");
    return;
  }
  // The element is taken from the pool only after the layer is found, so a failed call has nothing
  // to give back. The script passes layer, x, y, sprite, which is why the sprite is argument 3.
  SpriteElement* e = ElementPool_TakeSprite();
  e->sprite = Arg_GetInt32(args, 3);
  e->x = Arg_GetFloat(args, 1);
  e->y = Arg_GetFloat(args, 2);
  // Replaces the preset -1 with the new element's id, which the other sprite built-ins take as
  // their first argument.
  Value_ResultSetReal(result, Room_ElementRuleAttach(room, layer, e));
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_sprite_destroy) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 1, "layer_sprite_destroy")) return;
  Room_ElementRuleDestroy(args);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_sprite_exists) {
  Value_ResultSetReal(result, 0);
  if (!Room_ElementRuleCount(argc, 2, "layer_sprite_exists")) return;
  Value_ResultSetReal(result, Room_ElementRuleExists(args, kElementSprite));
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_sprite_get_id) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 2, "layer_sprite_get_id")) return;
  Value_ResultSetReal(result, Room_ElementRuleGetId(args, kElementSprite));
  (void)self;
  (void)other;
}

// Sets the image index and, for a sprite whose sequence has frame keyframes, moves the playback
// head to match. Both have to change together, or the head would still point at the old frame.
BW_LAYER_BUILTIN(F_layer_sprite_index) {
  Value_ResultSetReal(result, 0);
  if (!Room_ElementRuleCount(argc, 2, "layer_sprite_index")) return;
  auto* e = static_cast<SpriteElement*>(Room_ElementArgFindKind(args, 0, kElementSprite));
  if (e == nullptr) return;
  float value = Arg_GetFloat(args, 1);
  // Without frame keyframes the value is stored as the script gave it, neither wrapped nor
  // clamped, and the head position is left alone.
  if (const IKeyframeStore* frames = SpriteFrames(e->sprite)) {
    const int32_t count = frames->GetKeyframeCount();
    value = Sprite_FloatWrap(value, static_cast<float>(count));
    // A value that is not finite stays off the keyframes.
    if (std::isfinite(value)) {
      // The whole part picks the keyframe and the fraction picks the place inside it. For 2.25,
      // with keyframe 2 starting at frame 4 and lasting 2, the head goes to 4 + 0.25 * 2 = 4.5.
      // Converting NaN or infinity to an integer is undefined in C++, hence the finite test above.
      int32_t k = static_cast<int32_t>(std::floor(value));
      // The two clamps keep the index within the keyframe list even if rounding leaves the wrapped
      // value equal to the count: with 5 keyframes, 5.0 becomes index 4.
      if (k >= count) k = count - 1;
      if (k < 0) k = 0;
      const auto* key = static_cast<const KeyframeBase*>(frames->keyframes[static_cast<size_t>(k)]);
      e->headPosition = key->frame + (value - std::floor(value)) * key->length;
    }
  }
  // Stored for a value that is not finite too; in that case the head position keeps its old value.
  e->imageIndex = value;
  (void)self;
  (void)other;
}

// These setters return -1 whether or not an element was changed, so a script cannot tell from the
// result. The getters answer -1 for a wrong argument count and a neutral value for an id that is
// no sprite: 1 for the scales, -1 for sprite and index, 0 for the others. An x of 0 can therefore
// mean a missing element. The blend is held unsigned, so it reads back as a number that is never
// negative.
BW_ELEMENT_SETTER(layer_sprite_change, SpriteElement, kElementSprite, e->sprite = Arg_GetInt32(args, 1))
BW_ELEMENT_SETTER(layer_sprite_speed, SpriteElement, kElementSprite, e->imageSpeed = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_sprite_xscale, SpriteElement, kElementSprite, e->xscale = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_sprite_yscale, SpriteElement, kElementSprite, e->yscale = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_sprite_angle, SpriteElement, kElementSprite, e->angle = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_sprite_blend, SpriteElement, kElementSprite,
                  e->blend = static_cast<uint32_t>(Arg_GetInt32(args, 1)))
BW_ELEMENT_SETTER(layer_sprite_alpha, SpriteElement, kElementSprite, e->alpha = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_sprite_x, SpriteElement, kElementSprite, e->x = Arg_GetFloat(args, 1))
BW_ELEMENT_SETTER(layer_sprite_y, SpriteElement, kElementSprite, e->y = Arg_GetFloat(args, 1))
BW_ELEMENT_GETTER(layer_sprite_get_sprite, SpriteElement, kElementSprite, -1, e->sprite)
BW_ELEMENT_GETTER(layer_sprite_get_index, SpriteElement, kElementSprite, -1, e->imageIndex)
BW_ELEMENT_GETTER(layer_sprite_get_speed, SpriteElement, kElementSprite, 0, e->imageSpeed)
BW_ELEMENT_GETTER(layer_sprite_get_xscale, SpriteElement, kElementSprite, 1, e->xscale)
BW_ELEMENT_GETTER(layer_sprite_get_yscale, SpriteElement, kElementSprite, 1, e->yscale)
BW_ELEMENT_GETTER(layer_sprite_get_angle, SpriteElement, kElementSprite, 0, e->angle)
BW_ELEMENT_GETTER(layer_sprite_get_blend, SpriteElement, kElementSprite, 0, static_cast<double>(e->blend))
BW_ELEMENT_GETTER(layer_sprite_get_alpha, SpriteElement, kElementSprite, 0, e->alpha)
BW_ELEMENT_GETTER(layer_sprite_get_x, SpriteElement, kElementSprite, 0, e->x)
BW_ELEMENT_GETTER(layer_sprite_get_y, SpriteElement, kElementSprite, 0, e->y)

// ---- tile elements ----

BW_LAYER_BUILTIN(F_layer_tile_create) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 8, "layer_tile_create")) return;
  CRoom* room = Layer_GetTargetRoom();
  RoomLayer* layer = room != nullptr ? Room_LayerArgFind(room, args, 0) : nullptr;
  if (layer == nullptr) {
    // A missing layer is printed to the console here, where layer_sprite_create reports a runtime
    // error; the result stays -1.
    Value_MainConsolePrintf("layer_tile_create() - could not find specified layer in current room\n");
    return;
  }
  TileElement* e = ElementPool_TakeTile();
  // The script's order is layer, x, y, sprite, left, top, width, height. The last four select the
  // part of the sprite and are stored as given, without a check against the sprite's size.
  e->sprite = Arg_GetInt32(args, 3);
  e->x = Arg_GetFloat(args, 1);
  e->y = Arg_GetFloat(args, 2);
  e->left = Arg_GetInt32(args, 4);
  e->top = Arg_GetInt32(args, 5);
  e->width = Arg_GetInt32(args, 6);
  e->height = Arg_GetInt32(args, 7);
  // A new tile starts visible whatever state the pool's record came in; layer_tile_visible can
  // change it later.
  e->visible = true;
  Value_ResultSetReal(result, Room_ElementRuleAttach(room, layer, e));
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_tile_destroy) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 1, "layer_tile_destroy")) return;
  Room_ElementRuleDestroy(args);
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_tile_exists) {
  Value_ResultSetReal(result, 0);
  if (argc < 1 || argc > 2) {
    Runtime_ReportError("layer_tile_exists() - takes one or two parameters");
    return;
  }
  // With one argument the id is looked up in the target room without naming a layer or a kind, so
  // an element that is not a tile also answers 1. The form with two arguments takes a layer and an
  // id and answers 1 only for a tile.
  if (argc == 1) {
    CRoom* room = Layer_GetTargetRoom();
    Value_ResultSetReal(result, Room_ElementArgFind(room, args, 0) != nullptr ? 1 : 0);
    return;
  }
  Value_ResultSetReal(result, Room_ElementRuleExists(args, kElementTile));
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_tile_region) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 5, "layer_tile_region")) return;
  // The four numbers are read and stored together, and only when the id names a tile; for another
  // id the call changes nothing and still returns -1.
  if (auto* e = static_cast<TileElement*>(Room_ElementArgFindKind(args, 0, kElementTile))) {
    e->left = Arg_GetInt32(args, 1);
    e->top = Arg_GetInt32(args, 2);
    e->width = Arg_GetInt32(args, 3);
    e->height = Arg_GetInt32(args, 4);
  }
  (void)self;
  (void)other;
}

BW_LAYER_BUILTIN(F_layer_tile_get_region) {
  Value_ResultSetReal(result, -1);
  if (!Room_ElementRuleCount(argc, 1, "layer_tile_get_region")) return;
  // The array has the order that layer_tile_region takes after the id, so its entries can be
  // passed straight back. When the id names no tile the result stays the number -1, so a script
  // has to check for that before indexing it.
  if (auto* e = static_cast<TileElement*>(Room_ElementArgFindKind(args, 0, kElementTile)))
    Base_ResultSetRealArray(result, {e->left, e->top, e->width, e->height});
  (void)self;
  (void)other;
}

// The family's other count errors quote the built-in's name.
#define BW_TILE_SETTER(fn, stmt)                                                          \
  BW_LAYER_BUILTIN(F_##fn) {                                                              \
    Value_ResultSetReal(result, -1);                                                         \
    if (argc != 2) {                                                                      \
      Runtime_ReportError("\"" #fn "\"() - wrong number of arguments");                   \
      return;                                                                             \
    }                                                                                     \
    if (auto* e = static_cast<TileElement*>(Room_ElementArgFindKind(args, 0, kElementTile))) { \
      stmt;                                                                               \
    }                                                                                     \
    (void)self;                                                                           \
    (void)other;                                                                          \
  }
// The result is set up to three times: -1 holds for a wrong count, the missing value for an id
// that is no tile, and the field otherwise. The expression uses the local name e and is evaluated
// only when the element was found.
#define BW_TILE_GETTER(fn, missing, expr)                                                 \
  BW_LAYER_BUILTIN(F_##fn) {                                                              \
    Value_ResultSetReal(result, -1);                                                         \
    if (argc != 1) {                                                                      \
      Runtime_ReportError("\"" #fn "\"() - wrong number of arguments");                   \
      return;                                                                             \
    }                                                                                     \
    Value_ResultSetReal(result, (missing));                                                  \
    if (auto* e = static_cast<TileElement*>(Room_ElementArgFindKind(args, 0, kElementTile)))   \
      Value_ResultSetReal(result, (expr));                                                   \
    (void)self;                                                                           \
    (void)other;                                                                          \
  }

namespace {
// A value that is not a number counts as visible.
bool TileVisible(const RValue* v) {
  // The kind is tested before the read, so a value that is not a number never reaches
  // Arg_GetFloat. The index 0 below is right because the caller passes the address of its second
  // argument. The number is compared as a float, so 0.25 and -1 both count as visible and only
  // zero hides the tile.
  if (!Value_KindIsNumberLike(v->Kind())) return true;
  return Arg_GetFloat(v, 0) != 0;
}
}  // namespace

// For an id that is no tile, the getters in this list give -1 for the sprite, 1 for the scales and
// 0 for the rest, so a missing tile reads as not visible. The visible getter turns the flag into 1
// or 0 for the script.
BW_TILE_SETTER(layer_tile_change, e->sprite = Arg_GetInt32(args, 1))
BW_TILE_SETTER(layer_tile_visible, e->visible = TileVisible(&args[1]))
BW_TILE_SETTER(layer_tile_x, e->x = Arg_GetFloat(args, 1))
BW_TILE_SETTER(layer_tile_y, e->y = Arg_GetFloat(args, 1))
BW_TILE_SETTER(layer_tile_xscale, e->xscale = Arg_GetFloat(args, 1))
BW_TILE_SETTER(layer_tile_yscale, e->yscale = Arg_GetFloat(args, 1))
BW_TILE_SETTER(layer_tile_blend, e->blend = static_cast<uint32_t>(Arg_GetInt32(args, 1)))
BW_TILE_SETTER(layer_tile_alpha, e->alpha = Arg_GetFloat(args, 1))
BW_TILE_GETTER(layer_tile_get_sprite, -1, e->sprite)
BW_TILE_GETTER(layer_tile_get_visible, 0, e->visible ? 1 : 0)
BW_TILE_GETTER(layer_tile_get_x, 0, e->x)
BW_TILE_GETTER(layer_tile_get_y, 0, e->y)
BW_TILE_GETTER(layer_tile_get_xscale, 1, e->xscale)
BW_TILE_GETTER(layer_tile_get_yscale, 1, e->yscale)
BW_TILE_GETTER(layer_tile_get_blend, 0, static_cast<double>(e->blend))
BW_TILE_GETTER(layer_tile_get_alpha, 0, e->alpha)

}  // namespace bw
