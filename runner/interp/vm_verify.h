#pragma once
// The verifier of bytecode blocks. Bytecode comes from outside (the game data file, the debugger
// link), so before a block runs the verifier walks every path through it and refuses a block
// that could jump outside itself or into an operand, take more off the stack than is there, use
// an entry as a type it is not, run an instruction that does not exist, or name a variable or
// function that does not exist. A block that passes runs without further checks: the run loop
// trusts the entry types and the stack depth the verifier proved.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bw {

struct VMVerifyLimits {
  int32_t functionCount = 0;     // built-in functions callable by id
  int32_t stringCount = 0;       // the game data's strings (`.s` operands)
  int32_t codeStringCount = 0;   // the block's own strings (`.ds` operands)
  int32_t tryHookId = -1;        // the built-in that opens a try block, -1 none
};

// A call that opens a try block: its handlers' offsets (-1 none) and the entry types under the
// call's arguments, which the handlers start from (the catch with the thrown value on top).
struct VMTrySite {
  int32_t after = 0;  // offset of the instruction after the call
  int32_t catchAt = -1;
  int32_t finallyAt = -1;
  std::vector<uint8_t> base;
};

struct VMVerifiedCode {
  int32_t maxBytes = 0;  // the deepest the stack gets, in bytes
  // The entry types on the stack (bottom first) wherever a run can end: at a `ret` or `exit` (its
  // offset) or past the end (the block's length).
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> ends;
  // Offsets of the `pushenv`s whose target is a value under a constant -9 target (sorted).
  std::vector<int32_t> withValueTargets;
  std::vector<VMTrySite> trySites;
  std::string error;     // empty when the block is sound
  int32_t errorOffset = -1;
  const std::vector<uint8_t>* EndStack(int32_t offset) const;
};

// The try block that the call ending at `after` opens, or null.
const VMTrySite* Interp_VMTrySiteAfter(const VMVerifiedCode& code, int32_t after);

// Whether the `pushenv` at `offset` takes its target from a value entry.
bool Interp_VMWithTakesValue(const VMVerifiedCode& code, int32_t offset);

// The deepest stack a block may use: deeper blocks are refused.
constexpr int32_t kVMMaxStackBytes = 256 * 1024;

// The entry types on the stack (bottom first) right after the instruction at `offset` of a sound
// block runs; false when no path from `start` reaches that instruction.
bool Interp_VMStackAfter(const uint8_t* code, int32_t length, int32_t start, const VMVerifyLimits& limits,
                   int32_t offset, std::vector<uint8_t>& types);

// The entry types on the stack (bottom first) right before the instruction at `offset` of a sound
// block runs; false when no path from `start` reaches that instruction.
bool Interp_VMStackBefore(const uint8_t* code, int32_t length, int32_t start, const VMVerifyLimits& limits,
                    int32_t offset, std::vector<uint8_t>& types);

// Verifies the block `code[0, length)` for a run starting at `start`. True when sound; otherwise
// `out.error` says what is wrong and `out.errorOffset` where.
bool Interp_VMVerify(const uint8_t* code, int32_t length, int32_t start, const VMVerifyLimits& limits,
               VMVerifiedCode& out);

}  // namespace bw
