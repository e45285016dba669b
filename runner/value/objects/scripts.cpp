/*
 * Holds the table of script functions and runs them by id, where 100000 + slot means a script and
 * a smaller id a built-in. Script_LoadChunk fills the slots from the game image, and
 * Script_PrepareAll then binds each filled slot to a compiled routine or a code unit, which has to
 * happen before a script can run. Lookups by name, routine and code index fill caches that are
 * emptied when the table is reloaded or freed. Script_Run publishes the arguments for the length
 * of a call, and Script_Free drops the table and the global units.
 */
#include "runner/value/objects/scripts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runner/value/objects/struct_making.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/memory/stack_trace.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw {
// Has to be settled before Script_LoadChunk, since both its checking pass and its filling pass
// read it: false makes the second word of an entry a text offset that must lie in the image.
bool g_scriptsUseCodeNumbers = true;
PublishedArgs g_publishedArgs = {nullptr, 0};
}  // namespace bw

namespace bw {
namespace {

void CScript_Delete(CScript* s) { delete s; }

constexpr const char kScriptPrefix[] = "bws_Script_";
// Length without the closing NUL. Script_GetName steps over this many characters, so it must
// change together with the prefix text here and in Script_FindByName.
constexpr size_t kScriptPrefixLength = 11;

// Two parallel malloc arrays of count slots. A null record is an empty slot that still keeps its
// number, so script ids stay in step with the chunk.
struct ScriptTable {
  int32_t count = 0;
  CScript** records = nullptr;
  char** names = nullptr;
};
ScriptTable g_scriptsTable;

// The units made for the GLOB list, owned here.
std::vector<CCode*> g_globalUnits;

// Lookup caches; a miss (null included) is remembered after the linear search. Both are emptied
// whenever the table goes, so that no cached record outlives it.
std::unordered_map<const void*, CScript*> g_byRoutine;
std::unordered_map<int32_t, CScript*> g_byCodeIndex;
// The last slot of each record name, made whole on the first name lookup after the table changed:
// the loader binds every function name it meets by name, and a search of the whole table for
// each of them cost the load the names times the scripts in comparisons. Emptied with the caches
// above. Looked up by the caller's text as it stands: a key made for each lookup would cost the
// load a copy of every name it binds.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> g_byName;
bool g_byNameMade = false;

void ForgetLookups() {
  g_byRoutine.clear();
  g_byCodeIndex.clear();
  g_byName.clear();
  g_byNameMade = false;
}

char* CopyText(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  std::memcpy(copy, text, n);
  return copy;
}

// Deleting null records and freeing null names does nothing, so empty slots need no test.
// Resetting the struct afterwards lets this be called twice and gives Script_Init the null it
// tests for.
void FreeTable() {
  for (int32_t i = 0; i < g_scriptsTable.count; ++i) {
    CScript_Delete(g_scriptsTable.records[i]);
    std::free(g_scriptsTable.names[i]);
  }
  std::free(g_scriptsTable.records);
  std::free(g_scriptsTable.names);
  g_scriptsTable = ScriptTable{};
  ForgetLookups();
}

// A NUL-terminated text at a file offset, or null when it does not lie inside the image.
const char* TextAt(const uint8_t* image, uint32_t imageSize, uint32_t offset) {
  // Offset 0 stands for no text. The upper test also keeps imageSize - offset above zero for the
  // search below.
  if (offset == 0 || offset >= imageSize) return nullptr;
  // The search stops at the image's end, so a text whose NUL is missing is refused instead of read
  // past the image.
  const void* end = std::memchr(image + offset, 0, imageSize - offset);
  return end == nullptr ? nullptr : reinterpret_cast<const char*>(image + offset);
}

uint32_t ScriptsReadU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace
}  // namespace bw

CScript::CScript(const char* nameArg) : name(nameArg) {}

// Only the code unit and the copied text are owned. The compiled entry, the static struct and the
// name are merely pointed at and are not freed here.
CScript::~CScript() {
  delete code;
  code = nullptr;
  compiled = nullptr;
  statics = nullptr;
  std::free(text);
  text = nullptr;
}

// Clears what an earlier load left before storing the new entry, so a record can be loaded again.
// In text mode the code number stays 0.
void CScript::LoadFromChunk(const char* entryName, uint32_t codeWord, const char* entryText) {
  name = entryName;
  delete code;
  code = nullptr;
  compiled = nullptr;
  statics = nullptr;
  std::free(text);
  text = nullptr;
  codeNumber = 0;
  extraWord = 0;
  if (bw::g_scriptsUseCodeNumbers) {
    codeNumber = codeWord;
  } else {
    text = bw::CopyText(entryText);
  }
}

bool CScript::BindCode() {
  // Bit 31 is the constructor mark, so 0x80000005 picks routine 5. Only the compiled table is
  // indexed with the masked number; the code unit below gets the whole word.
  const uint32_t number = codeNumber & 0x7fffffffu;
  if (bw::Value_CompiledMode()) {
    int32_t count = 0;
    const CompiledRoutineEntry* entries = bw::Value_CompiledRoutineTable(&count);
    // A code number past the routine table would bind the script to memory that is no entry.
    if (entries == nullptr || number >= uint32_t(count)) {
      bw::Value_SetLastErrorText("code number outside the compiled routine table");
      return false;
    }
    compiled = &entries[number];
    return true;
  }
  if (bw::Value_GameDataCodeChunk() == nullptr) return false;
  code = new CCode(int32_t(codeNumber), 0);
  return true;
}

// The body is a count followed by that many image offsets; each nonzero offset leads to two words,
// the name's offset and then the code number or text offset. Chunk entries take slots 0 to n - 1
// and the extra ones follow, so after 10 chunk entries the first extra script has the id 100010.
bool bw::Script_LoadChunk(const uint8_t* body, uint32_t bodySize, const uint8_t* image,
                               uint32_t imageSize, const bw::AdditionalScriptEntry* extra,
                               int extraCount) {
  using bw::CopyText;
  using bw::ForgetLookups;
  using bw::ScriptsReadU32;
  using bw::TextAt;
  using bw::g_scriptsTable;
  if (bodySize < 4) return false;
  const uint32_t n = ScriptsReadU32(body);
  // Dividing the space instead of multiplying n keeps a huge count from wrapping: a 20-byte body
  // admits at most (20 - 4) / 4 = 4 entries.
  if (n > (bodySize - 4) / 4 || extraCount < 0) return false;
  // Validate every entry before touching the table, so a bad chunk leaves it as it was.
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t off = ScriptsReadU32(body + 4 + 4 * i);
    if (off == 0) continue;
    // Subtracting avoids the wrap that off + 8 could have: in a 100-byte image offset 92 leaves
    // the 8 bytes needed and 93 is refused.
    if (off > imageSize || imageSize - off < 8) return false;
    if (TextAt(image, imageSize, ScriptsReadU32(image + off)) == nullptr) return false;
    if (!bw::g_scriptsUseCodeNumbers &&
        TextAt(image, imageSize, ScriptsReadU32(image + off + 4)) == nullptr)
      return false;
  }

  const int32_t oldCount = g_scriptsTable.count;
  const int32_t count = int32_t(n) + extraCount;
  // Slots beyond the new count go with the shrink.
  for (int32_t i = count; i < oldCount; ++i) {
    CScript_Delete(g_scriptsTable.records[i]);
    std::free(g_scriptsTable.names[i]);
  }
  g_scriptsTable.records =
      static_cast<CScript**>(std::realloc(g_scriptsTable.records, sizeof(CScript*) * size_t(count)));
  g_scriptsTable.names = static_cast<char**>(std::realloc(g_scriptsTable.names, sizeof(char*) * size_t(count)));
  // realloc leaves the added slots unset, and the loops below delete and free whatever a slot
  // holds, so they must start as null.
  for (int32_t i = oldCount; i < count; ++i) {
    g_scriptsTable.records[i] = nullptr;
    g_scriptsTable.names[i] = nullptr;
  }
  g_scriptsTable.count = count;
  ForgetLookups();

  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t off = ScriptsReadU32(body + 4 + 4 * i);
    CScript_Delete(g_scriptsTable.records[i]);
    g_scriptsTable.records[i] = nullptr;
    std::free(g_scriptsTable.names[i]);
    g_scriptsTable.names[i] = nullptr;
    if (off == 0) continue;
    const char* entryName = TextAt(image, imageSize, ScriptsReadU32(image + off));
    const uint32_t word = ScriptsReadU32(image + off + 4);
    const char* entryText =
        bw::g_scriptsUseCodeNumbers ? nullptr : TextAt(image, imageSize, word);
    // The record's name points straight into the image, which must therefore stay loaded as long
    // as the record; the table's own copy is separate.
    CScript* s = new CScript(entryName);
    s->LoadFromChunk(entryName, word, entryText);
    g_scriptsTable.records[i] = s;
    g_scriptsTable.names[i] = CopyText(entryName);
  }
  for (int j = 0; j < extraCount; ++j) {
    const int32_t slot = int32_t(n) + j;
    CScript_Delete(g_scriptsTable.records[slot]);
    std::free(g_scriptsTable.names[slot]);
    // Here record and table share one copy, and the table's name array is what frees it.
    char* copy = CopyText(extra[j].name);
    CScript* s = new CScript(copy);
    s->codeNumber = extra[j].codeNumber;
    s->extraWord = extra[j].extraWord;
    g_scriptsTable.records[slot] = s;
    g_scriptsTable.names[slot] = copy;
  }
  return true;
}

// Stops at the first script that cannot be bound, leaving the earlier ones bound and the later
// ones not, so after a false answer the table is only partly usable.
bool bw::Script_PrepareAll() {
  using bw::g_scriptsTable;
  MethodPrototype_Get();
  for (int32_t i = 0; i < g_scriptsTable.count; ++i) {
    CScript* s = g_scriptsTable.records[i];
    if (s == nullptr) continue;
    if (!s->BindCode()) {
      bw::Runtime_ReportError("COMPILATION ERROR in Script: %s\n%s", s->name, bw::Value_LastErrorText());
      return false;
    }
  }
  return true;
}

namespace bw {
void Value_ScriptRunGlobalCode(int32_t number) {
  CCode* unit = new CCode(number, 0);
  // Handed to the list before it runs, so that the unit is still owned and later freed if the code
  // raises an error.
  g_globalUnits.push_back(unit);
  RValue result;
  Value_InitUndefined(&result);
  CInstance* global = Value_AsInstance(Value_GlobalObject());
  Code_ExecuteOrReport(global, global, unit, &result, 0);
  RValue_ReleaseIfRef(&result);
}
}  // namespace bw

CScript* bw::Script_Get(int index) {
  using bw::g_scriptsTable;
  if (index < 0 || index >= g_scriptsTable.count) return nullptr;
  return g_scriptsTable.records[index];
}

// Takes both forms of an id: 100005 and 5 both ask for slot 5. An empty slot counts as absent.
bool bw::Script_Exists(int id) {
  if (id >= 100000) id -= 100000;
  return Script_Get(id) != nullptr;
}

int bw::Script_Count() { return bw::g_scriptsTable.count; }

int bw::Script_FindIndex(const char* name) {
  using bw::g_byName;
  using bw::g_byNameMade;
  using bw::g_scriptsTable;
  if (name == nullptr) return -1;
  if (!g_byNameMade) {
    // Later slots overwrite earlier ones: of two equal names, the later slot answers.
    g_byName.reserve(size_t(g_scriptsTable.count > 0 ? g_scriptsTable.count : 0));
    for (int32_t i = 0; i < g_scriptsTable.count; ++i) {
      const CScript* s = g_scriptsTable.records[i];
      if (s != nullptr && s->name != nullptr) g_byName[s->name] = i;
    }
    g_byNameMade = true;
  }
  const auto it = g_byName.find(std::string_view(name));
  return it != g_byName.end() ? it->second : -1;
}

int bw::Script_FindByName(const char* name) {
  if (name == nullptr) return -1;
  char prefixed[1024];
  std::snprintf(prefixed, sizeof prefixed, "bws_Script_%s", name);
  // The later slot of the two forms of the name answers.
  const int32_t slot = std::max(Script_FindIndex(prefixed), Script_FindIndex(name));
  // A miss is -1 and so loses to a real slot in the maximum. If only the prefixed form exists, at
  // slot 12, the answer is 100012.
  return slot >= 0 ? 100000 + slot : -1;
}

const char* bw::Script_GetName(int id) {
  using bw::kScriptPrefix;
  using bw::kScriptPrefixLength;
  if (id >= 100000) id -= 100000;
  const CScript* s = Script_Get(id);
  if (s == nullptr || s->name == nullptr) return "<undefined>";
  if (std::strncmp(s->name, kScriptPrefix, kScriptPrefixLength) == 0)
    return s->name + kScriptPrefixLength;
  return s->name;
}

// Searches the table once per routine and remembers the answer. A lookup before binding would
// remember a null that BindCode does not clear, so it belongs after Script_PrepareAll.
CScript* bw::Script_FindByRoutine(CompiledRoutine routine) {
  using bw::g_byRoutine;
  using bw::g_scriptsTable;
  const void* key = reinterpret_cast<const void*>(routine);
  auto it = g_byRoutine.find(key);
  if (it != g_byRoutine.end()) return it->second;
  CScript* found = nullptr;
  for (int32_t i = 0; i < g_scriptsTable.count && found == nullptr; ++i) {
    CScript* s = g_scriptsTable.records[i];
    if (s != nullptr && s->compiled != nullptr && bw::Value_CompiledEntryRoutine(s->compiled) == routine) found = s;
  }
  g_byRoutine.emplace(key, found);
  return found;
}

// Matches only scripts that have a code unit. In compiled mode BindCode makes none, so the answer
// is null there.
CScript* bw::Script_FindByCodeIndex(int codeNumber) {
  using bw::g_byCodeIndex;
  using bw::g_scriptsTable;
  auto it = g_byCodeIndex.find(codeNumber);
  if (it != g_byCodeIndex.end()) return it->second;
  CScript* found = nullptr;
  for (int32_t i = 0; i < g_scriptsTable.count && found == nullptr; ++i) {
    CScript* s = g_scriptsTable.records[i];
    if (s != nullptr && s->code != nullptr && s->code->index == codeNumber) found = s;
  }
  g_byCodeIndex.emplace(codeNumber, found);
  return found;
}

// Lists every slot, empty ones too, so an id from here can still be one that Script_Exists denies.
void bw::Script_CollectIds(std::vector<int>& ids) {
  for (int32_t i = 0; i < bw::g_scriptsTable.count; ++i) ids.push_back(100000 + i);
}

namespace bw {
namespace {
// Restores the published arguments on every exit of a script run, exceptions included.
struct PublishedArgsScope {
  // Nested runs each keep their caller's pair: when a script called with 1 argument returns to one
  // called with 3, the 3 are published again.
  PublishedArgs saved;
  PublishedArgsScope(RValue* values, int count) : saved(g_publishedArgs) {
    g_publishedArgs = {values, count};
  }
  ~PublishedArgsScope() { g_publishedArgs = saved; }
};

// Every case of a run: built-ins by index, interpreted units, long argument lists.
[[gnu::noinline]] bool RunAny(int id, CInstance* self, CInstance* other, int argc, RValue* result,
                              RValue* values) {
  PublishedArgsScope published(values, argc);
  if (id < 100000) {
    const bw::BuiltinFunctionTable& table = bw::g_builtinFunctions;
    if (id < 0 || id >= table.count) return false;
    BuiltinFunctionEntry* entry = &table.entries[id];
    bw::CurrentBuiltinScope current(entry);
    bw::StackTraceScope trace(entry->name, -1);
    entry->routine(*result, self, other, argc, values);
    return true;
  }
  CScript* s = Script_Get(id - 100000);
  if (s == nullptr) return false;
  if (s->code != nullptr) {
    // A unit with a compiled entry or without bytecode is answered as done: nothing is interpreted
    // and result keeps what the caller put there.
    const CCode* unit = s->code;
    if (unit->compiledEntry != nullptr || unit->bytecode == nullptr || unit->bytecode->size <= 0)
      return true;
    Code_ExecuteOrErrorString(self, other, s->code, result, self != nullptr ? 1 : 0);
    // An interpreted run uses up its arguments: each is released and set to undefined, so that a
    // later release by the caller finds nothing left to drop.
    for (int i = 0; i < bw::g_publishedArgs.count; ++i) {
      RValue_ReleaseIfRef(&bw::g_publishedArgs.values[i]);
      bw::Value_InitUndefined(&bw::g_publishedArgs.values[i]);
    }
    return true;
  }
  if (s->compiled == nullptr) return false;
  constexpr int kInline = 16;
  RValue* inlinePtrs[kInline];
  std::vector<RValue*> heapPtrs;
  RValue** ptrs = inlinePtrs;
  if (argc > kInline) {
    heapPtrs.resize(size_t(argc));
    ptrs = heapPtrs.data();
  }
  // The pointers lead to the caller's own values, so a routine that writes through one changes
  // what the caller holds.
  for (int i = 0; i < argc; ++i) ptrs[i] = &values[i];
  Value_CompiledEntryRoutine(s->compiled)(self, other, *result, argc, ptrs);
  return true;
}

}  // namespace
}  // namespace bw

// A compiled script with a few arguments (the calls routines make every step) is run here with
// nothing else on the way; everything else takes RunAny, which answers the same for it.
bool bw::Script_Run(int id, CInstance* self, CInstance* other, int argc, RValue* result,
                         RValue* values) {
  using bw::PublishedArgsScope;
  using bw::RunAny;
  using bw::g_scriptsTable;
  constexpr int kFewArgs = 8;
  const int32_t index = id - 100000;
  // The unsigned comparison also turns away a negative argc: -1 becomes 4294967295 and the call
  // goes to RunAny.
  if (id >= 100000 && index < g_scriptsTable.count && uint32_t(argc) <= uint32_t(kFewArgs)) {
    const CScript* s = g_scriptsTable.records[index];
    if (s != nullptr && s->code == nullptr && s->compiled != nullptr) {
      PublishedArgsScope published(values, argc);
      RValue* ptrs[kFewArgs];
      for (int i = 0; i < argc; ++i) ptrs[i] = &values[i];
      s->compiled->routine(self, other, *result, argc, ptrs);
      return true;
    }
  }
  return RunAny(id, self, other, argc, result, values);
}

// Without a record, or when its slot holds no raw pointer, values stays null while argc is passed
// on unchanged, so such callers must give an argc of 0.
bool bw::Script_RunWithArgs(int id, CInstance* self, CInstance* other, int argc, RValue* result,
                                 VxObjectBase* record) {
  RValue* values = nullptr;
  if (record != nullptr) {
    // The record's second member holds the argument values.
    RValue* slot = record->FindMapSlot(1);
    if (slot != nullptr && (slot->kind & KIND_MASK) == KIND_PTR)
      values = static_cast<RValue*>(slot->ptr);
  }
  return Script_Run(id, self, other, argc, result, values);
}

// The counts are printed before anything is freed. The remembered static structs are forgotten
// last, as they were found through records that are now gone.
void bw::Script_Free() {
  using bw::FreeTable;
  using bw::g_globalUnits;
  using bw::g_scriptsTable;
  bw::Value_MainConsolePrintf("Script_Free called with %d and global %d\n", g_scriptsTable.count,
                         int(g_globalUnits.size()));
  FreeTable();
  for (CCode* unit : g_globalUnits) delete unit;
  g_globalUnits.clear();
  bw::Value_StaticsForgetAll();
}

void bw::Script_Init() {
  using bw::FreeTable;
  using bw::g_scriptsTable;
  if (g_scriptsTable.records == nullptr) return;
  bw::Value_MainConsolePrintf("Script_Init called with Script_Main_number %d\n", g_scriptsTable.count);
  FreeTable();
  bw::Value_StaticsForgetAll();
}

void bw::MethodPrototype_ToString(RValue& result, CInstance* self, CInstance*, int, RValue*) {
  VxObjectBase* obj = bw::Value_AsObject(self);
  const char* name = nullptr;
  if (obj != nullptr && obj->objectKind == OBJECT_KIND_METHOD)
    name = static_cast<CScriptRef*>(obj)->name;
  bw::RValue_ReleaseIfRef(&result);
  if (name == nullptr) {
    bw::RValue_InitString(&result, "function");
    return;
  }
  std::string text = "function ";
  text += name;
  bw::RValue_InitString(&result, text.c_str());
}

// Multiplying by an odd number and adding 1 modulo 2^32 gives different keys different hashes; key
// 0 gives 1 and key 1 gives 0x9E3779B2.
uint32_t bw::Hash_Int32(int32_t key) { return uint32_t(key) * 0x9E3779B1u + 1u; }
bool bw::Int32_Equals(int32_t a, int32_t b) { return a == b; }
bool bw::Pointer_Equals(const void* a, const void* b) { return a == b; }
