#pragma once
// The script object protocol: shared "Object" and "Function" prototypes, the default class hooks,
// generic get/put/delete by name, conversions of structs to primitives, numbers and texts, the
// callability test and the text and JSON forms of a struct.
//
// Conversion results: 0 done, 1 no primitive value (the caller treats the value as not
// convertible), 2 a script exception is unwinding (pass it on). Hints: 0 number, 1 string.

#include <string>

#include "runner/value/heap/rvalue.h"

class VxObjectBase;
class CInstance;

constexpr int JS_HINT_NUMBER = 0;
constexpr int JS_HINT_STRING = 1;

namespace bw {
void RValue_InitNewObject(RValue* out);
VxObjectBase* ObjectPrototype_Create();
VxObjectBase* FunctionObject_CreateNative(BuiltinRoutine routine, int length, bool constructor);
// Gives a native prototype (already pinned: making the function allocates) a configurable,
// writable "toString" member running the routine.
void Value_PrototypeSetNativeToString(VxObjectBase* proto, BuiltinRoutine routine);
int Function_HasInstance(VxObjectBase* function, const RValue* value);
bool JS_IsCallable(const RValue* v);

void JS_Get(VxObjectBase* obj, RValue* out, const char* name);
void JS_GetOwn(VxObjectBase* obj, RValue* out, const char* name);
bool JS_HasProperty(VxObjectBase* obj, const char* name);
void JS_GetWithGetter(VxObjectBase* obj, RValue* out, const char* name);
bool JS_CanPut(VxObjectBase* obj, const char* name);
void JS_Put(VxObjectBase* obj, const RValue* value, const char* name, bool strict);

void Object_GetOwnDefault(VxObjectBase* obj, RValue* out, const char* name);
int Object_DefineOwnProperty(VxObjectBase* obj, const char* name, RValue* value, bool throwFlag);
void Object_DeleteDefault(VxObjectBase* obj, RValue* out, const char* name, bool strict);
void Arguments_GetHook(VxObjectBase* obj, RValue* out, const char* name);
void Arguments_Put(VxObjectBase* obj, const RValue* value, const char* name, bool strict);
void ArrayObject_Put(VxObjectBase* obj, const RValue* value, const char* name, bool strict);
bool ArrayObject_SetIndex(VxObjectBase* storage, int index, const RValue* value);
bool ArrayObject_GetMember(const RValue* value, const RValue* key, RValue* out);
}  // namespace bw

int F_JS_ToPrimitive(RValue* out, const RValue* v, int hint);
namespace bw {
int JS_DefaultValue(VxObjectBase* obj, RValue* out, int hint);
// out becomes a real, or an int64 for hexadecimal texts that need it (always with keepInteger).
int JS_ToNumber(RValue* out, const RValue* v, bool keepInteger);
int JS_ToString(RValue* out, const RValue* v);

// The text of a value as JS_ToString gives it (a string's own text).
std::string Value_Text(const RValue& v);
// The three default class hooks of the object protocol.
void Value_ObjectSetDefaultHooks(VxObjectBase* obj);
// Makes an object a plain struct: extensible, the default hooks, the "Object" prototype.
void Struct_InitPlain(VxObjectBase* obj);
// Construct hook of native "Function" objects made as constructors: a new "Object" struct.
void Value_ConstructNewObject(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Forget the shared prototypes (the container that pinned them is gone).
void Value_ObjectPrototypeForget();

void Struct_ToString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
