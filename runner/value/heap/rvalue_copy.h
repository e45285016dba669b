#pragma once
// Initialising, copying, assigning and releasing values.
//
// Ownership rules: a string value holds one count of its SharedString; an array value holds one
// count of its ScriptArray while copy-on-write is on (the collector frees arrays through their
// owner); a struct value holds no count (liveness is the collector's business); a pointer value
// with RVALUE_FLAG_OWNED_POINTER deletes the pointed object when released. Every other kind owns
// nothing, so its copies are plain 16-byte moves and never touch the heap.
//
// All routines take the destination first. Initialisers write kind and payload without looking at
// the old content and leave the flags alone.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

// ---- initialisers ----------------------------------------------------------------------------

namespace bw {
inline void RValue_InitUnset(RValue* v) {
  v->i64 = 0;
  v->kind = KIND_UNSET;
}
inline void RValue_InitReal(RValue* v, double value) {
  v->real = value;
  v->kind = KIND_REAL;
}
inline void RValue_InitRealFromInt(RValue* v, int32_t value) {
  v->real = static_cast<double>(value);
  v->kind = KIND_REAL;
}
// The low byte of b decides, as a double 0.0 or 1.0.
inline void RValue_InitBool(RValue* v, int b) {
  v->real = (b & 0xff) != 0 ? 1.0 : 0.0;
  v->kind = KIND_BOOL;
}
inline void RValue_InitInt64(RValue* v, int64_t value) {
  v->i64 = value;
  v->kind = KIND_INT64;
}
// Kind 6 over `object` (a struct or method); the old content is not released. Returns v.
inline RValue* RValue_InitObject(RValue* v, VxObjectBase* object) {
  v->obj = object;
  v->kind = KIND_OBJECT;
  return v;
}
// A reference (kind 15) from a compile-time asset id {asset type in bits 24-31, index in 0-23}.
void RValue_InitAssetRef(RValue* v, uint32_t assetId);

// ---- references ------------------------------------------------------------------------------

// Stores src's payload in dst and takes the reference src's kind calls for. Kind and flags of dst
// are not touched.
void RValue_TakeReference(RValue* dst, const RValue* src);
void RValue_TakeReferenceAlt(RValue* dst, const RValue* src);
// The same routine under the name the array result writers use.
void RValue_CopyRefPayload(RValue* dst, const RValue* src);

// dst's kind word and flags become src's and the payload is copied, taking a reference. dst's old
// reference is NOT released (the dropped-reference note is made).
void RValue_CopyOver(RValue* dst, const RValue* src);
}  // namespace bw
// The same for an uninitialised dst (no dropped-reference note). A value that owns nothing is a
// plain 16-byte copy, done inline.
namespace bw {
void Value_CopyInitReference(RValue* dst, const RValue* src);
inline void RValue_CopyInit(RValue* dst, const RValue* src) {
  if (bw::Value_KindIsReleased(src->kind)) return bw::Value_CopyInitReference(dst, src);
  bw::Value_CopyPlain(dst, src);
}
inline RValue* RValue_CopyConstruct(RValue* dst, const RValue* src) {
  RValue_CopyInit(dst, src);
  return dst;
}

// Drops the reference v holds. The kind stays; the payload is cleared for strings only.
void RValue_Release(RValue* v);
// RValue_Release for the release set (string, array, struct); nothing for other kinds. The gate is
// one bit test of the kind word's low bits: the few kind words it lets through that hold no
// reference (no value has them) find nothing to drop in RValue_Release, which decides by the
// whole kind.
inline void RValue_ReleaseIfRef(RValue* v) {
  if (v->kind != KIND_REAL) [[unlikely]] {
    if (bw::Value_KindMayBeReleased(v->kind)) {
      RValue copy = *v;
      bw::RValue_Release(&copy);
      *v = copy;
    }
  }
}
// The form used on unwinding paths: never lets an exception out.
void RValue_ReleaseIfRefNoThrow(RValue* v) noexcept;
// The same routine under the second name unwind paths call.
inline void RValue_ReleaseIfRefNoThrowAlt(RValue* v) noexcept { bw::RValue_ReleaseIfRefNoThrow(v); }

// Releases what v holds, then the real d (flags kept). Returns v.
inline RValue* RValue_AssignReal(RValue* v, double d) {
  RValue_ReleaseIfRef(v);
  v->real = d;
  v->kind = KIND_REAL;
  return v;
}
// RValue_AssignReal with a float widened to a double.
inline RValue* RValue_AssignRealFromFloat(RValue* v, float f) { return RValue_AssignReal(v, double(f)); }



// Base of native objects that a pointer value may own (RVALUE_FLAG_OWNED_POINTER): releasing the
// value deletes the object through this virtual destructor. Owned pointers must point at this base.
class OwnedNativeObject {
 public:
  virtual ~OwnedNativeObject() = default;
};

// Out-of-line half of RValue_Assign: any case involving a reference, an accessor or self-assignment.
void Value_RValueAssignSlow(RValue* dst, const RValue* src);

// Kinds for which overwriting or copying needs more than a 16-byte move: the release set plus
// accessors (overwriting one notes a dropped reference).
constexpr uint32_t SLOW_COPY_KIND_BITS = RELEASE_KIND_BITS | (1u << KIND_ACCESSOR);
inline bool Value_KindNeedsSlowCopy(uint32_t kindWord) {
  const uint32_t k = kindWord & KIND_MASK;
  return k >= 32 || ((SLOW_COPY_KIND_BITS >> k) & 1u) != 0;
}
// Neither kind word needs more than a 16-byte move; two plain reals (the common case) are one test,
// and a real into an undefined value (a temporary written for the first time) one more, before the
// bit tests that a variable shift makes slow.
inline bool Value_KindsCopyPlain(uint32_t dstKindWord, uint32_t srcKindWord) {
  if ((dstKindWord | srcKindWord) == KIND_REAL) [[likely]] return true;
  if (((dstKindWord ^ KIND_UNDEFINED) | srcKindWord) == 0) return true;
  const uint32_t a = dstKindWord & KIND_MASK;
  const uint32_t b = srcKindWord & KIND_MASK;
  // Either kind at 32 or above shows in a | b.
  return (a | b) < 32 && (((SLOW_COPY_KIND_BITS >> a) | (SLOW_COPY_KIND_BITS >> b)) & 1u) == 0;
}

// dst = src. Safe when dst and src are the same value, and when src lives inside what dst holds
// (src is snapshotted before dst is released).
inline void RValue_Assign(RValue* dst, const RValue* src) {
  if (bw::Value_KindsCopyPlain(dst->kind, src->kind)) [[likely]] {
    bw::Value_CopyPlain(dst, src);
    return;
  }
  if (dst == src) return;
  const RValue snapshot = *src;
  bw::Value_RValueAssignSlow(dst, &snapshot);
}
inline void RValue_AssignAlt(RValue* dst, const RValue* src) { RValue_Assign(dst, src); }

// Releases dst, then RValue_CopyOver. No self test and no snapshot: callers guarantee dst != src.
void RValue_CopyAssign(RValue* dst, const RValue* src);

// Releases, then the real `value`.
void RValue_AssignInt(RValue* v, int32_t value);
// Releases, then the int64 `value`.
void RValue_AssignInt64(RValue* v, int64_t value);

inline void Value_InitUndefined(RValue* v) {
  v->i64 = 0;
  v->kind = KIND_UNDEFINED;
}
inline void Value_InitInt32(RValue* v, int32_t value) {
  v->i64 = 0;
  v->i32 = value;
  v->kind = KIND_INT32;
}
// A reference (kind 15) from a handle type code and an index.
inline void Value_InitRef(RValue* v, uint32_t typeCode, int32_t index) {
  v->i64 = static_cast<int64_t>((static_cast<uint64_t>(typeCode) << 32) | static_cast<uint32_t>(index));
  v->kind = KIND_REF;
}
// Releases, then the real `value` (flags kept).
void Value_AssignReal(RValue* v, double value);
// Releases, then undefined with zero flags.
void Value_AssignUndefined(RValue* v);

}  // namespace bw
