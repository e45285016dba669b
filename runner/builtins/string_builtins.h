#pragma once
// The string built-ins of the math group, as three runs of its registration table. Each list calls
// X(name, argc) in registration order with the registered argument count (-1 variadic); each
// routine is named for its built-in, but `string`'s, which is bw::F_string (a routine named string
// would be a namesake of std::string), listed as XN(text, routine, argc).
//   STRING_CONVERSION_BUILTINS: `string`, between `bool` and `int64`
//   STRING_FORMAT_BUILTINS:     `string_format`, between `handle_parse` and `chr`
//   STRING_BUILTINS:            `string_length` .. `string_foreach`, after `ord`
//
// Conventions every one of them follows: texts are NUL-terminated UTF-8 whose characters take
// their byte length from the first byte alone (string_text_walk.h), positions are 1-based
// characters, text arguments go through Arg_GetString, and every result is a new string.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

#define STRING_CONVERSION_BUILTINS(X, XN) XN("string", F_string, -1)
#define STRING_FORMAT_BUILTINS(X) X(string_format, 3)
#define STRING_BUILTINS(X)                                                                        \
  X(string_length, 1) X(string_pos, 2) X(string_pos_ext, 3) X(string_last_pos, 2)                 \
  X(string_last_pos_ext, 3) X(string_copy, 3) X(string_char_at, 2) X(string_ord_at, 2)            \
  X(string_byte_length, 1) X(string_byte_at, 2) X(string_set_byte_at, 3) X(string_delete, 3)      \
  X(string_insert, 3) X(string_lower, 1) X(string_upper, 1) X(string_repeat, 2)                   \
  X(string_letters, 1) X(string_digits, 1) X(string_lettersdigits, 1) X(string_replace, 3)        \
  X(string_replace_all, 3) X(string_count, 2) X(string_hash_to_newline, 1) X(string_ext, 2)       \
  X(string_trim_start, 1) X(string_trim_end, 1) X(string_trim, 1) X(string_starts_with, 2)        \
  X(string_ends_with, 2) X(string_split, -1) X(string_split_ext, -1) X(string_join, -1)           \
  X(string_join_ext, -1) X(string_concat, -1) X(string_concat_ext, -1) X(string_foreach, -1)

#define STRING_DECLARE_BUILTIN(name, argc) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc_, RValue* args);
namespace bw {
void F_string(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw
STRING_FORMAT_BUILTINS(STRING_DECLARE_BUILTIN)
STRING_BUILTINS(STRING_DECLARE_BUILTIN)
#undef STRING_DECLARE_BUILTIN

namespace bw {
// The text of `format` with each placeholder "{i}" (i below count) replaced by texts[i]; a new
// memory-manager text (MemoryManager::Free). A null format gives empty text.
char* String_FormatPlaceholders(const char* format, const char* const* texts, int32_t count);

// The byte offset after the prefix that the array's strings strip from `text`, or -1 when an
// element is not a string.
int32_t String_TrimStartByStrings(const char* text, const ScriptArray* strings);
// The byte length left after the suffix that the array's strings strip from the first `length`
// bytes of `text`, never below `floor`; or -1 when an element is not a string.
int32_t String_TrimEndByStrings(const char* text, int32_t length, int32_t floor,
                                        const ScriptArray* strings);

// Typed entry point of compiled scripts: string_byte_at on a plain text (an empty or null text
// gives 0).
double Direct_string_byte_at(const char* text, int32_t position);
}  // namespace bw
