// Values turned into text: `string`, `string_ext`, `string_format` and the placeholder formatter
// they share with the debug-message built-ins.

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runner/builtins/string_builtins.h"
#include "runner/builtins/string_results.h"
#include "runner/base/string_text_walk.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/value_text.h"

namespace bw {
namespace {

// "{0}", "{1}", ...: built once per index and kept for the run, so formatting never prints
// placeholder numbers.
struct Placeholder {
  // The longest index, 2147483647, needs 12 characters and a terminator, so 16 bytes hold it.
  char text[16];
  size_t length;
};
std::vector<Placeholder> g_placeholders;

// Grows the table until it has count entries and never shrinks it. The size before each push is
// the next index, so entry i holds "{i}": with one entry and a count of 3, "{1}" and "{2}" are
// added.
void EnsurePlaceholders(int32_t count) {
  while (static_cast<int32_t>(g_placeholders.size()) < count) {
    Placeholder p{};
    const int n = std::snprintf(p.text, sizeof p.text, "{%d}", static_cast<int>(g_placeholders.size()));
    p.length = static_cast<size_t>(n);
    g_placeholders.push_back(p);
  }
}

// Texts rendered for one formatting call, freed on every way out.
class RenderedTexts {
 public:
  ~RenderedTexts() {
    for (char* t : texts_) MemoryManager::Free(t);
  }
  void Add(const RValue* value) {
    // The slot comes first: were the vector to fail while growing, no rendered text would be left
    // without an owner.
    texts_.push_back(nullptr);
    texts_.back() = Value_RenderValueText(value);
  }
  const char* const* data() const { return texts_.data(); }
  int32_t size() const { return static_cast<int32_t>(texts_.size()); }

 private:
  std::vector<char*> texts_;
};

// Takes over text, so the caller must not free it; null becomes an empty string.
void SetResultText(RValue& result, char* text) {
  if (text == nullptr) {
    Builtins_SetStringResult(result, "");
    return;
  }
  Builtins_AdoptStringResult(result, text, std::strlen(text));
}

// The rendering block that `string` reuses for values that render without running script code
// (numbers, booleans, pointers, references), so a number costs one allocation: its string.
char* g_scratch = nullptr;
int32_t g_scratchCapacity = 0;

// Rendering an array or object may run script code that calls `string` again and overwrites the
// shared block; strings are handled before this test.
bool RendersWithoutScripts(uint32_t kind) {
  return kind != KIND_ARRAY && kind != KIND_OBJECT && kind != KIND_STRING;
}

}  // namespace

void Builtins_SetStringResult(RValue& result, const char* text, size_t length) {
  // The old value goes first, so text must not point into a string that result alone keeps alive.
  RValue_ReleaseIfRef(&result);
  result.flags = 0;
  Value_RValueInitStringBytes(&result, text, static_cast<uint32_t>(length));
}

void Builtins_SetStringResultFromBuilder(RValue& result, StringBuilder* sb) {
  if (sb->text == nullptr) {
    Builtins_SetStringResult(result, "", 0);
    return;
  }
  Builtins_AdoptStringResult(result, sb->text, static_cast<size_t>(sb->length));
  *sb = StringBuilder{nullptr, 0, 0};
}

}  // namespace bw

// One pass from left to right; inserted texts are not scanned again. With the texts "x" and "y",
// "a{1}{0}{2}" gives "ayx{2}", since index 2 is not below the count and stays as written.
char* bw::String_FormatPlaceholders(const char* format, const char* const* texts, int32_t count) {
  using bw::EnsurePlaceholders;
  using bw::Placeholder;
  using bw::g_placeholders;
  if (format == nullptr) return bw::String_Duplicate("");
  if (count <= 0) return bw::String_Duplicate(format);
  EnsurePlaceholders(count);
  StringBuilder out{nullptr, 0, 0};
  bw::StringBuilder_Reserve(&out, 128);
  const char* copied = format;  // start of the text not yet copied
  const char* p = format;
  while (*p != 0) {
    bool replaced = false;
    if (*p == '{') {
      for (int32_t i = 0; i < count; ++i) {
        const Placeholder& ph = g_placeholders[static_cast<size_t>(i)];
        // The closing brace is part of the comparison, so "{1}" does not match the start of
        // "{10}".
        if (std::strncmp(p, ph.text, ph.length) != 0) continue;
        bw::Builtins_StringBuilderAppendBytes(&out, copied, static_cast<size_t>(p - copied));
        const char* value = texts[i] != nullptr ? texts[i] : "";
        bw::Builtins_StringBuilderAppendBytes(&out, value, std::strlen(value));
        p += ph.length;
        copied = p;
        replaced = true;
        break;
      }
    }
    // Another placeholder may start right at p, as in "{0}{1}", so it must be tested before any
    // step.
    if (replaced) continue;
    // Stepping past the unmatched character before looking for a brace lets "{{0}" keep its first
    // brace and still replace the rest. With no further brace, p lands on the terminator and the
    // loop ends.
    p = bw::Base_Utf8Step(p);
    const char* brace = std::strchr(p, '{');
    p = brace != nullptr ? brace : p + std::strlen(p);
  }
  bw::Builtins_StringBuilderAppendBytes(&out, copied, static_cast<size_t>(p - copied));
  if (out.text == nullptr) return bw::String_Duplicate("");
  return out.text;
}

// A string followed by more arguments is a format, with args[1] as "{0}"; a lone string is copied
// unchanged, placeholders included.
void bw::F_string(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // With no argument at all there is nothing to render: empty text.
  if (argc <= 0) {
    Builtins_SetStringResult(result, "", 0);
    return;
  }
  const RValue* first = &args[0];
  const uint32_t kind = first->Kind();
  if (kind == KIND_STRING && argc > 1) {
    RenderedTexts texts;
    for (int i = 1; i < argc; ++i) texts.Add(&args[i]);
    const char* format = bw::Value_StringText(first);
    SetResultText(result, String_FormatPlaceholders(format != nullptr ? format : "", texts.data(), texts.size()));
    return;
  }
  if (kind == KIND_STRING) {
    const char* t = bw::Value_StringText(first);
    Builtins_SetStringResult(result, t != nullptr ? t : "", t != nullptr ? bw::Value_StringLength(first->str) : 0);
    return;
  }
  if (RendersWithoutScripts(kind)) {
    if (g_scratch == nullptr) {
      g_scratchCapacity = 64;
      g_scratch = static_cast<char*>(BW_ALLOC(static_cast<size_t>(g_scratchCapacity)));
      if (g_scratch == nullptr) {
        g_scratchCapacity = 0;
        return;
      }
    }
    char* cursor = g_scratch;
    *cursor = 0;
    RValue_AppendText(&cursor, &g_scratch, &g_scratchCapacity, first);
    // The length is measured from g_scratch as it stands after the append, which gets its address
    // and may replace the block.
    Builtins_SetStringResult(result, g_scratch, static_cast<size_t>(cursor - g_scratch));
    return;
  }
  SetResultText(result, Value_RenderValueText(first));
}

void string_ext(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  using bw::RenderedTexts;
  using bw::SetResultText;
  if (argc < 1 || args[0].Kind() != KIND_STRING) {
    bw::Runtime_ReportError("string_ext :: argument 0 is not a string");
    return;
  }
  if (argc < 2 || args[1].Kind() != KIND_ARRAY) {
    bw::Runtime_ReportError("string_ext :: argument 1 is not an array");
    return;
  }
  RenderedTexts texts;
  // Rendering may run a struct's toString, which may change the array: read it afresh each time.
  for (int32_t i = 0; args[1].arr != nullptr && i < args[1].arr->length; ++i) {
    if (args[1].arr->elements == nullptr) break;
    RValue element;
    // The copy holds its own reference, so the element survives if script code drops it from the
    // array.
    bw::RValue_CopyInit(&element, &args[1].arr->elements[i]);
    try {
      texts.Add(&element);
    } catch (...) {
      bw::RValue_ReleaseIfRefNoThrow(&element);
      throw;
    }
    bw::RValue_ReleaseIfRef(&element);
  }
  const char* format = bw::Value_StringText(&args[0]);
  SetResultText(result, bw::String_FormatPlaceholders(format != nullptr ? format : "", texts.data(), texts.size()));
}

// A string argument comes back unchanged; otherwise total counts the places before the point, and
// the width adds the point and the decimals. For 3.14159 with 5 and 2 the width is 8, giving four
// spaces and "3.14". Longer numbers are not cut.
void string_format(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (args[0].Kind() == KIND_STRING) {
    const char* t = bw::Value_StringText(&args[0]);
    bw::Builtins_SetStringResult(result, t != nullptr ? t : "", t != nullptr ? bw::Value_StringLength(args[0].str) : 0);
    return;
  }
  const double value = bw::Arg_GetReal(args, 0);
  // Held in 64 bits because two large 32-bit counts plus one would overflow an int.
  int64_t total = bw::Arg_GetInt32(args, 1);
  int64_t decimals = bw::Arg_GetInt32(args, 2);
  if (total < 0) total = 0;
  if (decimals < 0) decimals = 0;
  int64_t width = decimals > 0 ? total + decimals + 1 : total;
  // A text of 2^31 bytes or more cannot be a string: printf refuses it and the result is empty.
  if (width > INT_MAX) width = INT_MAX;
  char small[256];
  // snprintf returns the full length even when it cuts the text: 255 characters fit with the
  // terminator, while 256 take the second pass into an exact block.
  const int n = std::snprintf(small, sizeof small, "%*.*f", static_cast<int>(width), static_cast<int>(decimals), value);
  if (n < 0) {
    bw::Builtins_SetStringResult(result, "", 0);
    return;
  }
  if (static_cast<size_t>(n) < sizeof small) {
    bw::Builtins_SetStringResult(result, small, static_cast<size_t>(n));
    return;
  }
  char* big = static_cast<char*>(BW_ALLOC(static_cast<size_t>(n) + 1));
  if (big == nullptr) return;
  std::snprintf(big, static_cast<size_t>(n) + 1, "%*.*f", static_cast<int>(width), static_cast<int>(decimals), value);
  bw::Builtins_AdoptStringResult(result, big, static_cast<size_t>(n));
}
