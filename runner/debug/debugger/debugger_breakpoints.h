#pragma once
// The debugger link's test before each instruction: breakpoints hit, steps ended, the link polled.
//
// The slot table and the break word are the interpreter's (runner/interp/vm_breakpoints.h); the
// interpreter reaches the test through its hook (Interp_VMDebuggerHooks), which Breakpoints_Init and the
// link's server start fill.

#include <cstdint>

#include "runner/interp/vm_breakpoints.h"

struct VM_Frame;

namespace bw {
// The start-up entry of the breakpoint table: clears it, fills the interpreter's hook and
// restarts the instruction count between debugger polls.
void Breakpoints_Init();


// The run loop's test before the instruction word `word` at `at` of the frame's bytecode; returns
// the word to execute (the replaced instruction when `word` is an armed breakpoint). May stop in
// the debugger's pause loop.
uint32_t Debug_DebuggerBeforeInstruction(VM_Frame* frame, const uint8_t* at, uint32_t word);
// The break path, for the break word at `at` or for a step that ends before it: decides whether
// to stop (a failing condition stops), writes every armed word back, waits in the debugger while
// stopped and returns the instruction the break word stood for, which runs next.
uint32_t Debug_DoBreakpoint(VM_Frame* frame, const uint8_t* at, bool stepEnded);

}  // namespace bw
