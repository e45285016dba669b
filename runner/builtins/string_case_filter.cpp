// Case conversion and character filters over script texts, character by character.

#include <cwctype>

#include "runner/builtins/string_builtins.h"
#include "runner/builtins/string_results.h"
#include "runner/base/string_text_walk.h"
#include "runner/base/utf8_text.h"
#include "runner/value/entry/arg_readers.h"

namespace bw {
namespace {

// Each character whose code point (up to U+FFFF) the current locale classes as lower (or upper)
// case becomes its upper (or lower) case mapping, written with as many bytes as it needs.
void ConvertCase(RValue& result, const char* text, bool toUpper) {
  ScopedBuilder out;
  const size_t length = std::strlen(text);
  StringBuilder_Reserve(&out.sb, static_cast<int32_t>(length));
  for (const char* p = text; *p != 0;) {
    const char* next = Base_Utf8Step(p);
    // A character cut short by the end of the text, or a malformed one that decodes to U+0000,
    // keeps its bytes: writing U+0000 would put a terminator inside the result.
    if (!Base_Utf8IsWhole(p) || Base_Utf8DecodeBounded(p) == 0) {
      out.Append(p, static_cast<size_t>(next - p));
      p = next;
      continue;
    }
    uint32_t cp = Base_Utf8DecodeBounded(p);
    if (cp <= 0xFFFF) {
      const auto wc = static_cast<wint_t>(cp);
      if (toUpper && std::iswlower(wc)) cp = static_cast<uint32_t>(std::towupper(wc));
      if (!toUpper && std::iswupper(wc)) cp = static_cast<uint32_t>(std::towlower(wc));
    }
    char bytes[4];
    char* cursor = bytes;
    Utf8_PutChar(&cursor, cp);
    out.Append(bytes, static_cast<size_t>(cursor - bytes));
    p = next;
  }
  Builtins_SetStringResultFromBuilder(result, &out.sb);
}

// Keeps the characters whose first byte is an ASCII letter and/or digit.
void Filter(RValue& result, const char* text, bool letters, bool digits) {
  ScopedBuilder out;
  StringBuilder_Reserve(&out.sb, static_cast<int32_t>(std::strlen(text)));
  for (const char* p = text; *p != 0;) {
    const char* next = Base_Utf8Step(p);
    const char c = *p;
    const bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool isDigit = c >= '0' && c <= '9';
    if ((letters && isLetter) || (digits && isDigit)) out.Append(p, static_cast<size_t>(next - p));
    p = next;
  }
  Builtins_SetStringResultFromBuilder(result, &out.sb);
}

}  // namespace
}  // namespace bw

void string_upper(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::ConvertCase(result, bw::Arg_GetString(args, 0), true);
}

void string_lower(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::ConvertCase(result, bw::Arg_GetString(args, 0), false);
}

void string_letters(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::Filter(result, bw::Arg_GetString(args, 0), true, false);
}

void string_digits(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::Filter(result, bw::Arg_GetString(args, 0), false, true);
}

void string_lettersdigits(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::Filter(result, bw::Arg_GetString(args, 0), true, true);
}

void string_hash_to_newline(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* text = bw::Arg_GetString(args, 0);
  bw::ScopedBuilder out;
  bool afterBackslash = false;
  for (const char* p = text; *p != 0;) {
    const char* next = bw::Base_Utf8Step(p);
    if (*p == '#') {
      if (afterBackslash) {
        // The escaping backslash goes; the "#" stays.
        --out.sb.length;
        out.sb.text[out.sb.length] = 0;
        out.Append("#", 1);
      } else {
        out.Append("\r\n", 2);
      }
    } else {
      out.Append(p, static_cast<size_t>(next - p));
    }
    afterBackslash = *p == '\\';
    p = next;
  }
  bw::Builtins_SetStringResultFromBuilder(result, &out.sb);
}
