#pragma once
// Particle systems: the containers particles live in, kept in one process-wide table and drawn
// as particle-system elements of the current room's layers. Each system holds the id of its
// element and the element holds the system's index. This file keeps the table, the placing of
// systems on layers and depths, and what a room change does to them: systems made persistent
// come back on a layer of the same name (or at their depth), the others end with the room.
// Every routine ignores an index outside the table or naming an empty slot.

#include <cstdint>
#include <vector>

struct PartEmitter;

struct PartSystem {
  int32_t asset = -1;  // the asset it was made from, -1 for none
  // The emitter slots (owned); particles live in them. Filled by emission, empty until then.
  std::vector<PartEmitter*> emitters;
  bool oldToNew = true;  // each emitter's particles drawn oldest first
  float depth = 0;
  float x = 0, y = 0;
  bool automaticUpdate = true, automaticDraw = true;
  uint32_t colour = 0xFFFFFF;
  float alpha = 1, angle = 0;
  bool globalSpace = false;
  float transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int32_t layerElement = -1;  // its element in the current room, -1 for none
  bool destroyAtRoomEnd = false;
};

struct ParticleSystemElement;

namespace bw {
// ---- the table ----
// A new element on the layer (-1: an auto-created layer at depth 0 of the current room) and a
// system for it; -1 when the layer is not found or the element cannot be added.
int32_t PartSystem_CreateOnLayer(int32_t layerId, bool persistent);
// The system record for an element already placed (null: none yet; the next room start places
// it at its depth). The first empty slot is reused.
int32_t PartSystem_Create(int32_t layerId, bool persistent, ParticleSystemElement* element);
// Particles and emitters freed, the defaults restored; with the move, a system not on a layer
// of depth 0 moves to an auto-created layer at depth 0.
void PartSystem_Clear(int32_t system, bool moveToDepthZero);
void PartSystem_Destroy(int32_t system);
void PartSystem_DestroyAll();
bool PartSystem_Exists(int32_t system);
int32_t PartSystem_TableSize();
int32_t PartSystem_CountLive(int32_t* highest, int32_t* slots);
PartSystem* Draw_PartSystemGet(int32_t system);
// The slots as the handle readers check them (null marks an empty slot).
void* const* Draw_PartSystemSlots();

// ---- depth and layers ----
// Stores the depth; the element moves at the frame's next deferred-work point.
void PartSystem_SetDepth(int32_t system, float depth);
void PartSystem_SetLayer(int32_t system, int32_t layerId);
int32_t PartSystem_GetLayer(int32_t system);
void PartSystem_SetMatrix(int32_t system, const float matrix[16]);

// ---- plain setters ----
void Draw_PartSystemSetPosition(int32_t system, float x, float y);
void Draw_PartSystemSetAngle(int32_t system, float angle);
void Draw_PartSystemSetColour(int32_t system, uint32_t colour, float alpha);
void Draw_PartSystemSetOldToNew(int32_t system, bool oldToNew);
void Draw_PartSystemSetAutomaticUpdate(int32_t system, bool on);
void Draw_PartSystemSetAutomaticDraw(int32_t system, bool on);
void Draw_PartSystemSetGlobalSpace(int32_t system, bool on);
// The deferred-work point's pass: every listed system moved, in listing order; the list emptied.
void Draw_PartSystemsApplyPendingDepths();

// ---- room changes, start-up and game end ----
// Before the room is left: systems that end with it are destroyed, the others leave it and
// remember the name of the room layer they were on.
void PartSystems_RoomEnd();
// Once the new room's layers exist: every system without an element is placed again.
void PartSystems_RoomStart();
// Every system's particles and emitters freed (the systems stay, empty); the remembered room
// layer names forgotten. Parts of the particles' shutdown (particle_reset.h).
void Draw_PartSystemsFreeAllEmitters();
void Draw_PartSystemsForgetLayers();
}  // namespace bw

