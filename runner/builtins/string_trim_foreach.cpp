// Stripping white space or given strings from the ends of a text, and calling a function for each
// character of a text.

#include <algorithm>
#include <cstring>
#include <vector>

#include "runner/builtins/string_builtins.h"
#include "runner/builtins/string_results.h"
#include "runner/base/string_text_walk.h"
#include "runner/base/utf8_text.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// A character cut short by the end of the text is never white space.
bool IsSpace(const char* p) { return Base_Utf8IsWhole(p) && Utf8_IsSpaceAt(p); }

// A missing list passes as valid. The trim functions then strip nothing, in contrast to the -1
// they return for an element that is not a string.
bool AllStrings(const ScriptArray* strings) {
  if (strings == nullptr || strings->elements == nullptr) return true;
  for (int32_t i = 0; i < strings->length; ++i)
    if (strings->elements[i].Kind() != KIND_STRING) return false;
  return true;
}

// The element's text and byte length; empty for a string without a text.
const char* ElementText(const ScriptArray* strings, int32_t i, size_t* length) {
  // The caller must have checked that the list has elements and that i is below its length.
  const RValue& e = strings->elements[i];
  const char* t = Value_StringText(&e);
  *length = t != nullptr ? Value_StringLength(e.str) : 0;
  // Never null. A string without a text comes back with length 0, which makes both trim loops skip
  // it.
  return t != nullptr ? t : "";
}

enum class TrimEnds { Start, End, Both };

// Narrows the text to the bytes from start up to, but not including, stop, and returns that part.
// One argument strips white space, two strip the strings of the array. On an error result is left
// unwritten.
void Trim(RValue& result, int argc, RValue* args, TrimEnds ends, const char* name,
          const char* countMessage) {
  if (argc != 1 && argc != 2) {
    Runtime_ReportError("%s", countMessage);
    return;
  }
  const char* text = Arg_GetString(args, 0);
  const int32_t length = static_cast<int32_t>(std::strlen(text));
  int32_t start = 0;
  int32_t stop = length;
  if (argc == 1) {
    const char* p = text;
    // When only the end is trimmed, p stays at the beginning and start remains 0.
    if (ends != TrimEnds::End)
      while (*p != 0 && IsSpace(p)) p = Base_Utf8Step(p);
    start = static_cast<int32_t>(p - text);
    if (ends != TrimEnds::Start) {
      // The end is found by walking forward and remembering where the last non-space character
      // stopped, so multi-byte characters are stepped over whole. For "a b " it ends up at 3. If
      // only white space follows p, it stays at p and the result is empty.
      const char* lastEnd = p;
      for (const char* q = p; *q != 0;) {
        const char* next = Base_Utf8Step(q);
        if (!IsSpace(q)) lastEnd = next;
        q = next;
      }
      stop = static_cast<int32_t>(lastEnd - text);
    }
  } else {
    const ScriptArray* strings = Arg_GetArray(args, 1, false);
    if (strings == nullptr) return;
    if (ends != TrimEnds::End) start = String_TrimStartByStrings(text, strings);
    // Passing start as the floor keeps the two ends from overlapping. With "aba" and the strings
    // "ab", "ba", the start moves to 2, and "ba" no longer fits into the one byte left, so "a"
    // remains. Without the floor, stop would fall to 1, below start.
    if (start >= 0 && ends != TrimEnds::Start) stop = String_TrimEndByStrings(text, length, start, strings);
    if (start < 0 || stop < 0) {
      Runtime_ReportError("%s :: argument1 should be an array of strings", name);
      return;
    }
  }
  Builtins_SetStringResult(result, text + start, static_cast<size_t>(stop - start));
}

}  // namespace
}  // namespace bw

// Returns the number of bytes to drop from the front, or -1 if an element is not a string.
int32_t bw::String_TrimStartByStrings(const char* text, const ScriptArray* strings) {
  using bw::AllStrings;
  using bw::ElementText;
  if (!AllStrings(strings)) return -1;
  if (strings == nullptr || strings->elements == nullptr) return 0;
  const char* end = text + std::strlen(text);
  const char* p = text;
  // After each strip the search begins again at the first string, so strings can be removed in
  // mixed order: "abac" with "a", "b" loses three bytes and leaves "c". The loop ends after a pass
  // without a match.
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (int32_t i = 0; i < strings->length; ++i) {
      size_t n = 0;
      const char* s = ElementText(strings, i, &n);
      // An empty string would match forever without moving p, so it is skipped.
      if (n == 0 || !bw::Base_BytesMatchAt(p, end, s, n)) continue;
      p += n;
      stripped = true;
      break;
    }
  }
  return static_cast<int32_t>(p - text);
}

// Returns the byte offset where the kept text ends, or -1 if an element is not a string. The floor
// must not exceed length, because their difference is compared as an unsigned number.
int32_t bw::String_TrimEndByStrings(const char* text, int32_t length, int32_t floor,
                                            const ScriptArray* strings) {
  using bw::AllStrings;
  using bw::ElementText;
  if (!AllStrings(strings)) return -1;
  if (strings == nullptr || strings->elements == nullptr) return length;
  int32_t stop = length;
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (int32_t i = 0; i < strings->length; ++i) {
      size_t n = 0;
      const char* s = ElementText(strings, i, &n);
      // Besides respecting the floor, this keeps the comparison below from reading in front of the
      // text.
      if (n == 0 || static_cast<size_t>(stop - floor) < n) continue;
      if (std::memcmp(text + stop - n, s, n) != 0) continue;
      stop -= static_cast<int32_t>(n);
      stripped = true;
      break;
    }
  }
  return stop;
}

void string_trim(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  using bw::Trim;
  using bw::TrimEnds;
  Trim(result, argc, args, TrimEnds::Both, "string_trim",
       "string_trim :: function expects either 1 or 2 arguments");
}

void string_trim_start(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  using bw::Trim;
  using bw::TrimEnds;
  Trim(result, argc, args, TrimEnds::Start, "string_trim_start",
       "string_trim_start:: function expects either 1 or 2 arguments");
}

void string_trim_end(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  using bw::Trim;
  using bw::TrimEnds;
  Trim(result, argc, args, TrimEnds::End, "string_trim_end",
       "string_trim_end :: function expects either 1 or 2 arguments");
}

// Calls the function with each selected character and its 1-based position. What the function
// returns is discarded, and result is never written.
void string_foreach(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  const char* text = bw::Arg_GetString(args, 0);
  const RValue* function = bw::Arg_GetCallable(args, 1, self, other);
  if (function == nullptr) return;
  // Counted in characters, not bytes, as are the position and length arguments.
  const int64_t n = bw::Utf8_Length(text);
  // An empty text has no valid index, and the clamp below would get an upper bound of -1.
  if (n == 0) return;
  double position = argc > 2 ? bw::Arg_GetReal(args, 2) : 1.0;
  // Turns the 1-based position into a 0-based index. Position 0 means the first character and
  // negative ones count from the end: with n = 5, -1 gives 4 and -9 gives 0.
  double first = position > 0 ? position - 1 : (position == 0 ? 0.0 : std::max(position + n, 0.0));
  // Only NaN differs from itself. It passes through the line above unchanged and must be replaced
  // before the conversion to an integer.
  if (!(first == first)) first = 0;
  // The upper limit is applied while the value is still a double, so a huge position lands on the
  // last character before it is truncated.
  const int64_t s = std::clamp<int64_t>(bw::Builtins_TruncateToInt64(std::min(first, static_cast<double>(n - 1))), 0, n - 1);
  const int64_t length = argc > 3 ? bw::Builtins_TruncateToInt64(bw::Arg_GetReal(args, 3)) : n;
  const bool backward = length < 0;
  // Going backward includes the character at s, hence at most s + 1 calls. With s = 2 and length
  // -9, three characters are visited, at positions 3, 2, 1.
  const int64_t count = backward ? std::min(-length, s + 1) : std::min(length, n - s);
  if (count <= 0) return;

  // The characters visited, found in one forward walk: going backward keeps the starts of the
  // `count` characters that end at s.
  bool reachedEnd = false;
  const char* from = bw::Base_Utf8Walk(text, backward ? s - count + 1 : s, &reachedEnd);
  std::vector<const char*> starts;
  // The text can only be stepped through forward, so a backward run first records where its
  // characters start and then reads that list from the end.
  if (backward) {
    starts.reserve(static_cast<size_t>(count));
    for (const char* p = from; static_cast<int64_t>(starts.size()) < count && *p != 0; p = bw::Base_Utf8Step(p))
      starts.push_back(p);
  }

  RValue callArgs[2];
  RValue answer;
  const char* p = from;
  for (int64_t k = 0; k < count; ++k) {
    const char* at = p;
    if (backward) {
      if (static_cast<size_t>(k) >= starts.size()) break;
      at = starts[starts.size() - 1 - static_cast<size_t>(k)];
    } else if (*at == 0) {
      break;
    }
    const double charPosition = static_cast<double>(backward ? s + 1 - k : s + 1 + k);
    callArgs[0].flags = 0;
    bw::Value_RValueInitStringBytes(&callArgs[0], at, static_cast<uint32_t>(bw::Base_Utf8Step(at) - at));
    callArgs[1].flags = 0;
    bw::RValue_InitReal(&callArgs[1], charPosition);
    answer.flags = 0;
    bw::Value_InitUndefined(&answer);
    // If the function throws, both references are released before the exception goes on. The
    // second argument is a plain number and needs no release.
    try {
      bw::Method_InvokeWithOther(self, other, &answer, function, 2, callArgs);
    } catch (...) {
      bw::RValue_ReleaseIfRefNoThrow(&answer);
      bw::RValue_ReleaseIfRefNoThrow(&callArgs[0]);
      throw;
    }
    // Both are set up afresh on each pass, so they have to be released here or every call would
    // leave references behind.
    bw::RValue_ReleaseIfRef(&answer);
    bw::RValue_ReleaseIfRef(&callArgs[0]);
    if (!backward) p = bw::Base_Utf8Step(p);
  }
  (void)result;
}
