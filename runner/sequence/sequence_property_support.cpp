/*
 * Moves values between scripts and the property accessors: it reads index arguments, fills results
 * and checks arrays given to list setters. An array result is made by NewArray, filled by
 * PutObject and handed over by SetArray, in that order. The Refuse functions report the error
 * themselves and return true, upon which the caller must stop.
 */
#include "runner/sequence/sequence_property_support.h"

#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw::sequence_properties {

int64_t IndexOf(const RValue* v) {
  if (v == nullptr) return kNoIndex;
  if (v->Kind() == KIND_INT64) return v->i64;
  if (v->Kind() == KIND_INT32) return v->i32;
  // The cast cuts toward zero, so 2.9 reads as element 2.
  return static_cast<int64_t>(v->real);
}

void SetReal(RValue& result, double v) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, v);
}

void SetInt32(RValue& result, int32_t v) {
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  Value_InitInt32(&result, v);
}

void SetObject(RValue& result, VxObjectBase* object) {
  // What the result held is released before its fields are overwritten, or that reference would be
  // lost.
  RValue_ReleaseIfRef(&result);
  result.obj = object;
  result.flags = 0;
  result.kind = KIND_OBJECT;
}

void SetText(RValue& result, const std::string& text) { RValue_AssignString(&result, text.c_str()); }

ScriptArray* NewArray(int32_t count) {
  ScriptArray* array = ScriptArray_Create();
  Value_ScriptArrayResize(array, count);
  return array;
}

void PutObject(ScriptArray* array, int32_t i, VxObjectBase* object) {
  RValue& e = array->elements[i];
  // A null object leaves the element as the resize made it.
  if (object == nullptr) return;
  e.obj = object;
  e.flags = 0;
  e.kind = KIND_OBJECT;
  GC_WriteBarrier(array->owner, object);
}

void SetArray(RValue& result, ScriptArray* array) {
  RValue_ReleaseIfRef(&result);
  result.arr = array;
  result.flags = 0;
  result.kind = KIND_ARRAY;
}

bool RefuseIndex(int64_t index) {
  if (index == kNoIndex) return false;
  Runtime_ReportError("trying to index a property which is not an array");
  return true;
}

bool RefuseElement(int64_t index, int32_t count, const char* format) {
  // With 3 elements the indexes 0 to 2 pass; -1 and 3 are reported.
  if (index >= 0 && index < count) return false;
  Runtime_ReportError(format, static_cast<int32_t>(index), count);
  return true;
}

const ScriptArray* ListArray(const RValue* value, const char* invalidText) {
  if (value == nullptr || value->Kind() != KIND_ARRAY || value->arr == nullptr) return nullptr;
  const ScriptArray* array = value->arr;
  if (array->length > 0 && array->elements == nullptr) {
    if (invalidText != nullptr) Runtime_ReportError("%s", invalidText);
    return nullptr;
  }
  return array;
}

VxObjectBase* ElementOfKind(const ScriptArray* array, int32_t i, int32_t objectKind) {
  const RValue& e = array->elements[i];
  // The kind is tested first, since obj has meaning only for an object value.
  if (e.Kind() != KIND_OBJECT || e.obj == nullptr || e.obj->objectKind != objectKind) return nullptr;
  return e.obj;
}

std::string TextOf(const RValue* value) {
  const char* text = Arg_GetString(value, 0);
  return text != nullptr ? text : "";
}

}  // namespace bw::sequence_properties
