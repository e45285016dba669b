#pragma once
// The copy that asset built-ins hand back for a value they keep (an effect parameter, a layer's
// effect): strings and arrays share their record with one more reference, structs share their
// object; the write barrier runs with the object on top of the owner stack.

#include "runner/value/heap/rvalue.h"

namespace bw {
// result = value; the previous content of result is released first.
void RValue_CopyShared(RValue* result, const RValue* value);
}  // namespace bw
