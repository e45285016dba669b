// Layers from room data (checked against the file as they are read), the run-length tile data,
// layer copies between rooms, and giving elements their run-time resources at room start.
#include "runner/room/layer_room_data.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "runner/draw/particles/effects/particle_assets.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/game_data_view.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_instances.h"
#include "runner/layers/layer_records.h"
#include "runner/room/layer_script_instance.h"
#include "runner/base/room.h"
#include "runner/tiles/tilemap_cell_cache.h"
#include "runner/sequence/sequence_events.h"
#include "runner/sequence/sequence_instance.h"
#include "runner/sequence/sequence_model.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// The cells a packed tilemap describes are decoded from at most the bytes up to the end of the
// image; the reader never follows more.
struct LayerReader {
  // Offsets count from the start of the image. The chunk is held by reference, so a reader must
  // not outlive the load that made it.
  const ChunkView& c;
  const uint8_t* image;
  const char* Text(uint32_t at) const {
    const uint32_t off = c.U32(at);
    return off == 0 ? nullptr : c.String(off);
  }
  int32_t I32(uint32_t at) const { return c.I32(at); }
  uint32_t U32(uint32_t at) const { return c.U32(at); }
  float F32(uint32_t at) const { return c.F32(at); }
  // A list: count and entries in the file; 0 when the offset is 0.
  uint32_t List(uint32_t list) const {
    if (list == 0) return 0;
    const uint32_t n = c.U32(list);
    // The whole entry table is checked once here, in 64 bits so that a huge count cannot wrap
    // round to a small size. Entry builds on this and adds only the check of the record an entry
    // points to.
    c.NeedList(uint64_t{list} + 4, uint64_t{n} * 4, "a layer's list");
    return n;
  }
  // The index must be below the count List returned. An entry of 0 comes back as 0 for the caller
  // to skip; any other has its full record size checked before a field is read.
  uint32_t Entry(uint32_t list, uint32_t i, uint32_t size) const {
    const uint32_t at = c.U32(uint64_t{list} + 4 + 4 * uint64_t{i});
    if (at != 0) c.Record(at, size);
    return at;
  }
};

// The low 24 bits are the blend colour and the top byte is the alpha: 0x80FF0000 gives blend
// 0xFF0000 and alpha 128/255, about 0.5.
void SetColour(uint32_t colour, uint32_t* blend, float* alpha) {
  *blend = colour & 0xFFFFFFu;
  *alpha = static_cast<float>(colour >> 24) / 255.0f;
}

// The longer text has to be tested first, because "gui_gui_layer" also contains "gui_layer" and
// would otherwise give 2 instead of 4. The match is anywhere in the name, and a layer without a
// name counts as an ordinary one.
int32_t DrawPassBitsFor(const char* name) {
  if (name == nullptr) return 1;
  if (std::strstr(name, "gui_gui_layer") != nullptr) return 4;
  if (std::strstr(name, "gui_layer") != nullptr) return 2;
  return 1;
}

// The effect parameters: runs of equal names become one parameter each; texts naming images
// and entries without a name or a value are left out.
LayerEffectInfo* ReadEffect(const LayerReader& r, const char* type, uint32_t params, uint32_t at) {
  // A damaged parameter throws: the half-read description is freed with it.
  auto info = std::make_unique<LayerEffectInfo>();
  info->typeName = type;
  LayerEffectParam* run = nullptr;
  for (uint32_t p = 0; p < params; ++p) {
    // Each parameter takes 12 bytes: a kind, the offset of its name and the offset of its value.
    // ReadLayer has checked the whole run of them before calling.
    const uint32_t e = at + 12 * p;
    const int32_t kind = r.I32(e);
    const char* name = r.Text(e + 4);
    const char* value = r.Text(e + 8);
    if (name == nullptr || value == nullptr || std::strstr(value, ".png") != nullptr ||
        std::strstr(value, ".jpg") != nullptr)
      continue;
    // Only neighbours are joined: names A, A, B, A make three parameters. A skipped entry does not
    // end a run. The pointer is taken again after each append, since growing the vector may move
    // its contents.
    if (run == nullptr || run->name != name) {
      info->params.emplace_back();
      run = &info->params.back();
      run->name = name;
      run->type = kind == 2 ? 4 : 1;
    }
    if (kind == 0) {
      run->numbers.push_back(std::strtof(value, nullptr));
    } else if (kind == 1) {
      uint32_t rgba = 0;
      if (value[0] == '#') rgba = static_cast<uint32_t>(std::strtoul(value + 1, nullptr, 16));
      // A colour adds four numbers, lowest byte first: "#80FF0040" gives about 0.25, 0, 1 and 0.5.
      // A value that does not start with '#' still adds four zeros, so the count of numbers stays
      // the same.
      for (int b = 0; b < 4; ++b)
        run->numbers.push_back(value[0] == '#' ? static_cast<float>((rgba >> (8 * b)) & 0xFF) / 255.0f : 0.0f);
    } else if (kind == 2) {
      run->texts.emplace_back(value);
    }
  }
  return info.release();
}

// Element ids are not in the file; each element gets the next free one as it is read. With a null
// room the element is only linked into its layer, and ReadLayer files it in the room's maps later.
void Attach(CRoom* room, RoomLayer* layer, LayerElement* e) {
  e->id = Layers_RoomLayersNextElementId();
  RoomLayers_AttachElement(room, layer, e, false);
}

void ReadAssets(const LayerReader& r, CRoom* room, RoomLayer* layer, uint32_t data) {
  // An asset layer starts with five list offsets, one for each block below. Any of them may be 0,
  // which List turns into an empty list.
  r.c.Need(data, 20, "an asset layer");
  {  // legacy tiles
    const uint32_t list = r.U32(data);
    for (uint32_t i = 0, n = r.List(list); i < n; ++i) {
      const uint32_t at = r.Entry(list, i, 48);
      if (at == 0) continue;
      TileElement* t = ElementPool_TakeTile();
      t->visible = true;
      t->x = static_cast<float>(r.I32(at));
      t->y = static_cast<float>(r.I32(at + 4));
      t->sprite = r.I32(at + 8);
      t->left = r.I32(at + 12);
      t->top = r.I32(at + 16);
      t->width = r.I32(at + 20);
      t->height = r.I32(at + 24);
      // The 8 bytes at offsets 28 to 35 of a tile record are not read, so the scales start at 36
      // and not right after the height.
      t->xscale = r.F32(at + 36);
      t->yscale = r.F32(at + 40);
      SetColour(r.U32(at + 44), &t->blend, &t->alpha);
      Attach(room, layer, t);
    }
  }
  {  // sprites
    const uint32_t list = r.U32(data + 4);
    for (uint32_t i = 0, n = r.List(list); i < n; ++i) {
      const uint32_t at = r.Entry(list, i, 44);
      if (at == 0) continue;
      SpriteElement* s = ElementPool_TakeSprite();
      s->name = r.Text(at);
      s->sprite = r.I32(at + 4);
      s->x = static_cast<float>(r.I32(at + 8));
      s->y = static_cast<float>(r.I32(at + 12));
      s->xscale = r.F32(at + 16);
      s->yscale = r.F32(at + 20);
      SetColour(r.U32(at + 24), &s->blend, &s->alpha);
      s->imageSpeed = r.F32(at + 28);
      s->speedType = r.I32(at + 32);
      // The frame shown and the playback head start from the same stored value.
      s->imageIndex = s->headPosition = r.F32(at + 36);
      s->angle = r.F32(at + 40);
      Attach(room, layer, s);
    }
  }
  {  // sequences
    const uint32_t list = r.U32(data + 8);
    for (uint32_t i = 0, n = r.List(list); i < n; ++i) {
      const uint32_t at = r.Entry(list, i, 44);
      if (at == 0) continue;
      // Only the description is read here. The running sequence instance is made by
      // RoomLayers_InstantiateElement.
      SequenceElement* s = ElementPool_TakeSequence();
      s->name = r.Text(at);
      s->sequence = r.I32(at + 4);
      s->x = static_cast<float>(r.I32(at + 8));
      s->y = static_cast<float>(r.I32(at + 12));
      s->xscale = r.F32(at + 16);
      s->yscale = r.F32(at + 20);
      SetColour(r.U32(at + 24), &s->blend, &s->alpha);
      s->speedScale = r.F32(at + 28);
      s->speedType = r.I32(at + 32);
      s->headPosition = r.F32(at + 36);
      s->angle = r.F32(at + 40);
      Attach(room, layer, s);
    }
  }
  {  // particle systems
    const uint32_t list = r.U32(data + 12);
    for (uint32_t i = 0, n = r.List(list); i < n; ++i) {
      const uint32_t at = r.Entry(list, i, 32);
      if (at == 0) continue;
      ParticleSystemElement* p = ElementPool_TakeParticleSystem();
      p->name = r.Text(at);
      p->asset = r.I32(at + 4);
      p->x = static_cast<float>(r.I32(at + 8));
      p->y = static_cast<float>(r.I32(at + 12));
      p->xscale = r.F32(at + 16);
      p->yscale = r.F32(at + 20);
      SetColour(r.U32(at + 24), &p->blend, &p->alpha);
      p->angle = r.F32(at + 28);
      Attach(room, layer, p);
    }
  }
  {  // texts
    const uint32_t list = r.U32(data + 16);
    for (uint32_t i = 0, n = r.List(list); i < n; ++i) {
      const uint32_t at = r.Entry(list, i, 68);
      if (at == 0) continue;
      TextElement* t = ElementPool_TakeText();
      t->name = r.Text(at);
      t->x = static_cast<float>(r.I32(at + 4));
      t->y = static_cast<float>(r.I32(at + 8));
      t->font = r.I32(at + 12);
      t->xscale = r.F32(at + 16);
      t->yscale = r.F32(at + 20);
      t->angle = r.F32(at + 24);
      SetColour(r.U32(at + 28), &t->blend, &t->alpha);
      t->xorigin = r.F32(at + 32);
      t->yorigin = r.F32(at + 36);
      t->text = r.Text(at + 40);
      t->alignment = r.U32(at + 44);
      t->charSpacing = r.F32(at + 48);
      t->lineSpacing = r.F32(at + 52);
      t->frameWidth = r.F32(at + 56);
      t->frameHeight = r.F32(at + 60);
      t->wrap = r.U32(at + 64) != 0;
      Attach(room, layer, t);
    }
  }
}

void ReadLayer(const LayerReader& r, CRoom* room, uint32_t at) {
  // This covers the fixed 48 bytes; the effect parameters and the type's own data follow them and
  // are checked separately once their sizes are known.
  r.c.Record(at, 48);
  RoomLayer* layer = ElementPool_TakeLayer();
  std::unique_ptr<RoomLayer, void (*)(RoomLayer*)> hold(layer, [](RoomLayer* l) {
    // A damaged record ends the load: the half-read layer goes back with its elements.
    while (LayerElement* e = l->firstElement) RoomLayers_DestroyElement(nullptr, l, e, false);
    Layers_FreeParts(l);
    Layers_ElementPoolReturnLayer(l);
  });
  layer->name = r.Text(at);
  layer->drawPassBits = DrawPassBitsFor(layer->name);
  layer->id = r.I32(at + 4);
  const int32_t type = r.I32(at + 8);
  layer->depth = r.I32(at + 12);
  layer->xoffset = r.F32(at + 16);
  layer->yoffset = r.F32(at + 20);
  layer->hspeed = r.F32(at + 24);
  layer->vspeed = r.F32(at + 28);
  layer->visible = r.U32(at + 32) != 0;
  layer->effectEnabled = layer->effectToBeEnabled = r.U32(at + 36) != 0;
  const char* effectType = r.Text(at + 40);
  const uint32_t params = r.U32(at + 44);
  r.c.NeedList(uint64_t{at} + 48, uint64_t{params} * 12, "a layer's effect parameters");
  // The type's data begins right after the parameters: a layer at 1000 with 2 parameters has its
  // data at 1000 + 48 + 24 = 1072.
  const uint32_t data = at + 48 + 12 * params;
  if (effectType != nullptr) layer->effectInfo = ReadEffect(r, effectType, params, at + 48);
  // Elements go into the layer before it joins the room: they are filed in the room's maps
  // once the layer is placed.
  switch (type) {
    case 1: {
      r.c.Need(data, 40, "a background layer");
      BackgroundElement* b = ElementPool_TakeBackground();
      // The settings live in a block of their own, which a background element may lack;
      // CopyElement tests for that.
      b->data = new BackgroundData();
      BackgroundData& d = *b->data;
      d.visible = r.U32(data) != 0;
      d.foreground = r.U32(data + 4) != 0;
      d.sprite = r.I32(data + 8);
      d.htiled = r.U32(data + 12) != 0;
      d.vtiled = r.U32(data + 16) != 0;
      d.stretch = r.U32(data + 20) != 0;
      SetColour(r.U32(data + 24), &d.blend, &d.alpha);
      d.imageIndex = r.F32(data + 28);
      d.imageSpeed = r.F32(data + 32);
      d.speedType = r.I32(data + 36);
      b->name = layer->name;
      Attach(nullptr, layer, b);
      break;
    }
    case 2: {
      const uint32_t n = r.U32(data);
      r.c.NeedList(uint64_t{data} + 4, uint64_t{n} * 4, "an instance layer's ids");
      // Only the ids are stored, because the instances need not exist yet. BindInstanceElement
      // joins each element to its instance when the room's elements are instantiated.
      for (uint32_t i = 0; i < n; ++i) {
        InstanceElement* e = ElementPool_TakeInstance();
        e->instanceId = r.I32(data + 4 + 4 * i);
        Attach(nullptr, layer, e);
      }
      break;
    }
    case 3: ReadAssets(r, nullptr, layer, data); break;
    case 4: {
      r.c.Need(data, 12, "a tile layer");
      const int32_t tileset = r.I32(data);
      // A layer without a tileset still joins the room, just with no tilemap element in it.
      if (tileset < 0) break;
      TilemapElement* t = ElementPool_TakeTilemap();
      t->tileset = tileset;
      t->width = r.I32(data + 4);
      t->height = r.I32(data + 8);
      // The product is taken in 64 bits, so two large sizes cannot overflow into a small cell
      // count. The element is not attached yet, so the guard above would not return it to the
      // pool; that is done by hand before the failure is raised.
      if (t->width < 0 || t->height < 0 || int64_t{t->width} * t->height > kMaxTilemapCells) {
        Layers_ElementPoolReturn(t);
        r.c.Fail("a tile layer's size is out of range");
      }
      // The tiles stay packed and are read in place, so the image must outlive the packed pointer.
      // The length is everything up to the end of the image, not the size of this map's data;
      // decoding stops by the cell count instead.
      t->packed = r.image + data + 12;
      t->packedLength = r.c.ImageSize() - (data + 12);
      t->name = layer->name;
      Attach(nullptr, layer, t);
      break;
    }
    // Other types bring no elements of their own, and the layer is kept with whatever effect it
    // has.
    default: break;
  }
  if (type == 6 && layer->effectInfo != nullptr) layer->effectInfo->singleLayerOnly = false;
  // From here on the room owns the layer, so the guard must let go before the insertion; otherwise
  // it would destroy a layer that the room still links.
  hold.release();
  Layers_InsertByDepth(room, layer);
  // Each element is filed by its own id, and an instance element also by its instance's id, so
  // that both lookups find what was attached without a room.
  for (LayerElement* e = layer->firstElement; e != nullptr; e = e->next) {
    room->elementIds.Insert(e->id, e);
    if (e->kind == kElementInstance)
      room->instanceElementIds.Insert(static_cast<InstanceElement*>(e)->instanceId, e);
  }
  RoomLayers_SetHighestLoadedLayerId(layer->id);
}

char* CopyText(const char* text) { return text != nullptr ? String_Duplicate(text) : nullptr; }

// A copy of one element of the source's layer, keeping its id; null for a background without
// settings.
LayerElement* CopyElement(const LayerElement* from) {
  LayerElement* to = nullptr;
  switch (from->kind) {
    case kElementBackground: {
      const auto* b = static_cast<const BackgroundElement*>(from);
      // The test comes before an element is taken from the pool, so nothing has to be given back.
      if (b->data == nullptr) return nullptr;
      BackgroundElement* c = ElementPool_TakeBackground();
      c->data = new BackgroundData(*b->data);
      to = c;
      break;
    }
    case kElementInstance: {
      InstanceElement* c = ElementPool_TakeInstance();
      c->instanceId = static_cast<const InstanceElement*>(from)->instanceId;
      to = c;
      break;
    }
    case kElementOldTiles: to = ElementPool_TakeTileList(); break;
    case kElementSprite: {
      SpriteElement* c = ElementPool_TakeSprite();
      *c = *static_cast<const SpriteElement*>(from);
      to = c;
      break;
    }
    case kElementTilemap: {
      const auto* t = static_cast<const TilemapElement*>(from);
      TilemapElement* c = ElementPool_TakeTilemap();
      *c = *t;
      // The assignment above also copied the source's pointers. They are cleared first, as the two
      // elements must not share one cell block that Room_TilemapResize may delete.
      c->packed = nullptr;
      c->packedLength = 0;
      c->cells = nullptr;
      const int64_t n = int64_t{t->width > 0 ? t->width : 0} * (t->height > 0 ? t->height : 0);
      if (t->cells != nullptr || t->packed != nullptr) {
        // The copy always gets unpacked cells, even when the source is still packed, and the
        // source itself stays as it is. The block is zeroed, so cells that damaged data does not
        // describe are 0, and it has at least one cell so that an empty map still has a block.
        c->cells = new uint32_t[static_cast<size_t>(n > 0 ? n : 1)]();
        if (t->cells != nullptr)
          std::memcpy(c->cells, t->cells, static_cast<size_t>(n) * 4);
        else
          RoomLayers_DecodeTiles(t->packed, t->packedLength, c->cells, static_cast<int32_t>(n));
      }
      to = c;
      break;
    }
    case kElementParticleSystem: {
      ParticleSystemElement* c = ElementPool_TakeParticleSystem();
      *c = *static_cast<const ParticleSystemElement*>(from);
      to = c;
      break;
    }
    case kElementTile: {
      TileElement* c = ElementPool_TakeTile();
      *c = *static_cast<const TileElement*>(from);
      to = c;
      break;
    }
    case kElementSequence: {
      SequenceElement* c = ElementPool_TakeSequence();
      *c = *static_cast<const SequenceElement*>(from);
      // The running instance belongs to the source element; the copy starts with none and gets its
      // own when it is instantiated.
      c->instance = -1;
      to = c;
      break;
    }
    case kElementText: {
      const auto* t = static_cast<const TextElement*>(from);
      TextElement* c = ElementPool_TakeText();
      *c = *t;
      // Text the source owns is duplicated, so that each element has its own string to free; text
      // it does not own is shared.
      if (t->ownsText) c->text = CopyText(t->text);
      to = c;
      break;
    }
    default: return nullptr;
  }
  // Whole-element assignments above also brought over the source's links and state. These lines
  // put the common fields right for every kind: the copy is in no list, belongs to no layer and is
  // not instantiated, while its id stays that of the source.
  to->kind = from->kind;
  to->id = from->id;
  to->instantiated = false;
  to->layer = nullptr;
  to->next = to->prev = nullptr;
  to->ownsName = from->ownsName;
  to->name = from->ownsName ? CopyText(from->name) : from->name;
  return to;
}

// When the id is negative or names no instance, the element is left unbound and not instantiated,
// so a later call can try again. RoomLayers_InstantiateAll removes the elements that are still
// unbound.
void BindInstanceElement(CRoom* room, RoomLayer* layer, InstanceElement* e) {
  if (e->instanceId < 0) return;
  CInstance* inst = Instance_FindById(e->instanceId);
  if (inst == nullptr) return;
  // An instance has one element at a time. If it already sits on a layer, the older element bound
  // to it there is dropped before this one takes over, and the layer written into the instance
  // below replaces the old one.
  if (inst->HasFlag(INSTANCE_ON_LAYER) && inst->layer != -1) {
    RoomLayer* old = RoomLayers_FindLayerById(room, inst->layer);
    for (LayerElement* x = old != nullptr ? old->firstElement : nullptr; x != nullptr; x = x->next) {
      if (x == e || x->kind != kElementInstance || static_cast<InstanceElement*>(x)->instance != inst)
        continue;
      Layers_LayerUnlinkElement(x);
      room->elementIds.Remove(x->id);
      // The room remembers the element it found last. That memory has to be cleared before the
      // element goes back to the pool, or a later lookup could return a recycled one.
      if (room->lastFoundElement == x) room->lastFoundElement = nullptr;
      Layers_ElementPoolReturn(x);
      break;
    }
    // The instance's id may still lead to the older element in this map, so it is filed again for
    // the new one.
    room->instanceElementIds.Insert(e->instanceId, e);
  }
  e->instance = inst;
  inst->instanceFlags |= INSTANCE_ON_LAYER;
  inst->layer = layer->id;
  // The two flags follow the layer's draw-pass bits: 1 sets neither, 2 sets only INSTANCE_TREE_A,
  // and 4 sets both.
  inst->SetFlag(INSTANCE_TREE_A, layer->drawPassBits != 1);
  inst->SetFlag(INSTANCE_TREE_B, layer->drawPassBits == 4);
  e->instantiated = true;
}

}  // namespace
}  // namespace bw

using bw::Layers_LayerUnlinkElement;

// Layers are added to those the room already has; nothing is cleared first. A layer offset of 0 is
// skipped, and the pools are set up before the first layer or element is taken from them.
void bw::RoomLayers_BuildFromRoomData(CRoom* room, const ChunkView& c, uint32_t layerList) {
  if (room == nullptr || layerList == 0) return;
  bw::RoomLayers_InitPools();
  LayerReader r{c, c.Image()};
  const uint32_t n = r.List(layerList);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t at = c.U32(uint64_t{layerList} + 4 + 4 * uint64_t{i});
    if (at != 0) ReadLayer(r, room, at);
  }
}

namespace bw {
// Unpacks a stream of control bytes. With the top bit set, the low 7 bits plus one give how often
// the next 4-byte cell repeats; otherwise they give how many separate cells follow. So 0x82 and
// one cell fill three cells, and 0x02 is followed by two cells. Returns the number of bytes read.
// Cells the data does not describe are not written, so callers pass a zeroed block.
uint32_t RoomLayers_DecodeTiles(const uint8_t* source, uint32_t sourceLength, uint32_t* cells,
                                int32_t expected) {
  uint32_t at = 0;
  int64_t described = 0;
  auto word = [&](uint32_t* w) {
    // The position never passes the length, so this subtraction cannot wrap below zero. The bytes
    // are copied out because a cell may start at any address.
    if (sourceLength - at < 4) return false;
    std::memcpy(w, source + at, 4);
    at += 4;
    return true;
  };
  bool ended = false;
  while (described < expected && !ended) {
    if (at >= sourceLength) break;
    const uint8_t k = source[at++];
    uint32_t w;
    if (k & 0x80) {
      if (!word(&w)) break;
      for (int32_t n = (k & 0x7F) + 1; n > 0; --n, ++described) {
        // A run may go past the end: the extra cells are counted but not stored. With 5 cells
        // expected, a run of 8 writes 5 and ends with 8 described, which the message below reports
        // as a difference of -3.
        if (described < expected) cells[described] = w;
      }
    } else {
      for (int32_t n = k & 0x7F; n > 0; --n, ++described) {
        if (!word(&w)) {
          ended = true;
          break;
        }
        if (described < expected) cells[described] = w;
      }
    }
  }
  if (described != expected) {
    bw::Console_DebugPrintf("size mismatch got %d expected %d - sz=%d\n",
                            static_cast<int32_t>(described), expected,
                            static_cast<int32_t>(expected - described));
  }
  return at;
}
}  // namespace bw

// Gives the map a writable block of its own. A map that already has cells, or has no packed data,
// is left alone, so repeated calls cost nothing.
void bw::Room_TilemapEnsureOwnCells(TilemapElement* map) {
  if (map->cells != nullptr || map->packed == nullptr) return;
  bw::Tiles_TilemapCellsForgetMap(map);
  const int64_t n = int64_t{map->width > 0 ? map->width : 0} * (map->height > 0 ? map->height : 0);
  map->cells = new uint32_t[static_cast<size_t>(n > 0 ? n : 1)]();
  RoomLayers_DecodeTiles(map->packed, map->packedLength, map->cells, static_cast<int32_t>(n));
  // Clearing the packed pointer marks the map as unpacked; from now on only its own cells count.
  map->packed = nullptr;
  map->packedLength = 0;
}

// Keeps the cells that lie in both the old and the new size and fills the rest with 0. From 4 by 3
// to 6 by 2, the first four cells of two rows survive, the last two of each row are 0, and the
// third row is lost.
void bw::Room_TilemapResize(TilemapElement* map, int32_t newWidth, int32_t newHeight) {
  if (newWidth == map->width && newHeight == map->height) return;
  bw::Tiles_TilemapCellsForgetMap(map);
  // The old cells have to be unpacked while the map still has its old size, because the copy below
  // reads them with the old width.
  Room_TilemapEnsureOwnCells(map);
  if (newWidth < 2) newWidth = 1;
  if (newHeight < 2) newHeight = 1;
  // A size over the limit leaves the map's width, height and contents as they were, although its
  // cells are unpacked by now.
  if (int64_t{newWidth} * newHeight > kMaxTilemapCells) return;
  auto* block = new uint32_t[static_cast<size_t>(int64_t{newWidth} * newHeight)]();
  if (map->cells != nullptr) {
    const int32_t rows = newHeight < map->height ? newHeight : map->height;
    const int32_t cols = newWidth < map->width ? newWidth : map->width;
    // Rows are copied one by one because the row length changes: with widths 4 and 6, row 1 starts
    // at cell 4 in the old block and at cell 6 in the new one.
    for (int32_t y = 0; y < rows; ++y)
      std::memcpy(block + int64_t{y} * newWidth, map->cells + int64_t{y} * map->width,
                  size_t(cols > 0 ? cols : 0) * 4);
  }
  delete[] map->cells;
  map->cells = block;
  map->width = newWidth;
  map->height = newHeight;
}

namespace bw {
// The caller owns the result, which shares no object with the source; a null source gives null.
LayerEffectInfo* LayerEffectInfo_Copy(const LayerEffectInfo* source) {
  return source != nullptr ? new LayerEffectInfo(*source) : nullptr;
}

// Gives an element its run-time part once; the instantiated flag turns repeated calls into no-ops
// until RoomLayers_ReleaseElement clears it.
void RoomLayers_InstantiateElement(CRoom* room, RoomLayer* layer, LayerElement* e) {
  if (room == nullptr || layer == nullptr || e == nullptr || e->instantiated) return;
  if (e->kind < kElementBackground || e->kind > kElementText) return;
  switch (e->kind) {
    // This returns early because binding can fail: BindInstanceElement sets the flag itself, and
    // only when the instance was found.
    case kElementInstance: bw::BindInstanceElement(room, layer, static_cast<InstanceElement*>(e)); return;
    case kElementParticleSystem: {
      // An element that names an asset gets a live system made from it, ending with the room.
      auto* p = static_cast<ParticleSystemElement*>(e);
      if (p->system == -1 && p->asset != -1) bw::Draw_PartSystemAssetInstantiate(p->asset, layer->id, false, p);
      break;
    }
    case kElementSequence: {
      auto* s = static_cast<SequenceElement*>(e);
      CSequenceInstance* instance = bw::Sequence_CreateInstance();
      if (instance == nullptr) {
        bw::Console_DebugPrintf("Couldn't create new sequence instance for layer element\n");
        return;
      }
      instance->sequence = s->sequence;
      instance->headPosition = instance->previousHeadPosition = s->headPosition;
      if (CSequence* sequence = bw::Sequence_Get(s->sequence)) {
        // The collector has to be told of a reference from the instance to the sequence made
        // outside script code. An unknown sequence index skips this and keeps the instance's own
        // speed scale.
        GC_WriteBarrier(instance, sequence);
        instance->speedScale = s->speedScale;
      }
      room->AddSequenceElementId(static_cast<uint32_t>(e->id));
      s->instance = instance->index;
      // The event comes last, when the room lists the element and the element names its instance,
      // so whatever it runs can already find both.
      bw::SequenceInstance_PerformEvent(instance, 0);
      break;
    }
    default: break;
  }
  e->instantiated = true;
}

// Works in three passes whose order matters: elements are bound to their instances, then instances
// still on no layer are given one, and last the elements that found no instance are removed.
void RoomLayers_InstantiateAll(CRoom* room) {
  if (room == nullptr) return;
  for (RoomLayer* l = room->firstLayer; l != nullptr; l = l->next) {
    for (LayerElement* e = l->firstElement; e != nullptr;) {
      LayerElement* next = e->next;  // binding may drop an older element of the instance
      RoomLayers_InstantiateElement(room, l, e);
      e = next;
    }
  }
  for (CInstance* inst : {room->firstActive, room->firstDeactivated}) {
    for (; inst != nullptr; inst = inst->roomNext) {
      // The flag was set by the binding pass for each instance with an element, so only instances
      // that no layer mentions are added here.
      if (!inst->HasFlag(bw::INSTANCE_ON_LAYER)) bw::RoomLayers_AddInstance(room, inst);
    }
  }
  for (RoomLayer* l = room->firstLayer; l != nullptr;) {
    RoomLayer* nextLayer = l->next;
    // The id is kept because removing an element may take the layer with it; looking the id up
    // afterwards tells whether the layer pointer can still be used. The next layer is saved
    // beforehand for the same reason.
    const int32_t layerId = l->id;
    for (LayerElement* e = l->firstElement; e != nullptr;) {
      LayerElement* next = e->next;
      if (e->kind == kElementInstance && static_cast<InstanceElement*>(e)->instance == nullptr)
        bw::RoomLayers_RemoveElement(room, e->id, true, false);
      e = next;
      if (RoomLayers_FindLayerById(room, layerId) == nullptr) break;
    }
    if (RoomLayers_FindLayerById(room, layerId) != nullptr) {
      // Deactivated instances' elements go to the tail.
      for (LayerElement* e = l->lastElement; e != nullptr;) {
        LayerElement* prev = e->prev;
        const auto* ie = e->kind == kElementInstance ? static_cast<InstanceElement*>(e) : nullptr;
        if (ie != nullptr && ie->instance != nullptr &&
            ie->instance->HasFlag(bw::INSTANCE_DEACTIVATED)) {
          bw::Layers_LayerUnlinkElement(e);
          // The null room is enough, since the element is already in the room's maps and only its
          // place in the layer changes.
          bw::RoomLayers_AttachElement(nullptr, l, e, true);
        }
        e = prev;
      }
    }
    l = nextLayer;
  }
}

void RoomLayers_ReleaseElement(CRoom* room, LayerElement* e) {
  if (e == nullptr || !e->instantiated) return;
  if (e->kind == kElementInstance) {
    auto* ie = static_cast<InstanceElement*>(e);
    // The instance is looked up by id and not through the stored pointer, as it may have been
    // destroyed already.
    if (CInstance* inst = Instance_FindById(ie->instanceId)) {
      inst->instanceFlags &= ~(bw::INSTANCE_ON_LAYER | bw::INSTANCE_TREE_A | bw::INSTANCE_TREE_B);
      inst->layer = -1;
    }
    ie->instance = nullptr;
  } else if (e->kind == kElementSequence) {
    auto* s = static_cast<SequenceElement*>(e);
    if (room != nullptr) room->RemoveSequenceElementId(static_cast<uint32_t>(e->id));
    if (CSequenceInstance* instance = bw::SequenceInstance_Get(s->instance)) {
      // The event has to run before the instance is destroyed, since it works on that instance.
      bw::SequenceInstance_PerformEvent(instance, 12);
      bw::Sequence_DestroyInstance(instance);
    }
    s->instance = -1;
  }
  e->instantiated = false;
}

// The layers and elements themselves stay; only their run-time parts go, so the room can be
// instantiated again. The layer script state is forgotten even when the room is null.
void RoomLayers_ReleaseAll(CRoom* room) {
  if (room != nullptr) {
    for (RoomLayer* l = room->firstLayer; l != nullptr; l = l->next) {
      for (LayerElement* e = l->firstElement; e != nullptr; e = e->next) RoomLayers_ReleaseElement(room, e);
    }
  }
  bw::Base_LayerScriptForget();
}

void RoomLayers_CopyLayers(CRoom* target, const CRoom* source) {
  if (target == nullptr || source == nullptr) return;
  // The target loses its own layers before the source is read, so the two must be different rooms.
  bw::RoomLayers_DestroyAll(target);
  for (const RoomLayer* from = source->firstLayer; from != nullptr; from = from->next) {
    RoomLayer* l = bw::ElementPool_TakeLayer();
    l->id = from->id;
    l->depth = from->depth;
    l->drawPassBits = from->drawPassBits;
    l->xoffset = from->xoffset;
    l->yoffset = from->yoffset;
    l->hspeed = from->hspeed;
    l->vspeed = from->vspeed;
    l->visible = from->visible;
    l->SetBeginScript(from->beginScript);
    l->SetEndScript(from->endScript);
    l->effectEnabled = from->effectEnabled;
    l->effectToBeEnabled = from->effectToBeEnabled;
    l->SetEffect(from->effect);
    l->shaderIndex = from->shaderIndex;
    // The target keeps its own list of layers with an effect object, which copying the layer's
    // fields does not fill.
    if (from->effect.Kind() == KIND_OBJECT) target->AddEffectLayer(l->id);
    l->effectInfo = LayerEffectInfo_Copy(from->effectInfo);
    // The object the layer scripts run on is made only when a copied layer has a script.
    if (l->HasBeginScript() || l->HasEndScript()) bw::Room_LayerScriptEnsure();
    l->ownsName = from->ownsName;
    l->name = from->ownsName ? bw::CopyText(from->name) : from->name;
    for (const LayerElement* e = from->firstElement; e != nullptr; e = e->next) {
      // The copies are attached with the target room, which files them in its maps at once, and
      // they stay without run-time parts until they are instantiated. Elements for which
      // CopyElement returns null are left out.
      if (LayerElement* c = bw::CopyElement(e)) bw::RoomLayers_AttachElement(target, l, c, false);
    }
    // Walking the source from its first layer and appending keeps the source's depth order, so no
    // search for the right place is needed.
    bw::Layers_Append(target, l);
  }
}
}  // namespace bw
