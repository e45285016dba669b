// The interpreter's 0xff family: array element access through pointer values, the array write
// state, static-struct initialisation markers, nullish tests and reference constants.

#include <cstring>

#include "runner/debug/interp_frame.h"
#include "runner/debug/vm_bytecode.h"
#include "runner/debug/vm_family.h"
#include "runner/value/array_access.h"
#include "runner/value/code_unit.h"
#include "runner/value/entry_points.h"
#include "runner/value/gc.h"
#include "runner/value/runtime_error.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/script_array.h"
#include "runner/value/variable_access.h"
#include "runner/value/variable_names.h"
#include "runner/value/vx_object.h"

namespace bw::vm_break_family_detail {

using namespace bw::vm;

// The array owner that `savearef` put aside for `restorearef`.
VxObjectBase* g_savedArrayOwner = nullptr;

// Exclusive bound of the chkindex test: 31999 passes and 32000 stops the run.
constexpr int32_t kMaxArrayIndex = 32000;

// Copies the four bytes out, so the address needs no alignment and no int32_t has to live there.
int32_t LoadInt(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Views stack bytes as a value in place: writing through the result changes the stack entry
// itself.
RValue* EntryAt(uint8_t* p) { return reinterpret_cast<RValue*>(p); }

// The array a stack value stands for: the value itself, or the slot a pointer value points at.
RValue* ArrayHolder(RValue* v) {
  // A null pointer value comes back as itself, still of pointer kind, so a caller testing for an
  // array rejects it instead of following it.
  return (v->kind & KIND_MASK) == KIND_PTR && v->ptr != nullptr ? static_cast<RValue*>(v->ptr) : v;
}

// A failed element access that raised the range error is reported with the interpreter's words.
void ReportRangeError() {
  if (!ArrayIndexError.raised) return;
  // Cleared before reporting, because a runtime error may unwind as an exception and the flag
  // would otherwise still be set at the next access.
  ArrayIndexError.raised = false;
  Runtime_ReportError("Variable Index [%d] out of range [%d]", ArrayIndexError.index, ArrayIndexError.length);
}

// The member that marks a static struct as initialised.
int32_t MarkerId() {
  static const int32_t id = Variable_GetOrAddId("[[static initialised]]");
  return id;
}

// The running unit's static struct, made on first use with the unit's name as its class.
VxObjectBase* UnitStatics(CCode* unit) {
  // No unit means no struct, so callers test for null. The struct is also created when its state
  // is merely queried, as isstaticok does.
  if (unit == nullptr) return nullptr;
  if (unit->statics == nullptr) {
    unit->statics = Prototype_Create();
    unit->statics->className = unit->name;
  }
  return unit->statics;
}

// Overwrites without releasing, so it is only for values that hold nothing yet, such as fresh
// locals.
inline void ClearToUndefined(RValue* v) {
  v->i64 = 0;
  v->flags = 0;
  v->kind = KIND_UNDEFINED;
}

}  // namespace bw::vm_break_family_detail

uint8_t* DoBreak(bw::VMRun& run, uint32_t word, const uint8_t* operand, uint8_t* sp) {
  using namespace bw;
  using namespace bw::vm_break_family_detail;
  VM_Frame& f = run.frame;
  VxObjectBase* self = AsObject(f.self);
  // The signed immediate selects the operation. The stack grows downwards: pushing subtracts from
  // sp, popping adds, and the returned pointer is what the run continues with. An int entry takes
  // 4 bytes and a value 16.
  switch (ImmOf(word)) {
    // Only checks the index and leaves it on the stack for the instruction that uses it.
    case -1: {  // chkindex
      const int32_t index = LoadInt(sp);
      if (index < 0) {
        VM_Error(&f, "Array index must be positive");
        run.stopped = true;
      } else if (index >= kMaxArrayIndex) {
        VM_Error(&f, "Array index must be < %d", kMaxArrayIndex);
        run.stopped = true;
      }
      return sp;
    }
    case -2: {  // pushaf
      const int32_t index = LoadInt(sp);
      sp += 4;
      RValue* v = EntryAt(sp);
      RValue out;
      ClearToUndefined(&out);
      ArrayIndexError.raised = false;
      // The element is read into a local first, since releasing the array value may free the array
      // it comes from. If the read fails, the local stays undefined and that becomes the result.
      if (!RValue_GetIndexed(&out, ArrayHolder(v), self, index)) ReportRangeError();
      RValue_ReleaseIfRef(v);
      // A raw copy hands the result over to the stack slot, so the local must not be released
      // afterwards.
      std::memcpy(static_cast<void*>(v), &out, sizeof out);
      return sp;
    }
    // From sp upwards lie the index (4 bytes), the pointer to the target (16) and the value to
    // store (16), so 36 bytes are popped.
    case -3: {  // popaf
      const int32_t index = LoadInt(sp);
      RValue* target = EntryAt(sp + 4);
      RValue* value = EntryAt(sp + 20);
      if ((target->kind & KIND_MASK) != KIND_PTR || target->ptr == nullptr) {
        Runtime_ReportError("Array setup incorrect");
      } else {
        VxObjectBase* owner = ArrayRef_CurrentOwner;
        // The owner is rooted for the duration of the write, so a collection during it cannot free
        // the owner. The root is popped before any range error is reported, because that report
        // may unwind.
        GCRoots_Push(owner);
        ArrayIndexError.raised = false;
        RValue_SetIndexed(static_cast<RValue*>(target->ptr), value, self, index);
        GCRoots_PopOne();
        ReportRangeError();
      }
      ArrayRef_CurrentOwner = nullptr;
      RValue_ReleaseIfRef(target);
      RValue_ReleaseIfRef(value);
      return sp + 36;
    }
    case -4: {  // pushac
      const int32_t index = LoadInt(sp);
      sp += 4;
      RValue* v = EntryAt(sp);
      RValue* holder = ArrayHolder(v);
      RValue out;
      ClearToUndefined(&out);
      if ((holder->kind & KIND_MASK) != KIND_ARRAY) {
        Runtime_ReportError("variable is not an array");
      } else if (index < 0) {
        // A negative index is reported here with the array's length, or 0 when it has no storage,
        // and never reaches the element read.
        Runtime_ReportError("Variable Index [%d] out of range [%d]", index,
                            holder->arr != nullptr ? holder->arr->length : 0);
      } else {
        ArrayIndexError.raised = false;
        if (!RValue_GetIndexed(&out, holder, self, index, true, true)) ReportRangeError();
      }
      RValue_ReleaseIfRef(v);
      std::memcpy(static_cast<void*>(v), &out, sizeof out);
      return sp;
    }
    case -5:  // setowner
      ArrayOwnerStamp = LoadInt(sp);
      return sp + 4;
    case -6: {  // isstaticok
      VxObjectBase* statics = UnitStatics(run.unit);
      const RValue* marker = statics != nullptr ? statics->FindMapSlot(MarkerId()) : nullptr;
      // Any value other than unset or undefined counts as initialised; setstatic stores a real 1.
      const int32_t ok = marker != nullptr && (marker->kind & KIND_MASK) != KIND_UNSET &&
                         (marker->kind & KIND_MASK) != KIND_UNDEFINED;
      sp -= 4;
      std::memcpy(sp, &ok, 4);
      return sp;
    }
    case -7: {  // setstatic
      if (VxObjectBase* statics = UnitStatics(run.unit)) {
        RValue one;
        one.flags = 0;
        one.kind = KIND_REAL;
        one.real = 1.0;
        Variable_SetOnObject(statics, MarkerId(), kNoIndex, &one);
      }
      return sp;
    }
    case -8:  // savearef
      g_savedArrayOwner = ArrayRef_CurrentOwner;
      return sp;
    case -9:  // restorearef
      // Restoring empties the slot, so a second restore without a new save leaves no current
      // owner.
      ArrayRef_CurrentOwner = g_savedArrayOwner;
      g_savedArrayOwner = nullptr;
      return sp;
    case -10: {  // isnullish
      const RValue* v = EntryAt(sp);
      const uint32_t k = v->kind & KIND_MASK;
      // The tested value stays on the stack and the 0 or 1 is pushed above it.
      const int32_t nullish = k == KIND_UNDEFINED || (k == KIND_PTR && v->ptr == nullptr);
      sp -= 4;
      std::memcpy(sp, &nullish, 4);
      return sp;
    }
    case -11: {  // pushref
      uint32_t w;
      std::memcpy(&w, operand, 4);
      const uint32_t top = w >> 24;
      // The operand's top byte becomes the tag in the high half and its low 24 bits the index. For
      // example, 0x01000007 gives 0x0100000100000007, while top byte 14 has its own tag, so
      // 0x0E000005 gives 0x0400000100000005.
      const uint64_t tag = top == 14 ? 0x4000001u : (top | 0x1000000u);
      RValue ref;
      ref.flags = 0;
      ref.kind = KIND_REF;
      ref.i64 = int64_t((tag << 32) | (w & 0xFFFFFFu));
      sp -= 16;
      std::memcpy(sp, &ref, sizeof ref);
      return sp;
    }
    default:
      VM_Error(&f, "Unhandled break instruction %08x", word);
      run.stopped = true;
      return sp;
  }
}
