/*
 * Creates, stores and runs code units. Code_Register appends a unit to a growing table and returns
 * its slot, which Code_Get turns back into the unit. The CCode constructor binds the unit to a
 * compiled routine or to bytecode in the game data image and links it into a global list;
 * Code_Execute later chooses how to run it from its kind and that binding. The mode, the game data
 * chunk and the debug information must be set before registering, because a unit is bound only
 * once. Clearing the table deletes its units, and their destructors take them off the list.
 */
#include "runner/value/objects/code_unit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/large_blocks.h"

#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/strings/shared_string.h"

namespace bw {
namespace {

bool g_executionEnabled = true;
// Read when units are registered and constructed, not when they run: a change leaves existing
// units bound as they were.
bool g_compiledMode = true;

CCode* g_listHead = nullptr;
int32_t g_listCount = 0;

// Every entry from g_tableCount to the capacity reads null: a null registration then writes
// nothing, and the slots of a large load that hold no unit are pages the process never touches.
CCode** g_codeUnitTable = nullptr;
// The next slot to hand out. Null slots count too, so this can exceed the number of units.
int32_t g_tableCount = 0;
int32_t g_tableCapacity = 0;

// The table moved to a zero-filled block of `capacity` entries; false, with the table as it was,
// when the block cannot be had.
bool GrowTable(int64_t capacity) {
  // Also false when the table is already large enough, so a false result does not by itself mean
  // that memory ran out. The upper limit keeps every slot number within int32_t.
  if (capacity <= g_tableCapacity || capacity > INT32_MAX) return false;
  auto* grown = static_cast<CCode**>(bw::host::AllocLargeBlock(sizeof(CCode*) * static_cast<size_t>(capacity)));
  if (grown == nullptr) return false;
  if (g_tableCount > 0) std::memcpy(grown, g_codeUnitTable, sizeof(CCode*) * static_cast<size_t>(g_tableCount));
  // The old block is released with its old size, so the capacity may change only after this call.
  bw::host::FreeLargeBlock(g_codeUnitTable, sizeof(CCode*) * static_cast<size_t>(g_tableCapacity));
  g_codeUnitTable = grown;
  g_tableCapacity = static_cast<int32_t>(capacity);
  return true;
}

// The top bit of a code number is a flag, not part of the index: 0x80000001 is code 1 with the
// flag set. The constructor masks it off, and BindBytecode keeps it in codeFlags.
constexpr uint32_t kNumberTopBit = 0x80000000u;

// Copies the bytes because an offset into the image need not be aligned for a direct 32-bit read.
inline uint32_t CodeUnitReadU32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline uint16_t ReadU16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

inline bool StartsWith(const char* text, const char* prefix) {
  return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Binds a unit to its code entry in the game data image (bytecode mode).
void BindBytecode(CCode* unit, const CodeChunkView& chunk, uint32_t number) {
  // The constructor has already checked the index against the chunk's count, so this read stays
  // inside the offsets.
  const uint32_t entryOffset = chunk.offsets[unit->index];
  const size_t entrySize = chunk.newFormat ? 20 : 8;
  if (chunk.image == nullptr || static_cast<size_t>(entryOffset) + entrySize > chunk.imageSize) return;
  const uint8_t* entry = chunk.image + entryOffset;
  const uint32_t nameOffset = CodeUnitReadU32(entry);
  // Offset 0 means no name. The name points into the image rather than being copied, so the image
  // must outlive the unit.
  if (nameOffset != 0 && nameOffset < chunk.imageSize)
    unit->name = reinterpret_cast<const char*>(chunk.image + nameOffset);
  const uint32_t length = CodeUnitReadU32(entry + 4);
  const uint16_t locals = ReadU16(entry + 8);
  const uint16_t argumentWord = ReadU16(entry + 10);
  const uint8_t* bytecode;
  if (chunk.newFormat) {
    int32_t relative;
    std::memcpy(&relative, entry + 12, 4);
    // The signed offset counts from its own field at entry + 12, not from the start of the entry.
    // For an entry at 64 the field is at 76, and a value of 124 leads to 200.
    bytecode = entry + 12 + relative;
    unit->localsCount = locals;
    unit->extraOffset = CodeUnitReadU32(entry + 16);
    // The low 13 bits hold the argument count and the top three hold flags: (5 << 13) | 2 gives
    // two arguments here and flags 5 in codeFlags.
    unit->argumentCount = argumentWord & 0x1fff;
  } else {
    bytecode = entry + 8;
  }
  // The bytecode must lie inside the image: a damaged entry gives an empty unit.
  const uint8_t* end = chunk.image + chunk.imageSize;
  // Compares the length with the bytes left instead of adding it to the pointer, so a huge length
  // cannot wrap around. The name and counts read so far stay set on a rejected entry.
  if (bytecode < chunk.image || bytecode > end || length > static_cast<size_t>(end - bytecode)) return;
  unit->codeFlags = static_cast<uint32_t>(argumentWord >> 13) | (number & kNumberTopBit);
  VMBuffer* buffer = new VMBuffer();
  buffer->size = static_cast<int32_t>(length);
  buffer->localsCount = locals;
  buffer->argumentWord = argumentWord;
  buffer->bytecode = const_cast<uint8_t*>(bytecode);
  buffer->ownsBytecode = false;
  unit->bytecode = buffer;
  // With a code entry the debug text is the debug-information file's, or none.
  unit->debugText = Value_DebugCodeText(unit->index);
  const uint32_t* record = DebugInfo_GetCodeRecord(unit->index);
  if (record != nullptr) {
    VMBuffer* table = new VMBuffer();
    // The first word counts the words after it, and the table covers only those: a count of 2
    // gives 8 bytes starting at record + 1. ownsBytecode keeps its default of false, so the debug
    // data is not freed with the unit.
    table->size = static_cast<int32_t>(4 * record[0]);
    table->bytecode = reinterpret_cast<uint8_t*>(const_cast<uint32_t*>(record + 1));
    unit->debugTable = table;
  }
}

}  // namespace
}  // namespace bw

VMBuffer::~VMBuffer() {
  // The hook runs first, while the buffer's fields and bytecode are still intact. It runs for
  // debug tables as well, since they are VMBuffers too.
  if (bw::Value_RuntimeHooks().freeInstructionIndex != nullptr) bw::Value_RuntimeHooks().freeInstructionIndex(this);
  if (ownsBytecode) MemoryManager::Free(bytecode);
}

// Callers pass kinds counted from 0 and the unit stores them from 1, so a 2 makes a constant unit
// of kind 3. If neither binding below applies, the unit is still valid but has nothing to run.
CCode::CCode(int32_t number, int32_t kindArg)
    : index(static_cast<int32_t>(static_cast<uint32_t>(number) & ~bw::kNumberTopBit)),
      kind(kindArg + 1),
      name(nullptr),
      compiledEntry(nullptr),
      scriptForm(false),
      bytecode(nullptr),
      debugTable(nullptr),
      debugText(EmptyText),
      localsCount(0),
      argumentCount(0),
      codeFlags(0),
      extraOffset(0),
      statics(nullptr),
      unlisted(false),
      next(nullptr) {
  using bw::BindBytecode;
  using bw::StartsWith;
  using bw::g_compiledMode;
  using bw::g_listCount;
  using bw::g_listHead;
  bw::RValue_InitUnset(&constantValue);
  constantValue.flags = 0;
  const int32_t routineCount = bw::g_compiledRoutines.count;
  const CompiledRoutineEntry* routines = bw::g_compiledRoutines.entries;
  const bw::CodeChunkView* chunk = bw::Value_GameDataCodeChunk();
  if (g_compiledMode) {
    if (routines != nullptr && index >= 0 && index < routineCount) {
      compiledEntry = &routines[index];
      name = compiledEntry->name;
      // The name prefix alone decides which signature Code_Execute calls the routine with, so the
      // names in the routine table must match the routines' real forms.
      scriptForm = StartsWith(name, "bws_Script") || StartsWith(name, "bws_GlobalScript");
    }
  } else if (chunk != nullptr && index >= 0 && index < chunk->count) {
    // Passes the full number, because index has already lost the top bit.
    BindBytecode(this, *chunk, static_cast<uint32_t>(number));
  }
  if (index >= 0) {
    next = g_listHead;
    g_listHead = this;
    ++g_listCount;
  }
}

CCode::~CCode() {
  using bw::g_listCount;
  using bw::g_listHead;
  if (!unlisted) {
    // Walks the addresses of the links rather than the units, so removing the head needs no
    // special case.
    for (CCode** link = &g_listHead; *link != nullptr; link = &(*link)->next) {
      if (*link == this) {
        *link = next;
        break;
      }
    }
    --g_listCount;
  }
  delete bytecode;
  delete debugTable;
  bw::RValue_ReleaseIfRefNoThrow(&constantValue);
}

int32_t bw::Code_Register(int32_t number, int32_t kind) {
  using bw::GrowTable;
  using bw::g_codeUnitTable;
  using bw::g_compiledMode;
  using bw::g_tableCapacity;
  using bw::g_tableCount;
  if (g_tableCount >= g_tableCapacity) {
    // Grows by about half, 100 to 150 for instance. An empty table gives (0 + 1) / 2 = 0, which
    // leads to the fallback: the chunk's count if larger than the slots used, else one more slot.
    int32_t capacity = (g_tableCapacity * 3 + 1) / 2;
    if (capacity <= g_tableCount) {
      const bw::CodeChunkView* chunk = bw::Value_GameDataCodeChunk();
      capacity = chunk != nullptr && chunk->count > g_tableCount ? chunk->count : g_tableCount + 1;
    }
    if (!GrowTable(capacity)) return 0;
  }
  // The -1 is tested on the whole number, before the top bit is masked off. Such a registration
  // still uses up a slot, so later slot numbers do not depend on whether a unit was made.
  const bool makeUnit = (bw::Value_GameDataCodeChunk() != nullptr || g_compiledMode) && number != -1;
  const int32_t slot = g_tableCount++;
  g_codeUnitTable[slot] = makeUnit ? new CCode(number, kind) : nullptr;
  return slot;
}

void bw::Value_CodeRegisterMany(int32_t* numbers, size_t count, int32_t kind) {
  // Summed in 64 bits, so one used slot plus INT32_MAX more gives 2147483648, which GrowTable
  // refuses, rather than a negative number.
  const int64_t needed = int64_t{g_tableCount} + static_cast<int64_t>(count);
  if (needed > g_tableCapacity) {
    // Grown as the one-by-one registrations would have grown it, so many small batches stay
    // linear.
    const int64_t grown = (int64_t{g_tableCapacity} * 3 + 1) / 2;
    // Takes the room wanted beyond the used slots. With 100 of 100 used and 7 more to come, needed
    // is 107 and grown is 150, so 50 are reserved.
    Value_CodeReserveSlots(std::max(needed, grown) - g_tableCount);
  }
  // Slots handed out one by one past a failed growth would name some other unit.
  if (needed > g_tableCapacity) throw std::bad_alloc();
  const bool units = Value_GameDataCodeChunk() != nullptr || g_compiledMode;
  for (size_t i = 0; i < count; ++i) {
    const int32_t slot = g_tableCount++;
    // A slot past the count reads null already.
    if (units && numbers[i] != -1) g_codeUnitTable[slot] = new CCode(numbers[i], kind);
    // The array is both input and output, so the slot may replace the number only after the unit
    // has been made from it.
    numbers[i] = slot;
  }
}

void bw::Value_CodeReserveSlots(int64_t more) {
  if (more > 0) GrowTable(int64_t{g_tableCount} + more);
}

CCode* bw::Code_Get(int32_t registration) {
  using bw::g_codeUnitTable;
  using bw::g_tableCount;
  // Tests against the count, not the capacity: a slot that is reserved but not yet handed out
  // gives null as well.
  if (registration < 0 || registration >= g_tableCount) return nullptr;
  return g_codeUnitTable[registration];
}

bool bw::Code_Execute(CInstance* self, CInstance* other, CCode* unit, RValue* result, int argc) {
  using bw::g_executionEnabled;
  if (!g_executionEnabled) return true;
  // Comes before the null check, so running a null unit also clears an error left pending. With
  // execution switched off the flag is not touched.
  bw::Value_SetErrorPending(false);
  if (unit == nullptr) return true;
  if (unit->kind == 1 || unit->kind == 2) {
    if (unit->compiledEntry != nullptr) {
      if (unit->compiledEntry->routine == nullptr) return true;
      if (unit->scriptForm) {
        // A compiled script gets no arguments, whatever argc the caller gave; argc goes only to
        // the interpreter hook below.
        unit->compiledEntry->routine(self, other, *result, 0, nullptr);
      } else {
        // Event routines take (self, other) only; the table stores them in the same field.
        using EventRoutine = void (*)(CInstance*, CInstance*);
        // The pointer is cast back to the routine's real type before the call, since calling a
        // function through a different type is undefined.
        reinterpret_cast<EventRoutine>(reinterpret_cast<void (*)()>(unit->compiledEntry->routine))(self, other);
      }
    } else if (unit->bytecode != nullptr && unit->bytecode->size > 0) {
      if (bw::Value_RuntimeHooks().runUnit != nullptr)
        bw::Value_RuntimeHooks().runUnit(unit, self, other, result, argc);
    }
  } else if (unit->kind == 3) {
    bw::RValue_Assign(result, &unit->constantValue);
  }
  return true;
}

bool bw::Code_ExecuteOrReport(CInstance* self, CInstance* other, CCode* unit, RValue* result, int argc) {
  return Code_Execute(self, other, unit, result, argc);
}

bool bw::Code_ExecuteOrErrorString(CInstance* self, CInstance* other, CCode* unit, RValue* result, int argc) {
  return Code_Execute(self, other, unit, result, argc);
}

void bw::Code_Shutdown() {}

// The file and line recorded are those of this wrapper, not of its caller.
void* bw::CodeMain_Alloc(size_t size) { return MemoryManager::Alloc(size, __FILE__, __LINE__, false); }
void* bw::CodeMain_Realloc(void* block, size_t size) { return MemoryManager::Realloc(block, size, __FILE__, __LINE__); }
void bw::Memory_Free(void* block) { MemoryManager::Free(block); }
void bw::Memory_FreeBlock(void* block) { MemoryManager::Free(block); }

namespace bw {

void Value_SetCodeExecutionEnabled(bool enabled) { g_executionEnabled = enabled; }
bool Value_CodeExecutionEnabled() { return g_executionEnabled; }
void Value_SetCompiledMode(bool compiled) { g_compiledMode = compiled; }
bool Value_CompiledMode() { return g_compiledMode; }
CCode* Value_CodeListHead() { return g_listHead; }
int32_t Value_CodeListCount() { return g_listCount; }
int32_t Value_CodeTableCount() { return g_tableCount; }

void Value_CodeTableClear() {
  // Deleting a null slot does nothing. Registration numbers start again at 0 afterwards, so
  // numbers kept from before must not be used.
  for (int32_t i = 0; i < g_tableCount; ++i) delete g_codeUnitTable[i];
  bw::host::FreeLargeBlock(g_codeUnitTable, sizeof(CCode*) * static_cast<size_t>(g_tableCapacity));
  g_codeUnitTable = nullptr;
  g_tableCount = 0;
  g_tableCapacity = 0;
}

}  // namespace bw
