#include "game/core/value.h"

#include "runner/value/array_access.h"
#include "runner/value/rvalue_convert.h"
#include "runner/value/shared_string.h"
#include "runner/value/value_arith.h"
#include "runner/value/value_compare.h"

namespace bw::game {

Value::Value(const char* text) {
  v_.flags = 0;
  RValue_InitString(&v_, text);
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    RValue_ReleaseIfRefNoThrow(&v_);
    CopyPlain(&v_, &other.v_);
    InitUndefined(&other.v_);
  }
  return *this;
}

Value Value::Asset(int32_t assetType, int32_t index) {
  Value v;
  RValue_InitAssetRef(&v.v_, (uint32_t(assetType) << 24) | (uint32_t(index) & 0xFFFFFFu));
  return v;
}

double Value::Real() const { return RValue_ToReal(&v_); }
int32_t Value::Int() const { return RValue_ToInt32(&v_); }
bool Value::Truthy() const { return RValue_ToBool(&v_); }
const char* Value::Text() const { return v_.Kind() == KIND_STRING ? StringText(&v_) : nullptr; }

Value Value::operator[](int32_t index) const {
  // The read helper takes a writable value only to hand back an element pointer; nothing is
  // written through it.
  RValue* element = RValue_ArrayElementForRead(const_cast<RValue*>(&v_), index);
  return element != nullptr ? Value(*element) : Value();
}

void Value::Set(int32_t index, const Value& element) { RValue_SetIndexed(&v_, element.Raw(), nullptr, index); }

Value& Value::operator+=(const Value& right) {
  RValue_AddAssign(&v_, right.Raw());
  return *this;
}
Value& Value::operator-=(const Value& right) {
  RValue_SubAssign(&v_, right.Raw());
  return *this;
}
Value& Value::operator++() {
  RValue_AddAssignInt(&v_, 1);
  return *this;
}

// The two-value operators write a fresh destination as a copy of the left value; if they raise,
// the destination is already released, so the result is taken only once they return.
#define BW_GAME_BINARY(op, routine)                             \
  Value operator op(const Value& left, const Value& right) {    \
    RValue out;                                                 \
    InitUndefined(&out);                                        \
    routine(&out, left.Raw(), right.Raw());                     \
    return Value::Adopt(out);                                   \
  }
BW_GAME_BINARY(+, RValue_Add)
BW_GAME_BINARY(-, RValue_Sub)
BW_GAME_BINARY(*, bw::MulSlow)
BW_GAME_BINARY(/, RValue_Div)
BW_GAME_BINARY(%, RValue_Mod)
#undef BW_GAME_BINARY

bool operator==(const Value& left, const Value& right) { return RValue_Equals(left.Raw(), right.Raw()); }
bool operator!=(const Value& left, const Value& right) { return !RValue_Equals(left.Raw(), right.Raw()); }
bool operator<(const Value& left, const Value& right) { return RValue_Less(left.Raw(), right.Raw()); }
bool operator>(const Value& left, const Value& right) { return RValue_Greater(left.Raw(), right.Raw()); }
bool operator>=(const Value& left, const Value& right) { return RValue_GreaterEqual(left.Raw(), right.Raw()); }
bool operator<=(const Value& left, const Value& right) {
  const int c = CompareFast(left.Raw(), right.Raw(), true);
  return c == 0 || c == -1;
}

}  // namespace bw::game
