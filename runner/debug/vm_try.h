#pragma once
// Try blocks of interpreted code. The try built-ins open and close a block on the running frame
// (through the runtime hooks); a script throw or a runtime error inside the block unwinds, as a
// C++ exception, to the interpreter runs, and the innermost run whose frame has a block resumes at
// its catch (the thrown value on top of the stack the block started with) or, without a catch,
// at its finally with the exception still pending.
//
// A run resumes only where that is sound: the exception came out of a call, and the entries the
// block started with are still on the stack under the call's arguments. Entries above them (the
// call's arguments, what the block's code had pushed) are released.

#include <cstdint>

struct VM_Frame;

namespace bw {

struct VMVerifyLimits;

void VM_PushTry(int32_t catchAt, int32_t finallyAt);
void VM_PopTry();
// Whether an interpreter frame has a try block for the exception in flight; when so, this does not
// return: the exception unwinds to the runs.
bool VM_CatchPending();

// For a run whose instruction at `at` ended on the exception being handled: resumes it at a
// handler of its frame's innermost try block (the frame's `ip` and *sp set); false when it cannot.
bool VM_ResumeAtHandler(VM_Frame* frame, const uint8_t* code, int32_t length, const VMVerifyLimits& limits,
                        int32_t at, uint8_t* base, uint8_t** sp);
// For a run that could not take the exception being handled: lets it go on (rethrows), or, for a
// script throw that no outer interpreter frame can catch, raises it again the runtime's way (which
// returns only while error reports are suppressed).
void VM_PassException(VM_Frame* frame);
// Drops the try blocks of a frame whose run ends.
void VM_ForgetTries(VM_Frame* frame);

}  // namespace bw
