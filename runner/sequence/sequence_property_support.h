#pragma once
// What the accessors of the sequence objects share: the index value they receive, results of each
// kind, the index rules and the array checks of the list setters. Included by the property files
// of this folder only.

#include <cstdint>
#include <string>

#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/vx_object.h"

struct ScriptArray;

namespace bw::sequence_properties {

// "No index": the whole property is read or written.
constexpr int64_t kNoIndex = INT64_C(-2147483648);

// The index value an accessor receives (a 64-bit integer; a real is read as its whole part).
int64_t IndexOf(const RValue* v);
// The getter's index (argument 0) and the setter's (argument 1).
inline int64_t GetterIndex(int argc, RValue** args) {
  return argc >= 1 && args != nullptr ? IndexOf(args[0]) : kNoIndex;
}
inline int64_t SetterIndex(RValue** args) { return args != nullptr ? IndexOf(args[1]) : kNoIndex; }

template <class T>
T* Self(CInstance* self) {
  return static_cast<T*>(bw::Value_AsObject(self));
}

void SetReal(RValue& result, double v);
void SetInt32(RValue& result, int32_t v);
void SetObject(RValue& result, VxObjectBase* object);  // a struct value of the object itself
void SetText(RValue& result, const std::string& text);
// A new array of `count` elements, element i a struct value of the object (or undefined for
// null), given to the result.
ScriptArray* NewArray(int32_t count);
void PutObject(ScriptArray* array, int32_t i, VxObjectBase* object);
void SetArray(RValue& result, ScriptArray* array);
// A new array of struct values of the objects, in order.
template <class List>
void SetObjectArray(RValue& result, const List& objects) {
  ScriptArray* array = NewArray(static_cast<int32_t>(objects.size()));
  int32_t i = 0;
  for (auto* o : objects) PutObject(array, i++, o);
  SetArray(result, array);
}

// A scalar property used with an index reports it; true when refused.
bool RefuseIndex(int64_t index);
// The list element check of indexed reads; true when refused. `format` takes (index, count).
bool RefuseElement(int64_t index, int32_t count, const char* format);

// The elements of an array value being written to a list property: null when the value is not
// an array at all (ignored silently) or, after reporting `invalidText` (unless null), when it has
// elements but no element storage.
const ScriptArray* ListArray(const RValue* value, const char* invalidText);
// The object of element i when it is a struct value of the object kind, else null.
VxObjectBase* ElementOfKind(const ScriptArray* array, int32_t i, int32_t objectKind);

// The value rendered as text (any kind).
std::string TextOf(const RValue* value);

}  // namespace bw::sequence_properties
