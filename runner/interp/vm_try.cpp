#include "runner/interp/vm_try.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runner/interp/interp_frame.h"
#include "runner/interp/vm_bytecode.h"
#include "runner/interp/vm_exec.h"
#include "runner/interp/vm_run.h"
#include "runner/interp/vm_verify.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/vx_exception.h"

namespace bw {
namespace {

struct ActiveTry {
  VM_Frame* frame;
  VMTrySite site;
  CInstance* self;
  CInstance* other;
  int32_t rootDepth;  // the collector's root stack at the block's start
};
std::vector<ActiveTry> g_tries;

// The error an instruction raised while a try block could take it, until its run raises it.
struct DeferredError {
  VM_Frame* frame = nullptr;
  RValue value{};
};
DeferredError g_deferred;

// Unwinds a script throw to the interpreter runs; the thrown value is the pending exception's.
struct ScriptThrow {};

// Set while a throw that no interpreter frame took is raised again the runtime's way.
bool g_raisingUncaught = false;

bool HasTry(const VM_Frame* frame) {
  for (const ActiveTry& t : g_tries)
    if (t.frame == frame) return true;
  return false;
}

bool ChainHasTry(const VM_Frame* frame) {
  for (const VM_Frame* f = frame; f != nullptr; f = f->outer)
    if (HasTry(f)) return true;
  return false;
}

}  // namespace

void Interp_VMPushTry(int32_t catchAt, int32_t finallyAt) {
  VM_Frame* f = VM_CurrentFrame;
  if (f == nullptr) {
    VM_Error(nullptr, "try block opened outside a try statement");
    return;
  }
  const VMVerifiedCode* verified = f->code != nullptr ? Interp_VMVerifiedCode(f->code) : nullptr;
  const VMTrySite* site = verified != nullptr ? Interp_VMTrySiteAfter(*verified, f->ip) : nullptr;
  if (site == nullptr || site->catchAt != catchAt || site->finallyAt != finallyAt) {
    VM_Error(f, "try block opened outside a try statement");
    return;
  }
  g_tries.push_back(ActiveTry{f, *site, f->self, f->other, Value_GCRootsCount()});
}

void Interp_VMPopTry() {
  for (size_t i = g_tries.size(); i > 0; --i) {
    if (g_tries[i - 1].frame == VM_CurrentFrame) {
      g_tries.erase(g_tries.begin() + long(i - 1));
      return;
    }
  }
}

bool Interp_VMCatchPending() {
  if (g_raisingUncaught || !ChainHasTry(VM_CurrentFrame)) return false;
  throw ScriptThrow{};
}

bool Interp_VMResumeAtHandler(VM_Frame* frame, const std::vector<uint8_t>& live, uint8_t* base, uint8_t** sp) {
  using namespace bw::vm;
  size_t index = g_tries.size();
  while (index > 0 && g_tries[index - 1].frame != frame) --index;
  if (index == 0) return false;
  const ActiveTry active = g_tries[index - 1];
  // The block's own entries must still be there, under whatever its code pushed.
  const std::vector<uint8_t>& kept = active.site.base;
  if (live.size() < kept.size() || !std::equal(kept.begin(), kept.end(), live.begin())) return false;

  RValue thrown;
  thrown.flags = 0;
  try {
    throw;
  } catch (const VxBWSException& e) {
    RValue_CopyInit(&thrown, &e.Value());
  } catch (const ScriptThrow&) {
    thrown = g_pendingException.value;
    g_pendingException.value.i64 = 0;
    g_pendingException.value.flags = 0;
    g_pendingException.value.kind = KIND_UNDEFINED;
  } catch (...) {
    return false;
  }
  g_tries.erase(g_tries.begin() + long(index - 1), g_tries.end());
  if (Value_GCRootsCount() > active.rootDepth) Value_GCRootsTruncate(active.rootDepth);
  int32_t bytes = 0;
  for (uint8_t t : kept) bytes += EntryWidth(t);
  uint8_t* resume = base - bytes;
  // What the block's code pushed above its entries is released, not abandoned.
  uint8_t* p = resume;
  for (size_t i = kept.size(); i < live.size(); ++i) {
    p -= EntryWidth(live[i]);
    Interp_VMRunReleaseEntry(p, live[i]);
  }
  frame->self = active.self;
  frame->other = active.other;
  if (active.site.catchAt >= 0) {
    resume -= 16;
    std::memcpy(resume, &thrown, sizeof thrown);
    g_pendingException.pending = false;
    frame->ip = active.site.catchAt;
  } else {
    // The finally runs with the exception pending; its end raises it again.
    RValue_ReleaseIfRef(&g_pendingException.value);
    g_pendingException.value = thrown;
    g_pendingException.pending = true;
    frame->ip = active.site.finallyAt;
  }
  *sp = resume;
  return true;
}

void Interp_VMDeferError(VM_Frame* frame, const RValue& value) {
  if (g_deferred.frame != nullptr) return;  // the first error of the instruction is the one raised
  g_deferred.frame = frame;
  g_deferred.value.flags = 0;
  RValue_CopyInit(&g_deferred.value, &value);
}

bool Interp_VMTakeDeferredError(VM_Frame* frame, RValue* value) {
  if (g_deferred.frame == nullptr || g_deferred.frame != frame) return false;
  *value = g_deferred.value;
  g_deferred.value.i64 = 0;
  g_deferred.value.flags = 0;
  g_deferred.value.kind = KIND_UNDEFINED;
  g_deferred.frame = nullptr;
  return true;
}

void Interp_VMPassException(VM_Frame* frame) {
  try {
    throw;
  } catch (const ScriptThrow&) {
    if (ChainHasTry(frame->outer)) throw;
    g_raisingUncaught = true;
    struct Reset {
      ~Reset() { g_raisingUncaught = false; }
    } reset;
    Exception_Raise();
  }
}

void Interp_VMForgetTries(VM_Frame* frame) {
  if (g_deferred.frame == frame) {
    g_deferred.frame = nullptr;
    RValue_ReleaseIfRef(&g_deferred.value);
    g_deferred.value.kind = KIND_UNDEFINED;
  }
  g_tries.erase(std::remove_if(g_tries.begin(), g_tries.end(), [frame](const ActiveTry& t) { return t.frame == frame; }),
                g_tries.end());
}

}  // namespace bw
