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

#include "runner/value/rvalue.h"
#include "runner/value/rvalue_copy.h"

namespace bw::game {

class Value {
 public:
  // The kind initialisers leave the flags word alone: every constructor clears it first, so no
  // stray bits travel with copies.
  Value() {
    v_.flags = 0;
    InitUndefined(&v_);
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
    CopyPlain(&v_, &other.v_);
    InitUndefined(&other.v_);
  }
  Value& operator=(const Value& other) {
    RValue_Assign(&v_, &other.v_);
    return *this;
  }
  Value& operator=(Value&& other) noexcept;
  ~Value() {
    // Most values hold numbers: only a kind that can own a reference takes the call.
    if (KindMayBeReleased(v_.kind)) RValue_ReleaseIfRefNoThrow(&v_);
  }

  // Takes over a raw value that already holds its own reference (a call's result).
  static Value Adopt(RValue& raw) {
    Value v;
    CopyPlain(&v.v_, &raw);
    InitUndefined(&raw);
    return v;
  }
  // A reference to an asset of the game data file: type (bw::AssetType) and index.
  static Value Asset(int32_t assetType, int32_t index);

  RValue* Raw() { return &v_; }
  const RValue* Raw() const { return &v_; }
  uint32_t Kind() const { return v_.Kind(); }
  bool IsUndefined() const { return v_.Kind() == KIND_UNDEFINED; }

  double Real() const;
  int32_t Int() const;
  bool Truthy() const;
  // The text of a string value; null for any other kind.
  const char* Text() const;

  // value[index] as the script reads it: an index outside the array or a value that is not an
  // array is reported by the runtime.
  Value operator[](int32_t index) const;
  // value[index] = element as the script writes it: the value becomes an array of its own first
  // (copy on write) and grows to cover the index, new positions reading as 0.
  void Set(int32_t index, const Value& element);

  Value& operator+=(const Value& right);
  Value& operator-=(const Value& right);
  // ++i as the script's i++ statement: the value keeps its kind (an int64 stays an int64).
  Value& operator++();

 private:
  RValue v_;
};

Value operator+(const Value& left, const Value& right);
Value operator-(const Value& left, const Value& right);
Value operator*(const Value& left, const Value& right);
Value operator/(const Value& left, const Value& right);
Value operator%(const Value& left, const Value& right);

bool operator==(const Value& left, const Value& right);
bool operator!=(const Value& left, const Value& right);
bool operator<(const Value& left, const Value& right);
bool operator<=(const Value& left, const Value& right);
bool operator>(const Value& left, const Value& right);
bool operator>=(const Value& left, const Value& right);

}  // namespace bw::game
