#pragma once
// Stand-ins for what the event lists, time sources and device rectangles need from subsystems
// that are not in the tree yet. Each entry names its owner; delete it when the owner's real
// definition arrives (duplicate symbol at link time). They are small but real: tables that the
// owner (or a test) fills.

#include <cstdint>

class ObjectAsset;
class CEvent;

namespace bw {

// --- owner: instance (object types): the event map of an object type, which already holds the
// events inherited from its ancestors (ObjectAsset::GetEvent and the walk over its entries).
CEvent* ObjectEvents_Find(const ObjectAsset* object, int32_t type, int32_t subtype);
// Calls fn for every entry of the object's event map, key = type << 32 | subtype.
void ObjectEvents_ForEach(const ObjectAsset* object,
                          void (*fn)(void* user, int64_t key, CEvent* event), void* user);
// Entered by the object reader; a later entry with the same key replaces the earlier one.
void ObjectEvents_Set(const ObjectAsset* object, int32_t type, int32_t subtype, CEvent* event);
// Forgets every map (the events themselves belong to whoever made them).
void ObjectEvents_ClearAll();

// --- owner: data (game data loader): the number of object slots of the OBJT chunk (object
// indexes run from 0 to this count - 1; a slot may be empty).
int32_t ObjectTable_SlotCount();
void ObjectTable_SetSlotCount(int32_t count);

// --- owner: frame (main loop): microseconds since the previous update-and-draw pass, stored by
// the frame body before the update runs.
int64_t Frame_MicrosSinceLastPass();
void Frame_SetMicrosSinceLastPass(int64_t micros);

// --- owner: graphics device: the device operations behind the device rectangles, the screen
// read-back and the surface-format test. Without a device they record what was asked (the
// last call's arguments) and the read-back answers false.
struct DeviceRectCalls {
  int32_t viewport[4] = {0, 0, 0, 0};
  int32_t scissor[4] = {0, 0, 0, 0};  // left, top, right, bottom as given to the device
  int32_t viewportCalls = 0;
  int32_t scissorCalls = 0;
  int32_t batchFlushes = 0;
};
DeviceRectCalls& Device_RecordedCalls();
void Device_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h, float minDepth,
                        float maxDepth);
void Device_SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
void Device_FlushBatch();
// Reads a rectangle of the back buffer as 32-bit pixels; false when there is no device.
bool Device_ReadBackBuffer(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t** pixels,
                           int32_t* format);
bool Device_Exists();
// The device format of a surface format, and whether the device's support query succeeds with
// the given support bits all set.
int32_t Device_MapSurfaceFormat(int32_t surfaceFormat);
bool Device_QueryFormatSupport(int32_t deviceFormat, uint32_t* supportBits);

}  // namespace bw
