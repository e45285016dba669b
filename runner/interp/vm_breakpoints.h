#pragma once
// The breakpoint slot table, and what the run loop asks a debugger before each instruction.
//
// A breakpoint is armed by writing the break word (kBreakWord, interp_frame.h) over the
// instruction at its address and disarmed by writing the saved word back; the walks that type a
// run's stack after the fact set armed words aside. The run loop asks about every instruction only
// while a debugger runs (`g_vmDebuggerActive`), so a game without one pays one predictable test
// at each branch taken and each general step.
//
// The debugger stands above the interpreter and drives it (it reads the frames, runs evaluations),
// so the one call the other way, the test before an instruction, is a hook the interpreter owns
// and the debugger fills (Interp_VMDebuggerHooks).

#include <cstdint>
#include <vector>

struct VM_Frame;

namespace bw {

constexpr int32_t kDebuggerBreakpointSlots = 256;

struct VMBreakpointSlot {
  uint32_t savedWord = 0;
  uint8_t* address = nullptr;  // null: a free slot
  std::vector<uint8_t> condition;  // a compiled expression; empty: unconditional
};

// Set while a debugger runs; the run loop then goes on in the debugger-aware loop, which asks
// Interp_VMDebuggerHooks().beforeInstruction about each instruction.
extern bool g_vmDebuggerActive;

// The instructions a debugger evaluation (a watch, a breakpoint condition), the scripts it calls
// included, may still run; -1 outside one. Its code comes from the link and may loop: once the
// bound is spent, every further instruction is the run's error, which ends it.
extern int64_t g_vmEvaluationStepsLeft;

// The slot of an address, or null.
VMBreakpointSlot* Interp_VMBreakpointsFind(const uint8_t* address);
// Places a breakpoint in the first free slot; an address already present keeps its slot and
// condition; false when the table is full or the address is already there.
bool Interp_VMBreakpointsAdd(uint8_t* address, std::vector<uint8_t> condition);
// Frees the slot of the address (nothing when none has it).
void VMBreakpoints_Remove(const uint8_t* address);
// Frees every slot, writing armed words back first.
void Interp_VMBreakpointsClear();
// Writes every armed slot's saved word back (the slots stay).
void VMBreakpoints_RestoreAll();
// Writes the break word over every slot's instruction.
void Interp_VMBreakpointsArmAll();
bool Interp_VMBreakpointsArmed();
// Whether a hit ran its instruction with the words set aside: they go back before the next
// instruction. ArmAll and Clear end it.
bool Interp_VMBreakpointsRearmPending();
void Interp_VMBreakpointsSetRearmPending(bool pending);

// Filled by the debugger link (runner/debug) at start-up and when its server starts.
struct VMDebuggerHooks {
  // Before the instruction word `word` at `at` of the frame's bytecode: returns the word to
  // execute (the replaced instruction when `word` is an armed break word); may stop in the
  // debugger's pause loop. Unfilled: an armed break word runs the instruction it replaced, and no
  // step stops.
  uint32_t (*beforeInstruction)(VM_Frame* frame, const uint8_t* at, uint32_t word) = nullptr;
};
VMDebuggerHooks& Interp_VMDebuggerHooks();

// The run loop's test before an instruction, through the hook.
uint32_t Interp_VMBeforeInstruction(VM_Frame* frame, const uint8_t* at, uint32_t word);

}  // namespace bw
