/*
 * Gives access to an effect's parameters, whose values live as members of a host object and not in
 * the effect instance. The instance pairs that host with a description, which decides the names
 * the script-facing getters and setters accept. Defaults and raw data are converted to the
 * parameter's type before they reach the host, while values from scripts are stored as they come.
 * The host belongs to the garbage collector, so the instance has to report it when marking and
 * forget it when being released.
 */
#include "runner/draw/effects.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/method.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"
#include "runner/sprite/sprite_table.h"

namespace bw {
namespace {
// One parameter value as the host holds it: reals for floats, int32 values otherwise.
void InitElement(RValue* v, EffectParameterInfo::Type type, double x) {
  v->flags = 0;
  // Only floats stay real. A bool of 0.5 becomes 1, whereas an int of 2.7 is cut to 2.
  if (type == EffectParameterInfo::kFloat) {
    RValue_InitReal(v, x);
  } else if (type == EffectParameterInfo::kBool) {
    Value_InitInt32(v, x != 0.0 ? 1 : 0);
  } else {
    Value_InitInt32(v, static_cast<int32_t>(x));
  }
}
// Stores `values` as the host member: an array for two or more, else a single value.
void StoreValues(VxObjectBase* host, const char* name, EffectParameterInfo::Type type,
                 const std::vector<double>& values) {
  RValue v;
  v.flags = 0;
  if (values.size() >= 2) {
    v.arr = ScriptArray_Create();
    v.kind = KIND_ARRAY;
    // The array is sized first because the loop writes straight into its elements. An empty list
    // takes the other branch and stores a single 0.
    Value_ScriptArrayResize(v.arr, static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) InitElement(&v.arr->elements[i], type, values[i]);
  } else {
    InitElement(&v, type, values.empty() ? 0.0 : values[0]);
  }
  VxObjectBase::SetValue(host, name, &v, 0);
  // Gives up the local's own hold on the array once the host member is set. A plain number has
  // nothing to release.
  RValue_ReleaseIfRef(&v);
}
// Sampler values are sprite indices: -1 for a name no sprite has.
std::vector<double> SpriteIndices(const std::vector<const char*>& names) {
  std::vector<double> out;
  out.reserve(names.size());
  // A null name gives -1 as well. Indices travel as doubles so that StoreValues can take them, and
  // its callers pass kInt to turn them back into integers.
  for (const char* n : names) out.push_back(n != nullptr ? Sprite_FindByName(n) : -1);
  return out;
}
// The host's own slot of a name, made undefined when missing.
RValue* HostSlot(VxObjectBase* host, const char* name) {
  // A name the host lacks comes back as an unset slot. Turning it into undefined here means that
  // reading a parameter can change the host.
  RValue* slot = VxObjectBase::GetSlotByName(host, name);
  if (slot->Kind() == KIND_UNSET) {
    slot->flags = 0;
    Value_InitUndefined(slot);
  }
  return slot;
}
}  // namespace
}  // namespace bw

EffectInstance::EffectInstance(VxObjectBase* hostArg, const EffectDescription* descriptionArg)
    : VxObjectBase(0, KIND_UNSET), host(hostArg), description(descriptionArg) {
  // FX_IsEffectInstance recognises instances by this kind before they are cast, so it must be set.
  objectKind = OBJECT_KIND_EFFECT_INSTANCE;
  RegisterWithCollector();
  int32_t& next = bw::Draw_EffectInstanceNextSerial();
  serial = next;
  // Wrapping to 0 after INT32_MAX avoids signed overflow, so serials could repeat after a full
  // round.
  next = next == INT32_MAX ? 0 : next + 1;
  // The collector has to learn of the new reference from this object to the host. The description
  // is a plain pointer and gets no barrier.
  if (host != nullptr) bw::GC_WriteBarrier(this, host);
}

bool EffectInstance::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  // The base class does not know this pointer. Without the mark, a host referred to only by its
  // instance could be collected while still in use. When the base answers false, the host is left
  // unmarked here too.
  if (host != nullptr) bw::GC_MarkObject(host, false, this);
  return true;
}

void EffectInstance::ReleaseAndDelete(bool keepMap) {
  // The host is forgotten first, then the slots are released, and the object deletes itself last;
  // nothing may touch it after this call.
  PrepareRelease();
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

// The list is passed on to ReleaseSlots, and the object is deleted at once here as well. Unlike
// ReleaseAndDelete, this does not call PrepareRelease itself.
void EffectInstance::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}

void EffectInstance::PrepareRelease() {
  // The pointer is dropped without deleting the host, which is the collector's to free. From here
  // on the parameter routines treat the instance as having no host.
  host = nullptr;
  VxObjectBase::PrepareRelease();
}

void EffectInstance::InitParameters() {
  if (host == nullptr || description == nullptr) return;
  for (const EffectParameterInfo& p : description->parameters) {
    // Sprite names are resolved now, so the host stores indices. A parameter without defaults is
    // skipped, and its member stays missing until something sets or reads it.
    if (p.type == EffectParameterInfo::kSampler && !p.defaultTexts.empty()) {
      std::vector<const char*> names;
      // These pointers borrow the description's strings, which outlive the call that uses them.
      for (const std::string& t : p.defaultTexts) names.push_back(t.c_str());
      bw::StoreValues(host, p.name.c_str(), EffectParameterInfo::kInt, bw::SpriteIndices(names));
    } else if (!p.defaults.empty()) {
      bw::StoreValues(host, p.name.c_str(), p.type, p.defaults);
    }
  }
}

RValue* bw::Struct_GetMemberSlot(VxObjectBase* object, const char* name, bool* found) {
  // Asking for the variable first lets a null object or name answer null, with found still
  // written.
  const bool has = object != nullptr && name != nullptr && VxObjectBase::HasVariable(object, name);
  if (found != nullptr) *found = has;
  return has ? VxObjectBase::FindSlotByName(object, name) : nullptr;
}

RValue* bw::FX_GetParameter(EffectInstance* instance, const char* name) {
  if (instance == nullptr || instance->host == nullptr || instance->description == nullptr ||
      instance->description->FindParameter(name) == nullptr)
    return nullptr;
  // This is the host's live slot and not a copy, so writing through it changes the parameter.
  return bw::HostSlot(instance->host, name);
}

RValue* bw::FX_GetSingleLayer(EffectInstance* instance) {
  // The host may be null here, since Struct_GetMemberSlot checks for that.
  return instance != nullptr ? Struct_GetMemberSlot(instance->host, "bwAffectsSingleLayerOnly", nullptr)
                             : nullptr;
}

void bw::FX_GetParameterNames(EffectInstance* instance, RValue* result) {
  if (instance == nullptr) return;
  VxObjectBase* host = instance->host;
  const EffectDescription* description = instance->description;
  if (host == nullptr || description == nullptr || description->parameters.empty()) return;
  ScriptArray* array = bw::ScriptArray_Create();
  const auto n = static_cast<int32_t>(description->parameters.size());
  bw::Value_ScriptArrayResize(array, n);
  for (int32_t i = 0; i < n; ++i) {
    array->elements[i].flags = 0;
    bw::RValue_InitString(&array->elements[i], description->parameters[static_cast<size_t>(i)].name.c_str());
  }
  // The old content is released before the pointer is overwritten, or its reference would be lost.
  // This happens only once the new array is complete; the early returns above leave the result as
  // it was.
  bw::RValue_ReleaseIfRef(result);
  result->arr = array;
  result->flags = 0;
  result->kind = KIND_ARRAY;
}

VxObjectBase* bw::FX_GetParameters(EffectInstance* instance) {
  if (instance == nullptr) return nullptr;
  VxObjectBase* host = instance->host;
  const EffectDescription* description = instance->description;
  if (host == nullptr || description == nullptr || description->parameters.empty()) return nullptr;
  RValue holder;
  bw::RValue_InitNewObject(&holder);
  VxObjectBase* values = holder.obj;
  values->className = "EffectParameterObject";
  RValue protoHolder;
  bw::RValue_InitNewStruct(&protoHolder);
  VxObjectBase* proto = protoHolder.obj;
  proto->objectKind = OBJECT_KIND_NATIVE_PROTOTYPE;
  proto->flags |= VXOBJ_EXTENSIBLE;
  proto->className = "[[EffectParameterObject]]";
  RValue toString;
  toString.flags = 0;
  bw::RValue_InitNewMethod(&toString);
  static_cast<CScriptRef*>(toString.obj)->builtin = &bw::Struct_ToString;
  VxObjectBase::SetValue(proto, "toString", &toString, 0);
  // The new prototype is slipped between the struct and its former prototype, so lookups reach
  // toString first and then the old chain. The former prototype must be taken over before values
  // is pointed at proto, or proto would become its own prototype.
  proto->prototype = values->prototype;
  bw::GC_WriteBarrier(proto, proto->prototype);
  values->prototype = proto;
  bw::GC_WriteBarrier(values, proto);
  for (const EffectParameterInfo& p : description->parameters) {
    // A parameter the host lacks appears as undefined, so the struct has a member for each listed
    // name.
    RValue* v = bw::HostSlot(host, p.name.c_str());
    VxObjectBase::SetValue(values, p.name.c_str(), v, v->flags);
  }
  return values;
}

bool bw::FX_SetParameter(EffectInstance* instance, const char* name, const RValue* value) {
  if (instance == nullptr) return false;
  VxObjectBase* host = instance->host;
  const EffectDescription* description = instance->description;
  if (host == nullptr || value == nullptr || description == nullptr || description->FindParameter(name) == nullptr)
    return false;
  // The value is not converted to the described type, so a script can store a string in a float
  // parameter.
  VxObjectBase::SetValue(host, name, value, 0);
  return true;
}

bool bw::FX_SetParameters(EffectInstance* instance, VxObjectBase* values) {
  if (instance == nullptr) return false;
  VxObjectBase* host = instance->host;
  const EffectDescription* description = instance->description;
  if (host == nullptr || values == nullptr || description == nullptr ||
      description->parameters.empty())
    return false;
  for (const EffectParameterInfo& p : description->parameters) {
    // Listed names missing from the struct keep their host values, and extra members of the struct
    // are ignored. The result is true even when nothing matched.
    if (!VxObjectBase::HasVariable(values, p.name.c_str())) continue;
    const RValue* v = VxObjectBase::FindSlotByName(values, p.name.c_str());
    if (v != nullptr) VxObjectBase::SetValue(host, p.name.c_str(), v, 0);
  }
  return true;
}

void EffectInstance::SetParameterFromData(const char* name, int32_t type, int32_t count,
                                          const void* data) {
  // The name is not looked up in the description, unlike in FX_SetParameter, so an unlisted name
  // is stored too.
  if (host == nullptr || name == nullptr || data == nullptr || count < 1) return;
  std::vector<double> values(static_cast<size_t>(count));
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (type == EffectParameterInfo::kSampler) {
    std::vector<const char*> names(static_cast<size_t>(count));
    // Sampler data is a run of pointers, so its stride is the pointer size and not 4. Copying with
    // memcpy works whatever the alignment of the data.
    std::memcpy(names.data(), data, names.size() * sizeof(const char*));
    bw::StoreValues(host, name, EffectParameterInfo::kInt, bw::SpriteIndices(names));
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    if (type == EffectParameterInfo::kFloat) {
      float f;
      // Three floats are read at offsets 0, 4 and 8, while three bools sit at offsets 0, 1 and 2.
      std::memcpy(&f, bytes + 4 * i, 4);
      values[static_cast<size_t>(i)] = f;
    } else if (type == EffectParameterInfo::kBool) {
      values[static_cast<size_t>(i)] = bytes[i] != 0 ? 1.0 : 0.0;
    } else {
      int32_t n;
      std::memcpy(&n, bytes + 4 * i, 4);
      // A double holds any int32 exactly, so the trip through the vector loses nothing.
      values[static_cast<size_t>(i)] = n;
    }
  }
  bw::StoreValues(host, name, static_cast<EffectParameterInfo::Type>(type), values);
}

bool bw::FX_IsEffectInstance(const RValue* value) {
  // The value's kind is tested before obj is followed, because obj is meaningful only for object
  // values.
  return value != nullptr && value->Kind() == KIND_OBJECT && value->obj != nullptr &&
         value->obj->objectKind == OBJECT_KIND_EFFECT_INSTANCE;
}

VxObjectBase* bw::FX_GetFilterHost(const RValue* value) {
  return FX_IsEffectInstance(value) ? static_cast<EffectInstance*>(value->obj)->host : nullptr;
}

// The counter is handed out by reference so that the constructor can advance it and other code can
// set it.
int32_t& bw::Draw_EffectInstanceNextSerial() {
  static int32_t next = 0;
  return next;
}
