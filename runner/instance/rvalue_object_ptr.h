#pragma once
// The object a value designates, as a routine needs it to call a method the value names: a struct
// or method value is its own object; a number, or an object or instance reference, is looked up as
// an object index (its first live instance) or an instance id, with the runtime's report when
// nothing is found; every other value designates nothing.

struct RValue;
class VxObjectBase;

namespace bw {
VxObjectBase* RValue_ToObjectPtr(const RValue* value);
}  // namespace bw
