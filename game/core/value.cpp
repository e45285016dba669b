#include "game/core/value.h"

#include "runner/value/objects/array_access.h"
#include "runner/value/heap/literal_strings.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/value_arith.h"
#include "runner/value/heap/value_compare.h"

namespace bw::game {

Value::Value(const char* text) {
  v_.flags = 0;
  // A literal text shares the one record kept over it.
  if (SharedString* literal = Value_LiteralStringsFind(text)) {
    Value_SharedStringAddRef(literal);
    v_.kind = KIND_STRING;
    v_.str = literal;
    return;
  }
  RValue_InitString(&v_, text);
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    RValue_ReleaseIfRefNoThrow(&v_);
    Value_CopyPlain(&v_, &other.v_);
    Value_InitUndefined(&other.v_);
  }
  return *this;
}

Value Value::Asset(int32_t assetType, int32_t index) {
  Value v;
  RValue_InitAssetRef(&v.v_, (uint32_t(assetType) << 24) | (uint32_t(index) & 0xFFFFFFu));
  return v;
}

bool Value::TruthySlow() const { return RValue_ToBool(&v_); }
const char* Value::Text() const { return v_.Kind() == KIND_STRING ? Value_StringText(&v_) : nullptr; }

Value Value::operator[](int32_t index) const {
  // The read helper takes a writable value only to hand back an element pointer; nothing is
  // written through it.
  RValue* element = RValue_ArrayElementForRead(const_cast<RValue*>(&v_), index);
  return element != nullptr ? Value(*element) : Value();
}

void Value::Set(int32_t index, const Value& element) { RValue_SetIndexed(&v_, element.Raw(), nullptr, index); }

}  // namespace bw::game
