#pragma once
// The calls the value runtime and the platform services (runner/io) make into subsystems above
// them (the built-in variable families, error reporting, the consoles, the loader's debug
// records, the interpreter's instruction index, asset names, the asynchronous event dispatch,
// the window's message pump). The runtime is the bottom layer and includes nothing of theirs: each
// entry is a plain function pointer that its owner sets when it starts, and a null entry gives
// the answer written beside it, so the runtime also works alone (tools, tests of this folder).
//
// Entries come in groups, one per owning folder; a folder adds its entries to its own group and
// fills them from its start-up. Nothing here is on a hot path: value operators, variable access
// and built-in calls never go through this table.

#include <cstdint>

class CInstance;
class VMBuffer;
struct RValue;

namespace bw {

struct RuntimeHooks {
  // --- runner/instance: instance variables (filled by Instance_FillRuntimeHooks) ---
  // Registers the instance family of built-in variables into the table (VariableTable_Init).
  // Null: there are no instance built-in variables.
  void (*registerInstanceVariables)() = nullptr;
  // The managed-object rule of writes into instance variables: true, with the report made, when
  // the write is refused. Null: no write is refused.
  bool (*instanceWriteRefused)(CInstance* inst, int32_t id, const RValue* value) = nullptr;

  // --- runner/main: global built-in variables (filled by Runner_FillRuntimeHooks) ---
  // Registers the global family after the instance family. Null: there are none.
  void (*registerGlobalVariables)() = nullptr;

  // --- runner/main: error reporting (filled by Runner_FillRuntimeHooks) ---
  // Composes the report of a runtime error (the running event's context line, the script stack)
  // and throws it as a VxBWSException, or shows it when it cannot be caught yet. Null: the
  // message goes to the error console and the call returns.
  void (*raiseError)(const char* message, bool fatal, bool noThrow) = nullptr;

  // --- runner/main: consoles (filled by Runner_FillRuntimeHooks) ---
  // One finished text for the main console and for the error console. Null: the text goes to
  // standard output and to standard error.
  void (*mainConsoleWrite)(const char* text) = nullptr;
  void (*errorConsoleWrite)(const char* text) = nullptr;

  // --- runner/main: the game data loader (filled by Runner_FillRuntimeHooks) ---
  // The debug-information record of a code number, null when there is none. Null: no code has
  // debug information.
  const uint32_t* (*debugCodeRecord)(int32_t codeNumber) = nullptr;

  // --- runner/debug: the interpreter (filled by Runner_FillRuntimeHooks) ---
  // Frees the instruction index the interpreter built for a bytecode buffer. Null: no index was
  // built, nothing to free.
  void (*freeInstructionIndex)(VMBuffer* buffer) = nullptr;

  // --- runner/main: asset tables, for JSON references (filled by Runner_FillRuntimeHooks) ---
  // The index of the first asset of any type named `name`, its type code in *assetType; -1 when
  // none. Null: no asset has a name (-1).
  int32_t (*assetFindByName)(const char* name, int32_t* assetType) = nullptr;
  // The name of an existing asset, null when there is none. Null: no asset has a name (null).
  const char* (*assetGetName)(int32_t index, int32_t assetType) = nullptr;

  // --- runner/main: event dispatch, for io's asynchronous pass (filled by Runner_FillRuntimeHooks)
  // Performs event (7, subtype) on every instance of every object type that has it, skipping
  // destroyed, deactivated and newly created instances. Null: no instance receives it.
  void (*asyncDispatchToInstances)(int32_t subtype) = nullptr;

  // --- runner/main: the window (filled by Runner_FillRuntimeHooks) ---
  // Handles pending window events on the main thread while io waits precisely. Null: nothing to
  // pump.
  void (*pumpMessages)() = nullptr;
};

RuntimeHooks& Runtime_Hooks();

// The value runtime's console writers: formatted lines to the main console, a text to the error
// console, through the hooks above.
void MainConsole_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ErrorConsole_Write(const char* text);

// A runtime error through the hook above (see raiseError).
void Runtime_RaiseError(const char* message, bool fatal, bool noThrow);

}  // namespace bw
