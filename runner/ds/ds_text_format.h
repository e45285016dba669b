#pragma once
// The container text form kept in save data: the upper-case hexadecimal text of a little-endian
// byte stream holding a header word (container and format version), the container's counters and
// its values in a tagged encoding. Versions 1 to 3 are read, plus a legacy value encoding the
// caller asks for and a colon-separated form of maps.
//
// The text comes from outside (save files), so a reader first takes the whole text apart and only
// then replaces the container's contents: a damaged text (negative counts, counts that promise far
// more values than the text holds, queue positions outside the slots, arrays nested too deeply) is
// refused with false and leaves the container as it was.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

class ByteStream;

// Read modes: 0 legacy (kind, double and string for every value), 1 to 3 the format versions.
constexpr int DS_READ_LEGACY = 0;

namespace bw {
void Ds_WriteValue(ByteStream* stream, const RValue* value);
// Reads one value in the mode into *value (released first). False for a damaged text.
bool Ds_ReadValue(RValue* value, ByteStream* stream, int mode);

// A new text (std::free) decoded from the hexadecimal pairs before the next ':' or ',' or the end;
// the cursor moves past them.
char* DsMap_ReadHexText(const char** cursor);

// The text of a written stream (std::free).
char* Ds_TextFromStream(const ByteStream& stream);

// What a reader took apart: values in the text's order, held until the container takes them.
struct DsTextValues {
  int32_t header = 0;
  int mode = 3;
  int32_t counters[3] = {0, 0, 0};
  RValue* values = nullptr;
  int64_t count = 0;
  int32_t rootsPushed = 0;

  DsTextValues() = default;
  ~DsTextValues();
  DsTextValues(const DsTextValues&) = delete;
  DsTextValues& operator=(const DsTextValues&) = delete;
  // Hands value i to the caller (its reference with it).
  RValue Take(int64_t i);
};

// Layouts of the text form.
enum class DsTextLayout { kStack, kQueue, kList, kMap, kPriority, kGrid };

// Takes a text of the layout apart (header base 100 stack, 200 queue, 300 list, 400 map,
// 500 priority, 600 grid). False for an unknown header or a damaged text.
bool Ds_ReadText(const char* text, DsTextLayout layout, bool legacy, DsTextValues* out);

}  // namespace bw
