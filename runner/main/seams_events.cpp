/*
 * Stores event maps per object type, a slot count, a frame time and a record of device calls, all
 * in shared globals. An event is filed under one 64-bit key built from type and subtype, which
 * setting, finding and walking all use. The device routines draw nothing: they record their
 * arguments or report that no device exists.
 */
#include "runner/main/seams_events.h"
#include "runner/instance/object_types.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace bw::seams_events_detail {

using EventEntry = std::pair<int64_t, CEvent*>;
std::unordered_map<const ObjectAsset*, std::vector<EventEntry>> g_eventMaps;
int32_t g_objectSlotCount = 0;
int64_t g_microsSinceLastPass = 0;
DeviceRectCalls g_deviceCalls;

// Both halves pass through uint32_t so that a negative subtype can't spread its sign bits over the
// type. Type 0 with subtype -1 gives 4294967295, and type 6 with subtype 4 gives 6 * 4294967296 +
// 4 = 25769803780.
int64_t EventKey(int32_t type, int32_t subtype) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32) |
                              static_cast<uint32_t>(subtype));
}

}  // namespace bw::seams_events_detail

namespace bw {

// Searches only the map stored for this exact object pointer and doesn't climb to a parent. A null
// result means no map, no entry, or an entry set to null.
CEvent* ObjectEvents_Find(const ObjectAsset* object, int32_t type, int32_t subtype) {
  namespace d = seams_events_detail;
  auto it = d::g_eventMaps.find(object);
  if (it == d::g_eventMaps.end()) return nullptr;
  const int64_t key = d::EventKey(type, subtype);
  for (const d::EventEntry& e : it->second)
    if (e.first == key) return e.second;
  return nullptr;
}

void ObjectEvents_ForEach(const ObjectAsset* object,
                          void (*fn)(void* user, int64_t key, CEvent* event), void* user) {
  namespace d = seams_events_detail;
  auto it = d::g_eventMaps.find(object);
  if (it == d::g_eventMaps.end()) return;
  // Entries come in the order their keys were first set. The callback must not add events to this
  // object or clear the maps, since either can invalidate the loop.
  for (const d::EventEntry& e : it->second) fn(user, e.first, e.second);
}

void ObjectEvents_Set(const ObjectAsset* object, int32_t type, int32_t subtype, CEvent* event) {
  namespace d = seams_events_detail;
  std::vector<d::EventEntry>& map = d::g_eventMaps[object];
  const int64_t key = d::EventKey(type, subtype);
  for (d::EventEntry& e : map) {
    // Replacing in place keeps each key unique and its position in the walk unchanged.
    if (e.first == key) {
      e.second = event;
      return;
    }
  }
  map.emplace_back(key, event);
}

void ObjectEvents_ClearAll() { seams_events_detail::g_eventMaps.clear(); }

int32_t ObjectTable_SlotCount() { return seams_events_detail::g_objectSlotCount; }
void ObjectTable_SetSlotCount(int32_t count) { seams_events_detail::g_objectSlotCount = count; }

int64_t Frame_MicrosSinceLastPass() { return seams_events_detail::g_microsSinceLastPass; }
void Frame_SetMicrosSinceLastPass(int64_t micros) {
  seams_events_detail::g_microsSinceLastPass = micros;
}

DeviceRectCalls& Device_RecordedCalls() { return seams_events_detail::g_deviceCalls; }

// Takes a size where the scissor takes edges: a 100 by 50 area at (10, 20) is stored here as 10,
// 20, 100, 50, but as a scissor 10, 20, 110, 70. The depth range isn't recorded.
void Device_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h, float, float) {
  DeviceRectCalls& c = seams_events_detail::g_deviceCalls;
  c.viewport[0] = x;
  c.viewport[1] = y;
  c.viewport[2] = w;
  c.viewport[3] = h;
  ++c.viewportCalls;
}

void Device_SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  DeviceRectCalls& c = seams_events_detail::g_deviceCalls;
  c.scissor[0] = left;
  c.scissor[1] = top;
  c.scissor[2] = right;
  c.scissor[3] = bottom;
  ++c.scissorCalls;
}

void Device_FlushBatch() { ++seams_events_detail::g_deviceCalls.batchFlushes; }

bool Device_ReadBackBuffer(int32_t, int32_t, int32_t, int32_t, uint32_t** pixels,
                           int32_t* format) {
  // Outputs are cleared even though the call fails, so a caller never sees stale pixels. Either
  // pointer may be null.
  if (pixels != nullptr) *pixels = nullptr;
  if (format != nullptr) *format = 0;
  return false;
}

bool Device_Exists() { return false; }
int32_t Device_MapSurfaceFormat(int32_t surfaceFormat) { return surfaceFormat; }
bool Device_QueryFormatSupport(int32_t, uint32_t* supportBits) {
  if (supportBits != nullptr) *supportBits = 0;
  return false;
}

}  // namespace bw
