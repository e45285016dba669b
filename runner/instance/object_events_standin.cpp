// Stand-in until runner/instance builds the object types' event maps (see
// object_events_standin.h).
#include "runner/instance/object_events_standin.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace bw::object_events_standin_detail {

using EventEntry = std::pair<int64_t, CEvent*>;
// Each vector keeps its pairs in the order they were first entered, with a key at most once. The
// event pointers are borrowed.
std::unordered_map<const ObjectAsset*, std::vector<EventEntry>> g_eventMaps;

// The subtype is widened without its sign, unlike ObjectEventMap::Key: type 3 with subtype -1
// gives 0x3FFFFFFFF, so the type survives in the upper half.
int64_t EventKey(int32_t type, int32_t subtype) {
  return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32) |
                              static_cast<uint32_t>(subtype));
}

}  // namespace bw::object_events_standin_detail

namespace bw {

CEvent* ObjectEvents_Find(const ObjectAsset* object, int32_t type, int32_t subtype) {
  namespace d = object_events_standin_detail;
  auto it = d::g_eventMaps.find(object);
  // Looking up with find, not operator[], keeps a query from adding an empty map for an unknown
  // object.
  if (it == d::g_eventMaps.end()) return nullptr;
  const int64_t key = d::EventKey(type, subtype);
  for (const d::EventEntry& e : it->second)
    if (e.first == key) return e.second;
  return nullptr;
}

void ObjectEvents_ForEach(const ObjectAsset* object,
                          void (*fn)(void* user, int64_t key, CEvent* event), void* user) {
  namespace d = object_events_standin_detail;
  auto it = d::g_eventMaps.find(object);
  if (it == d::g_eventMaps.end()) return;
  // The callback must not enter a new key for this object, because growing the vector would
  // invalidate the walk.
  for (const d::EventEntry& e : it->second) fn(user, e.first, e.second);
}

void ObjectEvents_Set(const ObjectAsset* object, int32_t type, int32_t subtype, CEvent* event) {
  namespace d = object_events_standin_detail;
  // The first entry for an object creates its map here.
  std::vector<d::EventEntry>& map = d::g_eventMaps[object];
  const int64_t key = d::EventKey(type, subtype);
  for (d::EventEntry& e : map) {
    if (e.first == key) {
      e.second = event;
      return;
    }
  }
  map.emplace_back(key, event);
}

void ObjectEvents_ClearAll() { object_events_standin_detail::g_eventMaps.clear(); }

}  // namespace bw
