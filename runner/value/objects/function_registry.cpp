#include "runner/value/objects/function_registry.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {

BuiltinFunctionTable g_builtinFunctions = {nullptr, 0, 0, {}};
const BuiltinFunctionEntry* g_currentBuiltin = nullptr;

namespace {

std::unordered_map<std::string, int32_t> g_extensionIds;

// About 2,800 built-ins are registered at start-up; growing 500 at a time keeps that to six moves.
constexpr int32_t kGrowStep = 500;

// Each name's first entry, kept as entries are added: a game's data binds thousands of names at
// load, and each would otherwise compare against every built-in in turn.
std::unordered_map<std::string_view, int32_t>& FirstIndexByName() {
  static std::unordered_map<std::string_view, int32_t> index;
  return index;
}

int FindBuiltinIndex(const char* name) {
  const auto& index = FirstIndexByName();
  const auto found = index.find(name);
  return found == index.end() ? -1 : found->second;
}

}  // namespace
}  // namespace bw

void bw::Function_Add(const char* name, BuiltinRoutine routine, int argc, int /*hint*/) {
  using bw::g_builtinFunctions;
  if (g_builtinFunctions.count >= g_builtinFunctions.capacity) {
    const int32_t capacity = g_builtinFunctions.capacity + bw::kGrowStep;
    // Allocation failure is reported by the memory manager; if that returns, nothing is added.
    auto* grown = static_cast<BuiltinFunctionEntry*>(
        BW_REALLOC(g_builtinFunctions.entries, sizeof(BuiltinFunctionEntry) * size_t(capacity)));
    if (grown == nullptr) return;
    g_builtinFunctions.entries = grown;
    for (bw::BuiltinDirectForm*& table : g_builtinFunctions.directForms) {
      auto* forms = static_cast<bw::BuiltinDirectForm*>(
          BW_REALLOC(table, sizeof(bw::BuiltinDirectForm) * size_t(capacity)));
      if (forms == nullptr) return;
      table = forms;
    }
    g_builtinFunctions.capacity = capacity;
  }
  for (bw::BuiltinDirectForm* table : g_builtinFunctions.directForms) table[g_builtinFunctions.count] = nullptr;
  if (name != nullptr) bw::FirstIndexByName().emplace(name, g_builtinFunctions.count);
  g_builtinFunctions.entries[g_builtinFunctions.count++] = {name, routine, argc};
}

void bw::Function_GetInfo(int index, const char** name, BuiltinRoutine* routine, int* argc) {
  if (index < 0 || index >= bw::g_builtinFunctions.count) return;
  const BuiltinFunctionEntry& entry = bw::g_builtinFunctions.entries[index];
  *name = entry.name;
  *routine = entry.routine;
  *argc = entry.argc;
}

int bw::Function_Replace(const char* name, BuiltinRoutine routine) {
  if (name == nullptr) return -1;
  const int index = bw::FindBuiltinIndex(name);
  if (index >= 0) {
    // A direct form answers for the routine it was written beside, never for another.
    if (bw::g_builtinFunctions.entries[index].routine != routine)
      for (bw::BuiltinDirectForm* table : bw::g_builtinFunctions.directForms) table[index] = nullptr;
    bw::g_builtinFunctions.entries[index].routine = routine;
  }
  return index;
}

int bw::Value_FunctionSetDirectForm(const char* name, int argc, BuiltinDirectForm form) {
  if (name == nullptr || argc < 0 || argc > kDirectFormArgs) return -1;
  const int index = bw::FindBuiltinIndex(name);
  if (index >= 0) g_builtinFunctions.directForms[argc][index] = form;
  return index;
}

void bw::Function_Clear() {
  BW_FREE(bw::g_builtinFunctions.entries);
  for (bw::BuiltinDirectForm* table : bw::g_builtinFunctions.directForms) BW_FREE(table);
  bw::g_builtinFunctions = {nullptr, 0, 0, {}};
  bw::FirstIndexByName().clear();
}

namespace bw {
void Value_ClearExtensionFunctions() { g_extensionIds.clear(); }
void Value_AddExtensionFunction(const char* name, int32_t id) {
  if (name != nullptr) g_extensionIds.emplace(name, id);
}
int32_t Value_FindExtensionFunction(const char* name) {
  const auto& extensions = g_extensionIds;
  if (extensions.empty()) return -1;
  const auto found = extensions.find(name);
  return found != extensions.end() && found->second >= 0 ? found->second : -1;
}
int Value_FindBuiltin(const char* name) { return FindBuiltinIndex(name); }
}  // namespace bw
