#include "runner/main/function_binding.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runner/main/game_data.h"
#include "runner/base/game_data_view.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/memory/launch_exit.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"

namespace bw {
namespace {

void (*g_filler)(CompiledCodeInfo*) = nullptr;

// The load cannot go on without the name: the report is shown on the error console (the
// runtime error it raises has no script to catch it this early) and the launch ends with code 1.
[[noreturn]] void UnresolvedName(const char* format, const char* name) {
  char message[1024];
  std::snprintf(message, sizeof message, format, name);
  try {
    Runtime_ReportError("%s", message);
  } catch (const VxBWSException&) {
  }
  Value_ErrorConsoleWrite(message);
  throw LaunchExit(1);
}

// Follows an occurrence chain of count entries from `first`, patching each word through
// patch(word at, old word) and moving by the distance that next(old word) gives.
template <typename Patch, typename Next>
void PatchChain(const ChunkView& c, uint32_t count, int64_t first, int64_t wordDelta,
                Patch&& patch, Next&& next) {
  uint8_t* image = c.WritableImage();
  int64_t at = first;
  for (uint32_t k = 0; k < count; ++k) {
    const int64_t word = at + wordDelta;
    if (at < 0 || word < 0) c.Fail("an occurrence chain leaves the file");
    const uint32_t old = c.U32(static_cast<uint64_t>(word));
    const uint32_t now = patch(static_cast<uint64_t>(at), old);
    std::memcpy(image + word, &now, 4);
    at += next(old);
  }
}

ChunkView ViewOf(uint8_t* body, uint32_t length, uint8_t* image, const char* tag) {
  return ChunkView(image, g_GameData.size, static_cast<uint32_t>(body - image), length, tag);
}

}  // namespace
}  // namespace bw

bool bw::Variables_BindChunk(uint8_t* body, uint32_t length, uint8_t* image) {
  using bw::PatchChain;
  using bw::UnresolvedName;
  using bw::ViewOf;
  GameDataState& g = g_GameData;
  if (length < 32) {
    bw::Variable_InitNameTables(0, 0);
    return false;
  }
  const bw::ChunkView c = ViewOf(body, length, image, "VARI");
  g.globalVarCount = g.instanceVarCount = 0;
  bw::g_localSlotCount = 0;
  auto keepTop = [](uint32_t id) {
    return [id](uint64_t, uint32_t old) { return (old & 0xF8000000u) | (id & 0x07FFFFFFu); };
  };
  if (!g.newFormat) {
    for (uint32_t at = 0; length - at >= 12; at += 12) {
      const char* name = c.String(c.BodyU32(at));
      const int32_t id = bw::Variable_FindOrAddGlobalName(name ? name : "");
      if (id < 0) UnresolvedName("Error on load\nUnable to find variable %s\n", name ? name : "");
      PatchChain(c, c.BodyU32(at + 4), c.BodyU32(at + 8), 4, keepTop(static_cast<uint32_t>(id)),
                 [](uint32_t old) { return static_cast<int64_t>(static_cast<int32_t>(old << 3) >> 3); });
    }
    return true;
  }
  // Every variable the counts stand for has a record here, so none can exceed the records the
  // body holds (an instance count of 0 means 2). Damaged counts are refused before the name
  // tables are touched: they size those tables, the global object and every instance.
  const int32_t records = static_cast<int32_t>((length - 12 + 19) / 20);
  const int32_t globals = c.BodyI32(0);
  int32_t instances = c.BodyI32(4);
  if (instances == 0) instances = 2;
  const int32_t locals = c.BodyI32(8);
  auto fits = [records](int32_t n, int32_t floor) { return n >= 0 && n <= (records > floor ? records : floor); };
  if (!fits(globals, 0) || !fits(instances, 2) || !fits(locals, 0)) {
    c.Fail("its variable counts (" + std::to_string(globals) + ", " + std::to_string(instances) +
           ", " + std::to_string(locals) + ") exceed its " + std::to_string(records) + " records");
  }
  g.globalVarCount = globals;
  g.instanceVarCount = instances;
  bw::g_localSlotCount = locals;
  if (!bw::Variable_InitNameTables(globals, records)) c.Fail("its name tables cannot be allocated");
  for (uint32_t at = 12; length - at >= 20; at += 20) {
    const uint32_t nameAt = c.BodyU32(at);
    if (nameAt == 0) break;
    const char* name = c.String(nameAt);
    const int32_t id = bw::Variable_FindOrAddInstanceName(name);
    if (id < 0) UnresolvedName("Error on load\nUnable to find variable %s\n", name);
    PatchChain(c, c.BodyU32(at + 12), c.BodyU32(at + 16), 4, keepTop(static_cast<uint32_t>(id)),
               [](uint32_t old) { return static_cast<int64_t>(static_cast<int32_t>(old << 4) >> 4); });
  }
  return true;
}

bool bw::Functions_BindChunk(uint8_t* body, uint32_t length, uint8_t* image) {
  bw::Main_FunctionsLoadChunk(bw::ViewOf(body, length, image, "FUNC"));
  return true;
}

namespace bw {

void Main_FunctionsLoadChunk(const ChunkView& c) {
  const bool newer = g_GameData.newFormat;
  uint32_t at = 0, count = 0;
  if (newer) {
    count = c.BodyU32(0);
    c.NeedInBody(4, uint64_t{count} * 12, "the function list");
    at = 4;
  } else {
    count = c.Length() / 12;
  }
  for (uint32_t r = 0; r < count; ++r, at += 12) {
    const char* name = c.String(c.BodyU32(at));
    int id = -1;
    Function_Find(name ? name : "", &id);
    if (id < 0) UnresolvedName("Error on load\nUnable to find function %s\n", name ? name : "");
    const uint32_t uid = static_cast<uint32_t>(id);
    auto whole = [](uint32_t old) { return static_cast<int64_t>(static_cast<int32_t>(old)); };
    if (newer) {
      PatchChain(c, c.BodyU32(at + 4), c.BodyU32(at + 8), 0,
                 [&c, uid](uint64_t a, uint32_t) {
                   if (a < 4) c.Fail("a function occurrence lies at the file's start");
                   return c.U16(a - 4) == 0xFFF5 ? (uid | 0x05000000u) : uid;
                 },
                 whole);
    } else {
      PatchChain(c, c.BodyU32(at + 4), c.BodyU32(at + 8), 4,
                 [uid](uint64_t, uint32_t) { return uid; }, whole);
    }
  }
}

void Main_SetCompiledCodeFiller(void (*fill)(CompiledCodeInfo* info)) {
  g_filler = fill;
}

void Main_CompiledBindingCreate() {
  CompiledCodeInfo* info = new CompiledCodeInfo();
  if (g_filler != nullptr) g_filler(info);
  g_GameData.compiled = info;
  Value_SetCompiledRoutineTable(info->routines, info->routines ? info->routineCount : 0);
  g_GameData.codeCount = static_cast<uint32_t>(info->routineCount > 0 ? info->routineCount : 0);
}

void Main_CompiledBindingFree() {
  Value_SetCompiledRoutineTable(nullptr, 0);
  delete g_GameData.compiled;
  g_GameData.compiled = nullptr;
}

void Main_CompiledBindingEnterGlobals() {
  GameDataState& g = g_GameData;
  CompiledCodeInfo* info = g.compiled;
  if (info == nullptr) return;
  // The compiled global count applies while this load's global object does not exist yet, which
  // is always so here: GameData_ProcessChunks runs this step before it creates the object and
  // sizes it from these counts. (The previous launch's object may still be around, so asking
  // for a global object would wrongly skip the count on a relaunch.)
  if (info->globalCount > 0) g.globalVarCount = info->globalCount;
  if (info->instanceCount > 0) g.instanceVarCount = info->instanceCount;
  Variable_InitNameTables(g.globalVarCount, g.instanceVarCount);
  if (info->variables == nullptr) return;
  for (int32_t i = 0; i < g.globalVarCount && info->variables[i] != nullptr; ++i) {
    CompiledNameRef* ref = info->variables[i];
    char* copy = Value_VariableLastingNameOfLastingText(ref->name);
    ref->id = Variable_FindOrAddInstanceName(copy);
    Value_VariableNameListAppend(GlobalSlotNameList, copy);
  }
}

void Main_CompiledBindingBindReferences() {
  CompiledCodeInfo* info = g_GameData.compiled;
  if (info == nullptr) return;
  const int32_t slots = info->instanceCount > 0 ? info->instanceCount : 0;
  GlobalNameList.count = 0;
  Value_VariableNameListReserve(GlobalNameList, slots);
  for (int32_t i = 0; i < slots && i < GlobalNameList.capacity; ++i) GlobalNameList.names[i] = nullptr;
  GlobalNameList.count = slots < GlobalNameList.capacity ? slots : GlobalNameList.capacity;
  if (info->variables != nullptr) {
    Value_VariableLastingNamesReserve(static_cast<size_t>(slots));
    for (CompiledNameRef** p = info->variables; *p != nullptr; ++p) {
      CompiledNameRef* ref = *p;
      if (ref->id < 100000) {
        ref->id = Variable_FindOrAddGlobalName(ref->name);
        continue;
      }
      // A preset id indexes tables of instance-count positions: one past them would be written
      // outside them, so it keeps its id but gets no name.
      const int32_t pos = ref->id - 100000;
      if (pos >= GlobalNameList.count) continue;
      char* copy = Value_VariableLastingNameOfLastingText(ref->name);
      GlobalNameList.names[pos] = copy;
      Value_VariableNameListReserve(VariableNameTable, pos + 1);
      if (pos >= VariableNameTable.capacity) continue;
      for (int32_t k = VariableNameTable.count; k < pos; ++k) VariableNameTable.names[k] = nullptr;
      VariableNameTable.names[pos] = copy;
      if (VariableNameTable.count < pos + 1) VariableNameTable.count = pos + 1;
      if (copy != nullptr) Value_VariableAddLastingNameWithId(copy, ref->id);
    }
  }
  if (info->functions != nullptr) {
    for (CompiledNameRef** p = info->functions; *p != nullptr; ++p) {
      int id = -1;
      Function_Find((*p)->name, &id);
      (*p)->id = id;
    }
  }
  for (int32_t i = 0; i < info->routineCount && info->routines != nullptr; ++i) {
    CompiledRoutineEntry& e = info->routines[i];
    if (e.ref == nullptr) continue;
    int id = -1;
    Function_Find(e.name, &id);
    if (id > 0) e.ref->id = id;
  }
}

}  // namespace bw
