#include "runner/debug/debugger/source_lines.h"

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runner/value/objects/code_unit.h"

namespace bw {
namespace {

struct LineRecord {
  int32_t start;
  int32_t line;
  const std::string* file;
};

struct LineTable {
  std::vector<LineRecord> records;
  std::vector<std::unique_ptr<std::string>> files;
  int32_t codePoints = 0;
};

bool IsContinuation(uint8_t c) { return (c & 0xC0) == 0x80; }

std::unique_ptr<LineTable> Build(const char* text) {
  auto table = std::make_unique<LineTable>();
  table->records.push_back({0, 1, nullptr});
  int32_t k = 0, line = 1;
  const std::string* file = nullptr;
  const size_t length = std::strlen(text);
  for (size_t i = 0; i < length; ++i) {
    const uint8_t c = uint8_t(text[i]);
    if (IsContinuation(c)) continue;
    if (c == '\n') {
      const char* next = text + i + 1;
      if (std::strncmp(next, "#line ", 6) == 0) {
        const char* p = next + 6;
        const char* end = p;
        while (*end != 0 && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r') ++end;
        table->files.push_back(std::make_unique<std::string>(p, size_t(end - p)));
        file = table->files.back().get();
        while (*end == ' ' || *end == '\t') ++end;
        line = int32_t(std::strtol(end, nullptr, 10));
      } else {
        ++line;
      }
      table->records.push_back({k, line, file});
    }
    ++k;
  }
  table->codePoints = k;
  table->records.push_back({k, line, nullptr});
  return table;
}

const LineTable& TableOf(const char* text) {
  // Tables live for the process, keyed by the text's address.
  static std::unordered_map<const char*, std::unique_ptr<LineTable>> cache;
  auto it = cache.find(text);
  if (it == cache.end()) it = cache.emplace(text, Build(text)).first;
  return *it->second;
}

}  // namespace

const SourceLineEntry* SourceLines_FindEntry(const VMBuffer* debugTable, int32_t offset) {
  if (debugTable == nullptr || debugTable->bytecode == nullptr || debugTable->size < 8) return nullptr;
  const auto* entries = reinterpret_cast<const SourceLineEntry*>(debugTable->bytecode);
  const size_t count = size_t(debugTable->size) / 8;
  if (entries[0].offset > offset) return nullptr;
  size_t lo = 0, hi = count;  // the answer is in [lo, hi)
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    if (entries[mid].offset <= offset) lo = mid;
    else hi = mid;
  }
  return &entries[lo];
}

int32_t SourceLines_GetLine(const SourceLineEntry* entry, const char* text, std::string* file) {
  if (entry == nullptr || text == nullptr) return -1;
  const LineTable& table = TableOf(text);
  const auto& r = table.records;
  const int32_t position = entry->position;
  if (position < 0) return -1;
  // The record with start <= position < next start, among all but the final one.
  size_t lo = 0, hi = r.size() - 1;
  if (position >= r[hi].start) return -1;
  while (hi - lo > 1) {
    const size_t mid = (lo + hi) / 2;
    if (r[mid].start <= position) lo = mid;
    else hi = mid;
  }
  if (file != nullptr && r[lo].file != nullptr) *file = *r[lo].file;
  return r[lo].line;
}

std::string SourceLines_GetLineText(const SourceLineEntry* entry, const char* text) {
  if (entry == nullptr || text == nullptr) return "<unknown source line>";
  const LineTable& table = TableOf(text);
  int32_t target = entry->position;
  if (target >= table.codePoints) target = table.codePoints - 1;
  size_t i = 0, lineStart = 0;
  int32_t k = 0;
  const size_t length = std::strlen(text);
  for (; i < length && k < target; ++i) {
    const uint8_t c = uint8_t(text[i]);
    if (IsContinuation(c)) continue;
    if (c == '\n') lineStart = i + 1;
    ++k;
  }
  size_t end = lineStart;
  while (end < length && text[end] != '\n' && end - lineStart < 255) ++end;
  return std::string(text + lineStart, end - lineStart);
}

}  // namespace bw
