/*
 * Turns script values into text. RValue_AppendText picks the form by kind and writes at a cursor
 * into a heap block that grows as needed; arrays and structs call back into it for their contents.
 * A nesting depth and a sorted set of the containers being rendered are kept in globals, so
 * strings inside containers get quotes and a container that holds itself ends in a warning instead
 * of endless recursion. The string builder functions and Value_RenderValueText wrap this for
 * callers that want the text appended to a builder or returned as a block.
 */
#include "runner/value/objects/value_text.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runner/value/objects/array_access.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/vx_object.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/objects/script_calls.h"

namespace bw {
namespace {

// Above zero while an array or struct is being rendered; strings then get quotes. Each increment
// needs its decrement on the way out, or later top-level strings would be quoted too.
int32_t g_depth = 0;

// The set of arrays and objects being rendered, sorted by address.
const void** g_visit = nullptr;
int32_t g_visitCount = 0;
int32_t g_visitCapacity = 0;

// Appends `length` bytes and a NUL at the cursor, growing the block to the larger of twice its
// capacity and what is needed + 2.
void AppendBytes(char** cursor, char** start, int32_t* capacity, const char* text, size_t length) {
  // Taken as an offset before the block can move, because the cursor points into the old block and
  // has to be rebuilt from the new one.
  const size_t used = *start == nullptr ? 0 : static_cast<size_t>(*cursor - *start);
  if (used + length + 1 > static_cast<size_t>(*capacity)) {
    size_t grown = static_cast<size_t>(*capacity) * 2;
    // With capacity 16, 10 bytes used and 30 to add, doubling gives 32, which is less than 42, so
    // the block grows to 42.
    if (grown < used + length + 2) grown = used + length + 2;
    char* block = static_cast<char*>(BW_REALLOC(*start, grown));
    // Returns with start, cursor and capacity unchanged, so the existing text stays and the new
    // bytes are dropped.
    if (block == nullptr) return;
    *start = block;
    *cursor = block + used;
    *capacity = static_cast<int32_t>(grown);
  }
  std::memcpy(*cursor, text, length);
  *cursor += length;
  **cursor = 0;
}

inline void AppendLiteral(char** cursor, char** start, int32_t* capacity, const char* text) {
  AppendBytes(cursor, start, capacity, text, std::strlen(text));
}

void AppendReal(char** cursor, char** start, int32_t* capacity, double v) {
  // Large enough for the longest "%.2f" result: the largest double has 309 digits before the
  // point.
  char text[400];
  // NaN and the infinities go first: they have no integer form, and printf's own spelling of them
  // can differ between platforms.
  if (std::isnan(v)) {
    AppendLiteral(cursor, start, capacity, "NaN");
    return;
  }
  if (std::isinf(v)) {
    AppendLiteral(cursor, start, capacity, v < 0 ? "-inf" : "inf");
    return;
  }
  // Whole numbers within the 64-bit range print as integers, everything else with two decimals.
  if (v >= -9223372036854775808.0 && v < 9223372036854775808.0 &&
      v == static_cast<double>(static_cast<int64_t>(v))) {
    // 3.0 prints as "3", 2.5 as "2.50" and negative zero as "0". The range is tested before the
    // cast because converting a double outside int64 is undefined; the upper bound is strict since
    // 2^63 itself does not fit.
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(static_cast<int64_t>(v)));
  } else {
    std::snprintf(text, sizeof text, "%.2f", v);
  }
  AppendLiteral(cursor, start, capacity, text);
}

// Reads element i through the indexed read, so accessor elements run their getters.
void ReadElement(RValue* out, const RValue* arrayValue, int32_t i) {
  // The caller passes an uninitialised value, so flags and kind are set before the read writes
  // into it.
  out->flags = 0;
  Value_InitUndefined(out);
  RValue_GetIndexed(out, const_cast<RValue*>(arrayValue), nullptr, i, false, false);
}

void AppendArray(char** cursor, char** start, int32_t* capacity, const RValue* value) {
  ScriptArray* array = value->arr;
  ++g_depth;
  // A null array takes the same path as a recursive one and prints the same warning.
  if (array == nullptr || TextVisitSet_Contains(array)) {
    AppendLiteral(cursor, start, capacity, "\"Warning: recursive array found\"");
    --g_depth;
    return;
  }
  // The entry stays just while this array is being rendered. An array that appears twice side by
  // side is therefore printed in full both times; the warning is for one nested inside itself.
  TextVisitSet_Add(array);
  AppendLiteral(cursor, start, capacity, "[ ");
  if (array->elements != nullptr) {
    // An array of 1 and "a" becomes [ 1,"a" ], and an empty one gives both brackets with two
    // spaces between them. The length is read again on each pass, so a change made by an element's
    // getter or toString is noticed.
    for (int32_t i = 0; i < array->length; ++i) {
      if (i != 0) AppendLiteral(cursor, start, capacity, ",");
      RValue element;
      ReadElement(&element, value, i);
      try {
        RValue_AppendText(cursor, start, capacity, &element);
      } catch (...) {
        // Undoes the element's reference, the set entry and the depth before passing the error on.
        // A leftover entry would make the next rendering of this array report recursion.
        RValue_ReleaseIfRefNoThrow(&element);
        TextVisitSet_Remove(array);
        --g_depth;
        throw;
      }
      RValue_ReleaseIfRef(&element);
    }
  }
  AppendLiteral(cursor, start, capacity, " ]");
  TextVisitSet_Remove(array);
  --g_depth;
}

// A struct's text is whatever its toString returns, added without quotes even inside an array.
// With no callable toString, nothing is appended.
void AppendStruct(char** cursor, char** start, int32_t* capacity, VxObjectBase* object) {
  if (object == nullptr) {
    AppendLiteral(cursor, start, capacity, "null");
    return;
  }
  ++g_depth;
  if (TextVisitSet_Contains(object)) {
    AppendLiteral(cursor, start, capacity, "\"Warning: recursive struct found\"");
    --g_depth;
    return;
  }
  // Must be in the set before toString runs: if that method renders its own struct, the nested
  // call finds the entry and prints the warning instead of recursing.
  TextVisitSet_Add(object);
  RValue text;
  text.flags = 0;
  bw::Value_InitUndefined(&text);
  // toString runs with the depth at zero, as a top-level rendering.
  const int32_t saved = g_depth;
  g_depth = 0;
  bool called = false;
  try {
    // The member is borrowed as it is stored (no reference of its own), so it is never released
    // here. An own member is looked up directly: engine records carry no property hooks.
    RValue method;
    method.flags = 0;
    RValue_InitUnset(&method);
    const RValue* own = VxObjectBase::FindSlotByName(object, "toString");
    if (own != nullptr && JS_IsCallable(own))
      method = *own;
    else
      JS_Get(object, &method, "toString");
    if (JS_IsCallable(&method)) {
      Method_Invoke(object, &text, &method, 0, nullptr);
      called = true;
    }
  } catch (...) {
    g_depth = saved;
    TextVisitSet_Remove(object);
    --g_depth;
    throw;
  }
  g_depth = saved;
  if (called) {
    if (const char* t = Value_StringText(&text)) AppendLiteral(cursor, start, capacity, t);
  }
  RValue_ReleaseIfRef(&text);
  TextVisitSet_Remove(object);
  --g_depth;
}

// Finds the index of the first entry not below p, or the count when there is none. With entries
// 10, 20 and 30, looking for 20 gives 1 and looking for 25 gives 2, so callers must check the
// bound and the entry itself.
int32_t VisitLowerBound(const void* p) {
  int32_t lo = 0;
  int32_t hi = g_visitCount;
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    if (g_visit[mid] < p)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

}  // namespace
}  // namespace bw

// The block may move, so callers must use the updated start and cursor afterwards. Errors from
// script code pass through, and the block then still belongs to the caller.
void bw::RValue_AppendText(char** cursor, char** start, int32_t* capacity, const RValue* value) {
  using bw::AppendArray;
  using bw::AppendBytes;
  using bw::AppendLiteral;
  using bw::AppendReal;
  using bw::AppendStruct;
  using bw::g_depth;
  char text[64];
  switch (value->kind & KIND_MASK) {
    case KIND_REAL:
      AppendReal(cursor, start, capacity, value->real);
      break;
    case KIND_STRING: {
      const char* t = bw::Value_StringText(value);
      // Null text adds nothing, not even quotes in a nested position.
      if (t == nullptr) break;
      if (g_depth > 0) AppendLiteral(cursor, start, capacity, "\"");
      // The length comes from the string record, not from a search for the NUL. The bytes are
      // copied as they are, so a quote inside the text is not escaped.
      AppendBytes(cursor, start, capacity, t, bw::Value_StringLength(value->str));
      if (g_depth > 0) AppendLiteral(cursor, start, capacity, "\"");
      break;
    }
    case KIND_ARRAY:
      AppendArray(cursor, start, capacity, value);
      break;
    case KIND_PTR:
      if (value->ptr == nullptr) {
        AppendLiteral(cursor, start, capacity, "null");
      } else {
        // Pointers print as sixteen upper-case hexadecimal digits, the form scripts have always seen.
        std::snprintf(text, sizeof text, "%016" PRIX64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value->ptr)));
        AppendLiteral(cursor, start, capacity, text);
      }
      break;
    case KIND_UNDEFINED:
      AppendLiteral(cursor, start, capacity, "undefined");
      break;
    case KIND_OBJECT:
      AppendStruct(cursor, start, capacity, value->obj);
      break;
    case KIND_INT32:
      std::snprintf(text, sizeof text, "%d", value->i32);
      AppendLiteral(cursor, start, capacity, text);
      break;
    case KIND_INT64:
      std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value->i64));
      AppendLiteral(cursor, start, capacity, text);
      break;
    case KIND_BOOL:
      // A bool keeps its truth value in the real field.
      AppendLiteral(cursor, start, capacity, value->real == 0.0 ? "0" : "1");
      break;
    case KIND_REF:
      std::snprintf(text, sizeof text, "ref %s %d", bw::HandleType_Name(bw::Value_RefTypeCode(value->i64)),
                    bw::Value_RefIndex(value->i64));
      AppendLiteral(cursor, start, capacity, text);
      break;
    case KIND_UNSET:
      bw::Runtime_ReportError("STRING argument is unset");
      break;
    default:
      break;
  }
}

void bw::TextBuffer_Append(char** cursor, char** start, int32_t* capacity, const char* text) {
  if (text == nullptr) return;
  bw::AppendLiteral(cursor, start, capacity, text);
}

// Makes room for n more bytes plus a NUL and returns the place to write them. The length is not
// changed: the caller copies and then adds to it. Null means the allocation failed and the builder
// is as before. The pointer holds until the next growth.
char* bw::StringBuilder_Reserve(StringBuilder* sb, int32_t n) {
  if (sb->capacity - sb->length - 1 < n) {
    // With capacity 16, length 12 and n = 20, growth by half gives 24, but 33 are needed, so 49
    // are allocated. On an empty builder n = 0 still allocates one byte for the NUL. The sums are
    // 64-bit so that they cannot overflow int32.
    int64_t capacity = static_cast<int64_t>(sb->capacity != 0 ? sb->capacity : n) * 3 / 2;
    // Room for the n bytes and the NUL after them.
    const int64_t needed = static_cast<int64_t>(n) + sb->length + 1;
    if (capacity < needed) capacity = needed * 3 / 2;
    char* block = static_cast<char*>(BW_ALLOC(static_cast<size_t>(capacity)));
    if (block == nullptr) return nullptr;
    if (sb->text != nullptr) {
      std::memcpy(block, sb->text, static_cast<size_t>(sb->capacity));
      MemoryManager::Free(sb->text);
    } else {
      block[0] = 0;
    }
    sb->text = block;
    sb->capacity = static_cast<int32_t>(capacity);
  }
  return sb->text + sb->length;
}

// Renders into a separate block first, so an error halfway through leaves the builder's text and
// length untouched.
void bw::StringBuilder_AppendValue(StringBuilder* sb, const RValue* value) {
  int32_t capacity = 256;
  char* start = static_cast<char*>(BW_ALLOC(static_cast<size_t>(capacity)));
  if (start == nullptr) return;
  start[0] = 0;
  char* cursor = start;
  try {
    RValue_AppendText(&cursor, &start, &capacity, value);
  } catch (...) {
    MemoryManager::Free(start);
    throw;
  }
  const int32_t length = static_cast<int32_t>(cursor - start);
  if (char* at = StringBuilder_Reserve(sb, length + 1)) {
    // Copies the NUL as well, but the length below leaves it out, so the next append overwrites
    // it.
    std::memcpy(at, start, static_cast<size_t>(length) + 1);
    sb->length += length;
  }
  MemoryManager::Free(start);
}

// Resets to the empty state that StringBuilder_Reserve accepts, so the builder can be filled
// again.
void bw::StringBuilder_Free(StringBuilder* sb) {
  MemoryManager::Free(sb->text);
  sb->text = nullptr;
  sb->capacity = 0;
  sb->length = 0;
}

// Keeps the array sorted by address, which both binary searches rely on. Returns the index used,
// or -1 when the set could not grow and the pointer was not added. Capacity goes 10, 15, 22.
int32_t bw::TextVisitSet_Add(const void* p) {
  using bw::g_visit;
  using bw::g_visitCapacity;
  using bw::g_visitCount;
  if (g_visitCount == g_visitCapacity) {
    const int32_t capacity = g_visitCapacity == 0 ? 10 : g_visitCapacity * 3 / 2;
    auto* grown = static_cast<const void**>(BW_REALLOC(g_visit, sizeof(void*) * static_cast<size_t>(capacity)));
    if (grown == nullptr) return -1;
    g_visit = grown;
    g_visitCapacity = capacity;
  }
  // After every entry that is not above p.
  int32_t lo = 0;
  int32_t hi = g_visitCount;
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    // Uses <= where VisitLowerBound uses <, so an equal pointer goes in after those already
    // present.
    if (g_visit[mid] <= p)
      lo = mid + 1;
    else
      hi = mid;
  }
  // The ranges overlap, so this has to be memmove; for a pointer above the rest it moves zero
  // bytes.
  std::memmove(g_visit + lo + 1, g_visit + lo, sizeof(void*) * static_cast<size_t>(g_visitCount - lo));
  g_visit[lo] = p;
  ++g_visitCount;
  return lo;
}

bool bw::TextVisitSet_Contains(const void* p) {
  using bw::VisitLowerBound;
  using bw::g_visit;
  using bw::g_visitCount;
  const int32_t i = VisitLowerBound(p);
  return i < g_visitCount && g_visit[i] == p;
}

void bw::TextVisitSet_Remove(const void* p) {
  using bw::VisitLowerBound;
  using bw::g_visit;
  using bw::g_visitCount;
  const int32_t i = VisitLowerBound(p);
  // A pointer that is not in the set is reported on the console and the set stays as it was. The
  // bound is tested first, because the search can return the count.
  if (i >= g_visitCount || g_visit[i] != p) {
    bw::ErrorConsole_Printf("This should not happen\n");
    return;
  }
  std::memmove(g_visit + i, g_visit + i + 1, sizeof(void*) * static_cast<size_t>(g_visitCount - i - 1));
  --g_visitCount;
}

namespace bw {

void Value_StringBuilderAppendText(StringBuilder* sb, const char* text) {
  if (text == nullptr) return;
  const size_t n = std::strlen(text);
  if (char* at = StringBuilder_Reserve(sb, static_cast<int32_t>(n))) {
    // The n + 1 bytes fit because the reserve call keeps one byte for the NUL beyond the n it was
    // asked for.
    std::memcpy(at, text, n + 1);
    sb->length += static_cast<int32_t>(n);
  }
}

// Hands out a reference, so a caller can change the depth as well as read it.
int32_t& Value_TextNestingDepth() { return g_depth; }

// The caller owns the returned block and must free it; null means the first allocation failed. The
// current depth still applies, so a string rendered while it is above zero comes back with quotes.
char* Value_RenderValueText(const RValue* value) {
  int32_t capacity = 16;
  char* start = static_cast<char*>(BW_ALLOC(static_cast<size_t>(capacity)));
  if (start == nullptr) return nullptr;
  // A value that appends nothing, such as a string with null text, thus yields an empty string and
  // not unset bytes.
  start[0] = 0;
  char* cursor = start;
  try {
    RValue_AppendText(&cursor, &start, &capacity, value);
  } catch (...) {
    MemoryManager::Free(start);
    throw;
  }
  return start;
}

}  // namespace bw
