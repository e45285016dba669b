// Stand-in until runner/room builds the layers (see layers_standin.h).
#include "runner/room/layers_standin.h"

#include <strings.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "runner/io/buffer.h"
#include "runner/room/room.h"
#include "runner/value/object_container.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/script_array.h"
#include "runner/instance/instance.h"
#include "runner/value/shared_string.h"

namespace bw::layers_standin_detail {
// Layers are not collected objects: an effect a layer holds is pinned in the global object
// container while at least one layer holds it.
std::map<VxObjectBase*, int32_t>& EffectPins() {
  // Each count is the number of pins taken on an object, and an entry exists only while its count
  // is at least 1. Pin and Unpin are the two users of the map.
  static std::map<VxObjectBase*, int32_t> pins;
  return pins;
}
// The map's operator[] inserts a zero count for an object not seen before, so the post-increment
// reads 0 on the first pin alone. With two layers holding one effect, 0 to 1 adds it to the global
// container and 1 to 2 leaves the container as it is.
void Pin(const RValue& v) {
  if (v.Kind() != KIND_OBJECT || v.obj == nullptr) return;
  if (EffectPins()[v.obj]++ == 0) GlobalObjectContainer_Add(v.obj);
}
// Mirror of Pin: going from 2 to 1 keeps the object in the container, going from 1 to 0 takes it
// out and erases the entry. Values that are not objects and objects without an entry are ignored.
void Unpin(const RValue& v) {
  if (v.Kind() != KIND_OBJECT || v.obj == nullptr) return;
  auto it = EffectPins().find(v.obj);
  if (it == EffectPins().end()) return;
  if (--it->second == 0) {
    GlobalObjectContainer_Remove(v.obj);
    EffectPins().erase(it);
  }
}
}  // namespace bw::layers_standin_detail

void RoomLayer::SetEffect(const RValue& value) {
  namespace d = bw::layers_standin_detail;
  RValue copy;
  RValue_CopyInit(&copy, &value);
  // The new value is pinned before the old one is unpinned. When both are the same object the
  // count goes 1, 2, 1; in the other order it would touch 0 and the object would leave the
  // container in between.
  d::Pin(copy);
  d::Unpin(effect);
  RValue_ReleaseIfRef(&effect);
  effect = copy;
}

CRoom* Layer_GetTargetRoom() { return bw::g_currentRoom; }

RoomLayer* RoomLayers_FindLayerByName(CRoom* room, const char* name) {
  if (room == nullptr || name == nullptr) return nullptr;
  for (RoomLayer* l = room->firstLayer; l != nullptr; l = l->next) {
    if (strcasecmp(l->name.c_str(), name) == 0) return l;
  }
  return nullptr;
}

RoomLayer* RoomLayers_FindLayerById(CRoom* room, int32_t id) {
  if (room == nullptr) return nullptr;
  for (RoomLayer* l = room->firstLayer; l != nullptr; l = l->next) {
    if (l->id == id) return l;
  }
  return nullptr;
}

bool RoomLayer_Exists(int32_t layerId) {
  return RoomLayers_FindLayerById(bw::g_currentRoom, layerId) != nullptr;
}
void RoomLayer_RemoveInstance(CInstance* inst) { inst->instanceFlags &= ~0x400u; }
void RoomLayer_AddInstance(CInstance* inst, int32_t) { inst->instanceFlags |= 0x400u; }

RoomLayer* bw::RoomLayers_AddForTests(CRoom* room, int32_t id, const char* name, int32_t depth) {
  auto* layer = new RoomLayer();
  layer->id = id;
  layer->name = name;
  layer->depth = depth;
  // The cursor is the address of a link, not of a layer, so inserting at the head, in the middle
  // or at the end is the same two writes. The <= steps past equal depths: a new 100 in a list of
  // 0, 100, 200 lands between 100 and 200.
  RoomLayer** at = &room->firstLayer;
  while (*at != nullptr && (*at)->depth <= depth) at = &(*at)->next;
  layer->next = *at;
  *at = layer;
  return layer;
}

void bw::RoomLayers_DestroyAll(CRoom* room) {
  RValue undefined;
  undefined.flags = 0;
  InitUndefined(&undefined);
  while (RoomLayer* l = room->firstLayer) {
    room->firstLayer = l->next;
    // Releases the layer's pin before the record is deleted; otherwise the count would go on
    // including a layer that no longer exists.
    l->SetEffect(undefined);
    while (LayerElement* e = l->firstElement) {
      l->firstElement = e->next;
      delete e;
    }
    delete l;
  }
  room->effectLayers.clear();
}

namespace bw {
void RoomLayers_BuildForRoom(CRoom*) {}
void RoomLayers_EndRoom(CRoom*) {}
void RoomLayers_AddInstance(CRoom*, CInstance* inst) { inst->instanceFlags |= 0x400u; }
void RoomLayers_AddInstanceToLayer(CRoom*, RoomLayer*, CInstance* inst) {
  inst->instanceFlags |= 0x400u;
}
void RoomLayers_RefreshInstanceElement(CRoom*, CInstance*) {}
}  // namespace bw

namespace bw::layers_standin_detail {
// Reads with a sticky failure flag: after the first failed read the readers return zero or false
// without touching the buffer, so a caller can read a long run of fields and test ok afterwards.
struct StateReader {
  IBuffer* b;
  bool ok = true;
  double Number(int32_t type) {
    // The buffer's own scratch value receives the read, so the next read overwrites it; the number
    // is handed back by value for that reason.
    RValue& v = b->m_Scratch;
    if (!ok || b->Read(type, v) != 0) return ok = false, 0.0;
    if (v.Kind() == KIND_INT32) return v.i32;
    if (v.Kind() == KIND_INT64) return static_cast<double>(v.i64);
    if (v.Kind() != KIND_REAL) return ok = false, 0.0;
    return v.real;
  }
  // Passing through a double loses nothing here, since a double holds any 32-bit integer exactly,
  // signed or unsigned.
  int32_t Int() { return static_cast<int32_t>(Number(buffer_s32)); }
  float Float() { return static_cast<float>(Number(buffer_f32)); }
  uint32_t Word() { return static_cast<uint32_t>(Number(buffer_u32)); }
  // A text; null (kept apart from the empty text) when the stream wrote none.
  bool Text(std::string* out) {
    char* t = ok ? b->ReadStringCopy() : nullptr;
    if (t == nullptr) return ok = false;
    // A text of the single byte 4 marks an absent one: the output becomes empty and the result is
    // false, but ok stays true. A null copy also returns false, and clears ok.
    const bool present = !(t[0] == 4 && t[1] == 0);
    *out = present ? t : "";
    std::free(t);
    return present;
  }
  // Counts of elements: each takes more than 4 bytes of what is left.
  int32_t Count() {
    // With 40 bytes left, 10 is the highest count accepted. A negative or larger one fails the
    // reader and gives 0, so the caller's loop does not start.
    const int32_t n = Int();
    if (n < 0 || n > (b->m_Size - b->m_Position) / 4) ok = false;
    return ok ? n : 0;
  }
};
}  // namespace bw::layers_standin_detail

bool bw::RoomLayers_ReadLayerState(CRoom* room, IBuffer* buffer) {
  layers_standin_detail::StateReader r{buffer};
  auto layer = std::make_unique<RoomLayer>();
  layer->id = r.Int();
  r.Text(&layer->name);
  layer->depth = r.Int();
  layer->xoffset = r.Float();
  layer->yoffset = r.Float();
  layer->hspeed = r.Float();
  layer->vspeed = r.Float();
  layer->visible = r.Int() != 0;
  layer->autoCreated = r.Int() != 0;
  // These are stored as plain integers. The effect is written directly instead of through
  // SetEffect because a number is not an object and needs no pin.
  for (RValue* v : {&layer->beginScript, &layer->endScript, &layer->effect}) {
    RValue_InitRealFromInt(v, r.Int());
  }
  layer->shaderIndex = r.Int();
  // Points at the link to fill next, so elements are appended in stream order without walking the
  // list.
  LayerElement** tail = &layer->firstElement;
  // The order of the groups in the stream: backgrounds, tilemaps, sprites, tiles, each led by its
  // own count.
  for (int32_t kind : {1, 5, 4, 7}) {
    const int32_t n = r.Count();
    for (int32_t i = 0; i < n && r.ok; ++i) {
      auto* e = new LayerElement();
      e->kind = kind;
      *tail = e;
      tail = &e->next;
      if (kind == 1) {
        e->visible = r.Int() != 0;
        e->foreground = r.Int() != 0;
        e->asset = r.Int();
        e->htiled = r.Int() != 0;
        e->vtiled = r.Int() != 0;
        e->xscale = r.Float();
        e->yscale = r.Float();
        e->stretch = r.Int() != 0;
        e->blend = r.Int();
        e->alpha = r.Float();
        e->imageIndex = r.Float();
        e->imageSpeed = r.Float();
        e->speedType = r.Int();
      } else if (kind == 5) {
        e->asset = r.Int();
        e->hasName = r.Text(&e->name);
        e->x = r.Float();
        e->y = r.Float();
        e->width = r.Int();
        e->height = r.Int();
        e->animationFrame = r.Float();
        // Negative sides count as 0, and the product is taken in 64 bits: 70000 x 70000 is
        // 4,900,000,000, which would overflow 32.
        const int64_t cells = int64_t{e->width > 0 ? e->width : 0} * (e->height > 0 ? e->height : 0);
        // A cell is reckoned at 4 bytes at least, so sizes the remaining data cannot fill are
        // refused before the resize allocates for them.
        if (cells > (buffer->m_Size - buffer->m_Position) / 4) r.ok = false;
        if (r.ok) e->cells.resize(static_cast<size_t>(cells));
        for (uint32_t& c : e->cells) c = r.Word();
        e->tileMask = r.Word();
      } else if (kind == 4) {
        e->asset = r.Int();
        e->imageSpeed = r.Float();
        e->speedType = r.Int();
        e->xscale = r.Float();
        e->yscale = r.Float();
        e->angle = r.Float();
        e->blend = static_cast<int32_t>(r.Word());
        e->alpha = r.Float();
        e->x = r.Float();
        e->y = r.Float();
      } else {
        e->visible = r.Int() != 0;
        e->asset = r.Int();
        e->x = r.Float();
        e->y = r.Float();
        e->width = r.Int();
        e->height = r.Int();
        e->xscale = r.Float();
        e->yscale = r.Float();
        // Read and dropped, to keep the position in step with the fields that follow.
        r.Float();
        e->blend = static_cast<int32_t>(r.Word());
        e->alpha = r.Float();
        e->xo = r.Int();
        e->yo = r.Int();
      }
    }
  }
  // Filed after the layers of equal depth.
  RoomLayer** at = &room->firstLayer;
  while (*at != nullptr && (*at)->depth <= layer->depth) at = &(*at)->next;
  layer->next = *at;
  *at = layer.release();
  // The layer is in the room's list even when this is false, holding whatever was read until then,
  // and RoomLayers_DestroyAll frees it like the others.
  return r.ok;
}
