#pragma once
// Stand-ins for what rooms need from subsystems that are not in the tree yet. Each entry names
// its owner; delete it when the owner's definition arrives. They are small but real: a camera
// table with the marks rooms read and set, and counts of what was asked.

#include <cstdint>

struct CRoom;
struct CRoomView;
class CInstance;

namespace bw {

// --- owner: rooms (cameras): the camera registry as rooms reach it. A camera made from a view
// record; a camera cloned for a room's view (its per-room-clone mark set); whether an id names
// a camera; the clone and survive-room-end marks; dropping the cameras not marked to survive.
int32_t Camera_CreateFromView(const CRoomView& view);
int32_t Camera_CloneForRoom(int32_t cameraId);
bool Camera_Exists(int32_t cameraId);
bool Camera_CloneMark(int32_t cameraId);
void Camera_ClearCloneMark(int32_t cameraId);
void Camera_SetSurvive(int32_t cameraId, bool survive);
void CameraRegistry_DropRoomCameras();
void CameraRegistry_Reset();  // test support

// --- owner: rooms (layers): builds the layers of a started room; ends those of a room left.
void RoomLayers_BuildForRoom(CRoom* room);
void RoomLayers_EndRoom(CRoom* room);

// --- owner: events (dispatch): one object event on one instance (PerformEvent). Until
// dispatch exists it counts the events asked for.
void Rooms_PerformEvent(CInstance* self, int32_t type, int32_t subtype);
extern int32_t g_roomInstanceEvents;

// --- owner: instances: removes the instances destroyed since the last purge.
void Room_PurgeDestroyedInstances(CRoom* room, bool roomEnding);

}  // namespace bw

// --- owner: instances (room and game commands): ends the game at the next safe point (the
// game-end code entries, then room change code -100).
void Game_End();
