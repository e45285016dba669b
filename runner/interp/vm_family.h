#pragma once
// The instruction families that the run loop hands out of line: `with` blocks, the 0xff family
// and calls other than built-ins by id. Each is a `VMFamilyHandler` (vm_run.h); the verifier
// proved the entries each one reads are there with their types.

#include <cstdint>

#include "runner/interp/vm_run.h"

class CCode;
class CInstance;
class CScript;
struct RValue;
struct ScriptArray;
struct VM_Frame;

namespace bw {

// Internal entry type of the stack: the record of a running `with` block (its saved self and
// other and its place in the instance list). No instruction names it as a type.
constexpr uint32_t kVMWithRecordType = 10;
constexpr int32_t kVMWithRecordBytes = 24;
// Internal entry type of the stack: a value that points at an array element (a read by
// reference, `pushac`). Only the array instructions take it, so such a pointer never leaves the
// stack into a variable, an argument or a result.
constexpr uint32_t kVMElementPointerType = 11;

// Gives back the instance list of a with record left on a stack that is being released.
void Interp_VMReleaseWithRecord(uint8_t* record);

// `pushac` keeps, for each element pointer it makes, the array and the index the pointer stands
// for: the instructions that take the pointer find the element again through them, since a call
// between may have grown the array (its storage moved) or shrunk it. These drop the record of the
// element pointer entry at p (the entry is being released), and every record of a run that ends.
void Interp_VMForgetElementPointer(const uint8_t* entry);
void Interp_VMForgetElementPointers(const VM_Frame* frame);
// Keeps the same record for the element pointer `pointer` that a read by reference made on
// `frame`: element `index` of `array`.
void Interp_VMRememberElementPointer(const VM_Frame* frame, const RValue* pointer, ScriptArray* array, int32_t index);


// `pushenv` and `popenv`.
uint8_t* Interp_DoPushEnv(bw::VMRun& run, uint32_t word, const uint8_t* operand, uint8_t* sp);
uint8_t* Interp_DoPopEnv(bw::VMRun& run, uint32_t word, const uint8_t* operand, uint8_t* sp);

// The 0xff family but the breakpoint.
uint8_t* Interp_DoBreak(bw::VMRun& run, uint32_t word, const uint8_t* operand, uint8_t* sp);

// `call.i` of a script by its id (not the id on the stack): the arguments, the result.
uint8_t* Interp_DoCallScriptFast(bw::VMRun& run, uint32_t word, const uint8_t* operand, uint8_t* sp);

// `call` of a script, an extension function, a script id on the stack, or a function value.
uint8_t* Interp_DoCall(bw::VMRun& run, uint32_t word, const uint8_t* operand, uint8_t* sp);

// Calls script `index` (the script record, its function id less 100000) from the interpreter
// with self and other and the arguments (lent, padded by the caller to the code's argument
// slots). The callee runs as a run of its own, or as its compiled routine. False, after the
// interpreter's error on `frame`, when there is no such script.
bool VM_CallScript(CScript* script, int32_t index, CInstance* self, CInstance* other, int32_t argc,
                   RValue* args, VM_Frame* frame, RValue* result);
}  // namespace bw
