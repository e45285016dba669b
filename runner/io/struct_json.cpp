/*
 * Builds a JSON object from a struct's variables, walking from the struct up its prototype chain;
 * a null struct gives an empty object.
 */
#include "runner/io/json_convert.h"

#include <json-c/json.h>

#include "runner/value/property_map.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/variable_names.h"
#include "runner/value/vx_object.h"

json_object* Struct_ToJSONObject(VxObjectBase* obj) {
  json_object* json = json_object_new_object();
  for (VxObjectBase* o = obj; o != nullptr; o = o->prototype) {
    if (o->map == nullptr) continue;
    for (int32_t i = 0; i < o->map->capacity; ++i) {
      const PropertyMapEntry& e = o->map->entries[i];
      if (e.hash <= 0 || e.key == 99999) continue;
      const RValue& v = *e.slot;
      if ((v.kind & KIND_MASK) == KIND_UNSET) continue;
      if ((v.kind & KIND_MASK) == KIND_OBJECT && v.obj != nullptr &&
          v.obj->objectKind == OBJECT_KIND_METHOD)
        continue;
      const char* name = Variable_GetName(e.key);
      // The nearest object is walked first, so a name already added hides the same name further
      // up.
      if (name == nullptr || json_object_object_get_ex(json, name, nullptr)) continue;
      // Read as a script would: accessors run.
      RValue read;
      bw::InitUndefined(&read);
      // The lookup starts at obj even when the name was found on a prototype.
      RValue_CopyInit(&read, obj->GetVarSlotForRead(e.key));
      // json takes over the new value's reference, so only the read copy is released here.
      json_object_object_add(json, name, RValue_ToJSON(name, &read));
      RValue_ReleaseIfRef(&read);
    }
  }
  return json;
}
