#pragma once
// The routines on a room's layers and their elements (the records: runner/base/layers.h): the
// per-kind pools, the process-wide id counters, layers made and destroyed in depth order, and
// elements attached, added, removed and destroyed with the room's id maps kept. What an element
// does once it is instantiated or released is the rooms' (Layers_Hooks, layer_hooks.h).

#include <cstdint>

#include "runner/base/layers.h"

struct CRoom;

namespace bw {

// ---- pools ----
RoomLayer* ElementPool_TakeLayer();
BackgroundElement* ElementPool_TakeBackground();
InstanceElement* ElementPool_TakeInstance();
OldTilesElement* ElementPool_TakeTileList();
SpriteElement* ElementPool_TakeSprite();
TilemapElement* ElementPool_TakeTilemap();
ParticleSystemElement* ElementPool_TakeParticleSystem();
TileElement* ElementPool_TakeTile();
SequenceElement* ElementPool_TakeSequence();
TextElement* ElementPool_TakeText();
// Back to its kind's pool with the kind's defaults (what it owns must be freed already); the
// tilemap cell records forget it.
void Layers_ElementPoolReturn(LayerElement* element);
void Layers_ElementPoolReturnLayer(RoomLayer* layer);
// The pools' first fill (once; it also resets the global tile mask), and the shared layer-script
// instance forgotten.
void RoomLayers_InitPools();

// ---- process-wide counters ----
void RoomLayers_SetHighestLoadedLayerId(int32_t id);
int32_t Layers_RoomLayersNextElementId();
int32_t Layers_RoomLayersNewLayerId();
// ---- layers ----
RoomLayer* RoomLayers_CreateLayer(CRoom* room, int32_t depth, const char* name);
RoomLayer* RoomLayers_CreateDepthLayer(CRoom* room, int32_t depth);
void RoomLayers_DestroyLayer(CRoom* room, int32_t id);
void RoomLayers_DestroyAll(CRoom* room);

// ---- elements ----
void RoomLayers_AttachElement(CRoom* room, RoomLayer* layer, LayerElement* element, bool atEnd);
int32_t RoomLayers_AddElement(CRoom* room, RoomLayer* layer, LayerElement* element,
                              bool instantiate);
int32_t RoomLayers_AddElementAtDepth(CRoom* room, int32_t depth, LayerElement* element,
                                     bool instantiate, bool autoOnly);
void RoomLayers_RemoveElement(CRoom* room, int32_t elementId, bool dropEmptyAutoLayer,
                              bool destroyInstance);
void RoomLayers_DestroyElement(CRoom* room, RoomLayer* layer, LayerElement* element,
                               bool destroyInstance);
ParticleSystemElement* RoomLayers_NewParticleElement();
SequenceElement* RoomLayers_NewSequenceElement();
// Layer list helpers shared by the builders: by depth (after equal depths) with the layer-id
// map; at the tail with the map; out of the list (the map is the caller's); the layer's own
// name, effect and proxy freed.
void Layers_InsertByDepth(CRoom* room, RoomLayer* layer);
void Layers_Append(CRoom* room, RoomLayer* layer);
void Layers_Unlink(CRoom* room, RoomLayer* layer);
void Layers_FreeParts(RoomLayer* layer);
// An element out of its layer's list (maps left alone).
void Layers_LayerUnlinkElement(LayerElement* element);
// Test support: a named layer with a given id, placed by depth.
RoomLayer* Layers_RoomLayersAddForTests(CRoom* room, int32_t id, const char* name, int32_t depth);
// Whether an element lies in the game data image (never freed then).
bool Layers_LayerInImage(const void* pointer);
}  // namespace bw
