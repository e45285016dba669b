#include "runner/value/literal_strings.h"

#include <unordered_map>

#include "platform/read_only_image.h"

namespace bw {

SharedString* LiteralStrings_Find(const char* text) {
  if (text == nullptr || !host::InReadOnlyImage(text)) return nullptr;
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
    SharedString_KeepForRun(at->second);
  }
  return at->second;
}

}  // namespace bw
