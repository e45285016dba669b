#pragma once
// Value: the script value of game routines, an owning RValue with the language's operators.
//
// A Value takes a reference when it copies a string, array or struct and releases it when it goes
// out of scope, so a routine's temporaries clean up on every exit, error reports included (the
// runtime reports by throwing). Arithmetic goes through the runtime's value operators (reals
// inline, every other kind pair and its error texts out of line); comparisons use the runtime's
// comparison with the math epsilon in force, as the script language does.
//
// Numbers that a routine knows to be numbers belong in C++ doubles and ints; a Value is for what
// the script keeps dynamically typed (globals, members, array elements, call results).

#include <cstdint>

#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/value_arith.h"
#include "runner/value/heap/value_compare.h"

namespace bw::game {

class Value {
 public:
  // The kind initialisers leave the flags word alone: every constructor clears it first, so no
  // stray bits travel with copies.
  Value() {
    v_.flags = 0;
    Value_InitUndefined(&v_);
  }
  Value(double d) {
    v_.flags = 0;
    RValue_InitReal(&v_, d);
  }
  Value(int n) {
    v_.flags = 0;
    RValue_InitReal(&v_, double(n));
  }
  Value(int64_t n) {
    v_.flags = 0;
    RValue_InitInt64(&v_, n);
  }
  Value(bool b) {
    v_.flags = 0;
    RValue_InitBool(&v_, b ? 1 : 0);
  }
  Value(const char* text);
  // Takes a reference to what `raw` holds.
  explicit Value(const RValue& raw) { RValue_CopyInit(&v_, &raw); }
  Value(const Value& other) { RValue_CopyInit(&v_, &other.v_); }
  Value(Value&& other) noexcept {
    Value_CopyPlain(&v_, &other.v_);
    Value_InitUndefined(&other.v_);
  }
  Value& operator=(const Value& other) {
    RValue_Assign(&v_, &other.v_);
    return *this;
  }
  Value& operator=(Value&& other) noexcept;
  ~Value() {
    // Most values hold numbers or structs: only strings and arrays own a count that a release
    // drops (a struct is kept by the collector, and its release does nothing), so only they take
    // the call.
    if (((kCountedKindBits >> (v_.kind & 31u)) & 1u) != 0) RValue_ReleaseIfRefNoThrow(&v_);
  }

  // Takes over a raw value that already holds its own reference (a call's result).
  static Value Adopt(RValue& raw) {
    Value v;
    Value_CopyPlain(&v.v_, &raw);
    Value_InitUndefined(&raw);
    return v;
  }
  // A reference to an asset of the game data file: type (bw::AssetType) and index.
  static Value Asset(int32_t assetType, int32_t index);

  RValue* Raw() { return &v_; }
  const RValue* Raw() const { return &v_; }
  uint32_t Kind() const { return v_.Kind(); }
  bool IsUndefined() const { return v_.Kind() == KIND_UNDEFINED; }

  // Inline: every routine step reads numbers, and a real answers without a call.
  double Real() const { return RValue_AsReal(&v_); }
  int32_t Int() const { return RValue_ToInt32(&v_); }
  // Inline for reals and booleans, the kinds flags and counters hold.
  bool Truthy() const {
    if (bw::Value_KindIsRealOrBool(v_.Kind())) return v_.real > 0.5;
    return TruthySlow();
  }
  // The text of a string value; null for any other kind.
  const char* Text() const;

  // value[index] as the script reads it: an index outside the array or a value that is not an
  // array is reported by the runtime.
  Value operator[](int32_t index) const;
  // value[index] = element as the script writes it: the value becomes an array of its own first
  // (copy on write) and grows to cover the index, new positions reading as 0.
  void Set(int32_t index, const Value& element);

  Value& operator+=(const Value& right) {
    RValue_AddAssign(&v_, right.Raw());
    return *this;
  }
  Value& operator-=(const Value& right) {
    RValue_SubAssign(&v_, right.Raw());
    return *this;
  }
  // ++i as the script's i++ statement: the value keeps its kind (an int64 stays an int64).
  Value& operator++() {
    RValue_AddAssignInt(&v_, 1);
    return *this;
  }

 private:
  // The kinds whose release drops a count (RValue_Release); a kind word whose low five bits name
  // one of them answers too, and the release call tests the exact kind.
  static constexpr uint32_t kCountedKindBits = (1u << KIND_STRING) | (1u << KIND_ARRAY);
  bool TruthySlow() const;
  RValue v_;
};

// The operators are inline so that the runtime's real-real cases (value_arith.h,
// value_compare.h) stay inline in the routines; other kinds take the runtime's calls. A two-value
// operator writes a fresh destination; if it raises, the destination is already released, so the
// result is taken only once it returns.
#define BW_GAME_BINARY(op, routine)                                 \
  inline Value operator op(const Value& left, const Value& right) { \
    RValue out;                                                     \
    Value_InitUndefined(&out);                                            \
    routine(&out, left.Raw(), right.Raw());                         \
    return Value::Adopt(out);                                       \
  }
BW_GAME_BINARY(+, RValue_Add)
BW_GAME_BINARY(-, RValue_Sub)
BW_GAME_BINARY(*, Value_Mul)
BW_GAME_BINARY(/, RValue_Div)
BW_GAME_BINARY(%, RValue_Mod)
#undef BW_GAME_BINARY

inline bool operator==(const Value& left, const Value& right) { return RValue_Equals(left.Raw(), right.Raw()); }
inline bool operator!=(const Value& left, const Value& right) { return !RValue_Equals(left.Raw(), right.Raw()); }
inline bool operator<(const Value& left, const Value& right) { return RValue_Less(left.Raw(), right.Raw()); }
inline bool operator>(const Value& left, const Value& right) { return RValue_Greater(left.Raw(), right.Raw()); }
inline bool operator>=(const Value& left, const Value& right) {
  return RValue_GreaterEqual(left.Raw(), right.Raw());
}
inline bool operator<=(const Value& left, const Value& right) {
  const int c = Value_CompareFast(left.Raw(), right.Raw(), true);
  return c == 0 || c == -1;
}

}  // namespace bw::game
