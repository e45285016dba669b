#pragma once
// Error structs: class "Error" with "message", "name" and "callstack" members; the first slot holds
// a plain struct whose "constructor" is the error struct itself.

#include "runner/value/heap/rvalue.h"

class VxObjectBase;

namespace bw {
void ErrorObject_Create(const char* typeName, VxObjectBase* prototype, RValue* out, int argc,
                             RValue* args);
}  // namespace bw
