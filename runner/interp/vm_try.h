#pragma once
// Try blocks of interpreted code. The try built-ins open and close a block on the running frame
// (through the runtime hooks); a script throw or a runtime error inside the block unwinds, as a
// C++ exception, to the interpreter runs, and the innermost run whose frame has a block resumes at
// its catch (the thrown value on top of the stack the block started with) or, without a catch,
// at its finally with the exception still pending.
//
// A runtime error raised inside an instruction reaches the handler too. The interpreter's own
// errors (VM_Error on the running frame) are held back: the instruction ends the way a failed one
// does (a harmless entry where its result goes) and the run then raises the error with the stack
// in the shape the verifier gives after the instruction. An error the value
// runtime raises halfway through an instruction leaves the entries the instruction started with
// untouched (the handlers take nothing off the stack before the last step that can raise), and
// an error out of a call finds the call's arguments released by the call. Every entry above the
// block's own is released once, and the collector's root stack goes back to its depth at the
// block's start.

#include <cstdint>
#include <vector>

struct RValue;
struct VM_Frame;

namespace bw {

struct VMVerifyLimits;

void Interp_VMPushTry(int32_t catchAt, int32_t finallyAt);
void Interp_VMPopTry();
// Whether an interpreter frame has a try block for the exception in flight; when so, this does not
// return: the exception unwinds to the runs.
bool Interp_VMCatchPending();

// For a run that stopped on the exception being handled, with the entries of `live` (bottom
// first, laid out down from `base`) still owning what they hold: resumes it at a handler of its
// frame's innermost try block (the frame's `ip` and *sp set) and releases the entries above the
// block's; false, with nothing done, when it cannot.
bool Interp_VMResumeAtHandler(VM_Frame* frame, const std::vector<uint8_t>& live, uint8_t* base, uint8_t** sp);
// Holds back the error value `value` (a reference is taken) raised by an instruction of `frame`,
// for the run to raise once the instruction has ended.
void Interp_VMDeferError(VM_Frame* frame, const RValue& value);
// Takes the error held back for `frame` into *value; false when there is none.
bool Interp_VMTakeDeferredError(VM_Frame* frame, RValue* value);
// For a run that could not take the exception being handled: lets it go on (rethrows), or, for a
// script throw that no outer interpreter frame can catch, raises it again the runtime's way (which
// returns only while error reports are suppressed).
void Interp_VMPassException(VM_Frame* frame);
// Drops the try blocks of a frame whose run ends.
void Interp_VMForgetTries(VM_Frame* frame);

}  // namespace bw
