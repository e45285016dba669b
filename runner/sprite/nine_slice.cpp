#include "runner/sprite/nine_slice.h"

#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/array_access.h"
#include "runner/value/entry_points.h"
#include "runner/value/rvalue_convert.h"
#include "runner/value/script_array.h"

// Six properties through native accessors; a plain member access passes the index INT32_MIN.
namespace bw::nine_slice_detail {

VxObjectBase* g_prototype = nullptr;

CNineSliceData* Self(CInstance* self) { return static_cast<CNineSliceData*>(bw::AsObject(self)); }
int32_t IndexArg(RValue* v) { return v ? static_cast<int32_t>(v->i64) : INT32_MIN; }

RValue& Real(RValue& result, double value) {
  RValue_ReleaseIfRef(&result);
  RValue_InitReal(&result, value);
  return result;
}

template <int32_t CNineSliceData::*Field>
RValue& GetMargin(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  if (argc > 0 && IndexArg(args[0]) != INT32_MIN) return result;
  return Real(result, Self(self)->*Field);
}
template <int32_t CNineSliceData::*Field>
RValue& SetMargin(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  if (argc < 1 || (argc > 1 && IndexArg(args[1]) != INT32_MIN)) return result;
  Self(self)->*Field = RValue_ToInt32(args[0]);
  Self(self)->cacheDirty = true;
  return result;
}
RValue& GetEnabled(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  if (argc > 0 && IndexArg(args[0]) != INT32_MIN) return result;
  return Real(result, Self(self)->enabled ? 1.0 : 0.0);
}
RValue& SetEnabled(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  if (argc < 1 || (argc > 1 && IndexArg(args[1]) != INT32_MIN)) return result;
  CNineSliceData* n = Self(self);
  n->enabled = RValue_ToBool(args[0]);
  return result;
}
RValue& GetTileMode(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  const int32_t index = argc > 0 ? IndexArg(args[0]) : INT32_MIN;
  CNineSliceData* n = Self(self);
  if (index == INT32_MIN) {
    ScriptArray* array = ScriptArray_Create();
    bw::ScriptArrayResize(array, 5);
    for (int i = 0; i < 5; ++i) RValue_InitReal(&array->elements[i], n->tileModes[i]);
    RValue_ReleaseIfRef(&result);
    result.arr = array;
    result.kind = KIND_ARRAY;
    result.flags = 0;
    return result;
  }
  if (index >= 0 && index < 5) return Real(result, n->tileModes[index]);
  return result;
}
RValue& SetTileMode(CInstance* self, CInstance*, RValue& result, int argc, RValue** args) {
  if (argc < 1) return result;
  const int32_t index = argc > 1 ? IndexArg(args[1]) : INT32_MIN;
  CNineSliceData* n = Self(self);
  if (index == INT32_MIN) {
    const RValue* v = args[0];
    if (v->Kind() != KIND_ARRAY || v->arr == nullptr || v->arr->length < 5) return result;
    for (int i = 0; i < 5; ++i) n->tileModes[i] = RValue_ToInt32(&v->arr->elements[i]);
  } else if (index >= 0 && index < 5) {
    n->tileModes[index] = RValue_ToInt32(args[0]);
  } else {
    return result;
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

}  // namespace bw::nine_slice_detail

CNineSliceData::CNineSliceData() : VxObjectBase(0, KIND_UNSET) {
  objectKind = OBJECT_KIND_NINESLICE;
  RegisterWithCollector();
  InitNativeClass(&bw::nine_slice_detail::g_prototype, "NineSlice", "NineSlicePrototype",
                  bw::nine_slice_detail::kAccessors, 6);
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
void NineSlice_ForgetPrototype() { nine_slice_detail::g_prototype = nullptr; }
}  // namespace bw
