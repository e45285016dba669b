// The particle system table, systems on layers and depths, and room changes.
#include "runner/draw/particles/records/particle_systems.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>

#include "runner/draw/particles/records/particle_emitters.h"
#include "runner/draw/particles/records/particle_shapes.h"
#include "runner/draw/particles/records/particle_types.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"

namespace bw {
namespace {

// Owns the table of particle systems and ties each one to an element on a layer of the current
// room, through which it has its place in the depth order. The system stores the element's id and
// the element stores the system's index; an id of -1 means the system is on no layer. A new depth
// is only queued, and the element moves when the pending depths are applied. Room end destroys the
// systems that do not persist and takes the others off their layers, remembering layer names; room
// start puts them back by name or by depth.
struct Tables {
  std::vector<PartSystem*> systems;  // owned; null marks an empty slot
  // Systems whose depth was set and whose element has not moved yet, each listed once.
  std::vector<int32_t> pendingDepth;
  // From room end to room start: the name of the room layer each persistent system was on.
  std::vector<std::optional<std::string>> rememberedLayers;
};

// Built on first use, so the tables are ready whenever the first caller comes.
Tables& T() {
  static Tables tables;
  return tables;
}

ParticleSystemElement* NewElement(int32_t system) {
  // The element comes from a pool. Whoever asks for it must place it on a layer or give it back.
  ParticleSystemElement* e = RoomLayers_NewParticleElement();
  e->system = system;
  return e;
}

// Places the element in the current room on an auto-created layer at the depth (made when
// missing); its id, or -1 with the element back in its pool when there is no room.
int32_t PlaceAtDepth(ParticleSystemElement* e, float depth) {
  // Layers have whole depths: a system at 5.7 goes to depth 5, while its own depth keeps the
  // fraction.
  const int32_t id = RoomLayers_AddElementAtDepth(g_currentRoom, static_cast<int32_t>(depth), e,
                                                  true, true);
  // The element belongs to the pool again after this, so callers must drop their pointer when they
  // get -1.
  if (id == -1) Layers_ElementPoolReturn(e);
  return id;
}

// The system's element and its layer in the current room (null when not found).
ParticleSystemElement* FindElement(const PartSystem* s, RoomLayer** layer) {
  *layer = nullptr;
  if (s->layerElement == -1) return nullptr;
  LayerElement* e = RoomLayers_FindElement(g_currentRoom, s->layerElement, layer);
  // Only an element of this kind may be cast below. Clearing the layer as well lets callers test
  // the layer alone.
  if (e == nullptr || e->kind != kElementParticleSystem) {
    *layer = nullptr;
    return nullptr;
  }
  return static_cast<ParticleSystemElement*>(e);
}

// The system's element out of the current room (an auto-created layer it leaves empty goes too).
void RemoveElement(PartSystem* s) {
  RoomLayer* layer = nullptr;
  if (FindElement(s, &layer) != nullptr)
    RoomLayers_RemoveElement(g_currentRoom, s->layerElement, true, false);
  // Done even when the element was not found, since the callers read -1 as "needs placing".
  s->layerElement = -1;
}

// The particles and emitters a system owns.
void FreeEmitters(int32_t system) {
  // The lists are emptied while the emitter records holding them still exist.
  Particles_Clear(system);
  PartSystem_FreeEmitters(system);
}

}  // namespace

PartSystem* Draw_PartSystemGet(int32_t system) {
  const auto& t = T().systems;
  // An empty slot gives null just like an index out of range, so callers need a single test.
  return system >= 0 && static_cast<size_t>(system) < t.size() ? t[system] : nullptr;
}

// The pointer holds until the table grows or is cleared. Entries may be null, and
// PartSystem_TableSize gives their number.
void* const* Draw_PartSystemSlots() { return reinterpret_cast<void* const*>(T().systems.data()); }

}  // namespace bw
bool bw::PartSystem_Exists(int32_t system) { return bw::Draw_PartSystemGet(system) != nullptr; }
int32_t bw::PartSystem_TableSize() { return static_cast<int32_t>(bw::T().systems.size()); }

// Systems in slots 0 and 3 of a table of 5 give a count of 2, a highest of 3 and 5 slots. With no
// system the highest is -1.
int32_t bw::PartSystem_CountLive(int32_t* highest, int32_t* slots) {
  const auto& t = bw::T().systems;
  int32_t count = 0;
  *highest = -1;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == nullptr) continue;
    ++count;
    *highest = static_cast<int32_t>(i);
  }
  *slots = static_cast<int32_t>(t.size());
  return count;
}

int32_t bw::PartSystem_CreateOnLayer(int32_t layerId, bool persistent) {
  // The system's index is not known yet; PartSystem_Create fills it in.
  ParticleSystemElement* e = bw::NewElement(-1);
  if (layerId == -1) {
    // Without a current room the system is still created, only with no element.
    if (bw::PlaceAtDepth(e, 0) == -1) e = nullptr;
  } else {
    CRoom* room = bw::Layer_GetTargetRoom();
    RoomLayer* layer = bw::RoomLayers_FindLayerById(room, layerId);
    if (layer == nullptr) {
      bw::Layers_ElementPoolReturn(e);
      return -1;
    }
    if (room != bw::g_currentRoom) {
      // An element can only be shown in the current room, so a layer of another target room puts
      // it at depth 0 here.
      if (bw::PlaceAtDepth(e, 0) == -1) e = nullptr;
    } else if (bw::RoomLayers_AddElement(room, layer, e, true) == -1) {
      bw::Layers_ElementPoolReturn(e);
      return -1;
    }
  }
  return PartSystem_Create(layerId, persistent, e);
}

int32_t bw::PartSystem_Create(int32_t layerId, bool persistent, ParticleSystemElement* element) {
  auto& t = bw::T().systems;
  // The first empty slot is taken, so the index of a destroyed system is given out again.
  size_t slot = 0;
  while (slot < t.size() && t[slot] != nullptr) ++slot;
  if (slot == t.size()) t.push_back(nullptr);
  auto* s = new PartSystem();
  t[slot] = s;
  const auto index = static_cast<int32_t>(slot);
  PartSystem_Clear(index, false);
  if (element != nullptr) {
    s->layerElement = element->id;
    element->system = index;
    // Only a system made for a given layer takes over the layer's depth; otherwise the default
    // depth stays.
    if (layerId != -1 && element->layer != nullptr) s->depth = static_cast<float>(element->layer->depth);
  }
  s->destroyAtRoomEnd = !persistent;
  return index;
}

void bw::PartSystem_Clear(int32_t system, bool moveToDepthZero) {
  PartSystem* s = bw::Draw_PartSystemGet(system);
  if (s == nullptr) return;
  // Must come before the record is reset, which would otherwise lose the pointers to the emitters.
  bw::FreeEmitters(system);
  const int32_t element = s->layerElement;
  const bool destroyAtRoomEnd = s->destroyAtRoomEnd;
  *s = PartSystem();
  // The place on a layer and the persistence survive the reset; the depth, matrix and all other
  // settings return to their defaults.
  s->layerElement = element;
  s->destroyAtRoomEnd = destroyAtRoomEnd;
  if (!moveToDepthZero) return;
  RoomLayer* layer = nullptr;
  bw::FindElement(s, &layer);
  // A system already on a layer at depth 0 keeps its element, even on one of the room's own
  // layers. One without an element goes on and is given a new one.
  if (layer != nullptr && layer->depth == 0) return;
  bw::RemoveElement(s);
  s->layerElement = bw::PlaceAtDepth(bw::NewElement(system), 0);
}

void bw::PartSystem_Destroy(int32_t system) {
  PartSystem* s = bw::Draw_PartSystemGet(system);
  if (s == nullptr) return;
  PartSystem_Clear(system, false);
  // Possible after the clear because that keeps the element's id.
  bw::RemoveElement(s);
  delete s;
  // The slot is emptied, not erased, so the other systems keep their indexes.
  bw::T().systems[system] = nullptr;
  // A depth still pending must not move whatever system takes the slot next.
  auto& pending = bw::T().pendingDepth;
  pending.erase(std::remove(pending.begin(), pending.end(), system), pending.end());
}

void bw::PartSystem_DestroyAll() {
  for (size_t i = 0; i < bw::T().systems.size(); ++i) PartSystem_Destroy(static_cast<int32_t>(i));
  bw::T().systems.clear();
  bw::T().systems.shrink_to_fit();
  bw::T().pendingDepth.clear();
}

void bw::PartSystem_SetDepth(int32_t system, float depth) {
  PartSystem* s = bw::Draw_PartSystemGet(system);
  if (s == nullptr) return;
  s->depth = depth;
  auto& pending = bw::T().pendingDepth;
  // Only the index is queued and the depth is read when applied, so setting 5 and then 10 in
  // between moves the element once, to 10.
  if (std::find(pending.begin(), pending.end(), system) == pending.end()) pending.push_back(system);
}

namespace bw {
namespace {

void PartSystem_ApplyDepth(int32_t system) {
  PartSystem* s = bw::Draw_PartSystemGet(system);
  if (s == nullptr) return;
  // The old element goes first, or the system would be on two layers at once.
  bw::RemoveElement(s);
  s->layerElement = bw::PlaceAtDepth(bw::NewElement(system), s->depth);
}

}  // namespace

void Draw_PartSystemsApplyPendingDepths() {
  // Every safe point of the frame asks; most find nothing pending.
  if (T().pendingDepth.empty()) return;
  std::vector<int32_t> listed;
  // The list is taken over before the work starts, so an index queued meanwhile waits for the next
  // call and does not disturb the loop.
  listed.swap(T().pendingDepth);
  for (int32_t system : listed) PartSystem_ApplyDepth(system);
}

}  // namespace bw

void bw::PartSystem_SetLayer(int32_t system, int32_t layerId) {
  PartSystem* s = bw::Draw_PartSystemGet(system);
  if (s == nullptr) return;
  // Also sets the id to -1, which the last test of this function relies on to see that no layer
  // was found.
  bw::RemoveElement(s);
  ParticleSystemElement* e = bw::NewElement(system);
  CRoom* room = bw::Layer_GetTargetRoom();
  RoomLayer* layer = bw::RoomLayers_FindLayerById(room, layerId);
  if (layer != nullptr && room == bw::g_currentRoom) {
    const int32_t id = bw::RoomLayers_AddElement(room, layer, e, true);
    // On failure the element is still in hand and is placed by depth below.
    if (id != -1) {
      s->layerElement = id;
      s->depth = static_cast<float>(layer->depth);
    }
  }
  // A layer of another room (or none): the system stays in the current room, at its depth.
  if (s->layerElement == -1) s->layerElement = bw::PlaceAtDepth(e, s->depth);
}

int32_t bw::PartSystem_GetLayer(int32_t system) {
  PartSystem* s = bw::Draw_PartSystemGet(system);
  if (s == nullptr) return -1;
  RoomLayer* layer = nullptr;
  bw::FindElement(s, &layer);
  return layer != nullptr ? layer->id : -1;
}

void bw::PartSystem_SetMatrix(int32_t system, const float matrix[16]) {
  // The size comes from the member because the parameter is really a pointer. The caller must
  // supply all 16 values.
  if (PartSystem* s = bw::Draw_PartSystemGet(system)) std::memcpy(s->transform, matrix, sizeof s->transform);
}

namespace bw {

void Draw_PartSystemSetPosition(int32_t system, float x, float y) {
  if (PartSystem* s = Draw_PartSystemGet(system)) {
    s->x = x;
    s->y = y;
  }
}

void Draw_PartSystemSetAngle(int32_t system, float angle) {
  if (PartSystem* s = Draw_PartSystemGet(system)) s->angle = angle;
}
void Draw_PartSystemSetColour(int32_t system, uint32_t colour, float alpha) {
  if (PartSystem* s = Draw_PartSystemGet(system)) {
    s->colour = colour;
    s->alpha = alpha;
  }
}
void Draw_PartSystemSetOldToNew(int32_t system, bool oldToNew) {
  if (PartSystem* s = Draw_PartSystemGet(system)) s->oldToNew = oldToNew;
}

void Draw_PartSystemSetAutomaticUpdate(int32_t system, bool on) {
  if (PartSystem* s = Draw_PartSystemGet(system)) s->automaticUpdate = on;
}

void Draw_PartSystemSetAutomaticDraw(int32_t system, bool on) {
  if (PartSystem* s = Draw_PartSystemGet(system)) s->automaticDraw = on;
}
void Draw_PartSystemSetGlobalSpace(int32_t system, bool on) {
  // The flag is read when particles are emitted; switching it does not convert the positions of
  // those already there.
  if (PartSystem* s = Draw_PartSystemGet(system)) s->globalSpace = on;
}

}  // namespace bw

void bw::PartSystems_RoomEnd() {
  auto& names = bw::T().rememberedLayers;
  // Kept parallel to the system table, so a name is found by the system's index.
  names.resize(bw::T().systems.size());
  for (size_t i = 0; i < bw::T().systems.size(); ++i) {
    PartSystem* s = bw::T().systems[i];
    if (s == nullptr) continue;
    RoomLayer* layer = nullptr;
    ParticleSystemElement* e = bw::FindElement(s, &layer);
    // Only the room's own layers are remembered by name. A system from an auto-created layer is
    // placed by its depth later.
    const bool roomLayer = layer != nullptr && !layer->autoCreated;
    if (s->destroyAtRoomEnd) {
      // An element on one of the room's own layers stays there, without a system.
      if (roomLayer && e != nullptr) {
        e->system = -1;
        // With the link cut, the destroy below finds no element to remove from the layer.
        s->layerElement = -1;
      }
      PartSystem_Destroy(static_cast<int32_t>(i));
      continue;
    }
    if (roomLayer && layer->name != nullptr) names[i] = std::string(layer->name);
    // Leaves the id at -1, the mark by which PartSystems_RoomStart finds the systems to place.
    bw::RemoveElement(s);
  }
}

void bw::PartSystems_RoomStart() {
  auto& names = bw::T().rememberedLayers;
  // Systems created since room end lie past the old size and get an empty name.
  names.resize(bw::T().systems.size());
  CRoom* room = bw::g_currentRoom;
  for (size_t i = 0; room != nullptr && i < bw::T().systems.size(); ++i) {
    PartSystem* s = bw::T().systems[i];
    if (s == nullptr || s->layerElement != -1) continue;
    RoomLayer* layer = nullptr;
    if (names[i].has_value()) {
      // When the new room has no layer of that name, one is created with it at the system's depth.
      layer = bw::RoomLayers_FindLayerByName(room, names[i]->c_str());
      if (layer == nullptr)
        layer = bw::RoomLayers_CreateLayer(room, static_cast<int32_t>(s->depth), names[i]->c_str());
    }
    ParticleSystemElement* e = bw::NewElement(static_cast<int32_t>(i));
    if (layer != nullptr) s->layerElement = bw::RoomLayers_AddElement(room, layer, e, true);
    // Covers both a system without a remembered layer and a layer that did not take the element.
    if (s->layerElement == -1) s->layerElement = bw::PlaceAtDepth(e, s->depth);
  }
  names.clear();
}

void bw::Draw_PartSystemsFreeAllEmitters() {
  // The systems themselves stay in the table with their settings. Empty slots are passed over by
  // the routines called.
  for (size_t i = 0; i < bw::T().systems.size(); ++i) bw::FreeEmitters(static_cast<int32_t>(i));
}

// After this a room start places the waiting systems by depth alone.
void bw::Draw_PartSystemsForgetLayers() { bw::T().rememberedLayers.clear(); }

