#pragma once
// The calls the value runtime and the floors just above it (runner/io, runner/base and the
// floor-3 folders beside it) make into subsystems above them (instances, error reporting, the
// consoles, the interpreter and the debugger link, asset names, the asynchronous event dispatch, the
// window's message pump, extensions and dialogs). The runtime is the bottom layer and includes
// nothing of theirs: each entry is a plain function pointer that its owner sets when it starts,
// and a null entry gives the answer written beside it, so the runtime also works alone (tools,
// tests of this folder).
//
// An entry is kept only where the call must go up: its target does work of a higher floor that
// the caller cannot name (each group says why). What an owner can hand down instead stays out of
// the table: counts, flags and read-only tables are plain records the owner writes (the debug
// information view and the instance slot count, compiled_code.h; the debugger's connected flag,
// debugger_presence.h; the objects the collector must keep, gc.h), and the owners register their
// variable families themselves (Main_RunnerRegisterVariables).
//
// Entries come in groups, one per owning folder; a folder adds its entries to its own group and
// fills them from its start-up. Nothing here is on a hot path: value operators, variable access
// and built-in calls never call through this table.

#include <cstdint>

class CCode;
class CInstance;
class CScript;
class VMBuffer;
class VxObjectBase;
struct RValue;

namespace bw {

struct RuntimeHooks {
  // --- runner/instance (filled by Instance_FillRuntimeHooks). Why up: instances, their object
  // types, their physics bodies and the `with` selection are floor 7's records and rules; the
  // value runtime's variables, structs, object container and `with` meet them without knowing
  // their layout. ---
  // The managed-object rule of writes into instance variables: true, with the report made, when
  // the write is refused. Asked only while a rollback game runs (rollback_running.h). Null: no
  // write is refused.
  bool (*instanceWriteRefused)(CInstance* inst, int32_t id, const RValue* value) = nullptr;
  // The id of an instance object (an object of kind OBJECT_KIND_INSTANCE), its number value.
  // Null: -4 (no instance).
  int32_t (*instanceId)(const VxObjectBase* inst) = nullptr;
  // The first instance a target selects that takes part in `with`: all (-3), an object index
  // (its instances and its descendants'), or an instance id (100000 and up); null when none.
  // Null: no instance.
  CInstance* (*firstInstanceOf)(int32_t target) = nullptr;
  // Destroys and frees an instance's physics body as it leaves the global object container.
  // Null: instances have no bodies.
  void (*destroyPhysicsBody)(VxObjectBase* inst) = nullptr;
  // A fresh instance at 0, 0 in no room and no object's list, for code that runs outside any
  // instance's event (extension initialisation); the collector reclaims it once unreferenced.
  // Null: such code runs with no self.
  CInstance* (*scratchInstance)() = nullptr;

  // --- runner/main: error reporting (filled by Main_RunnerFillRuntimeHooks). Why up: the report
  // names the running event and the script stack and may end the game, all of the top floor. ---
  // Composes the report of a runtime error (the running event's context line, the script stack)
  // and throws it as a VxBWSException, or shows it when it cannot be caught yet. Null: the
  // message goes to the error console and the call returns.
  void (*raiseError)(const char* message, bool fatal, bool noThrow) = nullptr;
  // Shows an error text (the unhandled-exception report), ending the game when fatal. Null: the
  // text goes to the error console.
  void (*showError)(const char* text, bool fatal) = nullptr;

  // --- runner/main: consoles (filled by Main_RunnerFillRuntimeHooks). Why up: the consoles
  // (runner/base) follow the command line's switches and files and forward to the IDE; every
  // floor from this one writes to them. ---
  // One finished text for the main console and for the error console. Null: the text goes to
  // standard output and to standard error.
  void (*mainConsoleWrite)(const char* text) = nullptr;
  void (*errorConsoleWrite)(const char* text) = nullptr;
  // One finished text for the debug console. Null: the text goes to standard error.
  void (*debugConsoleWrite)(const char* text) = nullptr;

  // --- runner/interp: the interpreter (filled by Main_RunnerFillRuntimeHooks). Why up: code units,
  // script calls, try blocks and the collector live here, and the bytecode interpreter that runs
  // and unwinds them stands on floor 9. ---
  // Frees the instruction index the interpreter built for a bytecode buffer. Null: no index was
  // built, nothing to free.
  void (*freeInstructionIndex)(VMBuffer* buffer) = nullptr;
  // Runs a code unit's bytecode. Null: there is no interpreter; the call reports "bytecode needs
  // the interpreter, which this runner lacks".
  void (*runCode)(CInstance* self, CInstance* other, RValue* result, CCode* code,
                  VxObjectBase* locals, int argc, RValue* args, RValue* arguments) = nullptr;
  // Runs a unit's bytecode with the published script arguments inside a profiler section.
  // Null: bytecode units run nothing.
  void (*runUnit)(CCode* unit, CInstance* self, CInstance* other, RValue* result,
                  int argc) = nullptr;
  // Whether an interpreter frame with a try record takes the exception in flight. Null: false.
  bool (*interpreterCatchPending)() = nullptr;
  // Push and pop the try record of the running interpreter frame. Null: the call reports "try
  // blocks need the bytecode interpreter, which this runner lacks".
  void (*interpreterPushTry)(int32_t catchAddress, int32_t finallyAddress) = nullptr;
  void (*interpreterPopTry)() = nullptr;
  // The script the interpreter runs now, whose static struct the static built-ins give. Null
  // (no filler yet: the interpreter's frames do not record their script): none, so those
  // built-ins do nothing.
  CScript* (*interpreterCurrentScript)() = nullptr;
  // Marks, through the collector's marking entry points, what the live interpreter runs hold
  // outside any object (their stack entries and locals): called by every collector pass, since a
  // run may be under way when a call it makes collects. Null: nothing is marked.
  void (*interpreterMarkRoots)() = nullptr;

  // --- runner/debug: the debugger link (filled by Main_RunnerFillRuntimeHooks). Why up: the
  // consoles, the error form (runner/base) and the modal dialogs (runner/desktop) hand the
  // connected IDE their text, their error and their wait; the link stands on floor 9. ---
  // Around a modal dialog while the debugger is connected: the link's service thread answers the
  // IDE while the main thread waits in the dialog; `announce` first tells the IDE a dialog is
  // showing. Null: nothing is served while a dialog shows.
  void (*debuggerDialogOpens)(bool announce) = nullptr;
  void (*debuggerDialogCloses)() = nullptr;
  // Console text for the IDE while it is connected. Null: the IDE hears no console text.
  void (*debuggerConsoleText)(const char* text) = nullptr;
  // Hands an error to the connected IDE and waits until it resumes the game. Null: nothing is
  // handed over (the error form shows its dialog as with no IDE).
  void (*debuggerBreakOnError)(const char* text) = nullptr;

  // --- runner/desktop: dialogs (filled by Desktop_DialogsFillRuntimeHooks). Why up: the built-in
  // variable table shows its overflow in a message box, floor 3's. ---
  // Shows a message box with the text and waits for it to close. Null: no box is shown.
  void (*showMessage)(const char* text) = nullptr;

  // --- runner/main: asset tables, for asset references (filled by Main_RunnerFillRuntimeHooks). Why
  // up: values, JSON and the handle check name assets, whose tables stand on every floor up to the
  // top (Asset_FindByName, runner/main/asset_ids.h, asks them all). ---
  // The index of the first asset of any type named `name`, its type code in *assetType; -1 when
  // none. Null: no asset has a name (-1).
  int32_t (*assetFindByName)(const char* name, int32_t* assetType) = nullptr;
  // The name of an existing asset, null when there is none. Null: no asset has a name (null).
  const char* (*assetGetName)(int32_t index, int32_t assetType) = nullptr;

  // --- runner/main: event dispatch, for runner/async's asynchronous pass and the sequences'
  // broadcasts (filled by Main_RunnerFillRuntimeHooks). Why up: the event runs on the instances'
  // event lists (floor 7) from floor 3. ---
  // Performs event (7, subtype) on every instance of every object type that has it, skipping
  // destroyed, deactivated and newly created instances. Null: no instance receives it.
  void (*asyncDispatchToInstances)(int32_t subtype) = nullptr;

  // --- runner/main: the window (filled by Main_RunnerFillRuntimeHooks). Why up: the window's event
  // pump feeds input, the overlay and the launch's quit, from the top floor; the waits of io,
  // exchange, input and the interpreter keep it answering. ---
  // Handles pending window events on the main thread while io waits precisely. Null: nothing to
  // pump.
  void (*pumpMessages)() = nullptr;

  // --- runner/sequence: the room's sequences, for runner/async's asynchronous pass (filled by
  // Main_RunnerFillRuntimeHooks). Why up: the room's sequence instances are floor 8's. ---
  // The current room's sequences receive an asynchronous event before the instances do. Null:
  // the room has no sequences.
  void (*asyncDispatchToRoomSequences)(int32_t subtype) = nullptr;
};

RuntimeHooks& Value_RuntimeHooks();

// The value runtime's console writers: formatted lines to the main console, a text to the error
// console, through the hooks above.
void Value_MainConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Value_ErrorConsoleWrite(const char* text);
// A text to the debug console through the hook above (see debugConsoleWrite).
void Value_DebugConsoleWrite(const char* text);

// A runtime error through the hook above (see raiseError).
void Value_RuntimeRaiseError(const char* message, bool fatal, bool noThrow);


// A formatted line to the debug console, through debugConsoleWrite.
void Console_DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace bw
