#include "runner/builtins/type_builtins.h"

#include <cmath>
#include <cstring>
#include <string>

#include "runner/ds/ds_services.h"
#include "runner/ds/handle_validity.h"
#include "runner/base/utf8_text.h"
#include "runner/base/instance.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/method.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/strings/string_parse.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

inline void TypeSetBool(RValue& result, bool b) {
  RValue_ReleaseIfRef(&result);
  RValue_InitBool(&result, b ? 1 : 0);
}

inline void SetString(RValue& result, const char* text) {
  RValue_ReleaseIfRef(&result);
  RValue_InitString(&result, text);
}

inline void SetBytes(RValue& result, const char* bytes, uint32_t length) {
  RValue_ReleaseIfRef(&result);
  Value_RValueInitStringBytes(&result, bytes, length);
}

// The object of a kind-6 value (flag bits ignored), or null.
inline VxObjectBase* ObjectOf(const RValue& v) {
  return (v.kind & KIND_MASK) == KIND_OBJECT ? v.obj : nullptr;
}

// The argument read as a real with every report held back; the report state is left as found.
double RealQuietly(const RValue* v) {
  const bool pending = Value_ErrorPending();
  const bool suppressed = Value_SetErrorReportingSuppressed(true);
  const double d = RValue_ToReal(v);
  Value_SetErrorReportingSuppressed(suppressed);
  Value_SetErrorPending(pending);
  return d;
}

// The name of the script a method runs, or null for a wrapped built-in.
const char* MethodScriptName(const CScriptRef* m) {
  if (m->script != nullptr) return m->script->name;
  if (m->compiled != nullptr) {
    const CScript* s = Script_FindByRoutine(m->compiled);
    if (s != nullptr) return s->name;
  }
  return nullptr;
}

// The name a constructor argument of is_instanceof stands for, or null when it names nothing.
const char* ConstructorName(const RValue* arg) {
  if ((arg->kind & KIND_MASK) == KIND_OBJECT) {
    if (arg->obj == nullptr || arg->obj->objectKind != OBJECT_KIND_METHOD) return nullptr;
    return MethodScriptName(static_cast<const CScriptRef*>(arg->obj));
  }
  const int32_t i = Arg_GetInt32(arg, 0);
  if (i == -1) return nullptr;
  if ((i & 0xFFFFFF) < g_builtinFunctions.count) return g_builtinFunctions.entries[i & 0xFFFFFF].name;
  if ((i & 0x1000000) != 0) return nullptr;
  const CScript* s = i >= FUNCTION_ID_SCRIPT_BASE ? Script_Get(i - FUNCTION_ID_SCRIPT_BASE)
                                                  : Script_FindByCodeIndex(i);
  return s != nullptr ? s->name : nullptr;
}

inline bool SameName(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

const char* InstanceObjectName(VxObjectBase* object) {
  const CInstance* inst = Value_AsInstance(object);
  const ObjectAsset* asset = inst->object != nullptr ? inst->object : ObjectTable_Find(inst->objectIndex);
  return asset != nullptr ? asset->name : nullptr;
}

// A signed decimal number at the start of the text (no blanks skipped); 0 when there is none.
// Digits past the 32-bit range wrap.
int32_t LeadingInt(const char* p) {
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  uint32_t n = 0;
  for (; *p >= '0' && *p <= '9'; ++p) n = n * 10u + static_cast<uint32_t>(*p - '0');
  return static_cast<int32_t>(negative ? 0u - n : n);
}

constexpr char kScriptPrefix[] = "bws_Script_";
constexpr char kLiteralPrefix[] = "___struct___";

}  // namespace
}  // namespace bw


// Exact tests compare the whole kind word: a value carrying mark bits is not of the kind.
void is_bool(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::TypeSetBool(result, args[0].kind == KIND_BOOL);
}
void is_real(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::TypeSetBool(result, args[0].kind == KIND_REAL);
}
void is_string(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::TypeSetBool(result, args[0].kind == KIND_STRING);
}
void is_array(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::TypeSetBool(result, args[0].kind == KIND_ARRAY);
}
void is_ptr(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::TypeSetBool(result, args[0].kind == KIND_PTR);
}
void is_undefined(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::TypeSetBool(result, args[0].kind == KIND_UNDEFINED);
}
void is_int32(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::TypeSetBool(result, args[0].kind == KIND_INT32);
}
void is_int64(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::TypeSetBool(result, args[0].kind == KIND_INT64);
}

void is_handle(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::TypeSetBool(result, args[0].Kind() == KIND_REF);
}

void is_numeric(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const uint32_t k = args[0].Kind();
  bw::TypeSetBool(result, bw::Value_KindIsNumberLike(k) || k == KIND_REF);
}

namespace bw {
namespace {
inline bool IsStruct(const RValue& v) {
  return v.kind == KIND_OBJECT && v.obj != nullptr && v.obj->objectKind != OBJECT_KIND_INSTANCE;
}
}  // namespace
}  // namespace bw

void is_struct(RValue& result, CInstance*, CInstance*, int, RValue* args) { bw::TypeSetBool(result, bw::IsStruct(args[0])); }

bool bw::is_struct_Direct(RValue& result, const RValue* v, const RValue*, const RValue*, const RValue*) {
  const bool answer = bw::IsStruct(*v);  // read before the result is written: it may be the argument
  bw::RValue_InitBool(&result, answer ? 1 : 0);
  return true;
}

bool bw::is_array_Direct(RValue& result, const RValue* v, const RValue*, const RValue*, const RValue*) {
  const bool answer = v->kind == KIND_ARRAY;
  bw::RValue_InitBool(&result, answer ? 1 : 0);
  return true;
}

void is_method(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const RValue& v = args[0];
  bw::TypeSetBool(result, v.kind == KIND_OBJECT && v.obj != nullptr && v.obj->objectKind == OBJECT_KIND_METHOD);
}

void is_callable(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::TypeSetBool(result, bw::RValue_IsCallableRef(&args[0]));
}

void is_nan(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const RValue& v = args[0];
  switch (v.kind) {
    case KIND_STRING: {
      const char* text = bw::Value_StringText(&v);
      double parsed = 0.0;
      bw::TypeSetBool(result, text == nullptr || !bw::String_ToReal(text, &parsed));
      return;
    }
    case KIND_ARRAY:
    case KIND_UNDEFINED:
    case KIND_OBJECT:
      bw::TypeSetBool(result, true);
      return;
    default:
      bw::TypeSetBool(result, std::isnan(bw::RealQuietly(&v)));
      return;
  }
}

void is_infinity(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::TypeSetBool(result, std::isinf(bw::RealQuietly(&args[0])));
}

void bw::F_typeof(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (args[0].Kind() == KIND_UNSET) {
    Runtime_ReportError("typeof : argument is unset");
    return;
  }
  bw::RValue_ReleaseIfRef(&result);
  RValue_InitConstString(&result, RValue_KindName(&args[0]));
}

void instanceof(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  using bw::ObjectOf;
  using bw::SetString;
  using bw::kLiteralPrefix;
  using bw::kScriptPrefix;
  if (argc != 1) {
    bw::Runtime_ReportError("too many arguments to instanceof");
    return;
  }
  VxObjectBase* object = ObjectOf(args[0]);
  if (object == nullptr) return;
  switch (object->objectKind) {
    case OBJECT_KIND_INSTANCE: SetString(result, "instance"); return;
    case OBJECT_KIND_METHOD: SetString(result, "function"); return;
    case OBJECT_KIND_WEAKREF: SetString(result, "weakref"); return;
    case OBJECT_KIND_STRUCT: break;
    default: return;
  }
  const char* name = object->prototype != nullptr ? object->prototype->className : object->className;
  if (name == nullptr) {
    SetString(result, object == bw::Value_GlobalObject() ? "global" : "<unknown>");
  } else if (std::strncmp(name, kScriptPrefix, 10) == 0) {
    // Ten characters are compared and eleven dropped: the prefix with its underscore.
    SetString(result, std::strlen(name) >= 11 ? name + 11 : "");
  } else if (std::strncmp(name, kLiteralPrefix, sizeof kLiteralPrefix - 1) == 0) {
    SetString(result, "struct");
  } else {
    SetString(result, name);
  }
}

void is_instanceof(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  using bw::ConstructorName;
  using bw::InstanceObjectName;
  using bw::ObjectOf;
  using bw::SameName;
  using bw::TypeSetBool;
  bw::TypeSetBool(result, false);
  const char* constructor = ConstructorName(&args[1]);
  if (constructor == nullptr) return;
  VxObjectBase* object = ObjectOf(args[0]);
  if (object == nullptr) return;
  switch (object->objectKind) {
    case OBJECT_KIND_STRUCT:
      for (VxObjectBase* p = object->prototype; p != nullptr; p = p->prototype) {
        if (SameName(p->className, constructor)) {
          bw::TypeSetBool(result, true);
          return;
        }
      }
      return;
    case OBJECT_KIND_INSTANCE: bw::TypeSetBool(result, SameName(InstanceObjectName(object), constructor)); return;
    case OBJECT_KIND_METHOD: bw::TypeSetBool(result, SameName("function", constructor)); return;
    case OBJECT_KIND_WEAKREF: bw::TypeSetBool(result, SameName("weakref", constructor)); return;
    default: return;
  }
}

void real(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double d = args[0].kind == KIND_REAL ? args[0].real : bw::RValue_ToReal(&args[0]);
  bw::RValue_ReleaseIfRef(&result);
  bw::RValue_InitReal(&result, d);
}

void bw::F_bool(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::TypeSetBool(result, RValue_ToBool(&args[0]));
}

void int64(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int64_t n = bw::RValue_ToInt64(&args[0]);
  bw::RValue_ReleaseIfRef(&result);
  bw::RValue_InitInt64(&result, n);
}

void ptr(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const int64_t p = bw::RValue_ToPointer(&args[0]);
  bw::RValue_ReleaseIfRef(&result);
  result.i64 = p;
  result.kind = KIND_PTR;
}

void handle_parse(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* text = bw::Arg_GetString(args, 0);
  if (text == nullptr || std::strncmp(text, "ref ", 4) != 0) return;
  const std::string copy(text + 4);
  const size_t blank = copy.find(' ');
  if (blank == std::string::npos) return;
  const std::string typeName = copy.substr(0, blank);
  const uint32_t typeCode = static_cast<uint32_t>(bw::HandleType_FromName(typeName.c_str()));
  // The index: leading decimal digits (with a sign) of the rest, up to the next blank.
  const int32_t index = bw::LeadingInt(copy.c_str() + blank + 1);
  if (!bw::Ds_HandleIsValid(typeCode, index)) return;
  bw::RValue_ReleaseIfRef(&result);
  bw::Value_InitRef(&result, typeCode, index);
}

void chr(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const uint32_t code = static_cast<uint32_t>(bw::Arg_GetInt32(args, 0));
  char bytes[4];
  char* end = bytes;
  if (code != 0) bw::Utf8_PutChar(&end, code);
  bw::SetBytes(result, bytes, static_cast<uint32_t>(end - bytes));
}

void ansi_char(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char byte = static_cast<char>(bw::Arg_GetInt32(args, 0) & 0xFF);
  bw::SetBytes(result, &byte, byte != 0 ? 1 : 0);
}

void ord(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* text = bw::Arg_GetString(args, 0);
  const uint32_t cp = text != nullptr ? bw::Utf8_PeekChar(text) : 0;
  bw::RValue_ReleaseIfRef(&result);
  bw::RValue_InitReal(&result, static_cast<double>(cp));
}
