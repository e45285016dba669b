#pragma once
// The state of one interpreter run that the general handlers share.
//
// The decoded loop executes the common instruction shapes inline; every other instruction goes to
// the general handlers with the instruction's word and operand bytes as they stand in the block,
// and the stack pointer. A handler that branches sets `jump` to the byte offset to go on at (the
// loop finds the instruction there); one that ends the run sets `done` (and `endOffset` where the
// verifier recorded the end's stack).

#include <cstdint>

#include "runner/interp/interp_frame.h"

class CCode;
class VMBuffer;

namespace bw {

struct VMBufferState;
struct VMVerifiedCode;

struct VMRun {
  VM_Frame frame;
  VMBuffer* buffer = nullptr;
  VMBufferState* state = nullptr;
  CCode* unit = nullptr;                    // the running code unit (its name and static struct)
  const VMVerifiedCode* verified = nullptr; // what the verifier found in the block
  const char* name = nullptr;
  const uint8_t* code = nullptr;  // the block's bytes
  int32_t length = 0;
  bool stopped = false;  // an error ended the run (errors suppressed)
  bool done = false;     // a `ret` or `exit` ended the run
  int32_t at = 0;        // byte offset of the running instruction
  int32_t endOffset = -1;
  int32_t jump = -1;     // set by a handler that branches: the byte offset to go on at

  // Reports an interpreter error on this run's frame; the run stops after the instruction.
  void Error(const char* format, const char* a = nullptr);
};

// A family kept out of the loop: (run, instruction word, operand bytes or null, stack pointer) ->
// new stack pointer.
using VMFamilyHandler = uint8_t* (*)(VMRun& run, uint32_t word, const uint8_t* operand, uint8_t* sp);

// Releases what a stack entry of type `type` at p owns (a value's reference, a string record).
void Interp_VMRunReleaseEntry(uint8_t* p, uint32_t type);

}  // namespace bw
