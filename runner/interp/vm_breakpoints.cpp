/*
 * Keeps the fixed table of breakpoint slots and swaps their instructions for the break word and
 * back. One flag covers the whole table: while it is set, each used slot's address holds the break
 * word and the original lives in `savedWord`. Before an instruction runs, its word is resolved by
 * the debugger's hook or, without one, from the table.
 */
#include "runner/interp/vm_breakpoints.h"

#include <cstring>

#include "runner/interp/interp_frame.h"

namespace bw {
bool g_vmDebuggerActive = false;
int64_t g_vmEvaluationStepsLeft = -1;
}

namespace bw {
namespace {

VMBreakpointSlot g_slots[kDebuggerBreakpointSlots];
bool g_armed = false;
bool g_rearmPending = false;
VMDebuggerHooks g_hooks;

uint32_t LoadWord(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

void StoreWord(uint8_t* p, uint32_t w) { std::memcpy(p, &w, 4); }

}  // namespace

VMBreakpointSlot* Interp_VMBreakpointsFind(const uint8_t* address) {
  if (address == nullptr) return nullptr;
  for (VMBreakpointSlot& s : g_slots)
    if (s.address == address) return &s;
  return nullptr;
}

bool Interp_VMBreakpointsAdd(uint8_t* address, std::vector<uint8_t> condition) {
  if (address == nullptr || Interp_VMBreakpointsFind(address) != nullptr) return false;
  for (VMBreakpointSlot& s : g_slots) {
    if (s.address != nullptr) continue;
    s.savedWord = LoadWord(address);
    s.address = address;
    s.condition = std::move(condition);
    if (g_armed) StoreWord(address, kBreakWord);
    return true;
  }
  return false;
}

void VMBreakpoints_Remove(const uint8_t* address) {
  VMBreakpointSlot* s = Interp_VMBreakpointsFind(address);
  if (s == nullptr) return;
  if (g_armed) StoreWord(s->address, s->savedWord);
  *s = VMBreakpointSlot{};
}

void Interp_VMBreakpointsClear() {
  // Must come first: wiping a slot loses its address and saved word, and the break word would stay
  // in the code.
  VMBreakpoints_RestoreAll();
  for (VMBreakpointSlot& s : g_slots) s = VMBreakpointSlot{};
  g_rearmPending = false;
}

void VMBreakpoints_RestoreAll() {
  if (!g_armed) return;
  for (VMBreakpointSlot& s : g_slots)
    if (s.address != nullptr) StoreWord(s.address, s.savedWord);
  g_armed = false;
}

void Interp_VMBreakpointsArmAll() {
  // A second pass would load the break word itself into `savedWord` and lose the original
  // instruction.
  if (g_armed) return;
  for (VMBreakpointSlot& s : g_slots) {
    if (s.address == nullptr) continue;
    // Read again because the code may have changed since Add while the table was disarmed.
    s.savedWord = LoadWord(s.address);
    StoreWord(s.address, kBreakWord);
  }
  g_armed = true;
  g_rearmPending = false;
}

bool Interp_VMBreakpointsArmed() { return g_armed; }
bool Interp_VMBreakpointsRearmPending() { return g_rearmPending; }
void Interp_VMBreakpointsSetRearmPending(bool pending) { g_rearmPending = pending; }

VMDebuggerHooks& Interp_VMDebuggerHooks() { return g_hooks; }

uint32_t Interp_VMBeforeInstruction(VM_Frame* frame, const uint8_t* at, uint32_t word) {
  if (g_hooks.beforeInstruction != nullptr) return g_hooks.beforeInstruction(frame, at, word);
  if (word != kBreakWord) return word;
  const VMBreakpointSlot* slot = Interp_VMBreakpointsFind(at);
  // Memory stays armed; only the returned word is swapped. A break word at an address with no slot
  // is returned unchanged.
  return slot != nullptr ? slot->savedWord : word;
}

}  // namespace bw
