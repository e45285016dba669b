#include "runner/value/heap/rvalue_copy.h"

#include <atomic>

#include "runner/value/heap/script_array.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/invariant.h"
#include "runner/value/strings/shared_string.h"

namespace {

// A value's kind tag against its payload, for the checks of the copy and release paths: a string
// value's record is alive (a count above 0, or kept for the run), an array value's record has its
// holder, and a copied value's kind is one of the kinds. A value whose tag and payload disagree (a
// cell written half, a record released under a value still holding it) would be copied or
// released as something it is not. (The release takes any kind word: its gate lets through a few
// that no value has, which it drops nothing for.)
bool PayloadAlive(const RValue* value) {
  switch (value->Kind()) {
    case KIND_STRING:
      // Counts change atomically (the collector thread releases strings too).
      return value->str == nullptr ||
             std::atomic_ref<int32_t>(value->str->refcount).load(std::memory_order_relaxed) > 0;
    case KIND_ARRAY:
      return value->arr == nullptr || (value->arr->owner != nullptr && value->arr->length >= 0);
    default:
      return true;
  }
}

bool KindMatchesPayload(const RValue* value) {
  return (value->Kind() <= KIND_REF || value->Kind() == KIND_UNSET) && PayloadAlive(value);
}

}  // namespace

namespace bw {
namespace {

// The dropped-reference note: overwriting an array, struct or accessor with undefined tells the
// collector which generation lost a reference.
inline void NoteDropped(const RValue* overwritten, const RValue* incoming) {
  if ((incoming->kind & KIND_MASK) != KIND_UNDEFINED) return;
  switch (overwritten->kind & KIND_MASK) {
    case KIND_ARRAY:
      if (overwritten->arr != nullptr) GC_NoteDroppedReference(overwritten->arr->owner);
      break;
    case KIND_OBJECT:
    case KIND_ACCESSOR:
      GC_NoteDroppedReference(overwritten->obj);
      break;
    default:
      break;
  }
}

inline void TakeReference(RValue* dst, const RValue* src) {
  BW_ASSERT(KindMatchesPayload(src), "a copied value's kind matches its payload");
  switch (src->kind & KIND_MASK) {
    case KIND_STRING:
      dst->str = src->str;
      if (src->str != nullptr) Value_SharedStringAddRef(src->str);
      break;
    case KIND_ARRAY: {
      ScriptArray* a = src->arr;
      dst->arr = a;
      if (a != nullptr) {
        if (g_arrayCopyOnWrite) {
          ++a->refcount;
          Value_ScriptArrayAdoptStamp(a);
        }
        GC_WriteBarrier(GCRoots_Top(), a->owner);
      }
      break;
    }
    case KIND_OBJECT:
      dst->obj = src->obj;
      if (src->obj != nullptr) GC_WriteBarrier(GCRoots_Top(), src->obj);
      break;
    default:
      break;
  }
}

inline void CopyPayload(RValue* dst, const RValue* src) {
  BW_ASSERT(KindMatchesPayload(src), "a copied value's kind matches its payload");
  dst->kind = src->kind;
  dst->flags = src->flags;
  if (Value_KindIsReleased(src->kind))
    TakeReference(dst, src);
  else
    dst->i64 = src->i64;
}

}  // namespace
}  // namespace bw

void bw::RValue_InitAssetRef(RValue* v, uint32_t assetId) {
  const uint32_t type = assetId >> 24;
  const uint32_t code = type == 14 ? 0x4000001u : 0x1000000u + type;
  bw::Value_InitRef(v, code, static_cast<int32_t>(assetId & 0xffffff));
}


void bw::RValue_TakeReference(RValue* dst, const RValue* src) { bw::TakeReference(dst, src); }
void bw::RValue_TakeReferenceAlt(RValue* dst, const RValue* src) { bw::TakeReference(dst, src); }
void bw::RValue_CopyRefPayload(RValue* dst, const RValue* src) { bw::TakeReference(dst, src); }

void bw::RValue_CopyOver(RValue* dst, const RValue* src) {
  bw::NoteDropped(dst, src);
  bw::CopyPayload(dst, src);
}

void bw::Value_CopyInitReference(RValue* dst, const RValue* src) { bw::CopyPayload(dst, src); }

void bw::RValue_Release(RValue* v) {
  BW_ASSERT(PayloadAlive(v), "a released value's kind matches its payload");
  switch (v->kind & KIND_MASK) {
    case KIND_STRING:
      bw::SharedString_Release(v->str);
      v->str = nullptr;
      break;
    case KIND_ARRAY: {
      ScriptArray* a = v->arr;
      if (a != nullptr && bw::g_arrayCopyOnWrite) {
        --a->refcount;
        bw::Value_ScriptArrayAdoptStamp(a);
      }
      break;
    }
    case KIND_PTR:
      if ((v->flags & RVALUE_FLAG_OWNED_POINTER) != 0 && v->ptr != nullptr) {
        delete static_cast<bw::OwnedNativeObject*>(v->ptr);
      }
      break;
    default:
      break;
  }
}

void bw::RValue_ReleaseIfRefNoThrow(RValue* v) noexcept {
  if (!bw::Value_KindIsReleased(v->kind)) return;
  try {
    RValue_Release(v);
  } catch (...) {
  }
}

void bw::RValue_CopyAssign(RValue* dst, const RValue* src) {
  bw::RValue_ReleaseIfRef(dst);
  RValue_CopyOver(dst, src);
}

void bw::RValue_AssignInt(RValue* v, int32_t value) {
  bw::RValue_ReleaseIfRef(v);
  v->real = static_cast<double>(value);
  v->kind = KIND_REAL;
}

void bw::RValue_AssignInt64(RValue* v, int64_t value) {
  bw::RValue_ReleaseIfRef(v);
  v->i64 = value;
  v->kind = KIND_INT64;
}

namespace bw {

void Value_RValueAssignSlow(RValue* dst, const RValue* src) {
  if (dst == src) return;
  // Snapshot first: releasing dst may free what src points into (an element of dst's array).
  const RValue snapshot = *src;
  RValue_ReleaseIfRef(dst);
  RValue_CopyOver(dst, &snapshot);
}

void Value_AssignReal(RValue* v, double value) { RValue_AssignReal(v, value); }

void Value_AssignUndefined(RValue* v) {
  RValue_ReleaseIfRef(v);
  v->i64 = 0;
  v->flags = 0;
  v->kind = KIND_UNDEFINED;
}

}  // namespace bw
