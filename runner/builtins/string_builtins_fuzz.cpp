// Fuzz target: arbitrary bytes (stray continuation bytes, cut-short sequences, any lead byte) go
// through every string built-in that walks characters, with positions and counts from the input.
// Every string result must hold exactly the bytes up to its terminator, and a few identities must
// hold: splitting and joining again gives the text back, replacing a substring by itself changes
// nothing, and found positions lie within the text. Result arrays belong to the collector, which
// runs every 256 inputs; run with -detect_leaks=0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runner/builtins/string_builtins.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/nursery.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/struct_making.h"

namespace {

RValue Text(const std::string& s) {
  RValue v;
  v.flags = 0;
  bw::RValue_InitString(&v, s.c_str());
  return v;
}
RValue Number(double d) {
  RValue v;
  v.flags = 0;
  bw::RValue_InitReal(&v, d);
  return v;
}

// The result of one call; a string result must be its bytes up to the terminator.
struct Result {
  RValue value;
  Result() {
    value.flags = 0;
    bw::Value_InitUndefined(&value);
  }
  ~Result() { bw::RValue_ReleaseIfRef(&value); }
  std::string text() const {
    const char* t = bw::Value_StringText(&value);
    return t != nullptr ? std::string(t, bw::Value_StringLength(value.str)) : std::string();
  }
};

void Call(Result& out, BuiltinRoutine fn, std::vector<RValue> args) {
  fn(out.value, nullptr, nullptr, static_cast<int>(args.size()), args.data());
  for (RValue& a : args) bw::RValue_ReleaseIfRef(&a);
  if (out.value.Kind() == KIND_STRING) {
    const char* t = bw::Value_StringText(&out.value);
    if (t == nullptr || std::strlen(t) != bw::Value_StringLength(out.value.str)) std::abort();
  }
  if (out.value.Kind() == KIND_ARRAY && out.value.arr != nullptr) {
    for (int32_t i = 0; i < out.value.arr->length; ++i) {
      const RValue& e = out.value.arr->elements[i];
      if (e.Kind() == KIND_STRING && std::strlen(bw::Value_StringText(&e)) != bw::Value_StringLength(e.str)) std::abort();
    }
  }
}

RValue& Ignore(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    bw::Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
    bw::Value_SetErrorReportingSuppressed(true);
    return true;
  }();
  (void)quiet;
  if (size < 4) return 0;
  const double position = static_cast<int8_t>(data[0]);
  const double count = static_cast<int8_t>(data[1]);
  const int32_t byte = data[2];
  // The rest is the text, the substring and the replacement, separated by zero bytes.
  std::vector<std::string> parts(3);
  size_t part = 0;
  for (size_t i = 3; i < size; ++i) {
    if (data[i] == 0) {
      if (part < 2) ++part;
      continue;
    }
    parts[part].push_back(static_cast<char>(data[i]));
  }
  const std::string& text = parts[0];
  const std::string& sub = parts[1];
  const std::string& replacement = parts[2];
  // Walking counts a stray continuation byte as a character while the character count skips it,
  // so positions in malformed texts are bounded by the byte length.
  const double length = static_cast<double>(text.size());

  for (BuiltinRoutine fn : {&string_length, &string_byte_length, &string_upper, &string_lower, &string_letters,
                            &string_digits, &string_lettersdigits, &string_hash_to_newline, &string_trim,
                            &string_trim_start, &string_trim_end}) {
    Result r;
    Call(r, fn, {Text(text)});
  }
  for (BuiltinRoutine fn : {&string_char_at, &string_ord_at, &string_byte_at}) {
    Result r;
    Call(r, fn, {Text(text), Number(position)});
  }
  for (BuiltinRoutine fn : {&string_copy, &string_delete}) {
    Result r;
    Call(r, fn, {Text(text), Number(position), Number(count)});
  }
  {
    Result r;
    Call(r, &string_set_byte_at, {Text(text), Number(position), Number(byte)});
    Result inserted;
    Call(inserted, &string_insert, {Text(sub), Text(text), Number(position)});
    Result repeated;
    Call(repeated, &string_repeat, {Text(sub), Number(static_cast<double>(byte % 8))});
  }
  for (BuiltinRoutine fn : {&string_pos, &string_last_pos, &string_count}) {
    Result r;
    Call(r, fn, {Text(sub), Text(text)});
    if (fn != &string_count && (r.value.real < 0 || r.value.real > length + 1)) std::abort();
  }
  for (BuiltinRoutine fn : {&string_pos_ext, &string_last_pos_ext}) {
    Result r;
    Call(r, fn, {Text(sub), Text(text), Number(position)});
    if (r.value.real < 0 || r.value.real > length + 1) std::abort();
  }
  {
    Result same;
    Call(same, &string_replace_all, {Text(text), Text(sub), Text(sub)});
    if (same.text() != text) std::abort();
    Result replaced;
    Call(replaced, &string_replace, {Text(text), Text(sub), Text(replacement)});
    Result all;
    Call(all, &string_replace_all, {Text(text), Text(sub), Text(replacement)});
  }
  {
    // Split then join with the same delimiter gives the text back.
    Result pieces;
    Call(pieces, &string_split, {Text(text), Text(sub)});
    if (pieces.value.Kind() != KIND_ARRAY) std::abort();
    RValue array;
    bw::RValue_CopyInit(&array, &pieces.value);
    Result joined;
    Call(joined, &string_join_ext, {Text(sub), array, Number(0), Number(1e9)});
    if (joined.text() != text) std::abort();
    RValue delimiters;
    delimiters.flags = 0;
    delimiters.kind = KIND_ARRAY;
    delimiters.arr = bw::ScriptArray_Create();
    bw::Value_ScriptArrayResize(delimiters.arr, 2);
    bw::RValue_InitString(&delimiters.arr->elements[0], sub.c_str());
    bw::RValue_InitString(&delimiters.arr->elements[1], replacement.c_str());
    RValue trimBy;
    bw::RValue_CopyInit(&trimBy, &delimiters);
    Result splitExt;
    Call(splitExt, &string_split_ext, {Text(text), delimiters, Number(byte & 1), Number(count)});
    Result trimmed;
    Call(trimmed, &string_trim, {Text(text), trimBy});
  }
  {
    RValue method;
    method.flags = 0;
    bw::RValue_InitMethod(&method, Ignore, nullptr);
    Result r;
    Call(r, &string_foreach, {Text(text), method, Number(position), Number(count)});
    Result formatted;
    Call(formatted, &bw::F_string, {Text(text), Text(sub), Number(position), Text(replacement)});
    Result number;
    Call(number, &string_format, {Number(position * 1.37), Number(count), Number(byte % 20)});
  }
  bw::Nursery_Reset();
  static int inputs = 0;
  if (++inputs % 256 == 0) bw::GC_CollectAll();
  return 0;
}
