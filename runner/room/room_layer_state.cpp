// A layer's part of a saved game state: its values, then its background, tilemap, sprite and
// tile elements, each group preceded by its count. Other element kinds are not saved.
#include <cstdlib>

#include "runner/room/layer_room_data.h"
#include "runner/io/buffer.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/room/layer_script_instance.h"
#include "runner/base/room.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// Each helper fixes the stream type of its value, and StateReader must ask for the same types in
// the same order.
void WriteInt(IBuffer* b, int32_t v) { Io_BufferWriteNumber(b, buffer_s32, v); }
void WriteFloat(IBuffer* b, float v) { Io_BufferWriteNumber(b, buffer_f32, v); }
void WriteWord(IBuffer* b, uint32_t v) { Io_BufferWriteNumber(b, buffer_u32, v); }

// A script value saved as its number; a method (or a struct) has none and saves as -1.
int32_t ScriptNumber(const RValue& v) {
  const uint32_t kind = v.Kind();
  if (kind == KIND_OBJECT) return -1;
  return kind == KIND_INT32 ? v.i32 : kind == KIND_REAL ? static_cast<int32_t>(v.real) : -1;
}

int32_t CountKind(const RoomLayer* layer, int32_t kind) {
  int32_t n = 0;
  for (const LayerElement* e = layer->firstElement; e != nullptr; e = e->next) n += e->kind == kind;
  return n;
}

// Reads typed values with a failure that sticks: once ok is false, Number returns 0 without
// touching the buffer. Callers can therefore read a whole record straight through and look at ok
// at the end.
struct StateReader {
  IBuffer* b;
  bool ok = true;
  double Number(int32_t type) {
    // The scratch value belongs to the buffer and the next read reuses it, so the number is taken
    // out at once. A double holds every 32-bit integer and float exactly, which lets one function
    // serve all three types.
    RValue& v = b->m_Scratch;
    if (!ok || b->Read(type, v) != 0) return ok = false, 0.0;
    if (v.Kind() == KIND_INT32) return v.i32;
    if (v.Kind() == KIND_INT64) return static_cast<double>(v.i64);
    if (v.Kind() != KIND_REAL) return ok = false, 0.0;
    return v.real;
  }
  int32_t Int() { return static_cast<int32_t>(Number(buffer_s32)); }
  float Float() { return static_cast<float>(Number(buffer_f32)); }
  uint32_t Word() { return static_cast<uint32_t>(Number(buffer_u32)); }
  // An owned copy of a text; null when the stream wrote none.
  char* Text() {
    char* t = ok ? b->ReadStringCopy() : nullptr;
    if (t == nullptr) {
      ok = false;
      return nullptr;
    }
    // Two cases give null: a failed read, which clears ok, and a text made of the single byte 4,
    // which leaves ok set. Otherwise the caller owns the duplicate; the stream's own copy is freed
    // here.
    char* out = t[0] == 4 && t[1] == 0 ? nullptr : String_Duplicate(t);
    std::free(t);
    return out;
  }
  // Counts of elements: each takes more than 4 bytes of what is left.
  int32_t Count() {
    const int32_t n = Int();
    // Checked after the count itself is read, so only the bytes behind it are compared. With 40
    // bytes left, 10 passes and 11 fails; a failure gives 0, and the caller's loop does not run.
    if (n < 0 || n > (b->m_Size - b->m_Position) / 4) ok = false;
    return ok ? n : 0;
  }
};

// Field order and types mirror the matching branch of Room_LayerSaveState, so a change to one
// needs the same change to the other. An element is returned even when reading fails, so the
// caller can attach it and leave its release to the layer.
LayerElement* ReadElement(StateReader& r, int32_t kind, IBuffer* buffer) {
  switch (kind) {
    case kElementBackground: {
      BackgroundElement* e = ElementPool_TakeBackground();
      e->data = new BackgroundData();
      BackgroundData& d = *e->data;
      d.visible = r.Int() != 0;
      d.foreground = r.Int() != 0;
      d.sprite = r.Int();
      d.htiled = r.Int() != 0;
      d.vtiled = r.Int() != 0;
      d.xscale = r.Float();
      d.yscale = r.Float();
      d.stretch = r.Int() != 0;
      // Saved as a signed word, so the cast restores the bits: 0xFFFFFFFF is stored as -1 and
      // comes back as 0xFFFFFFFF.
      d.blend = static_cast<uint32_t>(r.Int());
      d.alpha = r.Float();
      d.imageIndex = r.Float();
      d.imageSpeed = r.Float();
      d.speedType = r.Int();
      return e;
    }
    case kElementTilemap: {
      TilemapElement* e = ElementPool_TakeTilemap();
      e->tileset = r.Int();
      e->name = r.Text();
      e->ownsName = e->name != nullptr;
      e->x = r.Float();
      e->y = r.Float();
      e->width = r.Int();
      e->height = r.Int();
      e->frame = r.Float();
      // A negative side counts as 0, and the product is taken in 64 bits: 65536 by 65536 is
      // 4294967296 cells, too many for 32 bits. The size test runs before the allocation, at 4
      // bytes a cell, so with 400 bytes left 10 by 10 passes and 10 by 11 fails.
      const int64_t cells = int64_t{e->width > 0 ? e->width : 0} * (e->height > 0 ? e->height : 0);
      if (cells > (buffer->m_Size - buffer->m_Position) / 4) r.ok = false;
      if (r.ok) {
        e->cells = new uint32_t[static_cast<size_t>(cells > 0 ? cells : 1)]();
        for (int64_t i = 0; i < cells; ++i) e->cells[i] = r.Word();
      }
      e->mask = r.Word();
      return e;
    }
    case kElementSprite: {
      SpriteElement* e = ElementPool_TakeSprite();
      e->sprite = r.Int();
      e->imageSpeed = r.Float();
      e->speedType = r.Int();
      e->xscale = r.Float();
      e->yscale = r.Float();
      e->angle = r.Float();
      e->blend = r.Word();
      e->alpha = r.Float();
      e->x = r.Float();
      e->y = r.Float();
      return e;
    }
    default: {
      TileElement* e = ElementPool_TakeTile();
      e->visible = r.Int() != 0;
      e->sprite = r.Int();
      e->x = r.Float();
      e->y = r.Float();
      e->width = r.Int();
      e->height = r.Int();
      e->xscale = r.Float();
      e->yscale = r.Float();
      e->reserved = r.Float();
      e->blend = r.Word();
      e->alpha = r.Float();
      e->left = r.Int();
      e->top = r.Int();
      return e;
    }
  }
}

}  // namespace
}  // namespace bw

void bw::Room_LayerSaveState(RoomLayer* layer, IBuffer* b) {
  WriteInt(b, layer->id);
  b->WriteString(layer->name);
  WriteInt(b, layer->depth);
  for (float f : {layer->xoffset, layer->yoffset, layer->hspeed, layer->vspeed}) WriteFloat(b, f);
  WriteInt(b, layer->visible ? 1 : 0);
  WriteInt(b, layer->autoCreated ? 1 : 0);
  WriteInt(b, ScriptNumber(layer->beginScript));
  WriteInt(b, ScriptNumber(layer->endScript));
  const RValue& effect = layer->effect;
  WriteInt(b, effect.Kind() == KIND_UNDEFINED || effect.Kind() == KIND_OBJECT ? -1 : ScriptNumber(effect));
  WriteInt(b, layer->shaderIndex);
  // The reader walks the same four kinds in the same order. Elements keep their list order within
  // a kind, but how the kinds were mixed in the list is not stored.
  for (int32_t kind : {kElementBackground, kElementTilemap, kElementSprite, kElementTile}) {
    WriteInt(b, CountKind(layer, kind));
    for (LayerElement* e = layer->firstElement; e != nullptr; e = e->next) {
      if (e->kind != kind) continue;
      if (kind == kElementBackground) {
        // A background without data writes the default values, so the record keeps its full
        // length; it comes back with a data block holding them.
        static const BackgroundData kNone{};
        const auto* be = static_cast<const BackgroundElement*>(e);
        const BackgroundData& d = be->data != nullptr ? *be->data : kNone;
        for (int32_t v : {int32_t{d.visible}, int32_t{d.foreground}, d.sprite, int32_t{d.htiled},
                          int32_t{d.vtiled}})
          WriteInt(b, v);
        WriteFloat(b, d.xscale);
        WriteFloat(b, d.yscale);
        WriteInt(b, d.stretch ? 1 : 0);
        WriteInt(b, static_cast<int32_t>(d.blend));
        WriteFloat(b, d.alpha);
        WriteFloat(b, d.imageIndex);
        WriteFloat(b, d.imageSpeed);
        WriteInt(b, d.speedType);
      } else if (kind == kElementTilemap) {
        auto* t = static_cast<TilemapElement*>(e);
        Room_TilemapEnsureOwnCells(t);
        WriteInt(b, t->tileset);
        b->WriteString(t->name);
        WriteFloat(b, t->x);
        WriteFloat(b, t->y);
        WriteInt(b, t->width);
        WriteInt(b, t->height);
        WriteFloat(b, t->frame);
        const int64_t cellCount = int64_t{t->width > 0 ? t->width : 0} * (t->height > 0 ? t->height : 0);
        // The number of words must equal what the reader works out from width and height, so
        // missing cells are written as zeros: a 3 by 2 map takes 6 words either way.
        for (int64_t i = 0; i < cellCount; ++i) WriteWord(b, t->cells != nullptr ? t->cells[i] : 0);
        WriteWord(b, t->mask);
      } else if (kind == kElementSprite) {
        const auto* s = static_cast<const SpriteElement*>(e);
        WriteInt(b, s->sprite);
        WriteFloat(b, s->imageSpeed);
        WriteInt(b, s->speedType);
        for (float f : {s->xscale, s->yscale, s->angle}) WriteFloat(b, f);
        WriteWord(b, s->blend);
        for (float f : {s->alpha, s->x, s->y}) WriteFloat(b, f);
      } else {
        const auto* t = static_cast<const TileElement*>(e);
        WriteInt(b, t->visible ? 1 : 0);
        WriteInt(b, t->sprite);
        WriteFloat(b, t->x);
        WriteFloat(b, t->y);
        WriteInt(b, t->width);
        WriteInt(b, t->height);
        for (float f : {t->xscale, t->yscale, t->reserved}) WriteFloat(b, f);
        WriteWord(b, t->blend);
        WriteFloat(b, t->alpha);
        WriteInt(b, t->left);
        WriteInt(b, t->top);
      }
    }
  }
}

namespace bw {
// Reads in the order Room_LayerSaveState writes. A false result means some value could not be
// read; with a room given, the layer and the elements read so far stay in it.
bool RoomLayers_ReadLayerState(CRoom* room, IBuffer* buffer) {
  using bw::ReadElement;
  using bw::StateReader;
  StateReader r{buffer};
  RoomLayer* layer = bw::ElementPool_TakeLayer();
  layer->id = r.Int();
  layer->name = r.Text();
  layer->ownsName = layer->name != nullptr;
  layer->drawPassBits = 1;
  layer->depth = r.Int();
  layer->xoffset = r.Float();
  layer->yoffset = r.Float();
  layer->hspeed = r.Float();
  layer->vspeed = r.Float();
  layer->visible = r.Int() != 0;
  layer->autoCreated = r.Int() != 0;
  RValue v;
  v.flags = 0;
  // Script numbers come back as reals, so a saved 12 becomes 12.0. A method was saved as -1 and
  // returns as that number, not as the method.
  RValue_InitRealFromInt(&v, r.Int());
  layer->SetBeginScript(v);
  RValue_InitRealFromInt(&v, r.Int());
  layer->SetEndScript(v);
  RValue_InitRealFromInt(&v, r.Int());
  layer->SetEffect(v);
  layer->shaderIndex = r.Int();
  if (layer->HasBeginScript() || layer->HasEndScript()) bw::Room_LayerScriptEnsure();
  if (room != nullptr) bw::Layers_InsertByDepth(room, layer);
  const bool current = room != nullptr && room == bw::g_currentRoom;
  for (int32_t kind : {kElementBackground, kElementTilemap, kElementSprite, kElementTile}) {
    const int32_t n = r.Count();
    // A failure part way through an element ends this loop after that element is attached, and the
    // later counts then read as 0.
    for (int32_t i = 0; i < n && r.ok; ++i) {
      LayerElement* e = ReadElement(r, kind, buffer);
      // Element ids are not in the stream, so each element gets a new one.
      e->id = bw::Layers_RoomLayersNextElementId();
      bw::RoomLayers_AttachElement(room, layer, e, false);
      if (current) RoomLayers_InstantiateElement(room, layer, e);
    }
  }
  if (room == nullptr) {
    // Nothing holds the layer: it goes back with its elements.
    while (LayerElement* e = layer->firstElement) bw::RoomLayers_DestroyElement(nullptr, layer, e, false);
    // The element list is empty here; the layer's parts go before the record itself returns to the
    // pool.
    bw::Layers_FreeParts(layer);
    bw::Layers_ElementPoolReturnLayer(layer);
  }
  return r.ok;
}
}  // namespace bw
