#pragma once
// Stand-in until runner/instance builds the object types' event maps: the event map of an object
// type, which already holds the events inherited from its ancestors (ObjectAsset::GetEvent and
// the walk over its entries). A small real table that the object reader (or a test) fills.

#include <cstdint>

class ObjectAsset;
class CEvent;

namespace bw {

CEvent* ObjectEvents_Find(const ObjectAsset* object, int32_t type, int32_t subtype);
// Calls fn for every entry of the object's event map, key = type << 32 | subtype.
void ObjectEvents_ForEach(const ObjectAsset* object,
                          void (*fn)(void* user, int64_t key, CEvent* event), void* user);
// Entered by the object reader; a later entry with the same key replaces the earlier one.
void ObjectEvents_Set(const ObjectAsset* object, int32_t type, int32_t subtype, CEvent* event);
// Forgets every map (the events themselves belong to whoever made them).
void ObjectEvents_ClearAll();

}  // namespace bw
