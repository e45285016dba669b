#pragma once
// The bytecode interpreter: runs a code unit that has bytecode and no compiled routine.
//
// A block is verified once (runner/interp/vm_verify.h) before its first run; a block the verifier
// refuses never runs: the run stops with the interpreter's error "Bytecode of %s is damaged at
// offset %d: %s". A sound block runs over a typed stack without further checks.
//
// Calls by id pass their arguments as value entries, the first argument on top of the stack.

#include <cstdint>

struct RValue;
struct SharedString;
class CCode;
class CInstance;
class VxObjectBase;
class VMBuffer;
struct VM_Frame;

namespace bw {
// Runs the unit's bytecode from its start to its end and leaves the value on top of the stack,
// if any, in `result` (untouched when the run leaves nothing or ends on an error). The argument
// values are lent to the run.
void VM_RunCode(CCode* code, CInstance* self, CInstance* other, RValue* result, VxObjectBase* locals,
                int argc, RValue* args);

// Grows the frame's stack block by 16 KB: the entries move to the top part of a new block, so
// that every position, taken from the block's end, stays what it was; answers the stack pointer
// `sp` in the new block. The old block goes back to the pool unless it had grown itself (a grown
// block goes back to the general allocator).
uint8_t* VM_GrowStack(uint8_t* sp, VM_Frame* frame);

// A new string record (reference count 1) holding a copy of `text` (a null text gives an empty
// one), as the string entries of the stack own them.
SharedString* VMString_Create(const char* text);
// A new string record of `length` characters, all zero, with room for the terminator.
SharedString* VMString_CreateSized(uint32_t length);


// The game data's string table that `.s` operands index. The texts must outlive every run.
void Interp_VMSetGameStrings(const char* const* texts, int32_t count);
// That table (the console's completions read it); null with *count 0 when there is none.
const char* const* Interp_VMGameStrings(int32_t* count);
// The block's own strings that `.ds` operands index (the debugger's watch code); null for none.
void Interp_VMBufferSetCodeStrings(VMBuffer* buffer, const char* const* texts, int32_t count);
// The running block's own string with that index; null when no block runs or the index is
// outside its strings.
const char* Interp_VMCurrentCodeString(uint32_t index);

// The stack blocks waiting in the pool for the next run (test support).
int32_t Interp_VMStackPoolFreeCount();

// Frees what the interpreter keeps for a buffer (its verification and instruction index).
void Interp_VMForgetBuffer(VMBuffer* buffer);

// Marks what every live run holds outside collected objects, through the collector's marking
// entry points: the value entries on its stack (their types those the verifier finds before the
// instruction under way) and its locals. The collector calls it on every pass (the
// `interpreterMarkRoots` hook).
void Interp_VMMarkRoots();

struct VMVerifiedCode;
// What the verifier found in the buffer's block; null when it has not been verified or is damaged.
const VMVerifiedCode* Interp_VMVerifiedCode(VMBuffer* buffer);

// Whether the buffer's block passed the verifier (verifying it when that has not happened yet);
// `error` receives the refusal text otherwise.
bool Interp_VMBufferIsSound(VMBuffer* buffer, const char** error);

}  // namespace bw
