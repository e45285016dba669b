#pragma once
// The objects chunk ("OBJT"): one record per object slot with the object's defaults, its physics
// settings (format version 6 on; friction, awake and kinematic from version 9) and its events,
// listed by event type.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

// One event: its subtype and the code number its one action names (none: an empty action list).
struct ObjectEvent {
  int32_t type = 0;
  int32_t subtype = 0;
  std::optional<int32_t> code;
};

struct ObjectRecord {
  std::string name;
  int32_t sprite = -1;
  bool visible = true, managed = false, solid = false, persistent = false;
  int32_t depth = 0;
  int32_t parent = -1;
  int32_t mask = -1;
  bool usesPhysics = false, sensor = false;
  int32_t shape = 0;
  float density = 0.5f, restitution = 0.1f;
  int32_t group = 0;
  float linearDamping = 0.1f, angularDamping = 0.1f;
  float friction = 0.2f;
  bool awake = true, kinematic = false;
  std::vector<float> vertices;  // x, y pairs
  std::vector<ObjectEvent> events;
};

// `version` is the header's format version: it decides which physics fields are written.
void WriteObjectsChunk(Writer& w, const std::vector<ObjectRecord>& objects, uint8_t version = 17,
                       const std::vector<bool>& emptySlots = {});

}  // namespace bw::datawin
