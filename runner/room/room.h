#pragma once
// The room record (CRoom) as the instances, the built-in variables and the frame reach it: its
// views, its stored instance records, its instance lists with their saved state, and the
// current room.

#include <cstdint>
#include <vector>

class CInstance;
class CCode;
class IBuffer;
struct PhysicsWorld;
struct RoomLayer;

// One of a room's eight views as the view variables reach it.
struct CRoomView {
  bool visible = false;
  float xview = 0, yview = 0, wview = 0, hview = 0, angle = 0;
  int32_t xport = 0, yport = 0, wport = 0, hport = 0;
  int32_t hborder = 0, vborder = 0, hspeed = 0, vspeed = 0, object = -1;
  int32_t surfaceId = -1;
  int32_t cameraId = -1;
  bool portsDirty = false;  // ports to be recomputed by the graphics layer
};

// An instance as a room keeps it, laid out as in the room records of the game data file, whose
// records are used in place. The two code fields hold code-table slots once the room is loaded.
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

// The room record as far as the instance and the built-in variables reach it.
struct CRoom {
  PhysicsWorld* physicsWorld = nullptr;
  char* caption = nullptr;  // owned copy
  int32_t width = 0, height = 0;
  bool persistent = false;
  bool viewsEnabled = false;
  CRoomView views[8];
  CInstance* firstActive = nullptr;  // active instance list, in order (roomNext links)
  int32_t instanceCount = 0;
  // The deactivated instance list (roomNext links), the saved state (the room's settings, then
  // one instance record per instance of both lists) and the list clearing that a game load does
  // (each instance leaves its layer and is handed to the collector; room_state.cpp).
  CInstance* firstDeactivated = nullptr;
  void SaveState(IBuffer* buffer);
  // False when the state ends early; instances join their objects' lists only in the current
  // room.
  bool LoadState(IBuffer* buffer, bool isCurrent);
  void ClearActiveInstances();
  void ClearDeactivatedInstances();

  // ---- the room record and its lifecycle (room_record.cpp) ----
  const uint8_t* record = nullptr;  // the room record it was loaded from, or its own
  const uint8_t* image = nullptr;   // the game data image of that record (null for its own)
  bool ownsRecord = false;          // the record is the room's own and its copies get own lists
  char* name = nullptr;             // owned copy
  int32_t speed = 30;
  uint32_t colour = 0;
  bool showColour = false;
  bool clearViewportBackground = false;
  bool clearDisplayBuffer = true;
  int32_t creationCodeId = -1;      // code-table slot of the creation code, -1 for none
  CCode* creationCode = nullptr;
  bool physics = false;
  int32_t gravityX = 0, gravityY = 0;
  float pixelsToMetres = 0;
  bool ownsPhysicsWorld = false;
  // Stored instances, in stored order: records of the game data file are used in place, the
  // others belong to the room (storedOwned says which, record by record).
  std::vector<RoomInstanceRecord*> storedInstances;
  std::vector<bool> storedOwned;
  std::vector<int32_t> creationOrder;  // instance ids, dropped after the room's first start
  std::vector<int32_t> effectLayers;
  // The record's layer and sequence data, read by the layer and sequence builders (null when
  // the record version has none).
  const uint8_t* layerData = nullptr;
  const uint8_t* sequenceData = nullptr;
  RoomLayer* firstLayer = nullptr;  // the layer list, ascending depth (layers_standin.h)

  CRoom() = default;
  ~CRoom();
  CRoom(const CRoom&) = delete;
  CRoom& operator=(const CRoom&) = delete;
  // The stored instance records are used in place: their code numbers become code ids in the
  // (writable) image.
  void LoadFromFile(const uint8_t* roomRecord, uint8_t* gameImage);
  void CreateEmptyRecord();
  void CopyFrom(const CRoom* source, bool clearFirst, bool createInstances);
  int32_t AddInstance(float x, float y, int32_t objectIndex);
  void ClearInstances();
  void AddEffectLayer(int32_t layerId);
  void RemoveEffectLayer(int32_t layerId);
};

namespace bw {
extern CRoom* g_currentRoom;
// The index of the current room in the room table (the `room` variable), set at room start.
extern int32_t g_currentRoomIndex;
// The head of the current room's active instance list (roomNext links, in list order); null
// without a current room.
inline CInstance* Room_FirstActive() {
  return g_currentRoom != nullptr ? g_currentRoom->firstActive : nullptr;
}
// A room record torn down: clean up (event 12) on every instance not yet destroyed, then its
// instances and the record are freed.
void Room_Destroy(CRoom* room);
}  // namespace bw
