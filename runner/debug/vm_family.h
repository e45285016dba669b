#pragma once
// The instruction families that the run loop hands out of line: `with` blocks, the 0xff family
// and calls other than built-ins by id. Each handler takes the step's state and the instruction's
// word and operand, and returns the new stack pointer. The verifier proved the entries each one
// reads are there with their types.

#include <cstdint>

class CCode;
class CInstance;
class CScript;
struct RValue;
struct VM_Frame;

namespace bw {

struct VMVerifiedCode;

// One instruction's view of its run.
struct VMFamilyStep {
  VM_Frame* frame;
  CCode* unit;                    // the running code unit (its name and static struct)
  const VMVerifiedCode* verified; // what the verifier found in the block
  const uint8_t* code;            // the block
  int32_t length;
  int32_t at;                     // offset of this instruction
  int32_t pc;                     // offset of the next one; a handler that branches sets it
  bool stopped;                   // set by a handler whose error ends the run
};

// Internal entry type of the stack: the record of a running `with` block (its saved self and
// other and its place in the instance list). No instruction names it as a type.
constexpr uint32_t kVMWithRecordType = 10;
constexpr int32_t kVMWithRecordBytes = 24;
// Internal entry type of the stack: a value that points at an array element (a read by
// reference, `pushac`). Only the array instructions take it, so such a pointer never leaves the
// stack into a variable, an argument or a result.
constexpr uint32_t kVMElementPointerType = 11;

// Gives back the instance list of a with record left on a stack that is being released.
void VM_ReleaseWithRecord(uint8_t* record);

}  // namespace bw

// `pushenv` and `popenv`.
uint8_t* DoPushEnv(bw::VMFamilyStep& step, uint32_t word, const uint8_t* operand, uint8_t* sp);
uint8_t* DoPopEnv(bw::VMFamilyStep& step, uint32_t word, const uint8_t* operand, uint8_t* sp);

// The 0xff family but the breakpoint.
uint8_t* DoBreak(bw::VMFamilyStep& step, uint32_t word, const uint8_t* operand, uint8_t* sp);

// `call` of a script, an extension function, a script id on the stack, or a function value.
uint8_t* DoCall(bw::VMFamilyStep& step, uint32_t word, const uint8_t* operand, uint8_t* sp);

// Calls script `index` (the script record, its function id less 100000) from the interpreter
// with self and other and the arguments (lent, padded by the caller to the code's argument
// slots). The callee runs as a run of its own, or as its compiled routine. False, after the
// interpreter's error on `frame`, when there is no such script.
bool VM_CallScript(CScript* script, int32_t index, CInstance* self, CInstance* other, int32_t argc,
                   RValue* args, VM_Frame* frame, RValue* result);
