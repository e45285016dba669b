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
void Value_InitNewObject(RValue* out);
VxObjectBase* Value_ObjectPrototypeCreate();
VxObjectBase* Value_FunctionObjectCreateNative(BuiltinRoutine routine, int length, bool constructor);
// Gives a native prototype (already pinned: making the function allocates) a configurable,
// writable "toString" member running the routine.
void Value_PrototypeSetNativeToString(VxObjectBase* proto, BuiltinRoutine routine);
int Value_FunctionHasInstance(VxObjectBase* function, const RValue* value);
bool Value_JSIsCallable(const RValue* v);

void Value_JSGet(VxObjectBase* obj, RValue* out, const char* name);
void Value_JSGetOwn(VxObjectBase* obj, RValue* out, const char* name);
bool Value_JSHasProperty(VxObjectBase* obj, const char* name);
void Value_JSGetWithGetter(VxObjectBase* obj, RValue* out, const char* name);
bool Value_JSCanPut(VxObjectBase* obj, const char* name);
void Value_JSPut(VxObjectBase* obj, const RValue* value, const char* name, bool strict);

void Value_ObjectGetOwnDefault(VxObjectBase* obj, RValue* out, const char* name);
int Value_ObjectDefineOwnProperty(VxObjectBase* obj, const char* name, RValue* value, bool throwFlag);
void Value_ObjectDeleteDefault(VxObjectBase* obj, RValue* out, const char* name, bool strict);
void Value_ArgumentsGetHook(VxObjectBase* obj, RValue* out, const char* name);
void Value_ArgumentsPut(VxObjectBase* obj, const RValue* value, const char* name, bool strict);
void Value_ArrayObjectPut(VxObjectBase* obj, const RValue* value, const char* name, bool strict);
bool Value_ArrayObjectSetIndex(VxObjectBase* storage, int index, const RValue* value);
bool Value_ArrayObjectGetMember(const RValue* value, const RValue* key, RValue* out);
}  // namespace bw

int F_JS_ToPrimitive(RValue* out, const RValue* v, int hint);
namespace bw {
int Value_JSDefaultValue(VxObjectBase* obj, RValue* out, int hint);
// out becomes a real, or an int64 for hexadecimal texts that need it (always with keepInteger).
int Value_JSToNumber(RValue* out, const RValue* v, bool keepInteger);
int Value_JSToString(RValue* out, const RValue* v);

// The text of a value as Value_JSToString gives it (a string's own text).
std::string Value_Text(const RValue& v);
// The three default class hooks of the object protocol.
void Value_ObjectSetDefaultHooks(VxObjectBase* obj);
// Makes an object a plain struct: extensible, the default hooks, the "Object" prototype.
void Value_StructInitPlain(VxObjectBase* obj);
// Construct hook of native "Function" objects made as constructors: a new "Object" struct.
void Value_ConstructNewObject(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Forget the shared prototypes (the container that pinned them is gone).
void Value_ObjectPrototypeForget();

void Value_StructToString(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
