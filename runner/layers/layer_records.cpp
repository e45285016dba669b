// Layer and element records: the per-kind pools, the process-wide id counters, and the core
// routines on a room's layers (depth order, attaching, removing, destroying).
#include "runner/layers/layer_records.h"

#include <cstring>
#include <memory>
#include <vector>

#include "runner/base/game_data_state.h"
#include "runner/base/instance.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/layers/layer_hooks.h"
#include "runner/tiles/tilemap_cell_cache.h"
#include "runner/tiles/tilemaps.h"
#include "runner/value/memory/invariant.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"

namespace bw {
LayerHooks& Layers_Hooks() {
  static LayerHooks hooks;
  return hooks;
}
}  // namespace bw

namespace bw {
namespace {

// Element ids start at 0 and count up for the whole run, shared by all rooms; -1 is what the
// adding functions answer on failure.
int32_t g_nextElementId = 0;
int32_t g_lastCreatedLayerId = 0;
int32_t g_highestLoadedLayerId = 0;
bool g_poolsFilled = false;

// A doubly chained free list of records of one kind, refilled in doubling batches; records are
// never given back while the program runs.
template <typename T>
class Pool {
 public:
  explicit Pool(int32_t kind) : kind_(kind) {}
  // Has an effect on an unused pool alone: once a Take has grown it, batch_ is no longer 0.
  void Fill(int32_t count) {
    if (batch_ == 0) Grow(count);
  }
  T* Take() {
    // Each refill doubles: Fill(32) sets batch_ to 64, so the next blocks hold 64 and 128. A pool
    // that was not filled starts with 32.
    if (free_ == nullptr) Grow(batch_ > 0 ? batch_ : 32);
    T* r = free_;
    free_ = static_cast<T*>(r->next);
    if (free_ != nullptr) free_->prev = nullptr;
    r->next = r->prev = nullptr;
    return r;
  }
  // The record is overwritten without freeing what it points to, so names, cells and text have to
  // be released first. The kind is written again because a taken record must already carry it.
  void Return(T* r) {
    *r = T{};
    r->kind = kind_;
    r->next = free_;
    if (free_ != nullptr) free_->prev = r;
    free_ = r;
  }

 private:
  void Grow(int32_t count) {
    T* block = new T[static_cast<size_t>(count)];
    // Added from last to first, so Take hands out the block from its start. The block's address is
    // not kept: its records live until the program ends.
    for (int32_t i = count; i-- > 0;) Return(&block[i]);
    batch_ = count * 2;
  }
  int32_t kind_;
  int32_t batch_ = 0;
  T* free_ = nullptr;
};

struct Pools {
  Pool<BackgroundElement> background{kElementBackground};
  Pool<InstanceElement> instance{kElementInstance};
  Pool<OldTilesElement> tileList{kElementOldTiles};
  Pool<SpriteElement> sprite{kElementSprite};
  Pool<TilemapElement> tilemap{kElementTilemap};
  Pool<ParticleSystemElement> particle{kElementParticleSystem};
  Pool<TileElement> tile{kElementTile};
  Pool<SequenceElement> sequence{kElementSequence};
  Pool<TextElement> text{kElementText};
  // Layers come in doubling blocks the pools own; the free list points into them.
  std::vector<std::unique_ptr<RoomLayer[]>> layerBlocks;
  // Used from the back. The pointers stay good when layerBlocks grows, since the vector moves the
  // unique_ptrs and not the arrays.
  std::vector<RoomLayer*> freeLayers;
  int32_t layerBatch = 0;
};
Pools& ThePools() {
  static Pools pools;
  return pools;
}

// A name the record does not own is dropped without being freed. Both fields are reset, so a
// second call does nothing.
void FreeName(const char*& name, bool& owned) {
  if (owned) MemoryManager::Free(const_cast<char*>(name));
  name = nullptr;
  owned = false;
}

// A layer's own parts: its name, its initial effect, its proxy.
void FreeLayerParts(RoomLayer* layer) {
  FreeName(layer->name, layer->ownsName);
  delete layer->effectInfo;
  layer->effectInfo = nullptr;
  if (layer->proxy != nullptr) LayerProxy_Release(layer->proxy);
  layer->proxy = nullptr;
}

}  // namespace
}  // namespace bw

namespace {

// The room drawing's walks run from the last layer to the first, highest depth first; a layer is
// placed, and moved when its depth changes, only among layers already in that order.
bool InDepthOrder(const CRoom* room) {
  for (const RoomLayer* l = room->firstLayer; l != nullptr && l->next != nullptr; l = l->next) {
    if (l->depth > l->next->depth || l->next->prev != l) return false;
  }
  return true;
}

}  // namespace

namespace bw {
namespace {

// Inserts the layer by depth, after every layer of equal depth.
void InsertByDepthImpl(CRoom* room, RoomLayer* layer) {
  BW_ASSERT(InDepthOrder(room), "a room's layers are in depth order when one joins them");
  // Depths rise from firstLayer. Among 0, 100, 100 and 200 a new 100 stops at 200 and goes in
  // front of it; `at` null means the end.
  RoomLayer* at = room->firstLayer;
  while (at != nullptr && at->depth <= layer->depth) at = at->next;
  layer->next = at;
  layer->prev = at != nullptr ? at->prev : room->lastLayer;
  if (layer->prev != nullptr)
    layer->prev->next = layer;
  else
    room->firstLayer = layer;
  if (at != nullptr)
    at->prev = layer;
  else
    room->lastLayer = layer;
  ++room->layerCount;
  room->layerIds.Insert(layer->id, layer);
}

// Takes a node out of a list kept by its first and last node, linked by prev and next.
template <class Node>
void UnlinkNode(Node* node, Node*& first, Node*& last) {
  (node->prev != nullptr ? node->prev->next : first) = node->next;
  (node->next != nullptr ? node->next->prev : last) = node->prev;
  // A node must be in the list when it is taken out: with both links null, a second call would set
  // first and last to null and lose the rest.
  node->next = node->prev = nullptr;
}

// layerIds keeps its entry, which lets a layer be moved by unlinking and relinking; whoever
// destroys one removes the id as well.
void UnlinkLayerImpl(CRoom* room, RoomLayer* layer) {
  UnlinkNode(layer, room->firstLayer, room->lastLayer);
  --room->layerCount;
}

// With a null room the layer gets an id but joins no list, and the caller has to place it. The
// name is copied, so the caller's text need not last.
RoomLayer* NewLayer(CRoom* room, int32_t depth, const char* name, bool autoCreated) {
  RoomLayer* layer = ElementPool_TakeLayer();
  layer->id = Layers_RoomLayersNewLayerId();
  layer->depth = depth;
  layer->autoCreated = autoCreated;
  if (name != nullptr) {
    layer->name = String_Duplicate(name);
    layer->ownsName = true;
  }
  if (room != nullptr) InsertByDepthImpl(room, layer);
  return layer;
}

}  // namespace
}  // namespace bw

// ---- pools ----

RoomLayer* bw::ElementPool_TakeLayer() {
  Pools& p = ThePools();
  if (p.freeLayers.empty()) {
    const int32_t n = p.layerBatch > 0 ? p.layerBatch : 32;
    p.layerBlocks.push_back(std::make_unique<RoomLayer[]>(static_cast<size_t>(n)));
    RoomLayer* block = p.layerBlocks.back().get();
    for (int32_t i = n; i-- > 0;) p.freeLayers.push_back(&block[i]);
    p.layerBatch = n * 2;
  }
  RoomLayer* l = p.freeLayers.back();
  p.freeLayers.pop_back();
  return l;
}

// The layer must be out of its room's list and maps, with its parts freed, before it comes here,
// as nothing below does that.
void bw::Layers_ElementPoolReturnLayer(RoomLayer* layer) {
  layer->Reset();
  ThePools().freeLayers.push_back(layer);
}

BackgroundElement* bw::ElementPool_TakeBackground() { return bw::ThePools().background.Take(); }
InstanceElement* bw::ElementPool_TakeInstance() { return bw::ThePools().instance.Take(); }
OldTilesElement* bw::ElementPool_TakeTileList() { return bw::ThePools().tileList.Take(); }
SpriteElement* bw::ElementPool_TakeSprite() { return bw::ThePools().sprite.Take(); }
TilemapElement* bw::ElementPool_TakeTilemap() { return bw::ThePools().tilemap.Take(); }
ParticleSystemElement* bw::ElementPool_TakeParticleSystem() { return bw::ThePools().particle.Take(); }
TileElement* bw::ElementPool_TakeTile() { return bw::ThePools().tile.Take(); }
SequenceElement* bw::ElementPool_TakeSequence() { return bw::ThePools().sequence.Take(); }
TextElement* bw::ElementPool_TakeText() { return bw::ThePools().text.Take(); }

void bw::Layers_ElementPoolReturn(LayerElement* e) {
  // Called for every kind, and before the record is wiped and can be handed out again at the same
  // address.
  bw::Tiles_TilemapCellsForgetMap(e);
  Pools& p = ThePools();
  // `kind` picks the pool and the cast, so it must still be what the record was taken with; a
  // record of another kind goes to no pool.
  switch (e->kind) {
    case kElementBackground: p.background.Return(static_cast<BackgroundElement*>(e)); break;
    case kElementInstance: p.instance.Return(static_cast<InstanceElement*>(e)); break;
    case kElementOldTiles: p.tileList.Return(static_cast<OldTilesElement*>(e)); break;
    case kElementSprite: p.sprite.Return(static_cast<SpriteElement*>(e)); break;
    case kElementTilemap: p.tilemap.Return(static_cast<TilemapElement*>(e)); break;
    case kElementParticleSystem: p.particle.Return(static_cast<ParticleSystemElement*>(e)); break;
    case kElementTile: p.tile.Return(static_cast<TileElement*>(e)); break;
    case kElementSequence: p.sequence.Return(static_cast<SequenceElement*>(e)); break;
    case kElementText: p.text.Return(static_cast<TextElement*>(e)); break;
    default: break;
  }
}

void bw::RoomLayers_InitPools() {
  if (!g_poolsFilled) {
    g_poolsFilled = true;
    Pools& p = ThePools();
    p.background.Fill(32);
    p.instance.Fill(256);
    p.tileList.Fill(32);
    p.sprite.Fill(64);
    p.tilemap.Fill(32);
    p.particle.Fill(32);
    p.tile.Fill(1024);
    p.sequence.Fill(32);
    p.text.Fill(32);
    Tiles_TilemapResetGlobalMask();
  }
  // Outside the check, so it runs on each call and not just on the first.
  Base_LayerScriptForget();
}

// ---- counters ----

int32_t bw::Layers_RoomLayersNextElementId() { return bw::g_nextElementId++; }

// The mark is only ever raised: ids 12 and then 10 leave it at 12.
void bw::RoomLayers_SetHighestLoadedLayerId(int32_t id) {
  if (id > g_highestLoadedLayerId) g_highestLoadedLayerId = id;
}

// One above the larger of the two counters: with 5 created and 12 loaded, the next ids are 13 and
// 14. Loaded ids must be reported first for new ones to stay clear of them.
int32_t bw::Layers_RoomLayersNewLayerId() {
  g_lastCreatedLayerId =
      (g_lastCreatedLayerId > g_highestLoadedLayerId ? g_lastCreatedLayerId : g_highestLoadedLayerId) + 1;
  return g_lastCreatedLayerId;
}

// ---- layers ----

RoomLayer* bw::RoomLayers_CreateLayer(CRoom* room, int32_t depth, const char* name) {
  return NewLayer(room, depth, name, false);
}

RoomLayer* bw::RoomLayers_CreateDepthLayer(CRoom* room, int32_t depth) {
  // Nameless and marked auto-created, which lets the layer be merged, and dropped once it is
  // empty.
  return NewLayer(room, depth, nullptr, true);
}

void bw::RoomLayers_DestroyLayer(CRoom* room, int32_t id) {
  RoomLayer* layer = RoomLayers_FindLayerById(room, id);
  if (layer == nullptr || layer->destroying) return;
  // Destroying an instance can lead back here for the same layer; the mark turns that inner call
  // away.
  layer->destroying = true;
  // Instance events run here may change this layer's list: always take the current head.
  for (int guard = 0; layer->firstElement != nullptr; ++guard) {
    LayerElement* e = layer->firstElement;
    const int32_t before = layer->elementCount;
    bw::RoomLayers_DestroyElement(room, layer, e, true);
    // An element that could not be destroyed (unknown kind) stays: do not spin on it.
    if (layer->firstElement == e && layer->elementCount == before) break;
  }
  UnlinkLayerImpl(room, layer);
  // The id is still needed for both removals, so the record is reset last.
  room->layerIds.Remove(layer->id);
  room->RemoveEffectLayer(layer->id);
  FreeLayerParts(layer);
  bw::Layers_ElementPoolReturnLayer(layer);
}

void bw::RoomLayers_DestroyAll(CRoom* room) {
  if (room == nullptr) return;
  while (RoomLayer* layer = room->firstLayer) {
    while (LayerElement* e = layer->firstElement) {
      const int32_t before = layer->elementCount;
      // `false` leaves the instances alive: they lose their layer, but their destruction is not
      // asked for here.
      bw::RoomLayers_DestroyElement(room, layer, e, false);
      if (layer->firstElement == e && layer->elementCount == before) {
        // Unknown kind: unlink it so the teardown ends (the record is not pooled).
        layer->firstElement = e->next;
        if (e->next != nullptr) e->next->prev = nullptr;
        --layer->elementCount;
      }
    }
    UnlinkLayerImpl(room, layer);
    FreeLayerParts(layer);
    bw::Layers_ElementPoolReturnLayer(layer);
  }
  room->layerIds.Clear();
  room->elementIds.Clear();
  room->instanceElementIds.Clear();
  room->lastFoundElement = nullptr;
  room->ClearEffectLayers();
}

// ---- elements ----

void bw::RoomLayers_AttachElement(CRoom* room, RoomLayer* layer, LayerElement* e, bool atEnd) {
  if (layer == nullptr || e == nullptr) return;
  // An instance goes to the head, and other kinds go behind the leading active instances: with A
  // active, T a tilemap and D deactivated, A1 A2 T1 D1 becomes A1 A2 T2 T1 D1. An element whose
  // instance is still null counts as active.
  LayerElement* after = nullptr;  // insert after this one; null: at the head
  if (atEnd) {
    after = layer->lastElement;
  } else if (e->kind != kElementInstance) {
    for (LayerElement* x = layer->firstElement; x != nullptr && x->kind == kElementInstance;
         x = x->next) {
      const CInstance* inst = static_cast<InstanceElement*>(x)->instance;
      if (inst != nullptr && inst->HasFlag(bw::INSTANCE_DEACTIVATED)) break;
      after = x;
    }
  }
  e->prev = after;
  e->next = after != nullptr ? after->next : layer->firstElement;
  if (e->prev != nullptr)
    e->prev->next = e;
  else
    layer->firstElement = e;
  if (e->next != nullptr)
    e->next->prev = e;
  else
    layer->lastElement = e;
  ++layer->elementCount;
  e->layer = layer;
  // A null room means the element is just relinked: its map entries already exist and stay.
  if (room == nullptr) return;
  room->elementIds.Insert(e->id, e);
  if (e->kind == kElementInstance)
    room->instanceElementIds.Insert(static_cast<InstanceElement*>(e)->instanceId, e);
}

// The id maps and e->layer are left alone, so a caller that moves the element attaches it again,
// and one that ends it clears the maps itself.
void bw::Layers_LayerUnlinkElement(LayerElement* e) {
  RoomLayer* layer = e->layer;
  if (layer == nullptr) return;
  UnlinkNode(e, layer->firstElement, layer->lastElement);
  --layer->elementCount;
}

int32_t bw::RoomLayers_AddElement(CRoom* room, RoomLayer* layer, LayerElement* e, bool instantiate) {
  if (room == nullptr || layer == nullptr || e == nullptr) return -1;
  // An id the element had before is replaced, and the new one is set ahead of the attaching, which
  // uses it as the map key.
  e->id = bw::Layers_RoomLayersNextElementId();
  bw::RoomLayers_AttachElement(room, layer, e, false);
  if (instantiate && bw::Layers_Hooks().instantiateElement != nullptr)
    bw::Layers_Hooks().instantiateElement(room, layer, e);
  return e->id;
}

int32_t bw::RoomLayers_AddElementAtDepth(CRoom* room, int32_t depth, LayerElement* e,
                                     bool instantiate, bool autoOnly) {
  if (room == nullptr || e == nullptr) return -1;
  RoomLayer* layer = RoomLayers_FindLayerAtDepth(room, depth, autoOnly);
  if (layer == nullptr) {
    // Without `autoOnly` no layer is made; on -1 the element is in no list and is still the
    // caller's.
    if (!autoOnly) return -1;
    layer = bw::RoomLayers_CreateDepthLayer(room, depth);
  }
  return bw::RoomLayers_AddElement(room, layer, e, instantiate);
}

void bw::RoomLayers_RemoveElement(CRoom* room, int32_t elementId, bool dropEmptyAutoLayer,
                              bool destroyInstance) {
  RoomLayer* layer = nullptr;
  LayerElement* e = RoomLayers_FindElement(room, elementId, &layer);
  if (e == nullptr) return;
  bw::RoomLayers_DestroyElement(room, layer, e, destroyInstance);
  // The instance's destroy event may have destroyed the layer already, so it is looked up again by
  // id. The old record can still be read because the pools keep their layer blocks.
  if (dropEmptyAutoLayer && layer != nullptr && layer->autoCreated && layer->elementCount == 0 &&
      RoomLayers_FindLayerById(room, layer->id) == layer)
    bw::RoomLayers_DestroyLayer(room, layer->id);
}

void bw::RoomLayers_DestroyElement(CRoom* room, RoomLayer* layer, LayerElement* e,
                               bool destroyInstance) {
  if (e == nullptr) return;
  // Such an element is left untouched, still linked and in the maps, so callers that loop over a
  // list have to notice it.
  if (e->kind < kElementBackground || e->kind > kElementText) {
    Runtime_ReportError("Trying to remove layer element of unknown type: %d\n", e->kind);
    return;
  }
  if (room != nullptr) {
    room->elementIds.Remove(e->id);
    if (room->lastFoundElement == e) room->lastFoundElement = nullptr;
  }
  // The hook runs while the element still has its layer, links and data.
  if (bw::Layers_Hooks().releaseElement != nullptr) bw::Layers_Hooks().releaseElement(room, e);
  int32_t destroyId = -1;
  switch (e->kind) {
    case kElementBackground: {
      auto* b = static_cast<BackgroundElement*>(e);
      delete b->data;
      b->data = nullptr;
      break;
    }
    case kElementInstance: {
      auto* ie = static_cast<InstanceElement*>(e);
      // The entry goes only if it names this element; another element for the same instance id may
      // have taken it.
      if (room != nullptr && room->instanceElementIds.Find(ie->instanceId) == ie)
        room->instanceElementIds.Remove(ie->instanceId);
      // Cleared before the destroy hook at the end, which then starts from an instance that is on
      // no layer.
      if (CInstance* inst = ie->instance) {
        inst->instanceFlags &= ~(bw::INSTANCE_ON_LAYER | bw::INSTANCE_TREE_A | bw::INSTANCE_TREE_B);
        inst->layer = -1;
      }
      // Kept apart because the pool wipes the record before the id is used.
      if (destroyInstance) destroyId = ie->instanceId;
      break;
    }
    case kElementTilemap: {
      auto* t = static_cast<TilemapElement*>(e);
      delete[] t->cells;
      t->cells = nullptr;
      // Only `cells` is freed here; `packed` is merely cleared.
      t->packed = nullptr;
      break;
    }
    case kElementText: {
      auto* t = static_cast<TextElement*>(e);
      if (t->ownsText) MemoryManager::Free(const_cast<char*>(t->text));
      t->text = nullptr;
      t->ownsText = false;
      break;
    }
    default: break;
  }
  FreeName(e->name, e->ownsName);
  if (layer == nullptr) layer = e->layer;
  if (layer != nullptr) {
    // Layers_LayerUnlinkElement works from e->layer, so the layer passed in is stored there first.
    e->layer = layer;
    bw::Layers_LayerUnlinkElement(e);
  }
  bw::Layers_ElementPoolReturn(e);
  // The instance's destroy event runs once the element is gone: its code may touch the layer.
  if (destroyId >= 0 && bw::Layers_Hooks().destroyInstance != nullptr)
    bw::Layers_Hooks().destroyInstance(destroyId);
}

ParticleSystemElement* bw::RoomLayers_NewParticleElement() { return bw::ElementPool_TakeParticleSystem(); }
SequenceElement* bw::RoomLayers_NewSequenceElement() { return bw::ElementPool_TakeSequence(); }

RoomLayer* bw::Layers_RoomLayersAddForTests(CRoom* room, int32_t id, const char* name, int32_t depth) {
  RoomLayer* layer = bw::ElementPool_TakeLayer();
  layer->id = id;
  layer->depth = depth;
  if (name != nullptr) {
    layer->name = String_Duplicate(name);
    layer->ownsName = true;
  }
  // Raising the mark keeps ids made later above this chosen one.
  bw::RoomLayers_SetHighestLoadedLayerId(id);
  InsertByDepthImpl(room, layer);
  return layer;
}

bool bw::Layers_LayerInImage(const void* pointer) { return Wad_Contains(pointer); }

void bw::Layers_InsertByDepth(CRoom* room, RoomLayer* layer) { bw::InsertByDepthImpl(room, layer); }
// No depth is compared: the caller appends in rising depth, or the order check in
// InsertByDepthImpl fails at the next insertion.
void bw::Layers_Append(CRoom* room, RoomLayer* layer) {
  layer->prev = room->lastLayer;
  layer->next = nullptr;
  if (room->lastLayer != nullptr)
    room->lastLayer->next = layer;
  else
    room->firstLayer = layer;
  room->lastLayer = layer;
  ++room->layerCount;
  room->layerIds.Insert(layer->id, layer);
}
void bw::Layers_Unlink(CRoom* room, RoomLayer* layer) { bw::UnlinkLayerImpl(room, layer); }
void bw::Layers_FreeParts(RoomLayer* layer) { bw::FreeLayerParts(layer); }
