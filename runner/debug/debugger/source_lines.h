#pragma once
// Source-line tables: map an instruction of a code unit to its line in the unit's source text.
// The code debug table is an array of {s32 instruction offset, s32 source position} entries in
// ascending offset; positions count code points from the start of the text. A "#line NAME N"
// directive after a newline names the file and line that the following text came from.

#include <cstdint>
#include <string>

class VMBuffer;

namespace bw {

struct SourceLineEntry {
  int32_t offset;
  int32_t position;
};

// The last entry at or before the offset; null when there is no table or it starts after it.
const SourceLineEntry* SourceLines_FindEntry(const VMBuffer* debugTable, int32_t offset);
// The entry's line in the text (tables are built once per text and kept); -1 when the entry is
// null or no line covers it. `file` receives the directive's file name when asked and known.
int32_t SourceLines_GetLine(const SourceLineEntry* entry, const char* text, std::string* file = nullptr);
// The text of the entry's line, at most 255 bytes; "<unknown source line>" for a null entry.
std::string SourceLines_GetLineText(const SourceLineEntry* entry, const char* text);

}  // namespace bw
