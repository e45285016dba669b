// Building one string from many values (concat, join) and cutting one string into an array
// (split). Array ranges take a 0-based offset and a length that may walk backwards.

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "runner/builtins/string_builtins.h"
#include "runner/builtins/string_results.h"
#include "runner/base/string_text_walk.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// The elements an optional offset (args[offsetIndex]) and length select from an array of n.
struct StringSplitJoinArrayRange {
  // Index of the first element visited. Whenever count is above 0, it lies between 0 and n - 1.
  int64_t start = 0;
  int64_t count = 0;
  // Either 1 or -1. A negative length turns into a backward step, so count itself stays
  // non-negative.
  int64_t step = 1;
};

// Offsets outside the array are clamped to its nearest end instead of giving an empty range. With
// n = 3, offset 5 starts at index 2, offset -1 also at 2, and offset -9 at 0.
StringSplitJoinArrayRange ReadArrayRange(int argc, RValue* args, int offsetIndex, int64_t n) {
  StringSplitJoinArrayRange range;
  // With no elements, n - 1 would be -1 and clamping would yield an invalid start, so the default
  // range with count 0 is returned.
  if (n <= 0) return range;
  const int64_t offset = argc > offsetIndex ? Builtins_TruncateToInt64(Arg_GetReal(args, offsetIndex)) : 0;
  // A length left out stands for n and is then cut down to what remains after the start.
  const int64_t length = argc > offsetIndex + 1 ? Builtins_TruncateToInt64(Arg_GetReal(args, offsetIndex + 1)) : n;
  range.start = offset >= 0 ? std::min(offset, n - 1) : std::max<int64_t>(offset + n, 0);
  if (length >= 0) {
    // With n = 3 and offset 1, a length of 100 becomes min(100, 2) = 2.
    range.count = std::min(length, n - range.start);
  } else {
    // The start element belongs to a backward run, so at most start + 1 elements can be visited.
    // With n = 3, offset 2 and length -9 this gives min(9, 3) = 3, the indexes 2, 1, 0.
    range.count = std::min(-length, range.start + 1);
    range.step = -1;
  }
  return range;
}

// Appends the texts of the range's elements with `delimiter` between each two. The array is read
// afresh for every element: rendering a struct runs its toString, which may change the array.
void AppendRange(ScopedBuilder& out, const RValue& arrayValue, const StringSplitJoinArrayRange& range,
                 const char* delimiter) {
  for (int64_t k = 0; k < range.count; ++k) {
    const ScriptArray* array = arrayValue.arr;
    const int64_t i = range.start + k * range.step;
    // The range was computed from the length before any element was rendered. If a toString has
    // shrunk the array since, the loop ends here and the text built so far is kept.
    if (array == nullptr || array->elements == nullptr || i < 0 || i >= array->length) break;
    // The delimiter goes in front of each element but the first, so none trails at the end.
    // Concatenation passes nullptr to get no delimiter.
    if (k > 0 && delimiter != nullptr) out.Append(delimiter);
    out.Append(Arg_GetString(array->elements, static_cast<int>(i)));
  }
}

// A new array of `pieces` strings, sized once.
void SetPiecesResult(RValue& result, const std::vector<std::pair<const char*, size_t>>& pieces) {
  // The new array is filled completely before the old content of result is released, so the pieces
  // are read while everything result held still exists.
  ScriptArray* array = ScriptArray_Create();
  if (!pieces.empty()) Value_ScriptArrayResize(array, static_cast<int32_t>(pieces.size()));
  // Each piece goes to its own index, so filling from the back keeps the pieces in text order.
  for (size_t i = pieces.size(); i-- > 0;)
    Value_RValueInitStringBytes(&array->elements[i], pieces[i].first, static_cast<uint32_t>(pieces[i].second));
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.kind = KIND_ARRAY;
  result.arr = array;
}

// A one-element array holding the value as it was passed.
void SetSingleValueResult(RValue& result, const RValue& value) {
  // The kind of the value survives: splitting the number 42 with an empty delimiter gives [42],
  // not ['42'].
  ScriptArray* array = ScriptArray_Create();
  Value_ScriptArrayResize(array, 1);
  // The copy comes before the release of result, so value is still intact here even if both refer
  // to the same data.
  RValue_CopyInit(&array->elements[0], &value);
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  result.kind = KIND_ARRAY;
  result.arr = array;
}

// Options shared by string_split and string_split_ext, which both take them as arguments 2 and 3.
struct SplitOptions {
  bool removeEmpty = false;
  // Counts cuts, not pieces: a maximum of 1 allows up to two pieces, the second being the uncut
  // rest.
  int64_t maximum = 2147483647;
  // Tells a maximum that was passed from the default, since only a passed one of 0 or less turns
  // splitting off.
  bool maximumGiven = false;
};

SplitOptions ReadSplitOptions(int argc, RValue* args) {
  SplitOptions options;
  if (argc > 2) options.removeEmpty = Arg_GetBool(args, 2);
  if (argc > 3) {
    options.maximum = Arg_GetInt64(args, 3);
    options.maximumGiven = true;
  }
  return options;
}

// Collects pieces as pointer and length into the scanned text. That text must therefore stay in
// place until SetPiecesResult has read the pieces. Callers cut from left to right and end with one
// Finish.
class PieceList {
 public:
  PieceList(const char* text, bool removeEmpty) : pieceStart_(text), removeEmpty_(removeEmpty) {}
  // Ends the piece at `at`; the next one starts at `next`.
  void Cut(const char* at, const char* next) {
    Add(pieceStart_, at);
    pieceStart_ = next;
  }
  // Adds what follows the last cut. Without any cut this is the whole text, which is how a text
  // lacking the delimiter becomes a single piece.
  void Finish(const char* end) { Add(pieceStart_, end); }
  const std::vector<std::pair<const char*, size_t>>& pieces() const { return pieces_; }

 private:
  void Add(const char* from, const char* to) {
    // A dropped piece still uses up one of the caller's allowed cuts, because the callers count
    // cuts themselves. Splitting ",a," at "," with a maximum of 1 drops the empty first piece and
    // leaves 'a,'.
    if (from == to && removeEmpty_) return;
    pieces_.emplace_back(from, static_cast<size_t>(to - from));
  }
  std::vector<std::pair<const char*, size_t>> pieces_;
  const char* pieceStart_;
  bool removeEmpty_;
};

}  // namespace
}  // namespace bw

void string_concat(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc < 1) {
    bw::Runtime_ReportError("string_concat :: needs at least 1 argument to operate on");
    return;
  }
  bw::ScopedBuilder out;
  for (int i = 0; i < argc; ++i) out.Append(bw::Arg_GetString(args, i));
  bw::Builtins_SetStringResultFromBuilder(result, &out.sb);
}

void string_concat_ext(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  using bw::AppendRange;
  using bw::ReadArrayRange;
  using bw::StringSplitJoinArrayRange;
  if (argc < 1 || args[0].Kind() != KIND_ARRAY) {
    bw::Runtime_ReportError("string_concat_ext :: argument 0 is not an array");
    return;
  }
  // An array value without an array behind it counts as length 0 and gives an empty text.
  const int64_t n = args[0].arr != nullptr ? args[0].arr->length : 0;
  const StringSplitJoinArrayRange range = ReadArrayRange(argc, args, 1, n);
  bw::ScopedBuilder out;
  AppendRange(out, args[0], range, nullptr);
  bw::Builtins_SetStringResultFromBuilder(result, &out.sb);
}

void string_join(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::ScopedBuilder out;
  // With a delimiter alone there is nothing to join, and the untouched builder yields an empty
  // text instead of an error.
  if (argc >= 2) {
    const char* delimiter = bw::Arg_GetString(args, 0);
    for (int i = 1; i < argc; ++i) {
      if (i > 1) out.Append(delimiter);
      out.Append(bw::Arg_GetString(args, i));
    }
  }
  bw::Builtins_SetStringResultFromBuilder(result, &out.sb);
}

void string_join_ext(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  using bw::AppendRange;
  using bw::ReadArrayRange;
  using bw::StringSplitJoinArrayRange;
  bw::ScopedBuilder out;
  // Too few arguments give an empty text, while a second argument of the wrong kind is reported as
  // an error below.
  if (argc < 2) {
    bw::Builtins_SetStringResultFromBuilder(result, &out.sb);
    return;
  }
  const char* delimiter = bw::Arg_GetString(args, 0);
  if (args[1].Kind() != KIND_ARRAY) {
    bw::Runtime_ReportError("string_join_ext :: argument 1 is not an array");
    return;
  }
  const int64_t n = args[1].arr != nullptr ? args[1].arr->length : 0;
  const StringSplitJoinArrayRange range = ReadArrayRange(argc, args, 2, n);
  AppendRange(out, args[1], range, delimiter);
  bw::Builtins_SetStringResultFromBuilder(result, &out.sb);
}

void string_split(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  using bw::PieceList;
  using bw::ReadSplitOptions;
  using bw::SetPiecesResult;
  using bw::SetSingleValueResult;
  using bw::SplitOptions;
  const char* text = bw::Arg_GetString(args, 0);
  // A missing delimiter acts like an empty one and leads to the unsplit result below.
  const char* delimiter = argc > 1 ? bw::Arg_GetString(args, 1) : "";
  const SplitOptions options = ReadSplitOptions(argc, args);
  const size_t delimiterLength = std::strlen(delimiter);
  // In both cases the argument comes back unsplit, and removeEmpty has no effect: an empty text
  // still gives one element. Leaving here also keeps a zero-length delimiter out of the loop,
  // where it would match without advancing.
  if ((options.maximumGiven && options.maximum <= 0) || delimiterLength == 0) {
    SetSingleValueResult(result, args[0]);
    return;
  }
  const char* end = text + std::strlen(text);
  PieceList pieces(text, options.removeEmpty);
  int64_t splits = 0;
  // Comparing needs delimiterLength bytes, so the scan ends when fewer are left.
  for (const char* p = text; static_cast<size_t>(end - p) >= delimiterLength;) {
    if (std::memcmp(p, delimiter, delimiterLength) != 0) {
      // Moving by whole characters keeps a delimiter byte inside a multi-byte character from
      // matching.
      p = bw::Base_Utf8Step(p);
      continue;
    }
    pieces.Cut(p, p + delimiterLength);
    // The scan resumes behind the delimiter, so matches never overlap: "a::b:::c" cut at "::"
    // gives 'a', 'b', ':c'.
    p += delimiterLength;
    if (++splits >= options.maximum) break;
  }
  pieces.Finish(end);
  SetPiecesResult(result, pieces.pieces());
}

void string_split_ext(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  using bw::PieceList;
  using bw::ReadSplitOptions;
  using bw::SetPiecesResult;
  using bw::SetSingleValueResult;
  using bw::SplitOptions;
  const char* text = bw::Arg_GetString(args, 0);
  if (argc < 2 || args[1].Kind() != KIND_ARRAY) {
    bw::Runtime_ReportError("string_split_ext :: argument 1 is not an array");
    SetPiecesResult(result, {});
    return;
  }
  const SplitOptions options = ReadSplitOptions(argc, args);
  if (options.maximumGiven && options.maximum <= 0) {
    SetSingleValueResult(result, args[0]);
    return;
  }
  // The delimiters' texts are copied: rendering one element may change the array that holds the
  // others.
  std::vector<std::string> delimiters;
  // The array pointer, length and elements are read again on each pass, since rendering the
  // previous element may have replaced them.
  for (int32_t i = 0; args[1].arr != nullptr && i < args[1].arr->length; ++i) {
    if (args[1].arr->elements == nullptr) break;
    delimiters.emplace_back(bw::Arg_GetString(args[1].arr->elements, i));
  }
  // Byte length of the shortest non-empty delimiter. It stays 0 if there is none, and the scan is
  // then skipped so the text remains one piece.
  size_t shortest = 0;
  for (const std::string& d : delimiters)
    if (!d.empty() && (shortest == 0 || d.size() < shortest)) shortest = d.size();
  const char* end = text + std::strlen(text);
  PieceList pieces(text, options.removeEmpty);
  int64_t splits = 0;
  for (const char* p = text; shortest != 0 && static_cast<size_t>(end - p) >= shortest;) {
    const std::string* matched = nullptr;
    // The first match in array order wins, not the longest. For "ab", the delimiters "ab", "a"
    // give two empty pieces, whereas "a", "ab" would give '' and 'b'.
    for (const std::string& d : delimiters) {
      // The loop condition only guarantees room for the shortest delimiter, so end is passed along
      // for the longer ones.
      if (d.empty() || !bw::Base_BytesMatchAt(p, end, d.data(), d.size())) continue;
      matched = &d;
      break;
    }
    if (matched == nullptr) {
      p = bw::Base_Utf8Step(p);
      continue;
    }
    pieces.Cut(p, p + matched->size());
    p += matched->size();
    if (++splits >= options.maximum) break;
  }
  pieces.Finish(end);
  SetPiecesResult(result, pieces.pieces());
}
