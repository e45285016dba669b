#pragma once
// The room record (CRoom) as the instances, the built-in variables and the frame reach it: its
// views, its stored instance records, its instance lists with their saved state, and the
// current room.

#include <cstdint>
#include <vector>

#include "runner/value/heap/id_hash_map.h"

class CInstance;
class CCode;
class IBuffer;
struct PhysicsWorld;
struct RoomLayer;
struct LayerElement;

// One of a room's eight views as the view variables reach it. A room's reset gives each view
// the 640 x 480 rectangle and port, a 32 x 32 border and speeds of -1.
// The two flags sit together at the end: every room holds eight views, so padding counts.
struct RoomView {
  float xview = 0, yview = 0, wview = 640, hview = 480, angle = 0;
  int32_t xport = 0, yport = 0, wport = 640, hport = 480;
  int32_t hborder = 32, vborder = 32, hspeed = -1, vspeed = -1, object = -1;
  int32_t surfaceId = -1;
  int32_t cameraId = -1;
  bool visible = false;
  bool portsDirty = false;  // ports to be recomputed by the graphics layer
  // The 17 values of a saved game state (whole-number view rectangle).
  void SaveState(IBuffer* buffer) const;
  bool LoadState(IBuffer* buffer);
};

// An instance as a room keeps it, laid out as in the room records of the game data file, whose
// records are used in place. The code fields are the file's code numbers; the room keeps their
// code-table slots beside its records (CRoom::storedCodes).
struct RoomInstanceRecord {
  int32_t x, y;
  int32_t objectIndex;
  int32_t id;
  int32_t creationCode;
  float xscale, yscale, imageSpeed;
  int32_t imageIndex;
  int32_t colour;
  float angle;
  int32_t preCreationCode;
};
static_assert(sizeof(RoomInstanceRecord) == 48, "stored instance records are 48 bytes");

// The room record: its settings and views, its stored instance records, its two intrusive
// instance lists (roomNext/roomPrev links; an instance is in at most one), its layers and the
// small id lists of its sequence elements and effect layers.
struct CRoom {
  PhysicsWorld* physicsWorld = nullptr;
  char* caption = nullptr;  // owned copy
  int32_t width = 640, height = 480;
  bool persistent = false;
  bool viewsEnabled = false;
  RoomView views[8];
  // The active list (creation order) and the deactivated list, each with its tail, and their
  // counts.
  CInstance* firstActive = nullptr;
  CInstance* lastActive = nullptr;
  CInstance* firstDeactivated = nullptr;
  CInstance* lastDeactivated = nullptr;
  int32_t instanceCount = 0;
  int32_t deactivatedCount = 0;

  // ---- the room record ----
  // Pointers, then numbers, then flags: a game holds thousands of rooms, so padding counts.
  const uint8_t* record = nullptr;  // the room record it was loaded from, or its own
  const uint8_t* image = nullptr;   // the game data image of that record (null for its own)
  char* name = nullptr;             // owned copy
  char* creationCodeText = nullptr;  // owned; empty once loaded with code, saved with the room
  CCode* creationCode = nullptr;
  int32_t speed = 30;
  uint32_t colour = 0xC0C0C0;
  int32_t creationCodeId = -1;      // code-table slot of the creation code, -1 for none
  int32_t gravityX = 0, gravityY = 0;
  float pixelsToMetres = 0;
  bool ownsRecord = false;          // duplicated: the record is the room's own, copies get own lists
  bool showColour = true;
  bool clearViewportBackground = false;
  bool clearDisplayBuffer = false;
  bool physics = false;
  bool ownsPhysicsWorld = false;
  // Stored instances, in stored order: records of the game data file are used in place, the
  // others belong to the room (storedOwned says which, record by record).
  std::vector<RoomInstanceRecord*> storedInstances;
  std::vector<bool> storedOwned;
  // The code-table slots of each stored record's creation and pre-creation code (two per
  // record): the records of the data file are read in place and never written.
  std::vector<int32_t> storedCodes;
  std::vector<int32_t> creationOrder;  // ids of the instances made from the records at start
  std::vector<int32_t> effectLayers;
  std::vector<uint32_t> sequenceElementIds;
  // The record's layer and sequence data, read by the layer and sequence builders (null when
  // the record version has none).
  const uint8_t* layerData = nullptr;
  const uint8_t* sequenceData = nullptr;
  // The layer list (ascending depth; layers.h) and the room's three id maps: layer id to layer,
  // element id to element, instance id to its instance element; the last element found.
  RoomLayer* firstLayer = nullptr;
  RoomLayer* lastLayer = nullptr;
  int32_t layerCount = 0;
  bw::IdHashMap layerIds, elementIds, instanceElementIds;
  LayerElement* lastFoundElement = nullptr;

  // ---- its lifecycle and stored instance records (room.cpp) ----
  // Empty lists, the eight views at their reset values, the default settings.
  CRoom();
  // Clean up (event 12) on its instances that are not persistent, destroyed or (active ones)
  // deactivated; carried-over persistent instances are detached first; then everything goes
  // (the rooms' work, through Base_RoomHooks().destroy).
  ~CRoom();
  CRoom(const CRoom&) = delete;
  CRoom& operator=(const CRoom&) = delete;
  int32_t AddInstanceRecord(float x, float y, int32_t objectIndex);
  // Appends a stored record with its creation and pre-creation code slots; an owned record is
  // freed with the room.
  void StoreInstanceRecord(RoomInstanceRecord* record, bool owned, int32_t code, int32_t preCode);
  void ClearInstanceRecords();

  // ---- the small id lists (room_id_lists.cpp) ----
  void AddSequenceElementId(uint32_t elementId);
  void RemoveSequenceElementId(uint32_t elementId);
  void AddEffectLayer(int32_t layerId);
  void RemoveEffectLayer(int32_t layerId);
  void ClearEffectLayers();
};

namespace bw {
// What the room record's destructor asks of the rooms, a floor above: runner/room fills it at
// start-up (Room_RoomsFillRoomHooks, from Main_RunnerFillRuntimeHooks).
struct RoomHooks {
  // The whole of a room's end but its members' own destruction (see ~CRoom). Empty: the
  // members alone go.
  void (*destroy)(CRoom* room) = nullptr;
};
RoomHooks& Base_RoomHooks();

extern CRoom* g_currentRoom;
// The index of the current room in the room table (the `room` variable), set at room start.
extern int32_t g_currentRoomIndex;
// The head of the current room's active instance list (roomNext links, in list order); null
// without a current room.
inline CInstance* Base_RoomFirstActive() {
  return g_currentRoom != nullptr ? g_currentRoom->firstActive : nullptr;
}
}  // namespace bw
