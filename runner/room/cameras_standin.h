#pragma once
// Stand-in until runner/room builds the camera registry: the one table of cameras that room
// views, the view events, the window conversions and the saved game state share.
//
// A camera's id is its slot in the table, so creating and finding a camera take constant time.
// Cameras come from one pool and never move: a pointer stays valid until the camera is dropped or
// the registry is cleared. A room view's camera is made when something first asks for it (its
// slot keeps the view rectangle until then), exactly as it would have been made at once.

#include <cstdint>

class IBuffer;
struct RoomView;
struct CRoom;

namespace bw {

struct ViewCamera {
  int32_t id = -1;
  float viewX = 0, viewY = 0, viewW = 0, viewH = 0;
  float angle = 0;  // degrees, about the centre of the view rectangle
  // 4x4 matrices, row-major with row vectors: a room point (x, y, z, 1) times viewProjection
  // gives clip coordinates; rows 0, 1 and 3 of the inverse are the room images of the clip x
  // axis, y axis and origin. Clip (-1, -1) is the top-left corner of the view rectangle.
  float viewProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float inverseViewProjection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  bool dirty = false;           // the rectangle or angle changed: rebuild before use
  bool surviveRoomEnd = false;  // belongs to a persistent room that was left
  bool roomClone = false;       // cloned for a room being entered: dropped with it
  int32_t updates = 0;          // times the matrices were rebuilt

  // Applies the camera: its matrices rebuilt when dirty (the graphics layer does not take them
  // from here yet).
  void Apply();
  // Runs the camera's begin script; cameras here carry no scripts yet, so nothing runs.
  void CallBeginScript();
};

// The camera the renderer currently draws with.
namespace CameraRegistry {
// Null when none is active or the active camera was dropped.
ViewCamera* GetActiveCamera();
// The camera of the id becomes the active one; -1 or an id naming no camera makes it none.
void SetActiveCamera(int32_t id);
}  // namespace CameraRegistry

// Points a camera at an area: the rectangle and angle set, the matrices rebuilt around the
// area's centre and the camera applied. Nothing for a null camera.
void Camera_SetViewArea(float x, float y, float w, float h, float angle, ViewCamera* camera);

// The camera of an id; null for -1 or an id the registry does not hold.
ViewCamera* Camera_Get(int32_t id);
bool Camera_Exists(int32_t id);
// A new camera over a view rectangle, marked dirty; returns its id.
int32_t Camera_Create(float x, float y, float w, float h, float angle);
// A new camera over a room view record's rectangle (angle 0), its matrices built.
int32_t Camera_CreateFromView(const RoomView& view);
// A copy of a camera for a room being entered (its clone mark set); -1 when the id names none.
int32_t Camera_CloneForRoom(int32_t id);
bool Camera_CloneMark(int32_t id);
void Camera_ClearCloneMark(int32_t id);
void Camera_SetSurvive(int32_t id, bool survive);
// Rebuilds both matrices from the view rectangle and angle and clears the dirty mark.
void Camera_Update(ViewCamera* camera);

// Drops the room clones not marked to survive; dropped cameras at the end of the table give
// their slots back.
void CameraRegistry_DropRoomCameras();
// Frees every camera.
void CameraRegistry_Clear();
// Room for `more` cameras at once (a loader that knows how many views it reads), and for a
// started room's clones besides.
void CameraRegistry_ReserveSlots(int64_t more);
// Game data load: the registry emptied, then the default camera made (its id kept for room
// drawing).
void CameraRegistry_ResetForLoad();
int32_t Camera_DefaultId();  // -1 until a game data load made it
// The cameras block of a saved game state; a load that fails leaves the registry as it was.
void CameraRegistry_SaveState(IBuffer* buffer);
bool CameraRegistry_LoadState(IBuffer* buffer);

// The current view back to 0.
void ViewPorts_Reset();
// The factor from view ports to application-surface pixels (1 until a frame's views set it).
void ViewPorts_GetPortScale(float* x, float* y);
// Sizes the window to the room's views or the room (only counted).
void Room_FitWindowToViews(CRoom* room);
int32_t& Room_WindowFitCount();  // test support
}  // namespace bw

// Start-up: the registry starts empty.
void CameraRegistry_Init();
