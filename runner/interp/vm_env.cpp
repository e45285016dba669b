// `with` blocks of the interpreter. Between `pushenv` and the `popenv` that ends the block the
// stack holds one with record: the loop state of the compiled code's `with` (saved self and
// other, the block's place in the shared instance list), so that both roads visit the same
// instances in the same order.

#include <algorithm>
#include <cstring>

#include "runner/interp/interp_frame.h"
#include "runner/interp/vm_bytecode.h"
#include "runner/interp/vm_family.h"
#include "runner/interp/vm_verify.h"
#include "runner/instance/with_iteration.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

using namespace bw::vm;

WithIterator LoadRecord(const uint8_t* p) {
  WithIterator it;
  std::memcpy(&it, p, sizeof it);
  return it;
}

void StoreRecord(uint8_t* p, const WithIterator& it) { std::memcpy(p, &it, sizeof it); }

static_assert(sizeof(WithIterator) == kVMWithRecordBytes, "the with record is one stack entry");

// A record that visits nothing: what a `pushenv` that failed leaves, so that the stack keeps the
// shape the verifier gave it.
uint8_t* PushEmptyRecord(VM_Frame& f, uint8_t* sp) {
  sp -= kVMWithRecordBytes;
  StoreRecord(sp, WithIterator{f.self, f.other, -1, -1});
  return sp;
}

}  // namespace

uint8_t* Interp_DoPushEnv(bw::VMRun& run, uint32_t word, const uint8_t*, uint8_t* sp) {
  using namespace bw;
  VM_Frame& f = run.frame;
  RValue target;
  if (word & (1u << 23)) {  // the target is the struct on top
    std::memcpy(&target, sp, sizeof target);
    sp += 16;
    if ((target.kind & KIND_MASK) != KIND_OBJECT) {
      RValue_ReleaseIfRef(&target);
      VM_Error(&f, "FOo");
      run.stopped = true;
      return PushEmptyRecord(f, sp);
    }
  } else {
    int32_t t;
    std::memcpy(&t, sp, 4);
    sp += 4;
    if (bw::Interp_VMWithTakesValue(*run.verified, run.at)) {
      std::memcpy(&target, sp, sizeof target);
      sp += 16;
    } else {
      if (t == kScopeLocal || t == -5) {
        VM_Error(&f, t == kScopeLocal ? "Cannot use local in with statement" : "Cannot use global in with statement");
        run.stopped = true;
        return PushEmptyRecord(f, sp);
      }
      target.flags = 0;
      target.kind = KIND_REAL;
      target.real = double(t);
    }
  }
  WithIterator it;
  const int visits = WithIterator_Begin(&it, &f.self, &f.other, &target);
  RValue_ReleaseIfRef(&target);
  sp -= kVMWithRecordBytes;
  StoreRecord(sp, it);
  // Nothing to visit: straight to the `popenv`, which finds the list ended.
  if (visits <= 0) run.jump = run.at + 4 * BranchOffsetOf(word);
  return sp;
}

uint8_t* Interp_DoPopEnv(bw::VMRun& run, uint32_t word, const uint8_t*, uint8_t* sp) {
  using namespace bw;
  VM_Frame& f = run.frame;
  WithIterator it = LoadRecord(sp);
  const bool leaving = ((word >> 16) & 0xFF) == 0xF0;  // `break` or `exit` inside the block
  if (!leaving && WithIterator_Next(&it, &f.self)) {
    StoreRecord(sp, it);
    run.jump = run.at + 4 * BranchOffsetOf(word);
    return sp;
  }
  WithIterator_End(&it, &f.self, &f.other);
  return sp + kVMWithRecordBytes;
}


void Interp_VMReleaseWithRecord(uint8_t* record) {
  WithIterator it = LoadRecord(record);
  CInstance* self = nullptr;
  CInstance* other = nullptr;
  WithIterator_End(&it, &self, &other);
}

}  // namespace bw
