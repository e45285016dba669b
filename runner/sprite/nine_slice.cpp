// Nine-slice settings (nine_slice.h): the script object and its six properties. A change of a
// margin or a tile mode marks the object's vertex cache stale, so the next draw rebuilds it (the
// enabled switch only picks whether the grid is drawn). The drawing is in nine_slice_draw.cpp.
// Main thread only.
#include "runner/sprite/nine_slice.h"

#include "runner/value/objects/array_access.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/script_array.h"

// Six properties through native accessors; a plain member access passes the index INT32_MIN.
namespace bw {
namespace {

VxObjectBase* g_prototype = nullptr;

CNineSliceData* Self(CInstance* self) { return static_cast<CNineSliceData*>(bw::Value_AsObject(self)); }
int32_t IndexArg(RValue* v) { return v ? static_cast<int32_t>(v->i64) : INT32_MIN; }

RValue& Real(RValue& result, double value) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, value);
  return result;
}

// Getters get (index); setters get (value, index).
int32_t GetterIndex(int argc, RValue** args) { return argc > 0 ? IndexArg(args[0]) : INT32_MIN; }
int32_t SetterIndex(RValue** args) { return IndexArg(args[1]); }

bool RefuseIndex(int32_t index) {
  if (index == INT32_MIN) return false;
  Runtime_ReportError("trying to index a property which is not an array");
  return true;
}
bool RefuseModeIndex(int32_t index) {
  if (index >= 0 && index < 5) return false;
  Runtime_ReportError("trying to access index %d from an array with %d elements", index, 5);
  return true;
}

// A mode outside 0..4 becomes stretch, with a line on the output console.
int32_t CheckedMode(int32_t mode) {
  if (mode >= kNineSliceStretch && mode <= kNineSliceHidden) return mode;
  Value_MainConsolePrintf(
      "Invalid mode (%d) passed to tilemode property in nineslice, defaulting to stretch mode\n",
      mode);
  return kNineSliceStretch;
}

template <int32_t CNineSliceData::*Field>
RValue& GetMargin(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  return Real(result, Self(self)->*Field);
}
template <int32_t CNineSliceData::*Field>
RValue& SetMargin(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  if (RefuseIndex(SetterIndex(args))) return result;
  Self(self)->*Field = RValue_ToInt32(args[0]);
  Self(self)->cacheDirty = true;
  return result;
}
RValue& GetEnabled(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  if (RefuseIndex(GetterIndex(argc, args))) return result;
  return Real(result, Self(self)->enabled ? 1.0 : 0.0);
}
// The cache does not depend on the switch: it is left as it is.
RValue& SetEnabled(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  if (RefuseIndex(SetterIndex(args))) return result;
  Self(self)->enabled = RValue_ToBool(args[0]);
  return result;
}
RValue& GetTileMode(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  const int32_t index = GetterIndex(argc, args);
  CNineSliceData* n = Self(self);
  if (index == INT32_MIN) {
    ScriptArray* array = ScriptArray_Create();
    Value_ScriptArrayResize(array, 5);
    for (int i = 0; i < 5; ++i) RValue_InitReal(&array->elements[i], n->tileModes[i]);
    RValue_ReleaseIfRef(&result);
    result.arr = array;
    result.kind = KIND_ARRAY;
    result.flags = 0;
    return result;
  }
  if (RefuseModeIndex(index)) return result;
  return Real(result, n->tileModes[index]);
}
RValue& SetTileMode(CInstance* self, CInstance*, RValue& result, int, RValue** args) {
  const int32_t index = SetterIndex(args);
  CNineSliceData* n = Self(self);
  if (index == INT32_MIN) {
    const RValue* v = args[0];
    if (v->Kind() != KIND_ARRAY || v->arr == nullptr) return result;
    const ScriptArray* array = v->arr;
    if (array->length > 0 && array->elements == nullptr) {
      Runtime_ReportError("Invalid array passed to tilemode property");
      return result;
    }
    if (array->length < 5) {
      Runtime_ReportError(
          "Array passed to tilemode property is too small - should have %d elements", 5);
      return result;
    }
    for (int i = 0; i < 5; ++i) n->tileModes[i] = CheckedMode(RValue_ToInt32(&array->elements[i]));
  } else {
    if (RefuseModeIndex(index)) return result;
    n->tileModes[index] = CheckedMode(RValue_ToInt32(args[0]));
  }
  n->cacheDirty = true;
  return result;
}

const NativeAccessorEntry kAccessors[] = {
    {"left", GetMargin<&CNineSliceData::left>, SetMargin<&CNineSliceData::left>},
    {"top", GetMargin<&CNineSliceData::top>, SetMargin<&CNineSliceData::top>},
    {"right", GetMargin<&CNineSliceData::right>, SetMargin<&CNineSliceData::right>},
    {"bottom", GetMargin<&CNineSliceData::bottom>, SetMargin<&CNineSliceData::bottom>},
    {"enabled", GetEnabled, SetEnabled},
    {"tilemode", GetTileMode, SetTileMode},
};

}  // namespace
}  // namespace bw

CNineSliceData::CNineSliceData() : VxObjectBase(0, KIND_UNSET) {
  objectKind = OBJECT_KIND_NINESLICE;
  RegisterWithCollector();
  InitNativeClass(&bw::g_prototype, "NineSlice", "NineSlicePrototype",
                  bw::kAccessors, 6);
}

void CNineSliceData::ReleaseAndDelete(bool keepMap) {
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

void CNineSliceData::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}

namespace bw {
// Test support: the shared prototype belongs to the global object container of its time.
void Sprite_NineSliceForgetPrototype() { g_prototype = nullptr; }
}  // namespace bw
