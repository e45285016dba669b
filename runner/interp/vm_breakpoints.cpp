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

VMBreakpointSlot* VMBreakpoints_Find(const uint8_t* address) {
  if (address == nullptr) return nullptr;
  for (VMBreakpointSlot& s : g_slots)
    if (s.address == address) return &s;
  return nullptr;
}

bool VMBreakpoints_Add(uint8_t* address, std::vector<uint8_t> condition) {
  if (address == nullptr || VMBreakpoints_Find(address) != nullptr) return false;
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
  VMBreakpointSlot* s = VMBreakpoints_Find(address);
  if (s == nullptr) return;
  if (g_armed) StoreWord(s->address, s->savedWord);
  *s = VMBreakpointSlot{};
}

void VMBreakpoints_Clear() {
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

void VMBreakpoints_ArmAll() {
  if (g_armed) return;
  for (VMBreakpointSlot& s : g_slots) {
    if (s.address == nullptr) continue;
    s.savedWord = LoadWord(s.address);
    StoreWord(s.address, kBreakWord);
  }
  g_armed = true;
  g_rearmPending = false;
}

bool VMBreakpoints_Armed() { return g_armed; }
bool VMBreakpoints_RearmPending() { return g_rearmPending; }
void VMBreakpoints_SetRearmPending(bool pending) { g_rearmPending = pending; }

VMDebuggerHooks& VM_DebuggerHooks() { return g_hooks; }

uint32_t VM_BeforeInstruction(VM_Frame* frame, const uint8_t* at, uint32_t word) {
  if (g_hooks.beforeInstruction != nullptr) return g_hooks.beforeInstruction(frame, at, word);
  if (word != kBreakWord) return word;
  const VMBreakpointSlot* slot = VMBreakpoints_Find(at);
  return slot != nullptr ? slot->savedWord : word;
}

}  // namespace bw
