#pragma once
// The breakpoint slot table and the interpreter's per-instruction debugger test.
//
// A breakpoint is armed by writing the break word over the instruction at its address and
// disarmed by writing the saved word back. The run loop asks `Debugger_BeforeInstruction` about
// every instruction only while the debugger link is running (`g_vmDebuggerActive`), so a game
// without a debugger pays one predictable branch per instruction.

#include <cstdint>
#include <vector>

#include "runner/debug/interp_frame.h"

struct VM_Frame;

namespace bw {

// The debugger link's table (the break word is the interpreter's, interp_frame.h).
constexpr int32_t kDebuggerBreakpointSlots = 256;

struct VMBreakpointSlot {
  uint32_t savedWord = 0;
  uint8_t* address = nullptr;  // null: a free slot
  std::vector<uint8_t> condition;  // a compiled expression; empty: unconditional
};

// Set while the debugger link runs; the run loop then calls Debugger_BeforeInstruction.
extern bool g_vmDebuggerActive;

// The instructions a debugger evaluation (a watch, a breakpoint condition), the scripts it calls
// included, may still run; -1 outside one. Its code comes from the link and may loop: once the
// bound is spent, every further instruction is the run's error, which ends it.
extern int64_t g_vmEvaluationStepsLeft;

// The slot of an address, or null.
VMBreakpointSlot* VMBreakpoints_Find(const uint8_t* address);
// Places a breakpoint in the first free slot; an address already present keeps its slot and
// condition; false when the table is full or the address is already there.
bool VMBreakpoints_Add(uint8_t* address, std::vector<uint8_t> condition);
// Frees the slot of the address (nothing when none has it).
void VMBreakpoints_Remove(const uint8_t* address);
// Frees every slot, writing armed words back first.
void VMBreakpoints_Clear();
// Writes every armed slot's saved word back (the slots stay).
void VMBreakpoints_RestoreAll();
// Writes the break word over every slot's instruction.
void VMBreakpoints_ArmAll();
bool VMBreakpoints_Armed();

}  // namespace bw

// The start-up entry of the same table; it also restarts the instruction count between debugger
// polls.
void Breakpoints_Init();

namespace bw {

// The run loop's test before the instruction word `word` at `at` of the frame's bytecode; returns
// the word to execute (the replaced instruction when `word` is an armed breakpoint). May stop in
// the debugger's pause loop.
uint32_t Debugger_BeforeInstruction(VM_Frame* frame, const uint8_t* at, uint32_t word);
// The break path, for the break word at `at` or for a step that ends before it: decides whether
// to stop (a failing condition stops), writes every armed word back, waits in the debugger while
// stopped and returns the instruction the break word stood for, which runs next.
uint32_t DoBreakpoint(VM_Frame* frame, const uint8_t* at, bool stepEnded);

}  // namespace bw
