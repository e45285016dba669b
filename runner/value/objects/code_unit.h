#pragma once
// Code units: the runner's handle on one piece of executable script code (an object event, a room
// or instance creation code, a script or global script body). A unit runs either a compiled routine
// from the compiled routine table or bytecode from the game data file, which the interpreter runs;
// a kind-3 unit is a constant whose result is its stored value.
//
// Every unit with a non-negative number is linked at the head of a global list; the code table
// registers units by registration number. Units, the table, the list and the execution switches are
// main-thread state.

#include <cstddef>
#include <cstdint>

#include "runner/value/heap/rvalue.h"

struct CompiledRoutineEntry;

// The interpreter's view of one code entry's bytecode.
class VMBuffer {
 public:
  VMBuffer() = default;
  VMBuffer(const VMBuffer&) = delete;
  VMBuffer& operator=(const VMBuffer&) = delete;
  virtual ~VMBuffer();

  int32_t size = 0;        // bytes
  int32_t localsCount = 0;
  int32_t argumentWord = 0;
  uint8_t* bytecode = nullptr;
  void* handlerTable = nullptr;  // instruction index, built for the interpreter
  void* offsetTable = nullptr;
  void* interpreterState = nullptr;  // the interpreter's verification of the block and its strings
  bool ownsBytecode = false;     // only bytecode outside the loaded game data image
};

class CCode {
 public:
  CCode(int32_t number, int32_t kind);
  CCode(const CCode&) = delete;
  CCode& operator=(const CCode&) = delete;
  virtual ~CCode();

  int32_t index;                  // the code number without its top bit
  int32_t kind;                   // 1 or 2: executable; 3: constant unit
  const char* name;
  const CompiledRoutineEntry* compiledEntry;
  bool scriptForm;                // (self, other, result, argc, args) rather than (self, other)
  VMBuffer* bytecode;             // owned; null in compiled mode
  VMBuffer* debugTable;           // owned; the debug-information record of this code number
  const char* debugText;
  int32_t localsCount;
  int32_t argumentCount;
  uint32_t codeFlags;
  uint32_t extraOffset;           // the new-format word at entry offset 16, carried for the interpreter
  RValue constantValue;           // unset at construction; the result of a kind-3 unit
  VxObjectBase* statics;          // the static struct of a script or constructor, made on first use
  bool unlisted;                  // the destructor leaves the global list alone
  CCode* next;                    // the global list of units
};

namespace bw {
// Registers a new unit (when the data has a CODE chunk or compiled mode is on and number != -1,
// else a null slot); returns its registration number, or 0 when the table cannot grow.
int32_t Code_Register(int32_t number, int32_t kind);
// Registers `count` units at once, in slots that follow one another, each as Code_Register would:
// numbers[i] becomes its slot. Throws std::bad_alloc, registering nothing, when they cannot fit.
void Value_CodeRegisterMany(int32_t* numbers, size_t count, int32_t kind);
// Makes room for `more` registrations at once (a loader that knows how many it will make), so
// the table grows once rather than step by step. Nothing happens when it cannot grow.
void Value_CodeReserveSlots(int64_t more);
// The unit, or null past the end of the table.
CCode* Code_Get(int32_t registration);
// Runs the unit; always true.
bool Code_Execute(CInstance* self, CInstance* other, CCode* unit, RValue* result, int argc);
bool Code_ExecuteOrReport(CInstance* self, CInstance* other, CCode* unit, RValue* result, int argc);
bool Code_ExecuteOrErrorString(CInstance* self, CInstance* other, CCode* unit, RValue* result,
                                    int argc);
void Code_Shutdown();

// Memory wrappers offered to this subsystem and to native extensions.
void* CodeMain_Alloc(size_t size);
void* CodeMain_Realloc(void* block, size_t size);
void Memory_Free(void* block);
void Memory_FreeBlock(void* block);

// Code execution: on unless "-oldexec" was given.
void Value_SetCodeExecutionEnabled(bool enabled);
bool Value_CodeExecutionEnabled();
// Compiled mode: units bind to compiled routines (on).
void Value_SetCompiledMode(bool compiled);
bool Value_CompiledMode();

// The head of the global list of units and its count.
CCode* Value_CodeListHead();
int32_t Value_CodeListCount();

// Frees every registered unit and empties the code table.
void Value_CodeTableClear();
int32_t Value_CodeTableCount();

}  // namespace bw
