/*
 * Gives script objects their property rules and converts values to primitives, numbers and text.
 * Reads run from JS_GetWithGetter through JS_Get to the own-member hook of each object on the
 * prototype chain; writes run from JS_Put through JS_CanPut to a setter, an indexed store or the
 * put hook. Converting an object calls its valueOf or toString member and then converts the
 * primitive answer. Lookups report a missing member as unset, which is distinct from a member that
 * holds undefined. One lazily built object prototype, cached in this file, ends the chain of plain
 * objects.
 */
#include "runner/value/objects/object_convert.h"


#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/value/objects/struct_making.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/strings/string_parse.h"
#include "runner/value/objects/value_text.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/variable_names.h"

namespace bw {
namespace {

// Null means that the next ObjectPrototype_Create call builds a new prototype.
VxObjectBase* g_objectPrototype = nullptr;

// The NaN this conversion produces (all bits but the sign set).
double ConversionNaN() {
  const uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// Unset is left out on purpose: it marks a missing member, so it must not pass as the answer of a
// conversion.
bool IsPrimitiveKind(uint32_t k) {
  return k == KIND_REAL || k == KIND_STRING || k == KIND_UNDEFINED || k == KIND_INT32 ||
         k == KIND_INT64 || k == KIND_NULL || k == KIND_BOOL || k == KIND_REF;
}

// JS_CanPut and JS_Put use this test, so for writing, a member that holds undefined counts as not
// there. Lookups use IsUnset instead, where undefined is a real value.
bool IsAbsent(const RValue& v) {
  const uint32_t k = v.kind & KIND_MASK;
  return k == KIND_UNSET || k == KIND_UNDEFINED;
}

bool IsUnset(const RValue& v) { return (v.kind & KIND_MASK) == KIND_UNSET; }

// A member value that is a property pair (kind 6 over an object of kind 2).
VxObjectBase* AsPropertyPair(const RValue& v) {
  if ((v.kind & KIND_MASK) == KIND_OBJECT && v.obj != nullptr &&
      v.obj->objectKind == OBJECT_KIND_PROPERTY_PAIR)
    return v.obj;
  return nullptr;
}

bool ClassIs(const VxObjectBase* obj, const char* name) {
  return obj->className != nullptr && std::strcmp(obj->className, name) == 0;
}

// A name made only of decimal digits (at least one).
bool AllDigits(const char* name) {
  // Without this test the loop would accept an empty name. "12" passes, while "-1" and "1.5" fail
  // and are then treated as ordinary member names.
  if (name == nullptr || *name == 0) return false;
  for (const char* p = name; *p; ++p)
    if (*p < '0' || *p > '9') return false;
  return true;
}

// Hooks are inherited: an object without its own uses the nearest one up its prototype chain. Null
// means that none has one, and JS_GetOwn then answers unset.
ObjectGetOwnHook FirstGetOwnHook(const VxObjectBase* obj) {
  for (; obj != nullptr; obj = obj->prototype)
    if (obj->getOwnHook != nullptr) return obj->getOwnHook;
  return nullptr;
}

// Unlike FirstGetOwnHook this cannot return null, so callers invoke the result directly.
ObjectPutHook FirstPutHook(const VxObjectBase* obj) {
  for (; obj != nullptr; obj = obj->prototype)
    if (obj->putHook != nullptr) return obj->putHook;
  return Object_DefineOwnProperty;
}

// The storage object of an "Array" or "Arguments" object (its member 1).
VxObjectBase* StorageOf(VxObjectBase* obj) {
  RValue* slot = obj->FindMapSlot(1);
  if (slot == nullptr || (slot->kind & KIND_MASK) != KIND_OBJECT) return nullptr;
  return slot->obj;
}

int32_t LengthMember(VxObjectBase* obj) {
  // Looks the id up without registering the name. A missing, unset or undefined length counts as
  // 0, which puts every index out of range.
  const int32_t id = Variable_FindId("length");
  if (id < 0) return 0;
  RValue* slot = obj->FindMapSlot(id);
  if (slot == nullptr || IsAbsent(*slot)) return 0;
  return int32_t(RValue_ToReal(slot));
}

// Writes value with the given attributes into the own member id, the object on the owner stack.
void WriteMember(VxObjectBase* obj, int32_t id, const RValue* value, uint32_t attributes) {
  RValue* slot = obj->GetOwnSlot(id);
  // When the value already lives in this slot, releasing the slot would destroy it before the
  // copy, so only the attributes change.
  if (slot == value) {
    slot->flags = attributes;
    return;
  }
  // The fields are read before the slot is released, so the copy below no longer depends on the
  // caller's pointer.
  const RValue snapshot = *value;
  GCRoots_Push(obj);
  RValue_ReleaseIfRef(slot);
  RValue_CopyOver(slot, &snapshot);
  GCRoots_PopOne();
  // Set after the copy, so that the attributes argument decides the final flags, whatever flags
  // the value carried.
  slot->flags = attributes;
}

void SetDefaultHooks(VxObjectBase* obj) {
  obj->getOwnHook = Object_GetOwnDefault;
  obj->putHook = Object_DefineOwnProperty;
}

bool SameValue(const RValue& a, const RValue& b) {
  const uint32_t ka = a.kind & KIND_MASK;
  const uint32_t kb = b.kind & KIND_MASK;
  auto isNumber = [](uint32_t k) {
    return k == KIND_REAL || k == KIND_INT32 || k == KIND_INT64 || k == KIND_REF;
  };
  // Kinds must match before values are compared, so a real 1 and an int32 1 are not the same value
  // here.
  if (ka != kb) return false;
  if (isNumber(ka)) {
    const double x = RValue_ToReal(&a);
    const double y = RValue_ToReal(&b);
    return x == y;  // NaN never equals
  }
  switch (ka) {
    case KIND_STRING: {
      const char* x = bw::Value_StringText(&a);
      const char* y = bw::Value_StringText(&b);
      // A null text compares equal to an empty string.
      return std::strcmp(x ? x : "", y ? y : "") == 0;
    }
    case KIND_UNDEFINED:
    case KIND_NULL:
      return true;
    case KIND_OBJECT:
      // Objects are compared by identity; two structs with equal members differ.
      return a.obj == b.obj;
    case KIND_BOOL:
      return a.real == b.real;
    default:
      return false;
  }
}

// Calls member `name` of obj when it is a method; 0 primitive answer in out, 1 none, 2 unwinding.
int TryMemberCall(VxObjectBase* obj, const char* name, RValue* out) {
  RValue fn;
  RValue_InitUnset(&fn);
  // A member defined as a property pair is resolved through its getter first, so the callable test
  // sees the value the getter returned.
  JS_GetWithGetter(obj, &fn, name);
  if (!JS_IsCallable(&fn)) {
    RValue_ReleaseIfRef(&fn);
    return 1;
  }
  RValue result;
  bw::Value_InitUndefined(&result);
  result.flags = 0;
  CInstance* self = bw::Value_AsInstance(obj);
  // The object is passed as both self and other, and the call gets no arguments.
  const int r = Method_InvokeWithOther(self, self, &result, &fn, 0, nullptr);
  RValue_ReleaseIfRef(&fn);
  if (r == 2) {
    RValue_ReleaseIfRef(&result);
    return 2;
  }
  if (IsPrimitiveKind(result.kind & KIND_MASK)) {
    // The old content of out is released first. Then result is handed over without a release of
    // its own, so out takes over what it holds.
    RValue_ReleaseIfRef(out);
    *out = result;
    return 0;
  }
  // An object answer is dropped and reported as 1, the same as a missing method, so that the
  // caller can try its next choice.
  RValue_ReleaseIfRef(&result);
  return 1;
}

// Strict decimal grammar: [+-] digits [. digits] [(e|E) [+-] digits], at least one mantissa
// digit. Returns the end of the number, or null when there is none.
const char* ScanDecimal(const char* p) {
  // For "12.5e3px" the returned pointer stands at "p". ".5" and "5." are accepted, while "." and
  // "+" have no mantissa digit and give null.
  if (*p == '+' || *p == '-') ++p;
  int digits = 0;
  while (*p >= '0' && *p <= '9') ++p, ++digits;
  if (*p == '.') {
    ++p;
    while (*p >= '0' && *p <= '9') ++p, ++digits;
  }
  if (digits == 0) return nullptr;
  if (*p == 'e' || *p == 'E') {
    // The exponent is tried with a second pointer and taken only if a digit follows. In "1e+" the
    // scan therefore ends at the "e", and StringToNumber turns the leftover text into NaN.
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (*q >= '0' && *q <= '9') {
      while (*q >= '0' && *q <= '9') ++q;
      p = q;
    }
  }
  return p;
}

// Decodes one UTF-8 code point at p (advancing p); malformed bytes read as themselves.
uint32_t NextCodePoint(const char*& p) {
  // Read as unsigned, since bytes from 0x80 up could be negative as plain char and fail the range
  // tests.
  const auto* s = reinterpret_cast<const unsigned char*>(p);
  uint32_t c = s[0];
  int extra = 0;
  if (c >= 0xF0 && c < 0xF8) {
    c &= 0x07;
    extra = 3;
  } else if (c >= 0xE0) {
    c &= 0x0F;
    extra = 2;
  } else if (c >= 0xC0) {
    c &= 0x1F;
    extra = 1;
  }
  int i = 1;
  for (; i <= extra; ++i) {
    // The terminating zero also fails this test, so a sequence cut off at the end of the text is
    // not read past its end. Only one byte is consumed then.
    if ((s[i] & 0xC0) != 0x80) {
      p += 1;
      return s[0];
    }
    // Each continuation byte adds six bits. E2 80 83 starts as 2, becomes 0x80 and then 0x2003, a
    // space character.
    c = (c << 6) | (s[i] & 0x3F);
  }
  p += i;
  return c;
}

const char* SkipWhiteSpace(const char* p) {
  while (*p) {
    // Decoding moves q, so p still points at the first character that is not white space when the
    // loop stops.
    const char* q = p;
    if (!Char_IsWhiteSpace(NextCodePoint(q))) break;
    p = q;
  }
  return p;
}

void StringToNumber(RValue* out, const char* text, bool keepInteger) {
  // This zero is the answer for null, empty and all-white text, which return just below.
  RValue_InitReal(out, 0.0);
  out->flags = 0;
  const char* p = SkipWhiteSpace(text ? text : "");
  if (*p == 0) return;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    p += 2;
    // "0x" without a digit is NaN. A sign is not accepted before the prefix: "-0x10" takes the
    // decimal path, stops at the "x" and also ends as NaN.
    if (!Char_IsRadixDigit(*p, 16)) {
      out->real = ConversionNaN();
      return;
    }
    uint64_t value = 0;
    while (Char_IsRadixDigit(*p, 16)) {
      const char c = *p++;
      // Setting bit 0x20 lowers the letter, so "F" and "f" both give 15. "0x1F" then builds 1 and
      // 1 * 16 + 15 = 31.
      const int d = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
      value = value * 16 + uint64_t(d);
    }
    if (*SkipWhiteSpace(p) != 0) {
      out->real = ConversionNaN();
      return;
    }
    const int64_t v = int64_t(value);
    // Values within the int32 range become a real unless keepInteger is set: 0x7FFFFFFF gives a
    // real, 0x80000000 an int64.
    if (keepInteger || v < INT32_MIN || v > INT32_MAX) {
      RValue_InitInt64(out, v);
    } else {
      out->real = double(v);
    }
    return;
  }
  double value;
  const char* end;
  // The infinities are tested before the decimal branch, because that branch also accepts a
  // leading sign and would reject the letters after it.
  if (std::strncmp(p, "+Infinity", 9) == 0) {
    value = HUGE_VAL;
    end = p + 9;
  } else if (std::strncmp(p, "-Infinity", 9) == 0) {
    value = -HUGE_VAL;
    end = p + 9;
  } else if (std::strncmp(p, "Infinity", 8) == 0) {
    value = HUGE_VAL;
    end = p + 8;
  } else if ((*p >= '0' && *p <= '9') || *p == '.' || *p == '+' || *p == '-') {
    end = ScanDecimal(p);
    if (end == nullptr) {
      out->real = ConversionNaN();
      return;
    }
    // The scanned span is a plain decimal, so strtod reads exactly it.
    value = std::strtod(std::string(p, end).c_str(), nullptr);
  } else {
    out->real = ConversionNaN();
    return;
  }
  // Only white space may follow the number: "12 " gives 12, "12px" gives NaN.
  out->real = *SkipWhiteSpace(end) == 0 ? value : ConversionNaN();
}

std::string NumberText(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  // This also catches negative zero, which to_chars would write as "-0".
  if (d == 0) return "0";
  char buf[64];
  // Without a precision argument, to_chars writes the shortest text that reads back as the same
  // double, so 0.1 stays "0.1". It adds no terminator, hence the end pointer in the return.
  const auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

// Appends the text of one member value as Struct_ToString writes it.
void AppendMemberText(StringBuilder* sb, const RValue& v) {
  const uint32_t k = v.kind & KIND_MASK;
  if (k == KIND_UNDEFINED) {
    Value_StringBuilderAppendText(sb, "undefined");
    return;
  }
  // The object is already being written further up the call chain, so going into it again would
  // never end. A fixed warning text takes its place.
  if (k == KIND_OBJECT && v.obj != nullptr && TextVisitSet_Contains(v.obj)) {
    Value_StringBuilderAppendText(sb, "\"Warning: recursive struct found\"");
    return;
  }
  int32_t& depth = Value_TextNestingDepth();
  ++depth;
  // The destructor lowers the shared nesting depth on every way out of the function, including an
  // exception from the append.
  struct Restore {
    int32_t& d;
    ~Restore() { --d; }
  } restore{depth};
  StringBuilder_AppendValue(sb, &v);
}

// Ids without a name and names that begin with "@@" are kept out of the text. The null test has to
// come before strncmp.
bool HiddenMember(int32_t id, const char* name) {
  return id == 99999 || name == nullptr || std::strncmp(name, "@@", 2) == 0;
}

}  // namespace

void Value_ObjectSetDefaultHooks(VxObjectBase* obj) { SetDefaultHooks(obj); }

void Struct_InitPlain(VxObjectBase* obj) {
  obj->flags |= VXOBJ_EXTENSIBLE;
  Value_ObjectSetDefaultHooks(obj);
  obj->prototype = ObjectPrototype_Create();
  GC_WriteBarrier(obj, obj->prototype);
}

// Only the cached pointer is dropped. Existing objects keep their link to the old prototype, while
// objects made later get a new one.
void Value_ObjectPrototypeForget() { g_objectPrototype = nullptr; }

void Value_ConstructNewObject(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RValue_ReleaseIfRef(&result);
  RValue_InitNewObject(&result);
}

std::string Value_Text(const RValue& v) {
  // A value that already has text is returned directly and skips the conversion.
  if (const char* t = Value_StringText(&v)) return t;
  RValue s;
  bw::Value_InitUndefined(&s);
  std::string text;
  // A failed conversion leaves the text empty; the failure code is not passed on.
  if (JS_ToString(&s, &v) == 0) {
    if (const char* t = Value_StringText(&s)) text = t;
  }
  RValue_ReleaseIfRef(&s);
  return text;
}
}  // namespace bw

VxObjectBase* bw::ObjectPrototype_Create() {
  using bw::SetDefaultHooks;
  using bw::WriteMember;
  using bw::g_objectPrototype;
  if (g_objectPrototype != nullptr) return g_objectPrototype;
  RValue v;
  bw::RValue_InitNewStruct(&v);
  VxObjectBase* proto = v.obj;
  // Cached before the toString function is built, so a nested call to this function returns this
  // object rather than starting a second prototype.
  g_objectPrototype = proto;
  proto->objectKind = OBJECT_KIND_NATIVE_PROTOTYPE;
  proto->className = "Object";
  // Null ends the chain here, which is what stops the lookup loops.
  proto->prototype = nullptr;
  proto->flags |= VXOBJ_EXTENSIBLE;
  SetDefaultHooks(proto);
  // Added to the global container before the next allocation, so the new prototype is already
  // registered when its toString function is created.
  bw::GlobalObjectContainer_Add(proto);
  VxObjectBase* fn = FunctionObject_CreateNative(Struct_ToString, 0, false);
  RValue member;
  member.obj = fn;
  member.flags = 0;
  member.kind = KIND_OBJECT;
  // The enumerable attribute is left out, but scripts may replace toString because it is writable
  // and configurable.
  WriteMember(proto, bw::Variable_GetOrAddId("toString"), &member,
              PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
  return proto;
}

void bw::RValue_InitNewObject(RValue* out) {
  // Fetched first, so a first-use build of the prototype is finished before out receives the new
  // struct.
  VxObjectBase* proto = ObjectPrototype_Create();
  bw::RValue_InitNewStruct(out);
  VxObjectBase* obj = out->obj;
  obj->prototype = proto;
  bw::GC_WriteBarrier(obj, proto);
  obj->flags |= VXOBJ_EXTENSIBLE;
  obj->className = "Object";
  bw::SetDefaultHooks(obj);
}

VxObjectBase* bw::FunctionObject_CreateNative(BuiltinRoutine routine, int length, bool constructor) {
  RValue v;
  RValue_InitNewMethod(&v);
  CScriptRef* fn = static_cast<CScriptRef*>(v.obj);
  fn->className = "Function";
  fn->flags |= VXOBJ_EXTENSIBLE;
  bw::SetDefaultHooks(fn);
  fn->builtin = routine;
  fn->hasInstance = Function_HasInstance;
  // Without the constructor flag the construct field is left as RValue_InitNewMethod set it.
  if (constructor) fn->construct = bw::Value_ConstructNewObject;
  RValue len;
  bw::RValue_InitReal(&len, double(length));
  len.flags = 0;
  // Attributes 0 make length read-only, non-enumerable and non-configurable, so JS_CanPut refuses
  // writes to it.
  bw::WriteMember(fn, bw::Variable_GetOrAddId("length"), &len, 0);
  return fn;
}

void bw::Value_PrototypeSetNativeToString(VxObjectBase* proto, BuiltinRoutine routine) {
  // The function is created before the slot is looked up, so no slot pointer is held across the
  // allocation.
  VxObjectBase* fn = FunctionObject_CreateNative(routine, 0, false);
  RValue* slot = VxObjectBase::GetSlotByName(proto, "toString");
  bw::RValue_ReleaseIfRef(slot);
  slot->obj = fn;
  slot->kind = KIND_OBJECT;
  slot->flags = PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE;
  bw::GC_WriteBarrier(proto, fn);
}

// Answers 1 for an instance, 0 for a non-instance and 2 when the function has no object in member
// 0 to compare with.
int bw::Function_HasInstance(VxObjectBase* function, const RValue* value) {
  if ((value->kind & KIND_MASK) != KIND_OBJECT || value->obj == nullptr) return 0;
  RValue* first = function->FindMapSlot(0);
  if (first == nullptr || (first->kind & KIND_MASK) != KIND_OBJECT || first->obj == nullptr)
    return 2;
  VxObjectBase* target = first->obj;
  // The walk begins at the value's prototype, not at the value, so an object is not an instance
  // merely by being the target itself.
  for (VxObjectBase* p = value->obj->prototype; p != nullptr; p = p->prototype) {
    bw::GC_WriteBarrier(value->obj, p);
    if (p == target) return 1;
  }
  return 0;
}

bool bw::JS_IsCallable(const RValue* v) {
  const uint32_t k = v->kind & KIND_MASK;
  switch (k) {
    case KIND_REAL:
    case KIND_STRING:
    case KIND_UNDEFINED:
    case KIND_INT32:
    case KIND_INT64:
    case KIND_NULL:
    case KIND_BOOL:
    case KIND_REF:
    case KIND_UNSET:
      return false;
    case KIND_OBJECT:
      return v->obj != nullptr && v->obj->objectKind == OBJECT_KIND_METHOD;
    default:
      bw::Runtime_ReportError("unhandled type for JS_IsCallable %d", int(k));
      return false;
  }
}

void bw::Object_GetOwnDefault(VxObjectBase* obj, RValue* out, const char* name) {
  // Unset is the answer for each early return, and callers read it as "no such own member".
  bw::RValue_InitUnset(out);
  if (obj->map == nullptr) return;
  const int32_t id = bw::Variable_FindId(name);
  // A negative id means that the name is not registered, so there is no slot to look for.
  if (id < 0) return;
  const RValue* slot = obj->FindMapSlot(id);
  if (slot != nullptr) *out = *slot;
}

void bw::JS_GetOwn(VxObjectBase* obj, RValue* out, const char* name) {
  ObjectGetOwnHook hook = bw::FirstGetOwnHook(obj);
  if (hook == nullptr) {
    bw::RValue_InitUnset(out);
    return;
  }
  hook(obj, out, name);
}

void bw::JS_Get(VxObjectBase* obj, RValue* out, const char* name) {
  bw::RValue_InitUnset(out);
  // The nearest object wins. A member that holds undefined also ends the walk and hides one of the
  // same name further up.
  for (VxObjectBase* o = obj; o != nullptr; o = o->prototype) {
    JS_GetOwn(o, out, name);
    if (!bw::IsUnset(*out)) return;
  }
}

bool bw::JS_HasProperty(VxObjectBase* obj, const char* name) {
  RValue v;
  JS_GetOwn(obj, &v, name);
  if (bw::IsUnset(v) && obj->prototype != nullptr)
    JS_Get(obj->prototype, &v, name);
  // Since the test is for unset, a member that exists but holds undefined counts as present.
  return !bw::IsUnset(v);
}

void bw::JS_GetWithGetter(VxObjectBase* obj, RValue* out, const char* name) {
  using bw::AsPropertyPair;
  using bw::IsAbsent;
  JS_Get(obj, out, name);
  VxObjectBase* pair = AsPropertyPair(*out);
  if (pair == nullptr) return;
  const RValue* getter = pair->FindMapSlot(0);
  // The pair is saved before out is overwritten, because the getter call still needs it. A pair
  // without a getter reads as undefined.
  const RValue pairValue = *out;
  bw::Value_InitUndefined(out);
  out->flags = 0;
  if (getter != nullptr && !IsAbsent(*getter))
    PropertyPair_CallGetter(bw::Value_AsInstance(obj), out, &pairValue);
}

bool bw::JS_CanPut(VxObjectBase* obj, const char* name) {
  using bw::AsPropertyPair;
  using bw::IsAbsent;
  RValue own;
  JS_GetOwn(obj, &own, name);
  if (IsAbsent(own)) {
    if (obj->prototype != nullptr) {
      RValue inherited;
      JS_Get(obj->prototype, &inherited, name);
      // An inherited read-only value blocks the write, although the object has no such member
      // itself. Otherwise the object must be extensible to gain the member.
      if (!IsAbsent(inherited) && AsPropertyPair(inherited) == nullptr)
        return (inherited.flags & PROPERTY_WRITABLE) != 0;
    }
    return obj->IsExtensible();
  }
  if (VxObjectBase* pair = AsPropertyPair(own)) {
    // Member 1 of a pair is its setter and member 0 its getter; a pair without a setter refuses
    // the write.
    const RValue* setter = pair->FindMapSlot(1);
    return setter != nullptr && !IsAbsent(*setter);
  }
  return (own.flags & PROPERTY_WRITABLE) != 0;
}

void bw::JS_Put(VxObjectBase* obj, const RValue* value, const char* name, bool strict) {
  using bw::AsPropertyPair;
  using bw::ClassIs;
  using bw::FirstPutHook;
  using bw::IsAbsent;
  // All permission checks happen here, before anything changes. A refused write is silent unless
  // strict is set.
  if (!JS_CanPut(obj, name)) {
    if (strict) bw::Runtime_ReportError("NoMessage");
    return;
  }
  RValue own;
  JS_GetOwn(obj, &own, name);
  if (IsAbsent(own) || AsPropertyPair(own) != nullptr) {
    RValue found;
    // The whole chain is searched, because a pair on a prototype must receive the value through
    // its setter instead of being hidden by a new own member.
    JS_Get(obj, &found, name);
    if (AsPropertyPair(found) != nullptr) {
      PropertyPair_CallSetter(bw::Value_AsInstance(obj), value, &found);
      return;
    }
    RValue v = *value;
    // A member created by plain assignment gets all three attributes, whatever flags the value
    // came with.
    v.flags = PROPERTY_ENUMERABLE | PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE;
    FirstPutHook(obj)(obj, name, &v, strict);
    return;
  }
  // Reached only when the object already has an own, non-undefined member of this name. The two
  // array-like classes route digit names to their storage object.
  if (ClassIs(obj, "Array")) {
    ArrayObject_Put(obj, value, name, strict);
    return;
  }
  if (ClassIs(obj, "Arguments")) {
    Arguments_Put(obj, value, name, strict);
    return;
  }
  RValue v = *value;
  // The existing attributes are carried over, so that Object_DefineOwnProperty sees a change of
  // value only.
  v.flags = own.flags;
  FirstPutHook(obj)(obj, name, &v, strict);
}

// Returns 1 when the definition holds, and on refusal 2 with throwFlag or 0 without it. A new
// member needs an extensible object; an existing one is checked against its current attributes
// before it is written.
int bw::Object_DefineOwnProperty(VxObjectBase* obj, const char* name, RValue* value, bool throwFlag) {
  using bw::AsPropertyPair;
  using bw::IsUnset;
  using bw::SameValue;
  using bw::WriteMember;
  const int reject = throwFlag ? 2 : 0;
  RValue current;
  JS_GetOwn(obj, &current, name);
  uint32_t attributes = value->flags;
  if (IsUnset(current)) {
    if (!obj->IsExtensible()) return reject;
    WriteMember(obj, bw::Variable_GetOrAddId(name), value, attributes);
    return 1;
  }
  if (IsUnset(*value)) return 1;
  // Nothing would change, so the write is skipped and even a read-only member reports success. NaN
  // is never the same as NaN, so it goes on to the checks below.
  if (SameValue(current, *value) && current.flags == attributes) return 1;
  const bool currentConfigurable = (current.flags & PROPERTY_CONFIGURABLE) != 0;
  // A non-configurable member cannot become configurable again and cannot change whether it is
  // enumerable.
  if (!currentConfigurable) {
    if ((attributes & PROPERTY_CONFIGURABLE) != 0) return reject;
    if ((attributes & PROPERTY_ENUMERABLE) != (current.flags & PROPERTY_ENUMERABLE)) return reject;
  }
  const bool currentPair = AsPropertyPair(current) != nullptr;
  const bool newPair = AsPropertyPair(*value) != nullptr;
  if (currentPair != newPair) {
    if (!currentConfigurable) return reject;
    // On a switch between a plain value and a property pair, the configurable and enumerable
    // attributes stay as they were; the remaining attributes come from the new value.
    attributes = (attributes & ~uint32_t(PROPERTY_CONFIGURABLE | PROPERTY_ENUMERABLE)) |
                 (current.flags & (PROPERTY_CONFIGURABLE | PROPERTY_ENUMERABLE));
  } else if (currentPair) {
    bw::Runtime_ReportError("these are both accessors i guess??");
  } else if (!currentConfigurable && (current.flags & PROPERTY_WRITABLE) == 0) {
    // A locked, read-only member accepts only its own value again and cannot be made writable.
    if ((attributes & PROPERTY_WRITABLE) != 0 || !SameValue(current, *value)) return reject;
  }
  WriteMember(obj, bw::Variable_GetOrAddId(name), value, attributes);
  return 1;
}

void bw::Object_DeleteDefault(VxObjectBase* obj, RValue* out, const char* name, bool strict) {
  using bw::AllDigits;
  using bw::ClassIs;
  using bw::IsUnset;
  using bw::LengthMember;
  using bw::StorageOf;
  // Deleting a member that does not exist counts as done.
  bool done = true;
  if (AllDigits(name) && (ClassIs(obj, "Array") || ClassIs(obj, "Arguments"))) {
    const long index = std::strtol(name, nullptr, 10);
    VxObjectBase* storage = StorageOf(obj);
    // An array's length is the slot count of its storage, while an arguments object keeps it in a
    // member.
    const int32_t length =
        ClassIs(obj, "Array") ? (storage ? int32_t(storage->slotCount) : 0) : LengthMember(obj);
    done = false;
    if (storage != nullptr && index >= 0 && index < length) {
      RValue* slot = storage->GetOwnSlot(int32_t(index));
      bw::RValue_ReleaseIfRef(slot);
      // The element becomes undefined and the length stays: deleting "1" from three elements still
      // leaves three.
      bw::Value_InitUndefined(slot);
      done = true;
    }
  } else {
    const int32_t id = bw::Variable_FindId(name);
    RValue* slot = id < 0 ? nullptr : obj->FindMapSlot(id);
    if (slot != nullptr && !IsUnset(*slot)) {
      if ((slot->flags & PROPERTY_CONFIGURABLE) == 0) {
        done = false;
        if (strict)
          bw::Runtime_ReportError("Trying to delete a non-configurable variable in a strict mode script.");
      } else {
        bw::RValue_ReleaseIfRef(slot);
        bw::Value_InitUndefined(slot);
        // The slot ends as unset, not undefined, so JS_Get goes on to the prototype and
        // Struct_ToString leaves the member out.
        bw::RValue_InitUnset(slot);
      }
    }
  }
  bw::RValue_ReleaseIfRef(out);
  bw::RValue_InitBool(out, done);
}

void bw::Arguments_GetHook(VxObjectBase* obj, RValue* out, const char* name) {
  using bw::AllDigits;
  using bw::LengthMember;
  using bw::StorageOf;
  if (AllDigits(name)) {
    const long index = std::strtol(name, nullptr, 10);
    VxObjectBase* storage = StorageOf(obj);
    // With a length of 2, "1" is read from storage, while "2" falls through to the ordinary lookup
    // by name.
    if (storage != nullptr && index < LengthMember(obj)) {
      const RValue* slot = storage->FindMapSlot(int32_t(index));
      if (slot != nullptr) {
        *out = *slot;
      } else {
        bw::Value_InitUndefined(out);
      }
      return;
    }
  }
  Object_GetOwnDefault(obj, out, name);
}

void bw::Arguments_Put(VxObjectBase* obj, const RValue* value, const char* name, bool strict) {
  using bw::AllDigits;
  using bw::FirstPutHook;
  using bw::StorageOf;
  using bw::WriteMember;
  if (AllDigits(name)) {
    VxObjectBase* storage = StorageOf(obj);
    if (storage != nullptr) {
      const long index = std::strtol(name, nullptr, 10);
      // The element takes the attributes that came with the value, whereas ArrayObject_SetIndex
      // sets fixed ones.
      WriteMember(storage, int32_t(index), value, value->flags);
      return;
    }
  }
  // The put hook takes a modifiable value, so it gets a local copy and the caller's value stays
  // const.
  RValue v = *value;
  FirstPutHook(obj)(obj, name, &v, strict);
}

void bw::ArrayObject_Put(VxObjectBase* obj, const RValue* value, const char* name, bool strict) {
  using bw::AllDigits;
  using bw::FirstPutHook;
  using bw::StorageOf;
  if (AllDigits(name)) {
    // Parsed as a double so that a long digit string cannot overflow. "4294967296" is read
    // exactly, fails the INT32_MAX test and becomes an ordinary named member.
    const double index = std::strtod(name, nullptr);
    VxObjectBase* storage = StorageOf(obj);
    if (storage != nullptr && index >= 0 && index <= double(INT32_MAX) &&
        index == std::floor(index)) {
      ArrayObject_SetIndex(storage, int32_t(index), value);
      return;
    }
  }
  RValue v = *value;
  FirstPutHook(obj)(obj, name, &v, strict);
}

bool bw::ArrayObject_SetIndex(VxObjectBase* storage, int index, const RValue* value) {
  using bw::IsUnset;
  using bw::WriteMember;
  if (index < 0) return false;
  // The slot array is the storage object's members 0 .. length-1; slotCount is the length.
  const int32_t length = int32_t(storage->slotCount);
  // Elements skipped by the write are filled with undefined. With length 2 and index 5, elements
  // 2, 3 and 4 are filled and the length becomes 6.
  for (int32_t i = length; i < index; ++i) {
    RValue* slot = storage->GetOwnSlot(i);
    if (IsUnset(*slot)) bw::Value_InitUndefined(slot);
  }
  // The length only grows here. The sum is unsigned, so index INT32_MAX does not overflow.
  if (index >= length) storage->slotCount = uint32_t(index) + 1;
  WriteMember(storage, index, value, PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
  return true;
}

// False means that no member was found and out is untouched, so the caller can go on with another
// lookup. Only the object's own members are searched.
bool bw::ArrayObject_GetMember(const RValue* value, const RValue* key, RValue* out) {
  using bw::ClassIs;
  using bw::IsUnset;
  using bw::StorageOf;
  if ((value->kind & KIND_MASK) != KIND_OBJECT || value->obj == nullptr) return false;
  VxObjectBase* obj = value->obj;
  if (ClassIs(obj, "Array")) {
    if ((key->kind & KIND_MASK) == KIND_UNDEFINED) return false;
    VxObjectBase* storage = StorageOf(obj);
    // The key is converted before out is released, so the release cannot affect the index.
    const int32_t index = bw::RValue_ToInt32(key);
    bw::RValue_ReleaseIfRef(out);
    const RValue* slot = (storage != nullptr && index >= 0 && uint32_t(index) < storage->slotCount)
                             ? storage->FindMapSlot(index)
                             : nullptr;
    if (slot != nullptr && !IsUnset(*slot)) {
      bw::RValue_CopyInit(out, slot);
    } else {
      // An array index outside the length still returns true, with undefined as the element's
      // value.
      bw::Value_InitUndefined(out);
    }
    return true;
  }
  const char* name = bw::Value_StringText(key);
  if (name == nullptr) return false;
  const int32_t id = bw::Variable_FindId(name);
  const RValue* slot = id < 0 ? nullptr : obj->FindMapSlot(id);
  if (slot == nullptr || IsUnset(*slot)) return false;
  bw::RValue_ReleaseIfRef(out);
  bw::RValue_CopyInit(out, slot);
  return true;
}

int F_JS_ToPrimitive(RValue* out, const RValue* v, int hint) {
  const uint32_t k = v->kind & KIND_MASK;
  if (bw::IsPrimitiveKind(k)) {
    bw::RValue_ReleaseIfRef(out);
    out->kind = v->kind;
    out->flags = v->flags;
    out->i64 = v->i64;
    // The fields were copied raw, so the reference is taken afterwards for out to hold the value
    // in its own right.
    bw::RValue_TakeReferenceAlt3(out, v);
    return 0;
  }
  if (k == KIND_OBJECT && v->obj != nullptr) return bw::JS_DefaultValue(v->obj, out, hint);
  bw::Runtime_ReportError("unhandled type for F_JS_ToPrimitive (%d)", int(k));
  return 1;
}

int bw::JS_DefaultValue(VxObjectBase* obj, RValue* out, int hint) {
  using bw::ClassIs;
  using bw::ConversionNaN;
  using bw::TryMemberCall;
  // A "Date" object prefers its text unless the hint is 0, 7 or 10; other objects do so only for
  // the string hint.
  const bool stringFirst =
      hint == JS_HINT_STRING ||
      (ClassIs(obj, "Date") && hint != 0 && hint != 7 && hint != 10);
  if (stringFirst) {
    int r = TryMemberCall(obj, "toString", out);
    // Only 1, no usable answer, leads to the second method. Success and unwinding are passed
    // straight back.
    if (r != 1) return r;
    return TryMemberCall(obj, "valueOf", out);
  }
  const int r = TryMemberCall(obj, "valueOf", out);
  if (r != 1) return r;
  // When valueOf gives no primitive, the answer is NaN and counts as success; toString is not
  // tried on this path.
  bw::RValue_ReleaseIfRef(out);
  bw::RValue_InitReal(out, ConversionNaN());
  return 0;
}

// Returns 0 with the number in out, or a nonzero code when there is none. keepInteger matters only
// for hexadecimal text, which then stays an int64.
int bw::JS_ToNumber(RValue* out, const RValue* v, bool keepInteger) {
  using bw::StringToNumber;
  const uint32_t k = v->kind & KIND_MASK;
  switch (k) {
    case KIND_REAL:
    case KIND_BOOL:
      // A bool keeps its value in the real field, so it shares this case and gives 0 or 1.
      bw::RValue_InitReal(out, v->real);
      return 0;
    case KIND_INT32:
    case KIND_REF:
      bw::RValue_InitReal(out, double(v->i32));
      return 0;
    case KIND_INT64:
      bw::RValue_InitReal(out, double(v->i64));
      return 0;
    case KIND_NULL:
    case KIND_UNDEFINED:
      // Undefined converts to 0 here, as null does, and not to NaN.
      bw::RValue_InitReal(out, 0.0);
      return 0;
    case KIND_STRING:
      StringToNumber(out, bw::Value_StringText(v), keepInteger);
      return 0;
    case KIND_OBJECT: {
      if (v->obj == nullptr) return 1;
      if (v->obj->objectKind == OBJECT_KIND_INSTANCE) {
        auto instanceId = bw::Value_RuntimeHooks().instanceId;
        // An instance converts to its id without calling script methods; -4 is used when no id
        // hook is installed.
        bw::RValue_InitReal(out, double(instanceId != nullptr ? instanceId(v->obj) : -4));
        return 0;
      }
      RValue prim;
      bw::Value_InitUndefined(&prim);
      prim.flags = 0;
      const int r = F_JS_ToPrimitive(&prim, v, JS_HINT_NUMBER);
      if (r != 0) {
        bw::RValue_ReleaseIfRef(&prim);
        return r;
      }
      // The first step succeeded, so prim is a primitive and this recursion goes only one level
      // deep.
      const int r2 = JS_ToNumber(out, &prim, keepInteger);
      bw::RValue_ReleaseIfRef(&prim);
      return r2;
    }
    default:
      return 1;
  }
}

int bw::JS_ToString(RValue* out, const RValue* v) {
  using bw::NumberText;
  const uint32_t k = v->kind & KIND_MASK;
  switch (k) {
    case KIND_REAL:
      bw::RValue_InitString(out, NumberText(v->real).c_str());
      return 0;
    case KIND_INT32:
    case KIND_REF:
      bw::RValue_InitString(out, NumberText(double(v->i32)).c_str());
      return 0;
    case KIND_INT64:
      bw::RValue_InitString(out, NumberText(double(v->i64)).c_str());
      return 0;
    case KIND_STRING:
      // The string is shared by pointer and gains a reference. The old content of out is not
      // released, so out must not hold a reference on entry.
      out->kind = KIND_STRING;
      out->flags = 0;
      out->str = v->str;
      RValue_TakeReferenceAlt3(out, v);
      return 0;
    case KIND_UNDEFINED:
      bw::RValue_InitString(out, "undefined");
      return 0;
    case KIND_NULL:
      bw::RValue_InitString(out, "null");
      return 0;
    case KIND_BOOL:
      bw::RValue_InitString(out, v->real != 0.0 ? "true" : "false");
      return 0;
    case KIND_OBJECT: {
      if (v->obj == nullptr) {
        bw::RValue_InitString(out, "null");
        return 0;
      }
      RValue prim;
      bw::Value_InitUndefined(&prim);
      prim.flags = 0;
      const int r = F_JS_ToPrimitive(&prim, v, JS_HINT_STRING);
      if (r != 0) {
        bw::RValue_ReleaseIfRef(&prim);
        // A failure, such as 2 for unwinding, goes to the caller with out not written.
        return r;
      }
      const int r2 = JS_ToString(out, &prim);
      bw::RValue_ReleaseIfRef(&prim);
      return r2;
    }
    default:
      // Unknown kinds get a placeholder text and still report success.
      bw::RValue_InitString(out, "[[unknown]]");
      return 0;
  }
}

// Builds text such as "{ a : 1, b : 2 }" from the struct's own members, followed by the accessors
// on its prototypes. With no visible members the result is just the two braces with spaces between
// them.
void bw::Struct_ToString(RValue& result, CInstance* self, CInstance*, int, RValue*) {
  using bw::AppendMemberText;
  using bw::HiddenMember;
  using bw::IsUnset;
  VxObjectBase* obj = bw::Value_AsObject(self);
  StringBuilder sb = {nullptr, 0, 0};
  bw::Value_StringBuilderAppendText(&sb, "{ ");
  // The struct itself counts as being converted, so a member that refers back to it is caught.
  const bool added = obj != nullptr && !TextVisitSet_Contains(obj);
  if (added) TextVisitSet_Add(obj);
  bool first = true;
  auto emit = [&](const char* name, const RValue& value) {
    if (!first) bw::Value_StringBuilderAppendText(&sb, ", ");
    first = false;
    bw::Value_StringBuilderAppendText(&sb, name);
    bw::Value_StringBuilderAppendText(&sb, " : ");
    AppendMemberText(&sb, value);
  };
  if (obj != nullptr && obj->map != nullptr) {
    // The walk follows the table's entries, so the members come out in table order. Entries whose
    // hash is not positive are skipped, and so are unset slots, which deletion leaves behind.
    for (int32_t i = 0; i < obj->map->capacity; ++i) {
      const PropertyMapEntry& e = obj->map->entries[i];
      if (e.hash <= 0 || IsUnset(*e.slot)) continue;
      const char* name = bw::Variable_GetName(e.key);
      if (HiddenMember(e.key, name)) continue;
      emit(name, *e.slot);
    }
  }
  // Only accessor members are taken from prototypes, since they stand for values of this struct;
  // inherited methods such as toString stay out.
  for (VxObjectBase* p = obj ? obj->prototype : nullptr; p != nullptr; p = p->prototype) {
    if (p->map == nullptr) continue;
    for (int32_t i = 0; i < p->map->capacity; ++i) {
      const PropertyMapEntry& e = p->map->entries[i];
      if (e.hash <= 0) continue;
      const RValue& v = *e.slot;
      if ((v.kind & KIND_MASK) != KIND_OBJECT || v.obj == nullptr ||
          v.obj->objectKind != OBJECT_KIND_ACCESSOR)
        continue;
      const char* name = bw::Variable_GetName(e.key);
      if (name == nullptr || std::strncmp(name, "@@", 2) == 0) continue;
      // The accessor's value as the struct reads it (the getter runs with the struct as owner).
      RValue read;
      bw::Value_InitUndefined(&read);
      bw::RValue_CopyInit(&read, obj->GetVarSlotForRead(e.key));
      emit(name, read);
      bw::RValue_ReleaseIfRef(&read);
    }
  }
  // Without this removal, later conversions of the same struct would print the recursion warning.
  if (added) TextVisitSet_Remove(obj);
  bw::Value_StringBuilderAppendText(&sb, " }");
  // The result is replaced only once the text is complete, and the builder is freed after the
  // string has been made from it.
  bw::RValue_ReleaseIfRef(&result);
  bw::RValue_InitString(&result, sb.text);
  StringBuilder_Free(&sb);
}
