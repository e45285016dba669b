#pragma once
// The command-line argument table: every token of the launch's command line in order, the
// program path first. The command-line parser fills it once per launch; parameter_count and
// parameter_string read it, and so does runner code through CommandLine_Count and
// CommandLine_GetCopy. Written only while the parser runs, before any script can read it.

#include <cstdint>

namespace bw {
int32_t CommandLine_Count();
// A new copy of entry n (release with std::free), null outside 0..count-1.
char* CommandLine_GetCopy(int32_t n);

// Empties the table (a new launch's parse starts from nothing).
void Io_ArgumentTableClear();
// Appends a copy of the token.
void Io_ArgumentTableAdd(const char* token);
// Entry n, null outside 0..count-1; valid until the table changes.
const char* Io_ArgumentTableGet(int32_t n);

}  // namespace bw
