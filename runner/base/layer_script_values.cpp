// A layer's script values (begin and end script, effect), set from its defaults and released
// with them, and the collector proxy that keeps the objects they hold alive; the shared instance
// layer scripts run with, as it is held (runner/room makes it: Room_LayerScriptEnsure).
#include "runner/base/instance.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

CInstance* g_scriptInstance = nullptr;

bool Names(const RValue& v) {
  if (v.Kind() == KIND_OBJECT) return Value_IsMethodValue(&v);
  if (v.Kind() == KIND_UNDEFINED || v.Kind() == KIND_UNSET) return false;
  if (v.Kind() == KIND_REF) return Value_RefIndex(v.i64) >= 0;
  if (!Value_KindIsNumberLike(v.Kind())) return false;
  return RValue_ToInt32(&v) >= 0;
}

void Store(RoomLayer* layer, RValue* field, const RValue& value) {
  if (value.Kind() == KIND_OBJECT && layer->proxy == nullptr) layer->proxy = new Layer_GCProxy(layer);
  GCRoots_Push(layer->proxy);
  RValue_Assign(field, &value);
  GCRoots_PopOne();
}

}  // namespace
}  // namespace bw

RoomLayer::RoomLayer() {
  bw::RValue_InitReal(&beginScript, -1);
  bw::RValue_InitReal(&endScript, -1);
  effect.flags = 0;
  bw::Value_InitUndefined(&effect);
}

void RoomLayer::Reset() {
  bw::RValue_ReleaseIfRef(&beginScript);
  bw::RValue_ReleaseIfRef(&endScript);
  bw::RValue_ReleaseIfRef(&effect);
  *this = RoomLayer();
}

Layer_GCProxy::Layer_GCProxy(RoomLayer* owner) : VxObjectBase(0, KIND_UNSET), layer(owner) {
  RegisterWithCollector();
  objectKind = OBJECT_KIND_CONTAINER;
  bw::GlobalObjectContainer_Add(this);
}

bool Layer_GCProxy::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  if (layer != nullptr) {
    bw::GC_MarkValue(&layer->beginScript, this);
    bw::GC_MarkValue(&layer->endScript, this);
    bw::GC_MarkValue(&layer->effect, this);
  }
  return true;
}

void Layer_GCProxy::ReleaseAndDelete(bool keepMap) {
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

void Layer_GCProxy::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}

void bw::LayerProxy_Release(Layer_GCProxy* proxy) {
  if (proxy == nullptr) return;
  proxy->layer = nullptr;
  bw::GlobalObjectContainer_Remove(proxy);
}

void RoomLayer::SetBeginScript(const RValue& value, const char* builtinName) {
  if (!bw::Value_IsScriptValue(value)) {
    bw::Runtime_ReportError("%s :: invalid script reference", builtinName);
    return;
  }
  bw::Store(this, &beginScript, value);
}

void RoomLayer::SetEndScript(const RValue& value, const char* builtinName) {
  if (!bw::Value_IsScriptValue(value)) {
    bw::Runtime_ReportError("%s :: invalid script reference", builtinName);
    return;
  }
  bw::Store(this, &endScript, value);
}

void RoomLayer::SetEffect(const RValue& value) { bw::Store(this, &effect, value); }

bool RoomLayer::HasBeginScript() const { return bw::Names(beginScript); }
bool RoomLayer::HasEndScript() const { return bw::Names(endScript); }

CInstance* bw::Base_LayerScriptInstance() { return bw::g_scriptInstance; }

void bw::Base_LayerScriptHold(CInstance* instance) {
  g_scriptInstance = instance;
  bw::g_collectorHeld[bw::kHeldLayerScript] = instance;
}

void bw::Base_LayerScriptForget() {
  g_scriptInstance = nullptr;
  bw::g_collectorHeld[bw::kHeldLayerScript] = nullptr;
}

namespace bw {
// The collector's extra roots of the rooms: the shared layer-script instance while it is held
// (also between rooms: a layer of a room record can make it, and it must not be freed under the
// pointer kept here).
}  // namespace bw
