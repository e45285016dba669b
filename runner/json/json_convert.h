#pragma once
// JSON conversion between script values and json-c objects.
//
// JSON has no NaN, infinities, 64-bit integers or references, so those travel as marker
// strings: "@@nan$$", "@@infinity$$", "@@-infinity$$", "@i64@<hex>$i64$" and "@ref <type>(<id>)".
// A 64-bit integer prints as a JSON int inside -2147483647..2147483646, else as a double when the
// double holds it exactly, else as its marker. Parsed ints above 2147483647 in magnitude become
// 64-bit integers, others reals.
//
// Conversions are recursive; containers being converted are remembered so a cycle converts to
// null. The replacer, reviver and plain-strings flag are process-wide and saved/restored around
// each built-in, so nested use (a replacer that stringifies) is safe; conversions that use them
// run on the main thread only.

#include <cstddef>
#include <cstdint>
#include <string>

#include "runner/value/heap/rvalue.h"

struct json_object;
class VxObjectBase;

namespace bw {

// The value as a new json-c object (null for JSON null); the key is what the replacer sees.
json_object* RValue_ToJSON(const char* key, const RValue* value);
// The object as a value in *out (which is overwritten without release).
void RValue_FromJSON(RValue* out, const char* key, json_object* object);
// json_parse's conversion without filters or reports: false with the last parse error set when
// the text does not parse; a null text gives true and undefined.
bool JSON_ParseText(RValue* out, const char* text);
// A struct's members as a new json-c object: own members before its prototypes', the first of
// a name wins, methods and unset members left out; members are read as a script reads them
// (accessors run).
json_object* Struct_ToJSONObject(VxObjectBase* obj);

// Under the data-structure lock: the map tree's JSON text in json-c's spaced form, replacing
// *outText (freed with std::free; the new text is std::malloc'd). Nothing for a missing map.
void DsMap_EncodeJSON(int32_t mapIndex, char** outText);
// A JSON object text into a new ds_map (negative index: returns its index) or into an existing
// one (returns -1). Text that is not an object gives -1 and changes nothing.
int32_t DsMap_DecodeJSON(const char* text, int32_t mapIndex);

}  // namespace bw

void json_encode(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void json_decode(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void json_stringify(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void json_parse(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);

namespace bw {

// Strict parsing refuses text after the value (on unless the game's options turn it off).
void Json_JSONSetStrictParsing(bool strict);
const std::string& Json_JSONLastParseError();
// json-c's plain form, or its pretty form (two-space indents); "null" for a null object.
std::string Json_JSONPrint(json_object* object, bool pretty);

// The pieces of a parsed value both readers make alike: a struct as a struct literal makes one;
// a JSON integer as a real, or a 64-bit integer outside -2147483647..2147483647; a string (text
// NUL-terminated at length) with its marker decoded when `markers`. Each overwrites *out.
void Json_JSONNewStruct(RValue* out);
void Json_JSONIntValue(RValue* out, int64_t v);
void Json_JSONStringValue(RValue* out, const char* text, size_t length, bool markers);
// JSON_ParseText by way of json-c's tree alone, which words the errors; for comparing readers.
bool Json_JSONParseTextThroughTree(RValue* out, const char* text);

}  // namespace bw
