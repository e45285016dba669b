// The interpreter's 0xff family: array element access through pointer values, the array write
// state, static-struct initialisation markers, nullish tests and reference constants.

#include <cstring>
#include <vector>

#include "runner/interp/interp_frame.h"
#include "runner/interp/vm_bytecode.h"
#include "runner/interp/vm_family.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/variable_access.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

using namespace bw::vm;

// The array owner that `savearef` put aside for `restorearef`.
VxObjectBase* g_savedArrayOwner = nullptr;

constexpr int32_t kMaxArrayIndex = 32000;

int32_t LoadInt(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

RValue* EntryAt(uint8_t* p) { return reinterpret_cast<RValue*>(p); }

// What an element pointer made by `pushac` stands for: element `index` of `array`, as long as
// no collector pass (which may free the array record) has begun since (`passes`).
struct ElementRef {
  const VM_Frame* frame;
  const void* pointer;  // the pointer value's address, as the stack entry holds it
  ScriptArray* array;
  int32_t index;
  uint64_t passes;
};
std::vector<ElementRef> g_elementRefs;

// The newest record of the frame for a pointer value, or the end.
std::vector<ElementRef>::iterator FindElementRef(const VM_Frame* frame, const void* pointer) {
  for (auto it = g_elementRefs.end(); it != g_elementRefs.begin();) {
    --it;
    if (it->pointer == pointer && it->frame == frame) return it;
  }
  return g_elementRefs.end();
}

void ForgetElementRef(const VM_Frame* frame, const RValue* v) {
  if ((v->kind & KIND_MASK) != KIND_PTR) return;
  auto it = FindElementRef(frame, v->ptr);
  if (it != g_elementRefs.end()) g_elementRefs.erase(it);
}

// The slot a pointer value made by `pushac` or a read by reference stands for now, found again
// through its array; a pointer with no record is its own slot. Raises the runtime error,
// with nothing taken off the stack, when the element is gone: the array no longer reaches the
// index, or a collector pass may have freed the array.
RValue* ResolvePointer(const VM_Frame* frame, RValue* v) {
  auto it = FindElementRef(frame, v->ptr);
  if (it == g_elementRefs.end()) return static_cast<RValue*>(v->ptr);
  if (it->passes != Value_GCPassCount()) {
    Runtime_ReportError("Array setup incorrect");
    return nullptr;  // reached only while error reports are suppressed
  }
  ScriptArray* array = it->array;
  if (array == nullptr || it->index >= array->length || array->elements == nullptr) {
    Runtime_ReportError("Variable Index [%d] out of range [%d]", it->index, array != nullptr ? array->length : 0);
    return nullptr;  // reached only while error reports are suppressed
  }
  return &array->elements[it->index];
}

// The array a stack value stands for: the value itself, or the slot a pointer value points at
// (null when that slot is gone and errors are suppressed).
RValue* ArrayHolder(const VM_Frame* frame, RValue* v) {
  return (v->kind & KIND_MASK) == KIND_PTR && v->ptr != nullptr ? ResolvePointer(frame, v) : v;
}

// A failed element access that raised the range error is reported with the interpreter's words.
void ReportRangeError() {
  if (!ArrayIndexError.raised) return;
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
  if (unit == nullptr) return nullptr;
  if (unit->statics == nullptr) {
    unit->statics = Prototype_Create();
    unit->statics->className = unit->name;
  }
  return unit->statics;
}

inline void ClearToUndefined(RValue* v) {
  v->i64 = 0;
  v->flags = 0;
  v->kind = KIND_UNDEFINED;
}

}  // namespace

uint8_t* Interp_DoBreak(bw::VMRun& run, uint32_t word, const uint8_t* operand, uint8_t* sp) {
  using namespace bw;
  VM_Frame& f = run.frame;
  VxObjectBase* self = Value_AsObject(f.self);
  switch (ImmOf(word)) {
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
      RValue* holder = ArrayHolder(&f, v);
      if (holder != nullptr && !RValue_GetIndexed(&out, holder, self, index)) ReportRangeError();
      ForgetElementRef(&f, v);
      RValue_ReleaseIfRef(v);
      std::memcpy(static_cast<void*>(v), &out, sizeof out);
      return sp;
    }
    case -3: {  // popaf
      const int32_t index = LoadInt(sp);
      RValue* target = EntryAt(sp + 4);
      RValue* value = EntryAt(sp + 20);
      if ((target->kind & KIND_MASK) != KIND_PTR || target->ptr == nullptr) {
        Runtime_ReportError("Array setup incorrect");
      } else if (RValue* slot = ResolvePointer(&f, target)) {
        VxObjectBase* owner = ArrayRef_CurrentOwner;
        GCRoots_Push(owner);
        ArrayIndexError.raised = false;
        RValue_SetIndexed(slot, value, self, index);
        GCRoots_PopOne();
        ReportRangeError();
      }
      ForgetElementRef(&f, target);
      ArrayRef_CurrentOwner = nullptr;
      RValue_ReleaseIfRef(target);
      RValue_ReleaseIfRef(value);
      return sp + 36;
    }
    case -4: {  // pushac
      const int32_t index = LoadInt(sp);
      sp += 4;
      RValue* v = EntryAt(sp);
      RValue* holder = ArrayHolder(&f, v);
      RValue out;
      ClearToUndefined(&out);
      if (holder == nullptr) {
        // the element the pointer stood for is gone (errors suppressed): nothing to point at
      } else if ((holder->kind & KIND_MASK) != KIND_ARRAY) {
        Runtime_ReportError("variable is not an array");
      } else if (index < 0) {
        Runtime_ReportError("Variable Index [%d] out of range [%d]", index,
                                 holder->arr != nullptr ? holder->arr->length : 0);
      } else {
        ArrayIndexError.raised = false;
        if (!RValue_GetIndexed(&out, holder, self, index, true, true)) {
          ReportRangeError();
        } else if ((out.kind & KIND_MASK) == KIND_PTR && (holder->kind & KIND_MASK) == KIND_ARRAY) {
          // The element of the array the holder has now (a write may have copied it).
          g_elementRefs.push_back(ElementRef{&f, out.ptr, holder->arr, index, bw::Value_GCPassCount()});
        }
      }
      ForgetElementRef(&f, v);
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
      ArrayRef_CurrentOwner = g_savedArrayOwner;
      g_savedArrayOwner = nullptr;
      return sp;
    case -10: {  // isnullish
      const RValue* v = EntryAt(sp);
      const uint32_t k = v->kind & KIND_MASK;
      const int32_t nullish = k == KIND_UNDEFINED || (k == KIND_PTR && v->ptr == nullptr);
      sp -= 4;
      std::memcpy(sp, &nullish, 4);
      return sp;
    }
    case -11: {  // pushref
      uint32_t w;
      std::memcpy(&w, operand, 4);
      const uint32_t top = w >> 24;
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


void Interp_VMForgetElementPointer(const uint8_t* entry) {
  RValue v;
  std::memcpy(&v, entry, sizeof v);
  ForgetElementRef(VM_CurrentFrame, &v);
}

void Interp_VMRememberElementPointer(const VM_Frame* frame, const RValue* pointer, ScriptArray* array, int32_t index) {
  g_elementRefs.push_back(
      ElementRef{frame, pointer->ptr, array, index, Value_GCPassCount()});
}

void Interp_VMForgetElementPointers(const VM_Frame* frame) {
  auto& refs = g_elementRefs;
  for (size_t i = refs.size(); i > 0; --i)
    if (refs[i - 1].frame == frame) refs.erase(refs.begin() + long(i - 1));
}

}  // namespace bw
