#include "runner/debug/debugger/debugger_object_writer.h"

#include <cstring>

#include "runner/debug/debugger/debugger_packet.h"
#include "runner/debug/debugger/debugger_value_writer.h"
#include "runner/base/instance.h"
#include "runner/base/room.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/objects/globals.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
int32_t Debug_VariableNameThreshold = VARIABLE_ID_USER_BASE;
}

namespace bw {
namespace {

// A counted list: the placeholder now, the real count when the list ends.
class CountedList {
 public:
  explicit CountedList(DebugReply& reply) : reply_(reply), at_(reply.size()) { reply.U32(0); }
  ~CountedList() { reply_.PatchU32(at_, count_); }
  void Add() { ++count_; }

 private:
  DebugReply& reply_;
  size_t at_;
  uint32_t count_ = 0;
};

// Calls fn(id, slot) for every occupied entry of the object's own map, in table order.
template <class Fn>
void ForEachMember(const VxObjectBase* object, Fn fn) {
  const PropertyMap* map = object != nullptr ? object->map : nullptr;
  if (map == nullptr) return;
  for (int32_t i = 0; i < map->capacity; ++i) {
    const PropertyMapEntry& e = map->entries[i];
    if (e.hash != 0 && e.slot != nullptr) fn(e.key, e.slot);
  }
}

void WriteVariableReference(DebugReply& reply, int32_t id) {
  if (id < Debug_VariableNameThreshold) {
    reply.S32(id);
    return;
  }
  reply.S32(-1);
  reply.Text(Variable_GetName(id));
}

// The fields of the instance block, in order, read through the built-in variables.
enum class Field : uint8_t { kU32, kS32, kF32, kValue, kLayer };
struct InstanceField {
  const char* name;
  Field type;
  int8_t element;   // array index, -1 for none
  bool physics;     // zero without a physics body
};

constexpr InstanceField kInstanceFields[] = {
    {"id", Field::kU32, -1, false}, {"object_index", Field::kU32, -1, false},
    {"x", Field::kF32, -1, false}, {"y", Field::kF32, -1, false},
    {"direction", Field::kF32, -1, false}, {"friction", Field::kF32, -1, false},
    {"gravity", Field::kF32, -1, false}, {"gravity_direction", Field::kF32, -1, false},
    {"hspeed", Field::kF32, -1, false}, {"vspeed", Field::kF32, -1, false},
    {"speed", Field::kF32, -1, false}, {"xprevious", Field::kF32, -1, false},
    {"yprevious", Field::kF32, -1, false}, {"sprite_index", Field::kU32, -1, false},
    {"image_alpha", Field::kF32, -1, false}, {"image_angle", Field::kF32, -1, false},
    {"image_blend", Field::kU32, -1, false}, {"image_index", Field::kF32, -1, false},
    {"image_number", Field::kU32, -1, false}, {"image_speed", Field::kF32, -1, false},
    {"image_xscale", Field::kF32, -1, false}, {"image_yscale", Field::kF32, -1, false},
    {"alarm", Field::kU32, 0, false}, {"alarm", Field::kU32, 1, false},
    {"alarm", Field::kU32, 2, false}, {"alarm", Field::kU32, 3, false},
    {"alarm", Field::kU32, 4, false}, {"alarm", Field::kU32, 5, false},
    {"alarm", Field::kU32, 6, false}, {"alarm", Field::kU32, 7, false},
    {"alarm", Field::kU32, 8, false}, {"alarm", Field::kU32, 9, false},
    {"alarm", Field::kU32, 10, false}, {"alarm", Field::kU32, 11, false},
    {"path_index", Field::kU32, -1, false}, {"path_position", Field::kF32, -1, false},
    {"path_positionprevious", Field::kF32, -1, false}, {"path_endaction", Field::kU32, -1, false},
    {"path_scale", Field::kF32, -1, false}, {"path_speed", Field::kF32, -1, false},
    {"path_orientation", Field::kF32, -1, false}, {"xstart", Field::kF32, -1, false},
    {"ystart", Field::kF32, -1, false}, {"persistent", Field::kU32, -1, false},
    {"depth", Field::kF32, -1, false}, {"visible", Field::kU32, -1, false},
    {"mask_index", Field::kS32, -1, false}, {"solid", Field::kU32, -1, false},
    {"bbox_top", Field::kF32, -1, false}, {"bbox_bottom", Field::kF32, -1, false},
    {"bbox_left", Field::kF32, -1, false}, {"bbox_right", Field::kF32, -1, false},
    {"sprite_width", Field::kF32, -1, false}, {"sprite_height", Field::kF32, -1, false},
    {"sprite_xoffset", Field::kF32, -1, false}, {"sprite_yoffset", Field::kF32, -1, false},
    {"phy_active", Field::kU32, -1, true}, {"phy_fixed_rotation", Field::kU32, -1, true},
    {"phy_angular_velocity", Field::kF32, -1, true}, {"phy_linear_velocity_x", Field::kF32, -1, true},
    {"phy_linear_velocity_y", Field::kF32, -1, true}, {"phy_speed_x", Field::kF32, -1, true},
    {"phy_speed_y", Field::kF32, -1, true}, {"phy_position_x", Field::kF32, -1, true},
    {"phy_position_y", Field::kF32, -1, true}, {"phy_rotation", Field::kF32, -1, true},
    {"phy_bullet", Field::kU32, -1, true}, {"phy_com_x", Field::kF32, -1, true},
    {"phy_com_y", Field::kF32, -1, true}, {"phy_dynamic", Field::kU32, -1, true},
    {"phy_kinematic", Field::kU32, -1, true}, {"phy_inertia", Field::kF32, -1, true},
    {"phy_mass", Field::kF32, -1, true}, {"phy_sleeping", Field::kU32, -1, true},
    {"timeline_index", Field::kU32, -1, false}, {"timeline_running", Field::kU32, -1, false},
    {"timeline_speed", Field::kF32, -1, false}, {"timeline_position", Field::kF32, -1, false},
    {"timeline_loop", Field::kU32, -1, false}, {"layer", Field::kLayer, -1, false},
    {"sequence_instance", Field::kValue, -1, false},
};

// The field's value as a number; 0 when the variable is missing or its getter fails.
double FieldNumber(RValue* v, bool got) {
  if (!got) return 0;
  switch (v->kind & KIND_MASK) {
    case KIND_REAL: case KIND_BOOL: return v->real;
    case KIND_INT32: return v->i32;
    case KIND_INT64: return double(v->i64);
    case KIND_REF: return double(int32_t(uint32_t(v->i64 & 0xFFFFFFFF)));
    case KIND_UNDEFINED: case KIND_UNSET: return 0;
    default: return RValue_ToReal(v);
  }
}

void WriteField(DebugReply& reply, CInstance* instance, const InstanceField& f) {
  RValue v;
  Value_InitUndefined(&v);
  bool got = false;
  if (!f.physics || instance->physicsBody != nullptr) {
    const int32_t index = BuiltinVariable_Find(f.name);
    if (index >= 0) got = BuiltinVariable_Get(instance, index, f.element >= 0 ? f.element : ARRAY_INDEX_NONE, &v);
  }
  switch (f.type) {
    case Field::kValue:
      if (!got) Value_InitUndefined(&v);
      Debug_WriteValue(reply, &v);
      break;
    case Field::kU32: reply.U32(uint32_t(int64_t(FieldNumber(&v, got)))); break;
    case Field::kS32: reply.S32(int32_t(int64_t(FieldNumber(&v, got)))); break;
    case Field::kF32: case Field::kLayer: reply.F32(float(FieldNumber(&v, got))); break;
  }
  RValue_ReleaseIfRef(&v);
}

}  // namespace

void Debug_WriteObjectMembers(DebugReply& reply, VxObjectBase* object, bool enabled) {
  CountedList list(reply);
  if (!enabled) return;
  ForEachMember(object, [&](int32_t id, RValue* slot) {
    reply.S32(id);
    Debug_WriteValue(reply, slot);
    list.Add();
  });
}

void Debug_WriteStructMembers(DebugReply& reply, VxObjectBase* object, bool enabled) {
  CountedList list(reply);
  if (!enabled) return;
  // A prototype chain that loops back on itself is walked once.
  int32_t guard = 0;
  for (VxObjectBase* o = object; o != nullptr && guard < 256; o = o->prototype, ++guard) {
    if (o->map == nullptr) continue;
    if (o->className != nullptr &&
        (std::strcmp(o->className, "[[Instance]]") == 0 || std::strcmp(o->className, "[[Method]]") == 0))
      continue;
    ForEachMember(o, [&](int32_t id, RValue* slot) {
      if (slot->kind == KIND_UNSET) return;
      reply.Text(Variable_GetName(id));
      if ((slot->kind & KIND_MASK) == KIND_UNDEFINED) {
        Debug_WriteValue(reply, slot);
      } else {
        RValue read;
        Value_InitUndefined(&read);
        RValue_GetIndexed(&read, slot, object, ARRAY_INDEX_NONE);
        Debug_WriteValue(reply, &read);
        RValue_ReleaseIfRef(&read);
      }
      list.Add();
    });
  }
}

void Debug_WriteInstanceVariables(DebugReply& reply, CInstance* instance, bool enabled) {
  CountedList list(reply);
  if (!enabled) return;
  ForEachMember(instance, [&](int32_t id, RValue* slot) {
    if ((slot->kind & KIND_MASK) == KIND_UNSET) return;
    WriteVariableReference(reply, id);
    Debug_WriteValue(reply, slot);
    list.Add();
  });
}

void Debug_WriteGlobals(DebugReply& reply, bool enabled) {
  CountedList list(reply);
  if (!enabled) return;
  ForEachMember(Value_GlobalObject(), [&](int32_t id, RValue* slot) {
    const uint32_t kind = slot->kind & KIND_MASK;
    if (kind == KIND_UNSET || id < VARIABLE_ID_USER_BASE) return;
    if (kind == KIND_OBJECT &&
        (slot->obj == nullptr || slot->obj->objectKind == OBJECT_KIND_METHOD ||
         slot->obj->objectKind == OBJECT_KIND_CONTAINER))
      return;
    const int32_t i = id - VARIABLE_ID_USER_BASE;
    if (id >= Debug_VariableNameThreshold && i < VariableNameTable.count && VariableNameTable.names[i] != nullptr) {
      reply.S32(-1);
      reply.Text(VariableNameTable.names[i]);
    } else {
      reply.S32(i);
    }
    Debug_WriteValue(reply, slot);
    list.Add();
  });
}

void Debug_WriteInstance(DebugReply& reply, CInstance* instance) {
  for (const InstanceField& f : kInstanceFields) WriteField(reply, instance, f);
  Debug_WriteInstanceVariables(reply, instance, true);
}

void Debug_WriteInstanceList(DebugReply& reply, bool enabled) {
  CountedList list(reply);
  if (!enabled) return;
  for (CInstance* i = Base_RoomFirstActive(); i != nullptr; i = i->roomNext) {
    reply.U32(uint32_t(i->id));
    reply.U32(uint32_t(i->objectIndex));
    list.Add();
  }
}

void Debug_WriteSelfOrOther(DebugReply& reply, VxObjectBase* object) {
  if (object != nullptr && object->objectKind == OBJECT_KIND_INSTANCE) {
    reply.U32(uint32_t(static_cast<CInstance*>(object)->id));
    return;
  }
  reply.U32(0xFFFFFFFFu);
  RValue v;
  if (object != nullptr) {
    v.kind = KIND_OBJECT;
    v.flags = 0;
    v.obj = object;
  } else {
    v.kind = KIND_UNSET;
    v.flags = 0;
    v.i64 = 0;
  }
  Debug_WriteValue(reply, &v);
}


void* Debug_ReturnFirstArgument(void* x) { return x; }
}  // namespace bw
