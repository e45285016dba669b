/*
 * Holds asset names in one table per asset type, indexed by asset id, and works out which function
 * index a method value calls. AssetSeam_Set fills or clears a slot, and the lookups treat an
 * unused slot like one outside the table. The tables and the audio flag are process-wide and last
 * until changed or cleared.
 */
#include "runner/main/seams_assets_world.h"

#include <cstring>
#include <map>
#include <string>

namespace bw::seams_assets_world_detail {
struct Slot {
  bool used = false;
  std::string name;
};
std::map<int32_t, std::vector<Slot>>& Tables() {
  static std::map<int32_t, std::vector<Slot>> tables;
  return tables;
}
// Uses find, because operator[] would add an empty table for every type merely asked about.
const std::vector<Slot>* TableOf(int32_t type) {
  auto it = Tables().find(type);
  return it == Tables().end() ? nullptr : &it->second;
}
bool g_audioInitialised = false;
}  // namespace bw::seams_assets_world_detail

namespace bw {

void AssetSeam_Set(int32_t assetType, int32_t index, const char* name) {
  if (index < 0) return;
  auto& t = seams_assets_world_detail::Tables()[assetType];
  // Gaps are filled with unused slots: setting index 5 in an empty table makes six, of which 0 to
  // 4 have no name.
  if (static_cast<size_t>(index) >= t.size()) t.resize(static_cast<size_t>(index) + 1);
  auto& s = t[static_cast<size_t>(index)];
  s.used = name != nullptr;
  s.name = name != nullptr ? name : "";
}

void AssetSeam_ClearAll() { seams_assets_world_detail::Tables().clear(); }

const char* AssetSeam_GetName(int32_t assetType, int32_t index) {
  const auto* t = seams_assets_world_detail::TableOf(assetType);
  if (t == nullptr || index < 0 || static_cast<size_t>(index) >= t->size()) return nullptr;
  const auto& s = (*t)[static_cast<size_t>(index)];
  // Points into the slot's own string, so it holds only until that slot is set again, its table
  // grows or the tables are cleared.
  return s.used ? s.name.c_str() : nullptr;
}

int32_t AssetSeam_FindByName(int32_t assetType, const char* name) {
  const auto* t = seams_assets_world_detail::TableOf(assetType);
  if (t == nullptr || name == nullptr) return -1;
  for (size_t i = 0; i < t->size(); ++i)
    if ((*t)[i].used && (*t)[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

void AssetSeam_ListIds(int32_t assetType, std::vector<int32_t>& out) {
  const auto* t = seams_assets_world_detail::TableOf(assetType);
  if (t == nullptr) return;
  for (size_t i = 0; i < t->size(); ++i)
    if ((*t)[i].used) out.push_back(static_cast<int32_t>(i));
}

bool Audio_IsInitialised() { return seams_assets_world_detail::g_audioInitialised; }
void Audio_SetInitialised(bool on) { seams_assets_world_detail::g_audioInitialised = on; }

}  // namespace bw

#include "runner/value/function_registry.h"
#include "runner/value/method.h"
#include "runner/value/scripts.h"
#include "runner/value/vx_object.h"

namespace bw {
bool IsMethodValue(const RValue* v) {
  return (v->kind & KIND_MASK) == KIND_OBJECT && v->obj != nullptr &&
         v->obj->objectKind == OBJECT_KIND_METHOD;
}
}  // namespace bw

// Tries the script, then the compiled routine, then the built-in. The first one set decides: if
// its search fails the result is -1, with no fall-through to the next. Scripts are matched by
// pointer and offset by 100000, so the script at position 3 gives 100003, while the built-in at 3
// gives 3.
int32_t Method_GetFunctionIndex(const RValue* method) {
  if (!bw::IsMethodValue(method)) return -1;
  const auto* m = static_cast<const CScriptRef*>(method->obj);
  if (m->script != nullptr) {
    for (int i = 0; i < Script_Count(); ++i)
      if (Script_Get(i) == m->script) return 100000 + i;
    return -1;
  }
  if (m->compiled != nullptr) {
    // A compiled routine has no index of its own, so it is first mapped to its script and then
    // searched for in the same way.
    const CScript* s = Script_FindByRoutine(m->compiled);
    if (s == nullptr) return -1;
    for (int i = 0; i < Script_Count(); ++i)
      if (Script_Get(i) == s) return 100000 + i;
    return -1;
  }
  if (m->builtin != nullptr) {
    const bw::BuiltinFunctionTable& t = bw::g_builtinFunctions;
    for (int32_t i = 0; i < t.count; ++i)
      if (t.entries[i].routine == m->builtin) return i;
  }
  return -1;
}
