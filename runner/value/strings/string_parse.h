#pragma once
// Parsing text into numbers and booleans.
//
// Grammar: "0b" binary and "0x" hexadecimal prefixes, '_' digit-group separators (after a prefix in
// every parser, and in decimal text for the integer parsers), and for reals "ref N" (the text form
// of a reference). In strict mode a real or 64-bit parse also fails when characters remain after
// the number; the 32-bit parse always requires the whole text.
//
// The number parsers write their result even on failure (whatever was parsed), String_ToBool only
// on success.

#include <cstdint>

namespace bw {
bool String_ToReal(const char* text, double* out);
bool String_ToInt64(const char* text, int64_t* out);
bool String_ToInt32(const char* text, int32_t* out);
bool String_ToBool(const char* text, bool* out);

// ch is one of the first `radix` characters of "0123456789abcdefghijklmnopqrstuv" or of
// "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ".
bool Char_IsRadixDigit(int ch, int radix);
// White space as the script runtime counts it (Unicode categories Zs, Zl, Zp, Cc, Cf, Cs, Co, Mc
// above U+00A0).
bool Char_IsWhiteSpace(uint32_t codePoint);
// True for an infinity or a NaN.
bool Double_IsNonFinite(double value);

// Strict number parsing: on unless the options flag word has bit 31 set; on before options load.
void Value_SetStrictNumberParsing(bool strict);
bool Value_StrictNumberParsing();

}  // namespace bw
