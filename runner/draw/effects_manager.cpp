// The effects manager: effect descriptions by type name, making effect instances with their
// hosts, attaching them to room layers at game start and taking them off at game end.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runner/draw/effects.h"
#include "runner/draw/filter_host.h"
#include "runner/draw/shader_table.h"
#include "runner/graphics/shaders.h"
#include "runner/base/instance.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/globals.h"
#include "runner/value/objects/method.h"
#include "runner/value/memory/name_map.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/variable_names.h"

namespace bw {
namespace {
// Host variable holding int 0 or 1. CreateInstance writes 0 and SetupLayerEffect then overwrites
// it with the layer's own setting.
constexpr const char* kEffectsManagerSingleLayer = "bwAffectsSingleLayerOnly";

// A description with its key; the map points at the key text, the entry owns both.
struct DescriptionEntry {
  // Must not change while the map holds its c_str(). The entry sits behind its own pointer, so
  // growing the vector does not move the text.
  std::string key;
  // Held by pointer so that the address handed to instances and to GetDescription's callers stays
  // the same while the registry grows.
  std::unique_ptr<EffectDescription> description;
};
// The manager's whole state. Entries are appended and never removed one by one, so an index stored
// in the map stays right until the reset for tests.
struct Registry {
  NameMap map;
  std::vector<std::unique_ptr<DescriptionEntry>> entries;  // map values index this
  // Self and other for the struct constructor call. While set by Init it is also in the global
  // object container; Clear takes it out and nulls it.
  CInstance* constructorSelf = nullptr;
  bool initialised = false;
};
Registry& EffectsManagerState() {
  static Registry registry;
  return registry;
}

bool HasPrefix(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
// Layer names are matched without a leading underscore; callers add it to get the type name, so
// "filter_glow" stands for "_filter_glow".
bool IsEffectLayerName(const char* name) {
  return name != nullptr && (HasPrefix(name, "effect_") || HasPrefix(name, "filter_"));
}

EffectDescription* Find(const char* typeName) {
  Registry& s = EffectsManagerState();
  const NameMap::Entry* e = s.map.Find(typeName);
  return e != nullptr ? s.entries[static_cast<size_t>(e->value)]->description.get() : nullptr;
}

// Adds a description or overwrites the one of that name, and returns the registry's own object
// either way.
EffectDescription* EffectsManagerAdd(const char* typeName, EffectDescription description) {
  Registry& s = EffectsManagerState();
  // Assigning into the existing object, not replacing it, keeps every pointer already given out
  // valid and lets its holders see the new contents.
  if (EffectDescription* existing = Find(typeName)) {
    *existing = std::move(description);
    return existing;
  }
  auto entry = std::make_unique<DescriptionEntry>();
  entry->key = typeName;
  entry->description = std::make_unique<EffectDescription>(std::move(description));
  EffectDescription* made = entry->description.get();
  // Taken from the entry's own string, not from typeName, whose text may be a caller's temporary.
  // It has to be read before the entry is moved from.
  const char* key = entry->key.c_str();
  s.entries.push_back(std::move(entry));
  // The entry is already in the vector, so its index is size - 1: the first one gets 0.
  s.map.Insert(key, static_cast<int32_t>(s.entries.size() - 1));
  return made;
}

void SetSingleLayer(EffectInstance* instance, bool on) {
  if (instance->host == nullptr) return;
  RValue v;
  v.flags = 0;
  Value_InitInt32(&v, on ? 1 : 0);
  VxObjectBase::SetValue(instance->host, kEffectsManagerSingleLayer, &v, 0);
}

// Calls the struct's "cleanup" method when it has one: the native "@@Dispose@@" of script
// effects, so their own clean-up runs when the collector frees them.
void DisposeScriptEffect(RValue& result, CInstance* self, CInstance*, int, RValue*) {
  FX_CallHostMethod(Value_AsObject(self), "cleanup", 0, nullptr);
  Value_InitUndefined(&result);
}

// A struct made by the type's constructor script, with its native dispose member.
VxObjectBase* ConstructScriptEffect(int32_t scriptId) {
  int newId = -1;
  if (!Function_Find("@@NewBWSObject@@", &newId)) return nullptr;
  const char* name = nullptr;
  BuiltinRoutine construct = nullptr;
  int argc = 0;
  Function_GetInfo(newId, &name, &construct, &argc);
  if (construct == nullptr) return nullptr;
  RValue made;
  made.flags = 0;
  Value_InitUndefined(&made);
  RValue arg;
  arg.flags = 0;
  Value_InitInt32(&arg, scriptId);
  // The builtin takes the script id as its single argument and leaves the new struct in made.
  construct(made, EffectsManagerState().constructorSelf, EffectsManagerState().constructorSelf, 1, &arg);
  // Any other result is released here and turned into null, which CreateInstance passes on as "no
  // instance".
  if (made.Kind() != KIND_OBJECT || made.obj == nullptr) {
    RValue_ReleaseIfRef(&made);
    return nullptr;
  }
  VxObjectBase* host = made.obj;
  RValue dispose;
  dispose.flags = 0;
  RValue_InitNewMethod(&dispose);
  // RValue_InitNewMethod has put a CScriptRef in dispose.obj; setting its builtin makes the method
  // run native code.
  static_cast<CScriptRef*>(dispose.obj)->builtin = &DisposeScriptEffect;
  VxObjectBase::SetValue(host, "@@Dispose@@", &dispose, 0);
  return host;
}

}  // namespace
}  // namespace bw

// Looks in three places in turn: the registry, a global variable named after the type plus
// "_info", and the type name itself. Whatever the last two yield is registered, so the result is
// never null and later calls return the same pointer.
const EffectDescription* EffectsManager::GetDescription(const char* typeName) {
  if (typeName == nullptr) typeName = "";
  if (const EffectDescription* found = bw::Find(typeName)) return found;
  const std::string infoName = std::string(typeName) + "_info";
  VxObjectBase* global = bw::Value_GlobalObject();
  // The slot is dereferenced below, so the variable must be known to exist on the global object
  // first.
  if (global != nullptr && bw::Variable_FindId(infoName.c_str()) >= 0 &&
      VxObjectBase::HasVariable(global, infoName.c_str())) {
    const std::string text = bw::Value_Text(*VxObjectBase::FindSlotByName(global, infoName.c_str()));
    bw::Console_DebugPrintf("Info string found for filter/effect \"%s\":\n%s\n", typeName, text.c_str());
    EffectDescription parsed;
    bw::EffectDescription_ParseInfo(&parsed, text.c_str(), typeName);
    return bw::EffectsManagerAdd(typeName, std::move(parsed));
  }
  EffectDescription made;
  made.name = made.displayName = typeName;
  // "_effect_snow" becomes an effect whose constructor script is "_effect_snow"; "glow" has
  // neither prefix and becomes a filter using "glow_shader".
  if (bw::HasPrefix(typeName, "effect_") || bw::HasPrefix(typeName, "_effect_")) {
    made.kind = EffectDescription::kEffect;
    made.targetName = typeName;
  } else {
    made.kind = EffectDescription::kFilter;
    made.targetName = std::string(typeName) + "_shader";
  }
  return bw::EffectsManagerAdd(typeName, std::move(made));
}

void EffectsManager::AddDescription(const char* typeName, EffectDescription description) {
  bw::EffectsManagerAdd(typeName != nullptr ? typeName : "", std::move(description));
}

// Lists each shader once even when several filter descriptions name it, and leaves out filters
// whose shader is not found.
std::vector<ShaderAsset*> EffectsManager::FilterShaders() {
  std::vector<ShaderAsset*> shaders;
  for (const auto& entry : bw::EffectsManagerState().entries) {
    const EffectDescription& d = *entry->description;
    if (d.kind != EffectDescription::kFilter) continue;
    ShaderAsset* shader = bw::Shader_Get(bw::Shader_FindByName(d.targetName.c_str()));
    if (shader != nullptr && std::find(shaders.begin(), shaders.end(), shader) == shaders.end())
      shaders.push_back(shader);
  }
  return shaders;
}

// Returns null for a null name, a missing script or shader, a failed construction, or a
// description that is neither effect nor filter, which leaves host null.
EffectInstance* EffectsManager::CreateInstance(const char* typeName) {
  if (typeName == nullptr) return nullptr;
  const EffectDescription* description = GetDescription(typeName);
  VxObjectBase* host = nullptr;
  if (description->kind == EffectDescription::kEffect) {
    const int32_t script = bw::Script_FindByName(description->targetName.c_str());
    if (script < 0) return nullptr;
    host = bw::ConstructScriptEffect(script);
  } else if (description->kind == EffectDescription::kFilter) {
    ShaderAsset* shader = bw::Shader_Get(bw::Shader_FindByName(description->targetName.c_str()));
    if (shader == nullptr) return nullptr;
    host = new FilterHost(shader, description);
  }
  if (host == nullptr) return nullptr;
  auto* instance = new EffectInstance(host, description);
  // Defaults go in first so that the room data SetupLayerEffect applies afterwards overrides them.
  instance->InitParameters();
  bw::SetSingleLayer(instance, false);
  return instance;
}

// Recorded effect data takes precedence over the layer's name. Every early return comes before the
// layer is touched, so a failed creation leaves no effect and no entry in the room's list.
void EffectsManager::SetupLayerEffect(CRoom* room, RoomLayer* layer) {
  if (room == nullptr || layer == nullptr) return;
  EffectInstance* instance = nullptr;
  bool singleLayer = false;
  if (const LayerEffectInfo* info = layer->effectInfo) {
    instance = CreateInstance(info->typeName.c_str());
    if (instance == nullptr) return;
    for (const LayerEffectParam& p : info->params) {
      if (p.type == EffectParameterInfo::kSampler) {
        std::vector<const char*> names;
        // These pointers borrow the strings in p.texts, which stay put for the length of the call.
        for (const std::string& t : p.texts) names.push_back(t.c_str());
        instance->SetParameterFromData(p.name.c_str(), p.type, static_cast<int32_t>(names.size()),
                                       names.data());
      } else {
        instance->SetParameterFromData(p.name.c_str(), p.type,
                                       static_cast<int32_t>(p.numbers.size()), p.numbers.data());
      }
    }
    singleLayer = info->singleLayerOnly;
  } else if (bw::IsEffectLayerName(layer->name) && layer->effect.Kind() == KIND_UNDEFINED) {
    // Reached when the layer holds no effect yet, so an effect set earlier is not replaced because
    // of the name.
    instance = CreateInstance((std::string("_") + layer->name).c_str());
    if (instance == nullptr) return;
  } else {
    return;
  }
  RValue value;
  value.flags = 0;
  value.obj = instance;
  value.kind = KIND_OBJECT;
  layer->SetEffect(value);
  // Clear finds the layers to empty through this list, so an effect set without it would stay on
  // its layer.
  room->AddEffectLayer(layer->id);
  bw::SetSingleLayer(instance, singleLayer);
}

// Does nothing on a second call until Clear or the reset for tests drops the initialised flag.
void EffectsManager::Init(const std::vector<CRoom*>& rooms) {
  bw::Registry& s = bw::EffectsManagerState();
  if (s.initialised) return;
  // The reset for tests drops the flag but keeps constructorSelf, so an old one may still be in
  // the container and is taken out before it is replaced.
  if (s.constructorSelf != nullptr) bw::GlobalObjectContainer_Remove(bw::Value_AsObject(s.constructorSelf));
  // The scratch instance the instances make (as for extension calls); none while they are absent.
  const bw::RuntimeHooks& hooks = bw::Value_RuntimeHooks();
  s.constructorSelf = hooks.scratchInstance != nullptr ? hooks.scratchInstance() : nullptr;
  if (s.constructorSelf != nullptr) bw::GlobalObjectContainer_Add(bw::Value_AsObject(s.constructorSelf));
  for (CRoom* room : rooms) {
    if (room == nullptr) continue;
    for (RoomLayer* layer = room->firstLayer; layer != nullptr; layer = layer->next) {
      // Registers the description even when the layer already holds an effect, a case
      // SetupLayerEffect passes over.
      if (layer->effectInfo == nullptr && bw::IsEffectLayerName(layer->name))
        GetDescription((std::string("_") + layer->name).c_str());
      SetupLayerEffect(room, layer);
    }
  }
  s.initialised = true;
}

// Undoes Init but keeps the descriptions registered, so the next Init can use them again.
void EffectsManager::Clear(const std::vector<CRoom*>& rooms) {
  bw::Registry& s = bw::EffectsManagerState();
  auto clearRoom = [](CRoom* room) {
    if (room == nullptr) return;
    RValue undefined;
    undefined.flags = 0;
    bw::Value_InitUndefined(&undefined);
    for (int32_t id : room->effectLayers) {
      if (RoomLayer* layer = bw::RoomLayers_FindLayerById(room, id)) layer->SetEffect(undefined);
    }
    // Emptied after the loop, since the loop walks this same list.
    room->ClearEffectLayers();
  };
  for (CRoom* room : rooms) clearRoom(room);
  if (s.constructorSelf != nullptr) {
    bw::GlobalObjectContainer_Remove(bw::Value_AsObject(s.constructorSelf));
    s.constructorSelf = nullptr;
  }
  bw::Draw_EffectTempSurfacesFreeAll();
  s.initialised = false;
}

void bw::Draw_EffectsResetForTests() {
  bw::Registry& s = bw::EffectsManagerState();
  // The map goes before the entries because its keys point into their strings.
  s.map.Clear();
  s.entries.clear();
  // A game an earlier test started and never ended leaves the manager set up for its rooms.
  s.initialised = false;
  Draw_EffectTempSurfacesFreeAll();
  Draw_EffectFramesReset();
  Draw_FilterHostForgetPrototype();
}
