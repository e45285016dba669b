#pragma once
// Fields of the library's records read and written through member sites that belong to one record.
//
// Every declared name keeps one inline slot cache (VariableName::Site), which hits while one record
// is read through that name. The player's step reads the same dozen names from each of its verb
// states, bindings and sources in turn, so through the names' own caches every read probes the
// record's map again. A loop that visits the same records each step keeps a MemberSite per record
// and field instead: a site names its map's binding stamp, so a site that meets another record or
// a rebuilt map only misses, and the read probes as before.
//
// A field that is missing (or held by an accessor) takes the facade's full path, so a read reports
// what the script would and a write creates the member as the script does.

#include "game/core/routine_frame.h"
#include "runner/value/heap/member_slots.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/script_array.h"

namespace bw::game::input_records {

// A slot read as it stands: anything but an accessor, whose getter answers instead. (The
// runtime's inline test sends every struct-valued slot to the full path; the library's records
// hold structs in many fields.)
inline bool ReadsAsStored(const RValue* slot) {
  return slot->kind != KIND_OBJECT || slot->obj == nullptr || slot->obj->objectKind != OBJECT_KIND_ACCESSOR;
}

// The slot a site found before, while the record's map still shows the site's binding stamp. A
// site here serves one field name, and stamps are never shared between maps, so the stamp alone
// proves the slot: the name's id is not loaded again.
inline RValue* KnownSlot(const VxObjectBase* object, const MemberSite& site) {
  const PropertyMap* map = object->map;
  return map != nullptr && map->bindingStamp == site.stamp ? site.slot : nullptr;
}

// The known slot of a struct's field when it can be read as it stands, else null.
inline const RValue* KnownReadable(const Value& record, const MemberSite& site) {
  if (record.Kind() != KIND_OBJECT) return nullptr;
  const RValue* slot = KnownSlot(record.Raw()->obj, site);
  return slot != nullptr && ReadsAsStored(slot) && slot->Kind() != KIND_UNSET ? slot : nullptr;
}

// The paths for a site that does not know the record yet (it probes the map and learns it), for a
// missing member and for what is not a struct.
[[gnu::noinline]] inline const RValue* ProbeReadable(const Value& record, VariableName& name, MemberSite& site) {
  if (record.Kind() != KIND_OBJECT || name.BoundToBuiltin()) return nullptr;
  const RValue* slot = Value_MemberFindOwn(record.Raw()->obj, name.Id(), site);
  return slot != nullptr && ReadsAsStored(slot) && slot->Kind() != KIND_UNSET ? slot : nullptr;
}
[[gnu::noinline]] inline Value ReadFieldSlow(const Value& record, VariableName& name, MemberSite& site) {
  if (const RValue* slot = ProbeReadable(record, name, site)) return Value(*slot);
  return RoutineFrame::Member(record, name).Get();
}
[[gnu::noinline]] inline void WriteFieldSlow(const Value& record, VariableName& name, MemberSite& site,
                                             const Value& value) {
  if (record.Kind() == KIND_OBJECT && !name.BoundToBuiltin()) {
    Value_MemberAssign(record.Raw()->obj, name.Id(), value.Raw(), site);
    return;
  }
  RoutineFrame::Member(record, name) = value;
}

// record.name, where record is a struct (its own member answered through site) or anything else
// the facade reads.
inline Value ReadField(const Value& record, VariableName& name, MemberSite& site) {
  if (const RValue* known = KnownReadable(record, site)) return Value(*known);
  return ReadFieldSlow(record, name, site);
}

// The own slot of a struct's field, for reads that need no copy; null when the facade must answer.
inline const RValue* FieldSlot(const Value& record, VariableName& name, MemberSite& site) {
  if (const RValue* known = KnownReadable(record, site)) return known;
  return ProbeReadable(record, name, site);
}

inline bool FieldTruthy(const Value& record, VariableName& name, MemberSite& site) {
  if (const RValue* slot = FieldSlot(record, name, site)) {
    if (slot->Kind() == KIND_BOOL || slot->Kind() == KIND_REAL) return slot->real > 0.5;
    return RValue_ToBool(slot);
  }
  return ReadField(record, name, site).Truthy();
}

inline void WriteField(const Value& record, VariableName& name, MemberSite& site,
                                              const Value& value) {
  if (record.Kind() == KIND_OBJECT) {
    if (RValue* known = KnownSlot(record.Raw()->obj, site)) {
      if (Value_KindsCopyPlain(known->kind, value.Raw()->kind)) {
        Value_CopyPlain(known, value.Raw());
        return;
      }
    }
  }
  WriteFieldSlow(record, name, site, value);
}

// struct[id] for an id resolved once (a verb name's), through a site kept for that id; undefined
// when the struct lacks the field, as input_player::FieldById answers.
inline Value FieldAt(const Value& record, int32_t id, MemberSite& site) {
  if (record.Kind() != KIND_OBJECT || id < 0) return Value();
  const RValue* slot = Value_MemberFindOwn(record.Raw()->obj, id, site);
  return slot != nullptr ? Value(*slot) : Value();
}

// FieldAt for a field that holds a struct the step only reads and writes through while the record
// keeps it (a verb state in the player's dictionary): the struct is taken as it stands, without
// the collector's barrier for a held copy, since the record keeps it reachable for as long as the
// step uses it. Any other value is copied as FieldAt copies it.
inline Value HeldFieldAt(const Value& record, int32_t id, MemberSite& site) {
  if (record.Kind() != KIND_OBJECT || id < 0) return Value();
  const RValue* slot = Value_MemberFindOwn(record.Raw()->obj, id, site);
  if (slot == nullptr) return Value();
  if (slot->Kind() != KIND_OBJECT) return Value(*slot);
  Value held;
  Value_CopyPlain(held.Raw(), slot);
  return held;
}

// The elements of an array value, read in place: its length (-1 for a value that is not an
// array, which the caller hands to the facade to report) and element i (null outside it).
inline int32_t ArrayLengthOf(const Value& array) {
  if (array.Kind() != KIND_ARRAY) return -1;
  const ScriptArray* a = array.Raw()->arr;
  return a != nullptr ? a->length : 0;
}
inline const RValue* ElementAt(const Value& array, int32_t i) {
  if (array.Kind() != KIND_ARRAY) return nullptr;
  const ScriptArray* a = array.Raw()->arr;
  return a != nullptr && i >= 0 && i < a->length ? &a->elements[i] : nullptr;
}

}  // namespace bw::game::input_records
