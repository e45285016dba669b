/*
 * Turns a struct into a new json-c object by walking it and then its prototypes, so that of
 * several data members with one name the nearest is written.
 */
#include "runner/json/json_convert.h"

#include <json-c/json.h>

#include "runner/value/objects/array_access.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

json_object* bw::Struct_ToJSONObject(VxObjectBase* obj) {
  // The hidden member that marks a struct's statics as initialised.
  constexpr int32_t kStaticsMarkerId = 99999;
  json_object* json = json_object_new_object();
  for (VxObjectBase* o = obj; o != nullptr; o = o->prototype) {
    if (o->map == nullptr) continue;
    for (int32_t i = 0; i < o->map->capacity; ++i) {
      const PropertyMapEntry& e = o->map->entries[i];
      if (e.hash <= 0 || e.key == kStaticsMarkerId || e.slot == nullptr) continue;
      const RValue& v = *e.slot;
      if (v.Kind() == KIND_UNSET) continue;
      if (v.Kind() == KIND_OBJECT && v.obj != nullptr && v.obj->objectKind == OBJECT_KIND_METHOD)
        continue;
      const char* name = Variable_GetName(e.key);
      // A name already in `json` came from a nearer struct and wins; skipped methods add no name,
      // so they hide nothing further along the chain.
      if (name == nullptr || json_object_object_get_ex(json, name, nullptr)) continue;
      // Read as a script would: accessors run.
      RValue read;
      read.flags = 0;
      bw::Value_InitUndefined(&read);
      bw::RValue_GetIndexed(&read, e.slot, obj, ARRAY_INDEX_NONE);
      // json_object_object_add takes over the new value's reference, so just `read` is released
      // here.
      json_object_object_add(json, name, RValue_ToJSON(name, &read));
      bw::RValue_ReleaseIfRef(&read);
    }
  }
  return json;
}
