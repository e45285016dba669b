// Measuring, indexing, searching, cutting, inserting and replacing script texts. Positions are
// 1-based characters; 0 means "not found" in results.

#include <algorithm>
#include <cstring>

#include "runner/builtins/string_builtins.h"
#include "runner/builtins/string_results.h"
#include "runner/value/heap/result_setters.h"
#include "runner/base/string_text_walk.h"
#include "runner/base/utf8_text.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// The character before the one at p (stepping back over continuation bytes), or null when p is
// the text's first byte.
const char* StepBack(const char* text, const char* p) {
  // p may also be the end of the text, which is how string_last_pos reaches the last character.
  // Stepping back from the end of "h\xC3\xA9" passes over 0xA9 and stops on 0xC3.
  if (p <= text) return nullptr;
  --p;
  while (p > text && Base_Utf8IsContinuation(static_cast<unsigned char>(*p))) --p;
  return p;
}

// The backward scan shared by the last-position searches: from the cursor (at `position`) back to
// the text's first character, the position of the first match, else 0. In a malformed text the
// steps back can outnumber the characters the forward walk counted; no position goes below 1.
int64_t LastMatchFrom(const char* text, const char* end, const char* cursor, int64_t position,
                      const char* sub, size_t subLength) {
  // Cursor and position must describe the same character on entry, because they move back
  // together. Looking for "b" in "abdabd" from position 4 tries 4, 3 and then 2, where it matches.
  // A start position of 0 gives 0 without comparing anything.
  for (const char* p = cursor; p != nullptr && position > 0; p = StepBack(text, p), --position)
    if (Base_BytesMatchAt(p, end, sub, subLength)) return position;
  return 0;
}

// The forward scan shared by the position searches: from the cursor (at `position`) while the rest
// of the text can hold the substring, the position of the first match, else 0.
int64_t FirstMatchFrom(const char* cursor, const char* end, int64_t position, const char* sub,
                       size_t subLength) {
  // The length test keeps memcmp inside the text, and a substring longer than the text gives 0 at
  // once. An empty substring matches straight away, so the starting position comes back unchanged,
  // even at the end of the text.
  for (const char* p = cursor; static_cast<size_t>(end - p) >= subLength; ++position) {
    // Bytes are compared only where a character starts, so a substring that occurs just inside a
    // longer character is not found.
    if (std::memcmp(p, sub, subLength) == 0) return position;
    if (*p == 0) break;
    p = Base_Utf8Step(p);
  }
  return 0;
}

// `text` with the first (or every) occurrence of `sub` replaced, as a new memory-manager text whose
// byte length goes to *length when it is not null.
char* String_ReplaceOccurrences(const char* text, const char* sub, const char* replacement, bool all,
                                        int32_t* length) {
  const size_t textLength = std::strlen(text);
  const size_t subLength = std::strlen(sub);
  bw::ScopedBuilder out;
  // An empty substring would match everywhere without moving forward, so the text comes back as a
  // plain copy. It is still a new memory-manager text, because the caller takes ownership on both
  // paths.
  if (subLength == 0) {
    char* copy = bw::String_Duplicate(text);
    if (length != nullptr) *length = static_cast<int32_t>(textLength);
    return copy;
  }
  const size_t replacementLength = std::strlen(replacement);
  // Room for a result of the text's own size from the start: most replacements keep it close.
  bw::StringBuilder_Reserve(&out.sb, static_cast<int32_t>(textLength));
  const char* end = text + textLength;
  // Start of the part of the text not yet written out. Unmatched characters are appended as one
  // run when the next match or the end is reached.
  const char* copied = text;
  const char first = sub[0];
  const char* p = text;
  while (p < end) {
    // The first byte is a cheap filter, and the length test must come before memcmp so that it
    // never reads past the end.
    if (*p == first && static_cast<size_t>(end - p) >= subLength && std::memcmp(p, sub, subLength) == 0) {
      out.Append(copied, static_cast<size_t>(p - copied));
      out.Append(replacement, replacementLength);
      // The scan goes on behind the match in the source text, so matches never overlap and
      // inserted text is not searched again: replacing "aa" by "b" in "aaa" gives "ba".
      p += subLength;
      copied = p;
      if (!all) break;
      // Tests the character right behind the match before any step is made, otherwise adjacent
      // matches would be missed.
      continue;
    }
    // On, character by character, to the next character that starts with the substring's first byte.
    do {
      p = static_cast<unsigned char>(*p) < 0x80 ? p + 1 : bw::Base_Utf8Step(p);
    } while (p < end && *p != first);
  }
  // The tail behind the last match, or the whole text when nothing matched.
  out.Append(copied, static_cast<size_t>(end - copied));
  int32_t n = 0;
  char* result = out.Release(&n);
  if (length != nullptr) *length = n;
  return result;
}

}  // namespace
}  // namespace bw

void string_length(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // Counts characters, not bytes. An argument of another kind is measured in its text form, so
  // 12.5 counts as "12.50" and gives 5.
  bw::Value_ResultSetReal(result, bw::Utf8_Length(bw::Arg_GetString(args, 0)));
}

void string_byte_length(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::Value_ResultSetReal(result, static_cast<double>(std::strlen(bw::Arg_GetString(args, 0))));
}

double bw::Direct_string_byte_at(const char* text, int32_t position) {
  if (text == nullptr) return 0.0;
  const int64_t length = static_cast<int64_t>(std::strlen(text));
  // An empty text has no byte to give.
  if (length == 0) return 0.0;
  // Positions outside the text are clamped to its ends: in "abd", 0 and -7 give the first byte and
  // 99 gives the last. Widening before the subtraction keeps the lowest int32 from overflowing.
  const int64_t i = std::clamp<int64_t>(int64_t{position} - 1, 0, length - 1);
  // The unsigned cast keeps bytes from 0x80 up positive, so 0xC3 reads as 195.
  return static_cast<unsigned char>(text[i]);
}

void string_byte_at(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* text = bw::Arg_GetString(args, 0);
  const int32_t position = bw::Arg_GetInt32(args, 1);
  bw::Value_ResultSetReal(result, bw::Direct_string_byte_at(text, position));
}

void string_set_byte_at(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* text = bw::Arg_GetString(args, 0);
  const int64_t i = int64_t{bw::Arg_GetInt32(args, 1)} - 1;
  const int32_t byte = bw::Arg_GetInt32(args, 2);
  const int64_t length = static_cast<int64_t>(std::strlen(text));
  // Unlike string_byte_at, a position outside the text is reported here and not clamped.
  if (i < 0 || i >= length) {
    bw::Runtime_ReportError("string_set_byte_at : index beyond end of string");
    bw::Builtins_SetStringResult(result, text, static_cast<size_t>(length));
    return;
  }
  // The change is made in a new copy, as the argument's own text must stay as it is. When there is
  // no memory for it, the result keeps its preset value.
  char* copy = bw::String_Duplicate(text);
  if (copy == nullptr) return;
  // Only the low 8 bits are stored: 0x178 becomes 0x78, the letter "x".
  copy[i] = static_cast<char>(byte & 0xff);
  // A zero byte ends the text there.
  bw::Builtins_AdoptStringResult(result, copy, std::strlen(copy));
}

void string_char_at(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* text = bw::Arg_GetString(args, 0);
  const int64_t position = bw::Arg_GetInt32(args, 1);
  bool reachedEnd = false;
  // Position p is p - 1 steps from the start, and positions below 1 take no step, so they mean the
  // first character.
  const char* p = bw::Base_Utf8Walk(text, std::max<int64_t>(position - 1, 0), &reachedEnd);
  if (reachedEnd) {
    bw::Builtins_SetStringResult(result, "", 0);
    return;
  }
  // The walk may stop on the terminator without setting reachedEnd, as position 4 of "abd" does.
  // The step from there does not advance, so the length is 0 and the result is empty.
  bw::Builtins_SetStringResult(result, p, static_cast<size_t>(bw::Base_Utf8Step(p) - p));
}

void string_ord_at(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* text = bw::Arg_GetString(args, 0);
  const int64_t position = bw::Arg_GetInt32(args, 1);
  bool reachedEnd = false;
  const char* p = bw::Base_Utf8Walk(text, std::max<int64_t>(position - 1, 0), &reachedEnd);
  // Separates two kinds of "no character": in "abd", position 4 is the terminator and gives 0,
  // while position 5 lies beyond it and gives -1.
  if (reachedEnd) {
    bw::Value_ResultSetReal(result, -1.0);
    return;
  }
  bw::Value_ResultSetReal(result, *p == 0 ? 0.0 : static_cast<double>(bw::Base_Utf8DecodeBounded(p)));
}

void string_copy(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* text = bw::Arg_GetString(args, 0);
  const int64_t position = bw::Arg_GetInt32(args, 1);
  const int64_t count = bw::Arg_GetInt32(args, 2);
  bool reachedEnd = false;
  const char* from = bw::Base_Utf8Walk(text, std::max<int64_t>(position - 1, 0), &reachedEnd);
  if (reachedEnd) {
    bw::Builtins_SetStringResult(result, "", 0);
    return;
  }
  // The count is walked from the start of the cut, so only the characters needed are visited. A
  // negative count copies nothing, and one that is too large stops at the end of the text, so
  // reachedEnd needs no check here.
  const char* to = bw::Base_Utf8Walk(from, std::max<int64_t>(count, 0), &reachedEnd);
  bw::Builtins_SetStringResult(result, from, static_cast<size_t>(to - from));
}

void string_delete(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* text = bw::Arg_GetString(args, 0);
  const int64_t position = bw::Arg_GetInt32(args, 1);
  const int64_t count = bw::Arg_GetInt32(args, 2);
  const int64_t n = bw::Utf8_Length(text);
  // Leaves before the clamping below, where n - 1 would be -1 for an empty text.
  if (n == 0) {
    bw::Builtins_SetStringResult(result, text);
    return;
  }
  // Positions 0 and 1 both mean the first character, negative ones count from the end.
  const int64_t p = position > 0 ? position - 1 : position;
  // Turns the position into a 0-based index inside the text. With six characters, position 50
  // gives index 5, -1 also gives 5, and -9 gives 0.
  int64_t start = p >= 0 ? std::min(p, n - 1) : std::max<int64_t>(p + n, 0);
  int64_t removed;
  if (count >= 0) {
    removed = std::min(count, n - start);
  } else {
    // A negative count deletes backward and includes the character at the position. For "abdefg"
    // with position 4 and count -2, start is 3, removed is 2 and start becomes 2, so "de" goes and
    // "abfg" stays. Limiting removed to start + 1 keeps the new start from going below 0.
    removed = std::min(-count, start + 1);
    start = start - removed + 1;
  }
  bool reachedEnd = false;
  const char* cutFrom = bw::Base_Utf8Walk(text, start, &reachedEnd);
  const char* cutTo = bw::Base_Utf8Walk(cutFrom, removed, &reachedEnd);
  bw::ScopedBuilder out;
  out.Append(text, static_cast<size_t>(cutFrom - text));
  out.Append(cutTo);
  bw::Builtins_SetStringResultFromBuilder(result, &out.sb);
}

void string_insert(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* sub = bw::Arg_GetString(args, 0);
  const char* text = bw::Arg_GetString(args, 1);
  const int64_t position = bw::Arg_GetInt32(args, 2);
  bool reachedEnd = false;
  // The text goes in before the character at this position. A position past the end leaves the
  // pointer on the terminator, so the insertion becomes an append and reachedEnd can be ignored.
  const char* at = bw::Base_Utf8Walk(text, std::max<int64_t>(position - 1, 0), &reachedEnd);
  bw::ScopedBuilder out;
  out.Append(text, static_cast<size_t>(at - text));
  out.Append(sub);
  out.Append(at);
  bw::Builtins_SetStringResultFromBuilder(result, &out.sb);
}

void string_repeat(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* text = bw::Arg_GetString(args, 0);
  const int64_t count = bw::Arg_GetInt32(args, 1);
  const int64_t length = static_cast<int64_t>(std::strlen(text));
  // Also keeps a zero length away from the division below.
  if (count <= 0 || length == 0) {
    bw::Builtins_SetStringResult(result, "", 0);
    return;
  }
  // A string holds at most 2^31 - 1 bytes.
  if (count > static_cast<int64_t>(SHARED_STRING_LENGTH_MASK) / length) {
    // The limit is divided by the length, so the check comes before any multiplication or
    // allocation. For "abcd" the highest count is 536870911, and 2^30 is reported.
    bw::Runtime_ReportError("string_repeat :: result would exceed the longest string");
    return;
  }
  const size_t total = static_cast<size_t>(count * length);
  // One byte more than the text, for the terminator written after the copies.
  char* block = static_cast<char*>(BW_ALLOC(total + 1));
  if (block == nullptr) return;
  for (int64_t i = 0; i < count; ++i) std::memcpy(block + i * length, text, static_cast<size_t>(length));
  block[total] = 0;
  bw::Builtins_AdoptStringResult(result, block, total);
}

void string_count(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* sub = bw::Arg_GetString(args, 0);
  const char* text = bw::Arg_GetString(args, 1);
  const size_t subLength = std::strlen(sub);
  const char* end = text + std::strlen(text);
  int64_t matches = 0;
  // Advances one character after a match too, so overlapping matches count: "aa" occurs 3 times in
  // "aaaa". An empty substring matches once per character, which gives 0 for an empty text.
  for (const char* p = text; *p != 0; p = bw::Base_Utf8Step(p))
    if (bw::Base_BytesMatchAt(p, end, sub, subLength)) ++matches;
  bw::Value_ResultSetReal(result, static_cast<double>(matches));
}

void string_pos(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  using bw::FirstMatchFrom;
  const char* sub = bw::Arg_GetString(args, 0);
  const char* text = bw::Arg_GetString(args, 1);
  const size_t subLength = std::strlen(sub);
  const char* end = text + std::strlen(text);
  bw::Value_ResultSetReal(result, static_cast<double>(FirstMatchFrom(text, end, 1, sub, subLength)));
}

void string_pos_ext(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  using bw::FirstMatchFrom;
  const char* sub = bw::Arg_GetString(args, 0);
  const char* text = bw::Arg_GetString(args, 1);
  const int64_t start = bw::Arg_GetInt32(args, 2);
  const size_t subLength = std::strlen(sub);
  const size_t textLength = std::strlen(text);
  // A negative start finds nothing, while 0 is treated as 1 further down.
  if (start < 0 || textLength < subLength) {
    bw::Value_ResultSetReal(result, 0.0);
    return;
  }
  bool reachedEnd = false;
  const char* cursor = bw::Base_Utf8Walk(text, std::max<int64_t>(start - 1, 0), &reachedEnd);
  // When the walk ran out of text, the cursor is on the terminator, so its true position is the
  // character count plus one and not the requested start. An empty substring searched in "abd"
  // from 9 therefore gives 4.
  const int64_t position = reachedEnd ? int64_t{bw::Utf8_Length(text)} + 1 : std::max<int64_t>(start, 1);
  bw::Value_ResultSetReal(result, static_cast<double>(FirstMatchFrom(cursor, text + textLength, position, sub, subLength)));
}

void string_last_pos(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  using bw::LastMatchFrom;
  using bw::StepBack;
  const char* sub = bw::Arg_GetString(args, 0);
  const char* text = bw::Arg_GetString(args, 1);
  const size_t subLength = std::strlen(sub);
  const size_t textLength = std::strlen(text);
  // An empty text gives 0 even for an empty substring, where string_pos gives 1.
  if (textLength < subLength || textLength == 0) {
    bw::Value_ResultSetReal(result, 0.0);
    return;
  }
  const char* end = text + textLength;
  // The scan starts on the last character, whose position is the character count, so an empty
  // substring gives 3 in "abd".
  const char* last = StepBack(text, end);
  bw::Value_ResultSetReal(result, static_cast<double>(LastMatchFrom(text, end, last, bw::Utf8_Length(text), sub, subLength)));
}

void string_last_pos_ext(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  using bw::LastMatchFrom;
  const char* sub = bw::Arg_GetString(args, 0);
  const char* text = bw::Arg_GetString(args, 1);
  const int64_t start = bw::Arg_GetInt32(args, 2);
  const size_t subLength = std::strlen(sub);
  const size_t textLength = std::strlen(text);
  if (start < 0 || textLength < subLength) {
    bw::Value_ResultSetReal(result, 0.0);
    return;
  }
  // Starts 0 and 1 both leave the cursor on the first character. Position 0 then ends the scan at
  // once with 0, and position 1 tests that character alone.
  const char* cursor = text;
  int64_t position = start;
  if (start >= 2) {
    bool reachedEnd = false;
    cursor = bw::Base_Utf8Walk(text, start - 1, &reachedEnd);
    // Brings the position back in line with the cursor on the terminator. Searching "d" in "abd"
    // from 10 starts at position 4 and finds it one step back, at 3.
    if (reachedEnd) position = int64_t{bw::Utf8_Length(text)} + 1;
  }
  bw::Value_ResultSetReal(result, static_cast<double>(LastMatchFrom(text, text + textLength, cursor, position, sub, subLength)));
}

namespace bw {
namespace {

// string_replace and string_replace_all: (text, sub, replacement), the first or every occurrence.
void ReplaceResult(RValue& result, RValue* args, bool all) {
  const char* text = Arg_GetString(args, 0);
  const char* sub = Arg_GetString(args, 1);
  const char* replacement = Arg_GetString(args, 2);
  int32_t length = 0;
  // The new text passes straight to the result, which takes it over, so it is not freed here. A
  // null one leaves the result as it stood.
  char* replaced = String_ReplaceOccurrences(text, sub, replacement, all, &length);
  bw::Builtins_AdoptStringResult(result, replaced, static_cast<size_t>(length));
}

}  // namespace
}  // namespace bw

void string_replace(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::ReplaceResult(result, args, false);
}

void string_replace_all(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::ReplaceResult(result, args, true);
}

void string_starts_with(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* text = bw::Arg_GetString(args, 0);
  const char* prefix = bw::Arg_GetString(args, 1);
  const size_t n = std::strlen(prefix);
  // The length test must stay first, since memcmp reads n bytes of both texts. An empty prefix
  // always matches.
  bw::Value_ResultSetBool(result, std::strlen(text) >= n && std::memcmp(text, prefix, n) == 0);
}

void string_ends_with(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const char* text = bw::Arg_GetString(args, 0);
  const char* suffix = bw::Arg_GetString(args, 1);
  const size_t n = std::strlen(suffix);
  const size_t length = std::strlen(text);
  // The length test also keeps text + length - n from pointing before the text.
  bw::Value_ResultSetBool(result, length >= n && std::memcmp(text + length - n, suffix, n) == 0);
}
