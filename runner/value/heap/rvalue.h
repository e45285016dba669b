#pragma once
// RValue: the one dynamically typed value of the script runtime.
//
// Layout (16 bytes, part of the compiled-code interface):
//   payload  64 bits  a double, an int32 in the low half, an int64, or a pointer, by kind
//   flags    32 bits  attribute bits that travel with the value; bit 3 on a pointer value means
//                     the value owns the pointed native object
//   kind     32 bits  the kind number in the low 24 bits; the upper 8 bits are carried along and
//                     ignored by kind tests
//
// Kinds 1, 2 and 6 (string, array, struct) form the release set: such a value is released before
// it is overwritten and copying it takes a reference.

#include <cstdint>

struct SharedString;
struct ScriptArray;
class VxObjectBase;
class CInstance;
class IBuffer;

enum RValueKind : uint32_t {
  KIND_REAL = 0,
  KIND_STRING = 1,
  KIND_ARRAY = 2,
  KIND_PTR = 3,
  KIND_VEC3 = 4,
  KIND_UNDEFINED = 5,
  KIND_OBJECT = 6,
  KIND_INT32 = 7,
  KIND_VEC4 = 8,
  KIND_VEC44 = 9,
  KIND_INT64 = 10,
  KIND_ACCESSOR = 11,
  KIND_NULL = 12,
  KIND_BOOL = 13,
  KIND_ITERATOR = 14,
  KIND_REF = 15,
  KIND_UNSET = 0x00ffffff,
};

constexpr uint32_t KIND_MASK = 0x00ffffff;
constexpr uint32_t RVALUE_FLAG_OWNED_POINTER = 8;

struct RValue {
  union {
    double real;
    int32_t i32;
    int64_t i64;
    void* ptr;
    SharedString* str;
    ScriptArray* arr;
    VxObjectBase* obj;
  };
  uint32_t flags;
  uint32_t kind;

  uint32_t Kind() const { return kind & KIND_MASK; }
};

static_assert(sizeof(RValue) == 16, "RValue is part of the compiled-code interface");
static_assert(alignof(RValue) == 8);

namespace bw {

// Every field of a value is written and read at its own address and width: payload 8 bytes,
// flags 4, kind 4. Values are read back right after the operators write them, and a load takes
// its bytes straight from the store still in flight only when that store wrote exactly the
// loaded field; a load that starts inside a wider store (the kind out of a flags-and-kind word)
// or spans two narrower ones waits until the stores reach the cache, several times the cost of
// the operation itself. The empty asm statements keep the compiler from joining the moves.
inline void Value_SetFlagsAndKind(RValue* v, uint32_t flags, uint32_t kind) {
  __asm__("" : "+r"(flags));
  v->flags = flags;
  v->kind = kind;
}

// A 16-byte copy of a value that owns nothing, field by field (see Value_SetFlagsAndKind).
inline void Value_CopyPlain(RValue* dst, const RValue* src) {
  uint64_t payload;
  __builtin_memcpy(&payload, &src->i64, 8);
  uint32_t flags = src->flags;
  uint32_t kind = src->kind;
  __asm__("" : "+r"(payload), "+r"(flags), "+r"(kind));
  __builtin_memcpy(&dst->i64, &payload, 8);
  dst->flags = flags;
  dst->kind = kind;
}

// The out-of-line halves of the inline value routines are handed copies of the caller's values,
// and the two-value forms write their result into a value of their own that is copied to the
// caller's destination when they return. A value whose address goes to an out-of-line routine
// must live in memory for the whole routine, and the compiler must assume that every store
// through a pointer (a member slot, an array element) may change it, so it reloads and retests its
// kind after each; a temporary whose address never leaves the routine stays in registers, and
// what the routine wrote into it (a real, an undefined scratch value) stays known, so the kind
// tests of its later uses fold away. The copies are plain 16-byte copies made on the out-of-line
// paths only. A destination is handed over so only where its routine writes it whole and the
// caller takes nothing from it when the routine raises (the two-value forms, a release, an
// increment that leaves the value unchanged when it fails).

// Kinds whose values hold a reference: released before they are overwritten, referenced when copied.
constexpr uint32_t RELEASE_KIND_BITS = (1u << KIND_STRING) | (1u << KIND_ARRAY) | (1u << KIND_OBJECT);

// Tested before every call by id and every result write: written with no branch of its own.
inline bool Value_KindIsReleased(uint32_t kindWord) {
  const uint32_t k = kindWord & KIND_MASK;
  return (static_cast<uint32_t>(k < 32) & (RELEASE_KIND_BITS >> (k & 31u))) != 0;
}

// Value_KindIsReleased's answer or more, in fewer instructions, for gates whose other side handles
// every kind: a kind word whose low five bits name a released kind (kinds 33, 34, 38, ... too,
// which no value holds) answers true.
inline bool Value_KindMayBeReleased(uint32_t kindWord) { return ((RELEASE_KIND_BITS >> (kindWord & 31u)) & 1u) != 0; }

// Kinds that read as a number: reals, 32- and 64-bit integers and booleans (a kind, not a kind
// word).
inline bool Value_KindIsNumberLike(uint32_t kind) {
  return kind == KIND_REAL || kind == KIND_INT32 || kind == KIND_INT64 || kind == KIND_BOOL;
}

// Kinds whose number is the real field itself: reals and booleans (a kind, not a kind word).
inline bool Value_KindIsRealOrBool(uint32_t kind) { return kind == KIND_REAL || kind == KIND_BOOL; }

}  // namespace bw

// Built-in functions: (result, self, other, argument count, argument array).
using BuiltinRoutine = void (*)(RValue& result, CInstance* self, CInstance* other, int argc,
                                RValue* args);

// Compiled script routines: (self, other, result, argument count, argument pointers) -> result.
using CompiledRoutine = RValue& (*)(CInstance* self, CInstance* other, RValue& result, int argc,
                                    RValue** args);
