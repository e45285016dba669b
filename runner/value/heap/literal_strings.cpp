#include "runner/value/heap/literal_strings.h"

#include <cstdint>
#include <unordered_map>

#include "platform/read_only_image.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// The records a thread found last, by the literal's address: a routine names the same few
// literals again and again, and a literal's address and record never change, so one compare
// answers most asks.
struct Recent {
  const char* text = nullptr;
  SharedString* record = nullptr;
};
constexpr uintptr_t kRecent = 256;

inline uintptr_t RecentIndex(const char* text) {
  const uintptr_t p = reinterpret_cast<uintptr_t>(text);
  return (p ^ (p >> 8)) % kRecent;
}

SharedString* FindOrMake(const char* text) {
  if (!host::InReadOnlyImage(text)) return nullptr;
  // Per thread: a record's counts are atomic, the table is not.
  thread_local std::unordered_map<const char*, SharedString*> records;
  auto [at, made] = records.try_emplace(text, nullptr);
  if (made) {
    RValue held;
    held.flags = 0;
    at->second = RValue_InitConstString(&held, text);
    if (at->second == nullptr) {
      records.erase(at);
      return nullptr;
    }
    Value_SharedStringKeepForRun(at->second);
  }
  return at->second;
}

}  // namespace

SharedString* Value_LiteralStringsFind(const char* text) {
  if (text == nullptr) return nullptr;
  thread_local Recent recent[kRecent];
  Recent& r = recent[RecentIndex(text)];
  if (r.text == text) return r.record;
  SharedString* record = FindOrMake(text);
  // Only a literal's record is kept: another text may be freed, and its address reused.
  if (record != nullptr) r = {text, record};
  return record;
}

}  // namespace bw
