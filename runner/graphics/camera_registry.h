#pragma once
// The one table of cameras. A camera's id is its slot; new cameras take the first free slot from
// the start index, which the game data load moves past the room assets' cameras, so their ids
// are never handed out again. The registry also keeps the default camera's id, the camera the
// renderer draws with now (the active camera), a fallback camera for drawing when the default id
// names none, a table of the current room's view cameras, and the instance that camera scripts
// given as script indices run with.
//
// Cameras never move: a pointer stays valid until the camera is destroyed or the registry is
// cleared. A room asset's view camera costs only its slot until something first asks for it; it
// is then made exactly as it would have been at load.

#include <cstdint>

class CInstance;
class IBuffer;
class VxObjectBase;

namespace bw {

struct ViewCamera;

// The camera used when views are off, and entry 0 of the view table; -1 names none.
extern int32_t DefaultCameraId;

namespace CameraRegistry {

// A new camera in its initial state, in the first free slot from the start index (the capacity
// doubled when none is free).
ViewCamera* CreateCamera();
// Puts a camera made by the caller (with the registry's allocator, MakeCamera) at an index: -1
// places it as CreateCamera does; a camera already there is destroyed; the id becomes the index.
// A negative index other than -1 stores nothing and frees the camera.
void InsertCamera(ViewCamera* camera, int32_t index);
ViewCamera* MakeCamera();
// Null for -1 or an id that names no camera.
ViewCamera* GetCamera(int32_t id);
int32_t FindSlot(int32_t id);
// Nothing for an id that names no camera; otherwise forgotten by the active and fallback
// cameras and by the surface stack, released and its slot emptied.
void DestroyCamera(int32_t id);
// A copy of a camera for a room being entered (room-copy flag set); null when the id names none.
ViewCamera* CloneCamera(int32_t id);
// The camera of a room asset's view, made from the game data file's view record (56 bytes, laid
// out as room_record.h gives it, aligned to four bytes as the room reader checks); returns its id
// (the reader keeps only that). The camera itself is made when first asked for: the record is
// read then, so it must stay in place until then or until ForgetViewRecords.
int32_t CreateCameraFromView(const uint8_t* viewRecord);
// The cameras of `count` view records at once, each as CreateCameraFromView would make it in
// turn; their ids go to ids[0..count).
void CreateCamerasFromViews(const uint8_t* const* viewRecords, int32_t count, int32_t* ids);
// The cameras of a room asset's view list at once, as CreateCamerasFromViews would make them for
// the entries `mask` names (bit i: entry i names a view record), with no slot written for them
// until one of their ids is first asked about. `list` lies in `image` (a u32 count, then u32
// offsets of view records from the image start) and stays in place as the view records do.
// Returns the first of the ids, which follow one another in entry order; -1 when they would not
// be the next ids in turn or the list lies in another image than the runs before it (nothing
// is made: the caller makes them with CreateCamerasFromViews).
int32_t CreateCamerasFromViewList(const uint8_t* image, const uint8_t* list, uint8_t mask);
// The image the view records lie in goes away: the view cameras nothing asked for are forgotten
// (their ids then name none).
void ForgetViewRecords();

ViewCamera* GetActiveCamera();
// -1 or an id that names no camera makes it none.
void SetActiveCamera(int32_t id);
// Created on first use.
ViewCamera* GetFallbackCamera();

// Entry 0 the default camera, 1 + i the camera of the current room's view i (i = 0..7); null
// outside 0..8 or for an empty entry.
ViewCamera* GetViewTableCamera(int32_t index);
// Rebuilds the view table from the current room (nothing without one).
void RefreshViewCameras();

// The instance camera scripts given as script indices run with: made at room start
// (RoomStart, runner/room/camera_room_start.h), forgotten at room end and by Clear.
void SetScriptInstance(CInstance* instance);
// Room end: the script instance forgotten, the room copies not kept by a persistent room
// destroyed, the view table emptied.
void RoomEnd();
// Game data (re)load: every camera freed, the active, fallback and cache reset; capacity and
// start index stay.
void Clear();

// The game data load, after its last room: the start index becomes the slot of the last camera
// made.
void SetStartIndexToLastFound();
// Room for `more` slots at once (a loader that knows how many views it reads).
void ReserveSlots(int64_t more);
// Room for `more` runs of view cameras at once (a loader that knows how many view lists it
// reads): the runs then take one block, not a chain of doublings the heap must hold in turn.
void ReserveViewRuns(int64_t more);

// The cameras block of a saved game state.
void SaveState(IBuffer* buffer);
// False, with the registry as it was, for a block the stream cannot back or that is damaged.
bool LoadState(IBuffer* buffer);

// The script instance while the registry holds it (null otherwise).
CInstance* ScriptInstance();

int32_t Capacity();
int32_t StartIndex();

}  // namespace CameraRegistry

// The surface stack, above the registry, remembers the camera each of its entries was pushed
// with; it forgets a destroyed camera through this, which it fills when the program starts
// (surface_stack.cpp). Unfilled, no stack remembers any.
struct CameraRegistryHooks {
  void (*cameraDestroyed)(int32_t id) = nullptr;
};
CameraRegistryHooks& Graphics_CameraRegistryHooks();

// Start-up: the registry emptied to one free slot, with no default camera and the start index
// at 0.
void CameraRegistry_Init();
}  // namespace bw
