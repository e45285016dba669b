#include "runner/sequence/keyframe_store.h"

#include "runner/value/array_access.h"
#include "runner/value/entry_points.h"
#include "runner/value/gc.h"
#include "runner/value/runtime_error.h"
#include "runner/value/script_array.h"
#include "runner/value/object_convert.h"
#include "runner/value/variable_names.h"

namespace bw::keyframe_store_detail {
constexpr int64_t kNoIndex = INT64_C(-2147483648);
constexpr int32_t kKeyframeKind = 15;

// The index value an accessor receives: the whole property, or an element index.
int64_t IndexOf(const RValue* v) {
  if (v == nullptr) return kNoIndex;
  if (v->Kind() == KIND_INT64) return v->i64;
  return static_cast<int64_t>(v->real);
}
void SetObjectResult(RValue& result, VxObjectBase* object) {
  RValue_ReleaseIfRef(&result);
  result.obj = object;
  result.flags = 0;
  result.kind = KIND_OBJECT;
}
}  // namespace bw::keyframe_store_detail

IKeyframeStore::IKeyframeStore() {
  objectKind = 14;
  bw::Struct_InitPlain(this);
  className = "SequenceKeyframeStore";
}

void IKeyframeStore::InstallKeyframesAccessor() {
  VxObjectBase* accessor =
      Accessor_Create(this, KeyframeStore_KeyframesGetter, KeyframeStore_KeyframesSetter);
  RValue* slot = GetOwnSlot(Variable_GetOrAddId("keyframes"));
  RValue_ReleaseIfRef(slot);
  slot->obj = accessor;
  slot->flags = 0;
  slot->kind = KIND_OBJECT;
  GC_WriteBarrier(this, accessor);
}

bool IKeyframeStore::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  for (VxObjectBase* k : keyframes) {
    if (k != nullptr) GC_MarkObject(k, false, this);
  }
  return true;
}

template <class T>
CKeyFrameStore<T>::CKeyFrameStore() {
  InstallKeyframesAccessor();
}

template class CKeyFrameStore<CBoolTrackKey>;
template class CKeyFrameStore<CColorTrackKey>;
template class CKeyFrameStore<CGraphicTrackKey>;
template class CKeyFrameStore<CInstanceTrackKey>;
template class CKeyFrameStore<CParticleTrackKey>;
template class CKeyFrameStore<CRealTrackKey>;
template class CKeyFrameStore<CSequenceTrackKey>;
template class CKeyFrameStore<CSpriteFramesTrackKey>;
template class CKeyFrameStore<CStringTrackKey>;
template class CKeyFrameStore<CTextTrackKey>;

RValue& KeyframeStore_KeyframesGetter(CInstance* self, CInstance*, RValue& result, int argc,
                                      RValue** args) {
  namespace d = bw::keyframe_store_detail;
  auto* store = static_cast<IKeyframeStore*>(bw::AsObject(self));
  const int64_t index = argc >= 1 ? d::IndexOf(args[0]) : d::kNoIndex;
  const auto count = static_cast<int32_t>(store->keyframes.size());
  if (index != d::kNoIndex) {
    if (index < 0 || index >= count) {
      Runtime_ReportError("trying to access index %d from an array with %d elements",
                          static_cast<int32_t>(index), count);
      return result;
    }
    d::SetObjectResult(result, store->keyframes[static_cast<size_t>(index)]);
    return result;
  }
  ScriptArray* array = ScriptArray_Create();
  bw::ScriptArrayResize(array, count);
  for (int32_t i = 0; i < count; ++i) {
    RValue& e = array->elements[i];
    e.obj = store->keyframes[static_cast<size_t>(i)];
    e.flags = 0;
    e.kind = KIND_OBJECT;
    GC_WriteBarrier(array->owner, e.obj);
  }
  RValue_ReleaseIfRef(&result);
  result.arr = array;
  result.flags = 0;
  result.kind = KIND_ARRAY;
  return result;
}

RValue& KeyframeStore_KeyframesSetter(CInstance* self, CInstance*, RValue& result, int,
                                      RValue** args) {
  namespace d = bw::keyframe_store_detail;
  auto* store = static_cast<IKeyframeStore*>(bw::AsObject(self));
  if (args == nullptr || args[0] == nullptr) return result;
  const int64_t index = d::IndexOf(args[1]);
  if (index != d::kNoIndex) {
    Runtime_ReportError("Can't currently set an individual element of the keyframes property");
    return result;
  }
  const RValue* value = args[0];
  if (value->Kind() != KIND_ARRAY || value->arr == nullptr) return result;
  const ScriptArray* array = value->arr;
  for (int32_t i = 0; i < array->length; ++i) {
    const RValue& e = array->elements[i];
    if (e.Kind() != KIND_OBJECT || e.obj == nullptr || e.obj->objectKind != d::kKeyframeKind) {
      Runtime_ReportError("Invalid value found in keyframe array passed to keyframes property");
      return result;
    }
  }
  store->keyframes.assign(static_cast<size_t>(array->length), nullptr);
  for (int32_t i = 0; i < array->length; ++i) {
    store->keyframes[static_cast<size_t>(i)] = array->elements[i].obj;
    GC_WriteBarrier(store, array->elements[i].obj);
  }
  return result;
}
