/*
 * Keeps the launch's tokens in one process-wide vector, which the add and clear calls change and
 * the count and lookups read by index.
 */
#include "runner/io/argument_table.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bw {
namespace {
std::vector<std::string> g_argumentTableEntries;
}  // namespace
}  // namespace bw

int32_t bw::CommandLine_Count() {
  return static_cast<int32_t>(bw::g_argumentTableEntries.size());
}

char* bw::CommandLine_GetCopy(int32_t n) {
  const char* entry = bw::Io_ArgumentTableGet(n);
  return entry != nullptr ? strdup(entry) : nullptr;
}

namespace bw {

void Io_ArgumentTableClear() { g_argumentTableEntries.clear(); }

void Io_ArgumentTableAdd(const char* token) {
  g_argumentTableEntries.emplace_back(token != nullptr ? token : "");
}

// The returned pointer is the stored string's own buffer, which is why CommandLine_GetCopy
// duplicates it.
const char* Io_ArgumentTableGet(int32_t n) {
  const auto& entries = g_argumentTableEntries;
  if (n < 0 || n >= static_cast<int32_t>(entries.size())) return nullptr;
  return entries[static_cast<size_t>(n)].c_str();
}

}  // namespace bw
