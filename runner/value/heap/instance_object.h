#pragma once
// An instance is an object: the casts between the two names. Routines carry self and other as
// `CInstance*`, and either may point at any script object (a struct inside a `with`, a method
// bound to one).

class CInstance;
class VxObjectBase;

namespace bw {

inline VxObjectBase* Value_AsObject(CInstance* p) { return reinterpret_cast<VxObjectBase*>(p); }
inline CInstance* Value_AsInstance(VxObjectBase* p) { return reinterpret_cast<CInstance*>(p); }

}  // namespace bw
