#pragma once
// Object types: the record of an object type with its parent and children, its event map (own
// events plus those its ancestors and collision targets give it, completed at load), its physics
// settings and its two instance lists.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runner/instance/instance_list.h"
#include "runner/instance/object_event_map.h"
#include "runner/instance/object_table.h"  // ObjectTable_Find, the table these records live in
#include "runner/value/heap/id_hash_map.h"

class CInstance;
class CEvent;

namespace bw {
class ChunkView;
// The physics data of an object type.
struct ObjectPhysicsData {
  int32_t shape = 0;  // 0 circle, 1 box, 2 custom
  std::vector<float> points;  // x, y pairs
  float density = 0, restitution = 0, friction = 0;
  int16_t group = 0;
  float linearDamping = 0, angularDamping = 0;
  bool sensor = false, awake = true, kinematic = false;
};

// Object flag bits that only the object types use.
enum ObjectTypeFlag : uint32_t {
  OBJECT_MAY_ENTER_TREES = 0x10,
  OBJECT_EVENTS_FANNED_OUT = 0x40,
};
constexpr uint32_t kObjectDefaultFlags = 0x12;  // visible, may enter the collision trees

// Test runs only ("-coverage", runner/main/coverage.h): while set, every instance that joins an
// object, made or changed into it, counts in the object's instancesMade. Unset, joining costs
// one test of it.
extern bool g_countInstancesMade;
}  // namespace bw

class ObjectAsset {
 public:
  explicit ObjectAsset(int32_t objectIndex = 0);
  ~ObjectAsset();
  ObjectAsset(const ObjectAsset&) = delete;
  ObjectAsset& operator=(const ObjectAsset&) = delete;

  const char* name = "";  // the owned copy once SetName ran
  int32_t index = 0;
  int32_t parentIndex = -1;
  ObjectAsset* parent = nullptr;
  bw::IdHashMap children{4};  // direct children by object index
  ObjectEventMap events;
  uint32_t flags = bw::kObjectDefaultFlags;  // 1 solid, 2 visible, 4 persistent, 0x08/0x20
                                             // collisions, 0x10 trees, 0x40 fanned out, 0x80 managed
  float depth = 0;
  int32_t spriteIndex = -1;
  int32_t maskIndex = -1;
  bool usesPhysics = false;
  bw::ObjectPhysicsData physics;
  InstanceList instances;  // own list, oldest first
  // Instances of this object and of every descendant, in the order they were added.
  InstanceList instancesWithChildren;
  // Instances that joined this object (not its descendants) while g_countInstancesMade was set.
  int64_t instancesMade = 0;

  // Back to a new record's values (the index stays): no name, no parent, empty lists and map.
  void Reset();
  // Keeps a copy of the text (null: no name).
  void SetName(const char* text);

  CEvent* GetEvent(int32_t type, int32_t subtype) const;
  bool HasEvent(int32_t type, int32_t subtype) const;
  // Resets the object and fills it from its record in the objects chunk (objects_chunk.cpp):
  // defaults, physics settings by the file's format version, and its own events.
  void LoadFromRecord(const bw::ChunkView& c, uint32_t record);
  // Enters an event this object declares; the object owns it. A later event with the same key
  // takes the earlier one's place in the map.
  void AddOwnEvent(int32_t type, int32_t subtype, std::unique_ptr<CEvent> event);

  // Whether some ancestor (not the object itself) has that index.
  bool IsDescendantOf(int32_t ancestorIndex) const;

  void AddInstance(CInstance* inst);
  void RemoveInstance(CInstance* inst);
  void ClearInstanceLists();  // empties both lists
  // Marks the object and its descendants as taking part in collision queries.
  void MarkQueryParticipant();

 private:
  std::string ownedName_;
  std::vector<std::unique_ptr<CEvent>> ownEvents_;
};
