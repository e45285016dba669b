// JSON conversion: values to json-c objects and back, the marker strings, and the parse rules.
#include "runner/json/json_convert.h"

#include <json-c/json.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "runner/ds/ds_access.h"
#include "runner/json/json_value_read.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// Conversion state; saved and restored by each built-in.
struct FilterState {
  // Both filters are borrowed: they are set by plain assignment from the caller's arguments and
  // never released here, so they must not outlive the built-in that set them.
  RValue replacer;
  RValue reviver;
  // When true, ValueFromJSON keeps texts such as "@@nan$$" as ordinary strings instead of decoding
  // them.
  bool plainStrings;
};
FilterState g_filters = {{{0}, 0, KIND_UNDEFINED}, {{0}, 0, KIND_UNDEFINED}, false};
bool g_strict = true;
// Written only when Parse fails. A later success leaves the old message in place, so read it only
// after a failure.
std::string g_lastError;

// Containers under conversion: a container met again converts to null. Arrays and structs are
// known by their address, ds maps and lists by their marked index.
using VisitKey = std::pair<const void*, int64_t>;
// Holds the path from the root to the current container, not everything seen so far. An array that
// appears twice side by side is therefore written twice; only one nested inside itself becomes
// null.
std::vector<VisitKey> g_visited;

VisitKey DsVisitKey(uint32_t mark, int32_t index) {
  // The mark in the upper half keeps map 3 apart from list 3. The index goes through uint32_t so
  // that a negative one cannot sign-extend over the mark. Address keys carry 0 as their second
  // part, and these carry a null pointer as their first.
  return {nullptr, static_cast<int64_t>(static_cast<uint64_t>(mark) << 32 | static_cast<uint32_t>(index))};
}

bool Visiting(const VisitKey& key) {
  return std::find(g_visited.begin(), g_visited.end(), key) != g_visited.end();
}
bool Visiting(const void* p) { return Visiting(VisitKey{p, 0}); }

struct VisitScope {
  explicit VisitScope(const VisitKey& key) { g_visited.push_back(key); }
  explicit VisitScope(const void* p) : VisitScope(VisitKey{p, 0}) {}
  // Removes the last entry without looking at it, so scopes must end in the reverse order of their
  // creation, as locals of the recursive calls do.
  ~VisitScope() { g_visited.pop_back(); }
};

class FilterScope {
 public:
  // Starts the new conversion with an empty path. A replacer that stringifies a container already
  // being converted outside thus gets its full contents, not null. The filters keep their outer
  // values until the built-in sets its own.
  FilterScope() : saved_(g_filters), savedVisits_(std::move(g_visited)) { g_visited.clear(); }
  ~FilterScope() {
    g_filters = saved_;
    g_visited = std::move(savedVisits_);
  }

 private:
  FilterState saved_;
  std::vector<VisitKey> savedVisits_;
};

bool IsCallable(const RValue& v) {
  // Undefined and unset are ruled out before the callable test. A filter argument that is not
  // callable is ignored without a report.
  return v.Kind() != KIND_UNDEFINED && v.Kind() != KIND_UNSET && RValue_IsCallableRef(&v);
}

// Calls filter(key, value) and replaces value with the result.
void ApplyFilter(const RValue& filter, const char* key, RValue* value) {
  RValue args[2];
  args[0].flags = args[1].flags = 0;
  RValue_InitString(&args[0], key ? key : "");
  // The filter gets its own copy of the value, released after the call along with the key string.
  RValue_CopyInit(&args[1], value);
  RValue result;
  result.flags = 0;
  // The result starts as undefined, so a filter that writes no result turns the value into
  // undefined.
  Value_InitUndefined(&result);
  Method_Invoke(static_cast<CInstance*>(nullptr), &result, &filter, 2, args);
  RValue_ReleaseIfRef(&args[0]);
  RValue_ReleaseIfRef(&args[1]);
  // The old value is released before the result's bits are moved in. The result is not released
  // afterwards, because its reference now belongs to *value.
  RValue_ReleaseIfRef(value);
  *value = result;
}

json_object* Int64ToJSON(int64_t v) {
  // The bounds are narrower than int32_t at both ends: 2147483647 and -2147483648 go on to the
  // double branch.
  if (v >= -2147483647LL && v <= 2147483646LL) return json_object_new_int(static_cast<int32_t>(v));
  double d = static_cast<double>(v);
  // The double must hold the integer exactly; 2^63 itself does not convert back.
  if (d >= -9223372036854775808.0 && d < 9223372036854775808.0 && static_cast<int64_t>(d) == v)
    return json_object_new_double(d);
  char text[48];
  // 9007199254740993 (2^53 + 1) rounds to 9007199254740992 as a double, fails the test above and
  // is written as "@i64@20000000000001$i64$". Negative values are written as their 64-bit two's
  // complement pattern.
  std::snprintf(text, sizeof text, "@i64@%" PRIx64 "$i64$", static_cast<uint64_t>(v));
  return json_object_new_string(text);
}

json_object* RefToJSON(int64_t payload) {
  uint32_t type = Value_RefTypeCode(payload);
  int32_t index = Value_RefIndex(payload);
  std::string text = "@ref ";
  text += HandleType_Name(type);
  // The top byte of the type code selects how the target is named: family 0x01 by asset name,
  // 0x02, 0x04 and 0x08 by index. Other families write the type name alone, without parentheses.
  uint32_t family = type >> 24;
  if (family == 0x01) {
    const bw::RuntimeHooks& hooks = Value_RuntimeHooks();
    // Assets are written by name because RefFromText looks them up by name again. Without the hook
    // or a name, "-1" stands in.
    const char* name = hooks.assetGetName != nullptr
                           ? hooks.assetGetName(index, static_cast<int32_t>(type & 0xFFFFFF))
                           : nullptr;
    text += "(";
    text += name ? name : "-1";
    text += ")";
  } else if (family == 0x02 || family == 0x04 || family == 0x08) {
    text += "(" + std::to_string(index) + ")";
  }
  return json_object_new_string(text.c_str());
}

json_object* ValueToJSON(const char* key, const RValue* source);

// A map of the ds_map table as a JSON object of its entries in bucket order; null for a missing
// map or one already being converted.
json_object* DsMapToJSON(int32_t index) {
  // Nested containers reach this function again through ValueToJSON while the hold is still in
  // place, so Hold must allow nesting on one thread.
  bw::ds_access::Hold hold;
  const VisitKey self = DsVisitKey(bw::ds_access::kMarkMap, index);
  if (!bw::ds_access::MapExists(index) || Visiting(self)) return nullptr;
  VisitScope visit(self);
  json_object* json = json_object_new_object();
  bw::ds_access::MapForEach(
      index,
      [](void* user, const RValue* k, const RValue* value) {
        const std::string key = k->Kind() == KIND_STRING ? (Value_StringText(k) ? Value_StringText(k) : "")
                                                         : Value_Text(*k);
        // json-c takes ownership of the converted value. Adding a name that exists replaces its
        // value, so when two map keys have the same text, the later one in bucket order wins.
        json_object_object_add(static_cast<json_object*>(user), key.c_str(),
                               ValueToJSON(key.c_str(), value));
      },
      json);
  return json;
}

json_object* DsListToJSON(int32_t index) {
  bw::ds_access::Hold hold;
  const VisitKey self = DsVisitKey(bw::ds_access::kMarkList, index);
  if (!bw::ds_access::ListExists(index) || Visiting(self)) return nullptr;
  VisitScope visit(self);
  json_object* json = json_object_new_array();
  bw::ds_access::ListForEach(
      index,
      [](void* user, int32_t i, const RValue* value) {
        // The replacer sees a list element under its decimal index as text, "0" for the first, as
        // it does for array elements.
        const std::string key = std::to_string(i);
        json_object_array_add(static_cast<json_object*>(user), ValueToJSON(key.c_str(), value));
      },
      json);
  return json;
}

// Works on a copy, so a replacer's result never changes the source. The replacer runs before the
// value is taken apart: it sees a container first and then the members of whatever it returned.
// The caller owns the returned object; null stands for JSON null.
json_object* ValueToJSON(const char* key, const RValue* source) {
  RValue value;
  value.flags = 0;
  RValue_CopyInit(&value, source);
  if (IsCallable(g_filters.replacer)) ApplyFilter(g_filters.replacer, key, &value);
  json_object* out = nullptr;
  // A marked value names a nested container by index: a number, or the reference that
  // ds_map_add_map and its kin mark as it was passed.
  if ((bw::Value_KindIsNumberLike(value.Kind()) || value.Kind() == KIND_REF) &&
      (value.kind & (bw::ds_access::kMarkMap | bw::ds_access::kMarkList)) != 0) {
    RValue plain = value;
    // The mark bits are cleared so that the conversion to an index sees an ordinary number or
    // reference. The unstripped value is still needed below to choose between map and list.
    plain.kind &= KIND_MASK;
    const int32_t index = RValue_ToInt32(&plain);
    out = (value.kind & bw::ds_access::kMarkMap) != 0 ? DsMapToJSON(index) : DsListToJSON(index);
    RValue_ReleaseIfRef(&value);
    return out;
  }
  switch (value.Kind()) {
    case KIND_REAL:
      // NaN and the infinities must be caught here, because JSON numbers cannot express them.
      if (std::isnan(value.real))
        out = json_object_new_string("@@nan$$");
      else if (std::isinf(value.real))
        out = json_object_new_string(value.real > 0 ? "@@infinity$$" : "@@-infinity$$");
      else
        out = json_object_new_double(value.real);
      break;
    case KIND_STRING: {
      const char* text = Value_StringText(&value);
      out = json_object_new_string_len(text ? text : "",
                                       text ? static_cast<int>(Value_StringLength(value.str)) : 0);
      break;
    }
    case KIND_ARRAY: {
      ScriptArray* array = value.arr;
      // An array already on the path leaves out null, which ends the cycle.
      if (array && Visiting(array)) break;
      out = json_object_new_array();
      // A value of array kind without an array behind it is written as an empty array, not as
      // null.
      if (!array) break;
      VisitScope visit(array);
      for (int32_t i = 0; i < array->length; ++i) {
        std::string index = std::to_string(i);
        // Re-read the element each time: a replacer may have changed the array.
        const RValue* element = i < array->length ? &array->elements[i] : nullptr;
        json_object_array_add(out, element ? ValueToJSON(index.c_str(), element) : nullptr);
      }
      break;
    }
    case KIND_PTR:
      if (value.ptr) {
        char text[32];
        std::snprintf(text, sizeof text, "%p", value.ptr);
        out = json_object_new_string(text);
      }
      break;
    case KIND_OBJECT:
      // The struct is put on the path before its members are read, so a member that leads back to
      // it becomes null.
      if (value.obj && !Visiting(value.obj)) {
        VisitScope visit(value.obj);
        out = Struct_ToJSONObject(value.obj);
      }
      break;
    case KIND_INT32:
      out = json_object_new_int(value.i32);
      break;
    case KIND_INT64:
      out = Int64ToJSON(value.i64);
      break;
    case KIND_BOOL:
      // The payload of a bool is read from the real field, not from an integer one.
      out = json_object_new_boolean(value.real != 0.0);
      break;
    case KIND_REF:
      out = RefToJSON(value.i64);
      break;
    default:  // undefined, null and the kinds JSON has no form for
      break;
  }
  RValue_ReleaseIfRef(&value);
  return out;
}

// ---- JSON to values ----

// A plain struct as a struct literal makes one, with the plain class name.
void NewPlainStruct(RValue* out) {
  out->flags = 0;
  RValue_InitNewStruct(out);
  out->obj->className = "___struct___";
}

bool EndsWith(const char* text, size_t length, const char* tail) {
  size_t n = std::strlen(tail);
  // The length is compared first, so that the pointer to the tail never falls before the start of
  // the text.
  return length >= n && std::memcmp(text + length - n, tail, n) == 0;
}

// Reads what follows "@ref ", in the form type(id). The output starts as undefined and stays so
// when the parenthesis is missing, the type name is unknown, or the type's family is none of those
// handled below.
void RefFromText(RValue* out, const char* text) {
  Value_InitUndefined(out);
  const char* open = std::strchr(text, '(');
  if (!open) return;
  std::string typeName(text, static_cast<size_t>(open - text));
  int64_t type = HandleType_FromName(typeName.c_str());
  if (type < 0) return;
  // Without a closing parenthesis, the rest of the text is taken as the id.
  const char* close = std::strchr(open + 1, ')');
  std::string id = close ? std::string(open + 1, static_cast<size_t>(close - open - 1))
                         : std::string(open + 1);
  uint32_t code = static_cast<uint32_t>(type);
  uint32_t family = code >> 24;
  if (family == 0x01) {
    int32_t assetType = -1;
    const bw::RuntimeHooks& hooks = Value_RuntimeHooks();
    int32_t index = hooks.assetFindByName != nullptr ? hooks.assetFindByName(id.c_str(), &assetType) : -1;
    // The name must belong to an asset of the type the marker states. A missing asset or one of
    // another type still gives a reference of the stated type, with index -1.
    bool valid = index >= 0 && assetType == static_cast<int32_t>(code & 0xFFFFFF);
    Value_InitRef(out, code, valid ? index : -1);
  } else if (family == 0x02 || family == 0x04 || family == 0x08) {
    char* end = nullptr;
    long long index = std::strtoll(id.c_str(), &end, 10);
    // Unlike an asset, a handle is restored only if the index has digits, fits 32 bits and is
    // currently valid for its type. Otherwise the value stays undefined.
    if (end != id.c_str() && index >= INT32_MIN && index <= INT32_MAX &&
        bw::ds_access::HandleIsValid(code, static_cast<int32_t>(index)))
      Value_InitRef(out, code, static_cast<int32_t>(index));
  }
}

void StringFromJSON(RValue* out, json_object* object, bool markers) {
  Json_JSONStringValue(out, json_object_get_string(object), static_cast<size_t>(json_object_get_string_len(object)),
                       markers);
}

}  // namespace
}  // namespace bw

void bw::Json_JSONNewStruct(RValue* out) { NewPlainStruct(out); }

void bw::Json_JSONIntValue(RValue* out, int64_t v) {
  // 2147483647 and -2147483647 still become reals, while -2147483648 is already a 64-bit integer.
  if (v > 2147483647LL || v < -2147483647LL)
    bw::RValue_InitInt64(out, v);
  else
    bw::RValue_InitReal(out, static_cast<double>(v));
}

void bw::Json_JSONStringValue(RValue* out, const char* text, size_t length, bool markers) {
  // The length is tested before the first character is read. Texts that do not begin with '@' skip
  // the marker comparisons.
  if (!markers || length == 0 || text[0] != '@') {
    Value_RValueInitStringBytes(out, text, static_cast<uint32_t>(length));
    return;
  }
  if (std::strncmp(text, "@ref ", 5) == 0) {
    RefFromText(out, text + 5);
  } else if (std::strcmp(text, "@@nan$$") == 0) {
    bw::RValue_InitReal(out, std::nan(""));
  } else if (std::strcmp(text, "@@infinity$$") == 0) {
    bw::RValue_InitReal(out, INFINITY);
  } else if (std::strcmp(text, "@@-infinity$$") == 0) {
    // Prefix and suffix take five characters each, so a length above 10 guarantees something
    // between them and stops the two from overlapping.
    bw::RValue_InitReal(out, -INFINITY);
  } else if (length > 10 && std::strncmp(text, "@i64@", 5) == 0 &&
             EndsWith(text, length, "$i64$")) {
    // Parsed as unsigned so that all 64 bits survive: "@i64@ffffffffffffffff$i64$" gives -1. The
    // conversion stops by itself at the '$'.
    bw::RValue_InitInt64(out, static_cast<int64_t>(std::strtoull(text + 5, nullptr, 16)));
  } else {
    // Text that begins with '@' but matches no marker is kept unchanged as a string.
    Value_RValueInitStringBytes(out, text, static_cast<uint32_t>(length));
  }
}

namespace bw {
namespace {

// Builds the value from the leaves up: each member or element is converted, and revived, before it
// is stored in its container. The reviver therefore sees a container only when it is complete, the
// root last of all. *out is overwritten without release, so it must not own a value on entry.
void ValueFromJSON(RValue* out, const char* key, json_object* object) {
  out->flags = 0;
  Value_InitUndefined(out);
  switch (object ? json_object_get_type(object) : json_type_null) {
    case json_type_null:
      break;
    case json_type_boolean:
      RValue_InitBool(out, json_object_get_boolean(object) ? 1 : 0);
      break;
    case json_type_double:
      RValue_InitReal(out, json_object_get_double(object));
      break;
    case json_type_int:
      Json_JSONIntValue(out, json_object_get_int64(object));
      break;
    case json_type_object: {
      NewPlainStruct(out);
      json_object_object_foreach(object, name, member) {
        RValue v;
        ValueFromJSON(&v, name, member);
        VxObjectBase::SetValue(out->obj, name, &v, 0);
        RValue_ReleaseIfRef(&v);
      }
      break;
    }
    case json_type_array: {
      size_t n = json_object_array_length(object);
      // Last element first, so the array takes its full length at once.
      for (size_t i = n; i-- > 0;) {
        std::string index = std::to_string(i);
        RValue v;
        ValueFromJSON(&v, index.c_str(), json_object_array_get_idx(object, i));
        // *out is still undefined at the first store, which must turn it into an array.
        RValue_SetIndexed(out, &v, nullptr, static_cast<int32_t>(i));
        RValue_ReleaseIfRef(&v);
      }
      // With no elements the loop stores nothing, so the empty array has to be made explicitly;
      // otherwise [] would come out as undefined.
      if (n == 0) {
        ScriptArray* empty = ScriptArray_Create();
        out->arr = empty;
        out->kind = KIND_ARRAY;
      }
      break;
    }
    case json_type_string:
      StringFromJSON(out, object, !g_filters.plainStrings);
      break;
  }
  // Runs for JSON null as well, since that case only leaves the switch with *out undefined.
  if (IsCallable(g_filters.reviver)) ApplyFilter(g_filters.reviver, key, out);
}

// ---- JSON to ds_map trees ----

void DsValueFromJSON(RValue* out, json_object* object);

// A new ds_map holding the object's members; its index.
int32_t DsMapFromJSON(json_object* object);

int32_t DsListFromJSON(json_object* array) {
  const int32_t index = bw::ds_access::ListCreate();
  const size_t n = json_object_array_length(array);
  for (size_t i = 0; i < n; ++i) {
    RValue v;
    DsValueFromJSON(&v, json_object_array_get_idx(array, i));
    bw::ds_access::ListAdd(index, &v);
    RValue_ReleaseIfRef(&v);
  }
  return index;
}

// One member or element: nested objects and arrays become marked maps and lists, numbers reals
// (ints read as 32-bit), texts with their markers decoded.
void DsValueFromJSON(RValue* out, json_object* object) {
  out->flags = 0;
  Value_InitUndefined(out);
  switch (object != nullptr ? json_object_get_type(object) : json_type_null) {
    case json_type_null:
      break;
    case json_type_object:
      // The new map's index is stored as a real, and the mark bit on the kind is what tells it
      // from a plain number. ValueToJSON tests the same bit when it writes the tree back.
      RValue_InitReal(out, DsMapFromJSON(object));
      out->kind |= bw::ds_access::kMarkMap;
      break;
    case json_type_array:
      RValue_InitReal(out, DsListFromJSON(object));
      out->kind |= bw::ds_access::kMarkList;
      break;
    case json_type_boolean:
      RValue_InitReal(out, json_object_get_boolean(object) ? 1.0 : 0.0);
      break;
    case json_type_double:
      RValue_InitReal(out, json_object_get_double(object));
      break;
    case json_type_int:
      // json-c clamps to the 32-bit range here: 3000000000 becomes 2147483647, whereas json_parse
      // would give a 64-bit integer.
      RValue_InitReal(out, json_object_get_int(object));
      break;
    case json_type_string:
      StringFromJSON(out, object, true);
      break;
  }
}

// Adds the members to a map that may already have entries. json-c has already reduced repeated
// names within the text to their last value, so the clash handled below is with a key the map held
// before.
void DsMapAddMembers(int32_t map, json_object* object) {
  json_object_object_foreach(object, name, member) {
    RValue key, v;
    key.flags = 0;
    RValue_InitString(&key, name);
    DsValueFromJSON(&v, member);
    if (!bw::ds_access::MapAdd(map, &key, &v)) {
      // A repeated key keeps its first value; a container made for the dropped one goes too.
      if (v.Kind() == KIND_REAL && (v.kind & bw::ds_access::kMarkMap) != 0)
        bw::ds_access::MapDestroy(static_cast<int32_t>(v.real));
      if (v.Kind() == KIND_REAL && (v.kind & bw::ds_access::kMarkList) != 0)
        bw::ds_access::ListDestroy(static_cast<int32_t>(v.real));
    }
    RValue_ReleaseIfRef(&key);
    RValue_ReleaseIfRef(&v);
  }
}

int32_t DsMapFromJSON(json_object* object) {
  const int32_t index = bw::ds_access::MapCreate();
  DsMapAddMembers(index, object);
  return index;
}

// Parses the whole text; false with g_lastError set on failure.
bool Parse(const char* text, json_object** result) {
  *result = nullptr;
  json_tokener* tok = json_tokener_new();
  int length = static_cast<int>(std::strlen(text));
  // The NUL goes in too: it ends a number or word at the end of the text, and a text that stops
  // inside a value fails instead of waiting for more.
  json_object* object = json_tokener_parse_ex(tok, text, length + 1);
  // Read before the tokener is freed. A null object alone does not mean failure, since json-c also
  // returns null for the valid text "null".
  json_tokener_error error = json_tokener_get_error(tok);
  bool ok = true;
  if (object) {
    size_t offset = json_tokener_get_parse_end(tok);
    // The terminating NUL was part of the input, so the offset is limited to the text's own length
    // before it is used to look at the rest.
    const char* rest = text + std::min(offset, static_cast<size_t>(length));
    while (*rest == ' ' || *rest == '\t' || *rest == '\n' || *rest == '\r') ++rest;
    // Only white space may follow the value in strict mode. Otherwise the remaining text is
    // ignored and the parsed value is kept.
    if (g_strict && *rest) {
      g_lastError = "extra characters at the end of JSON";
      // The object parsed so far belongs to this function and has to be dropped, because the
      // caller gets null on failure.
      json_object_put(object);
      object = nullptr;
      ok = false;
    }
  } else if (error != json_tokener_success) {
    g_lastError = json_tokener_error_desc(error);
    ok = false;
  }
  json_tokener_free(tok);
  *result = object;
  // True with a null result means the text was JSON null, so callers check both. A non-null object
  // is the caller's to release with json_object_put.
  return ok;
}

}  // namespace
}  // namespace bw

json_object* bw::RValue_ToJSON(const char* key, const RValue* value) {
  return bw::ValueToJSON(key, value);
}

void bw::RValue_FromJSON(RValue* out, const char* key, json_object* object) {
  bw::ValueFromJSON(out, key, object);
}

namespace bw {
namespace {

bool ParseText(RValue* out, const char* text, bool direct) {
  out->flags = 0;
  bw::Value_InitUndefined(out);
  if (!text) return true;
  // The direct reader is tried first. If it declines, the text goes through json-c, which either
  // yields the value or supplies the error message.
  if (direct && Json_ValueReadPlain(text, std::strlen(text), true, out)) return true;
  FilterScope scope;
  // Resets all three settings, so that a call made while a json_parse is running does not pick up
  // its reviver or its plain-strings flag.
  g_filters.plainStrings = false;
  bw::Value_InitUndefined(&g_filters.replacer);
  bw::Value_InitUndefined(&g_filters.reviver);
  json_object* object = nullptr;
  if (!Parse(text, &object)) return false;
  if (object) {
    ValueFromJSON(out, "", object);
    json_object_put(object);
  }
  return true;
}

}  // namespace
}  // namespace bw

bool bw::JSON_ParseText(RValue* out, const char* text) { return bw::ParseText(out, text, true); }

bool bw::Json_JSONParseTextThroughTree(RValue* out, const char* text) { return bw::ParseText(out, text, false); }

namespace bw {

void Json_JSONSetStrictParsing(bool strict) { bw::g_strict = strict; }
const std::string& Json_JSONLastParseError() { return bw::g_lastError; }

std::string Json_JSONPrint(json_object* object, bool pretty) {
  if (!object) return "null";
  // json-c keeps the returned text inside the object. The std::string copy made here lets callers
  // release the object straight away.
  return json_object_to_json_string_ext(object,
                                        pretty ? JSON_C_TO_STRING_PRETTY : JSON_C_TO_STRING_PLAIN);
}

}  // namespace bw

void json_stringify(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  (void)self, (void)other;
  if (argc < 1) {
    bw::Runtime_ReportErrorText("json_stringify expects a parameter");
    return;
  }
  bool pretty = argc > 1 && bw::Arg_GetBool(args, 1);
  bw::FilterScope scope;
  // FilterScope leaves the outer replacer in place, so without this reset a nested json_stringify
  // without a third argument would apply it.
  bw::Value_InitUndefined(&bw::g_filters.replacer);
  if (argc > 2) bw::g_filters.replacer = args[2];  // borrowed for the call
  // The root is converted under the empty key, which is the first key a replacer sees.
  json_object* object = bw::ValueToJSON("", &args[0]);
  std::string text = bw::Json_JSONPrint(object, pretty);
  json_object_put(object);
  bw::RValue_AssignString(&result, text.c_str());
}

void json_parse(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  (void)self, (void)other;
  if (argc < 1 || args[0].Kind() != KIND_STRING) {
    bw::Runtime_ReportErrorText("json_parse : expects a string argument");
    return;
  }
  bw::FilterScope scope;
  bw::Value_InitUndefined(&bw::g_filters.reviver);
  if (argc > 1) bw::g_filters.reviver = args[1];
  bw::g_filters.plainStrings = argc > 2 && bw::Arg_GetBool(args, 2);
  json_object* object = nullptr;
  const char* text = bw::Value_StringText(&args[0]);
  // Plain JSON is read straight into values unless a reviver must see each one.
  RValue direct;
  // The marker flag is the inverse of plainStrings, so both readers treat marker strings alike.
  if (text != nullptr && !bw::IsCallable(bw::g_filters.reviver) &&
      bw::Json_ValueReadPlain(text, std::strlen(text), !bw::g_filters.plainStrings, &direct)) {
    bw::RValue_ReleaseIfRef(&result);
    // Hands the value over without copying, so direct must not be released afterwards.
    result = direct;
    return;
  }
  if (!bw::Parse(text ? text : "", &object)) {
    bw::Runtime_ReportError("JSON parse error : %s", bw::g_lastError.c_str());
    return;
  }
  // For the text "null", object is null and result is left as it was on entry.
  if (object) {
    RValue value;
    bw::ValueFromJSON(&value, "", object);
    json_object_put(object);
    bw::RValue_ReleaseIfRef(&result);
    result = value;
  }
}

namespace bw {
void Json_ParseToValue(const char* text, RValue* out) {
  // A failed parse and the text "null" both end as undefined, so the caller cannot tell them apart
  // from *out.
  if (!JSON_ParseText(out, text)) {
    out->flags = 0;
    Value_InitUndefined(out);
  }
}
}  // namespace bw

void bw::DsMap_EncodeJSON(int32_t mapIndex, char** outText) {
  // Taken before the existence test, so that the test and the conversion happen under the same
  // hold.
  bw::ds_access::Hold hold;
  if (!bw::ds_access::MapExists(mapIndex)) return;
  bw::FilterScope scope;
  bw::Value_InitUndefined(&bw::g_filters.replacer);
  json_object* object = bw::DsMapToJSON(mapIndex);
  const char* text = json_object_to_json_string_ext(object, JSON_C_TO_STRING_SPACED);
  // The text belongs to the json-c object, so it is copied before the object is released. strdup
  // allocates with malloc, which matches the std::free used on *outText.
  char* copy = strdup(text != nullptr ? text : "null");
  json_object_put(object);
  std::free(*outText);
  *outText = copy;
}

int32_t bw::DsMap_DecodeJSON(const char* text, int32_t mapIndex) {
  json_object* object = nullptr;
  bw::FilterScope scope;
  if (text == nullptr || !bw::Parse(text, &object) || object == nullptr) return -1;
  // Stays -1 when an existing map is filled, so -1 alone does not tell success from failure.
  int32_t result = -1;
  if (json_object_get_type(object) == json_type_object) {
    // Parsing touches no ds containers, so the hold is taken only once the text has proved to be
    // an object.
    bw::ds_access::Hold hold;
    if (mapIndex < 0) {
      result = bw::DsMapFromJSON(object);
    } else if (bw::ds_access::MapExists(mapIndex)) {
      bw::DsMapAddMembers(mapIndex, object);
    }
  }
  json_object_put(object);
  return result;
}

void json_encode(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  (void)self, (void)other;
  const int32_t index = argc > 0 ? bw::Arg_GetInt32(args, 0) : -1;
  const bool pretty = argc > 1 && bw::Arg_GetBool(args, 1);
  // Remains empty when the map does not exist, so the result is then "" and not "null".
  std::string text;
  {
    bw::ds_access::Hold hold;
    if (bw::ds_access::MapExists(index)) {
      bw::FilterScope scope;
      bw::Value_InitUndefined(&bw::g_filters.replacer);
      json_object* object = bw::DsMapToJSON(index);
      text = bw::Json_JSONPrint(object, pretty);
      json_object_put(object);
    }
  }
  bw::RValue_AssignString(&result, text.c_str());
}

void json_decode(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  (void)self, (void)other;
  int32_t index = -1;
  const bool isText = argc > 0 && args[0].Kind() == KIND_STRING;
  const char* text = isText ? bw::Value_StringText(&args[0]) : nullptr;
  json_object* object = nullptr;
  bool parsed = false;
  {
    // The scope covers only the parse, because the ds_map conversion below reads none of the
    // filter settings.
    bw::FilterScope scope;
    parsed = isText && bw::Parse(text != nullptr ? text : "", &object);
  }
  bw::ds_access::Hold hold;
  if (parsed && object != nullptr && json_object_get_type(object) == json_type_object) {
    index = bw::DsMapFromJSON(object);
  } else {
    // Anything but an object: a map whose "default" entry holds the parsed value, else the text
    // itself, else the argument's number.
    index = bw::ds_access::MapCreate();
    RValue value;
    value.flags = 0;
    // "[1,2]" gives a map whose "default" entry is a marked list, and "5" gives 5.0. For the text
    // "null", object is null and the entry is undefined.
    if (parsed) {
      bw::DsValueFromJSON(&value, object);
    } else if (isText) {
      bw::RValue_InitString(&value, text != nullptr ? text : "");
    } else {
      bw::RValue_InitReal(&value, argc > 0 ? bw::RValue_ToReal(&args[0]) : 0.0);
    }
    RValue key;
    key.flags = 0;
    bw::RValue_InitString(&key, "default");
    if (!bw::ds_access::MapAdd(index, &key, &value)) index = -1;
    bw::RValue_ReleaseIfRef(&key);
    bw::RValue_ReleaseIfRef(&value);
  }
  if (object != nullptr) json_object_put(object);
  bw::RValue_ReleaseIfRef(&result);
  // The map is returned as a reference, not as a bare number. The top byte of the type code is
  // 0x02, one of the families RefToJSON writes with a numeric index.
  bw::Value_InitRef(&result, 0x2000002u, index);
}
