#include "runner/value/strings/shared_string.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "runner/value/memory/invariant.h"
#include "runner/value/memory/memory_manager.h"

const char* const EmptyText = "";

namespace bw {
namespace {

inline SharedString* NewRecord() {
  auto* s = static_cast<SharedString*>(BW_ALLOC(sizeof(SharedString)));
  if (s != nullptr) s->crc = 0;
  return s;
}

constexpr uint64_t kCrcKnown = uint64_t(1) << 32;

// Whether the record's text is a block of its own, freed with the record: not for a constant text,
// and not for a text in the record's own block (a joined one), which no separate block can be at,
// since it lies inside the record's block.
inline bool OwnsSeparateText(const SharedString* record) {
  return (record->length & SHARED_STRING_CONSTANT) == 0 && record->text != nullptr &&
         record->text != reinterpret_cast<const char*>(record + 1);
}

}  // namespace

void Value_SharedStringAddRef(SharedString* record) {
  std::atomic_ref<int32_t> count(record->refcount);
  if (count.load(std::memory_order_relaxed) >= kSharedStringKeptForRun) return;
  count.fetch_add(1, std::memory_order_relaxed);
}

void Value_SharedStringKeepForRun(SharedString* record) {
  if (record != nullptr) std::atomic_ref<int32_t>(record->refcount).store(kSharedStringKeptForRun, std::memory_order_relaxed);
}

uint32_t Value_SharedStringComputeCrc(SharedString* s) {
  const uint32_t crc = Value_TextCrc32(s->text);
  // Two threads may both compute it; they store the same word.
  std::atomic_ref<uint64_t>(s->crc).store(kCrcKnown | crc, std::memory_order_relaxed);
  return crc;
}

SharedString* Value_SharedStringAdopt(char* text, uint32_t length) {
  SharedString* s = NewRecord();
  if (s == nullptr) {
    MemoryManager::Free(text);
    return nullptr;
  }
  s->text = text;
  s->refcount = 1;
  s->length = length & SHARED_STRING_LENGTH_MASK;
  return s;
}

}  // namespace bw

SharedString* bw::Value_SharedStringNewConstant(const char* text) {
  SharedString* s = bw::NewRecord();
  if (s == nullptr) return nullptr;
  s->text = text;
  s->refcount = 1;
  s->length = text == nullptr ? 0 : (static_cast<uint32_t>(std::strlen(text)) | SHARED_STRING_CONSTANT);
  return s;
}

namespace bw {
namespace {

// The table of the reflected polynomial, made by the compiler: no first-use set-up that two
// threads could race on.
struct CrcTable {
  uint32_t t[256];
};
constexpr CrcTable MakeCrcTable() {
  CrcTable table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table.t[i] = c;
  }
  return table;
}
constexpr CrcTable kCrcTable = MakeCrcTable();

}  // namespace

uint32_t Value_TextCrc32(const char* text) {
  uint32_t crc = 0xFFFFFFFFu;
  if (text == nullptr) return crc;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    crc = kCrcTable.t[(crc ^ *p) & 0xff] ^ (crc >> 8);
  return crc;
}

}  // namespace bw

// A joined text is made once and never changes, so it lives in its record's own block, right
// after the record: one allocation and one free a join where a record and its text took two.
SharedString* bw::Value_SharedStringJoin(const SharedString* a, const SharedString* b) {
  const uint32_t la = a == nullptr || a->text == nullptr ? 0 : bw::Value_StringLength(a);
  const uint32_t lb = b == nullptr || b->text == nullptr ? 0 : bw::Value_StringLength(b);
  auto* s = static_cast<SharedString*>(BW_ALLOC(sizeof(SharedString) + static_cast<size_t>(la) + lb + 1));
  if (s == nullptr) return nullptr;
  char* text = reinterpret_cast<char*>(s + 1);
  if (la != 0) std::memcpy(text, a->text, la);
  if (lb != 0) std::memcpy(text + la, b->text, lb);
  text[la + lb] = 0;
  s->text = text;
  s->refcount = 1;
  s->length = (la + lb) & SHARED_STRING_LENGTH_MASK;
  s->crc = 0;
  return s;
}


void bw::SharedString_Release(SharedString* record) {
  if (record == nullptr) return;
  // Counts change atomically: whichever thread drops the last count frees the record, so the
  // collector thread can release strings while the main thread copies others.
  std::atomic_ref<int32_t> count(record->refcount);
  // A record kept for the run is set so before any other thread sees it: the plain read is safe.
  if (count.load(std::memory_order_relaxed) >= bw::kSharedStringKeptForRun) return;
  const int32_t held = count.fetch_sub(1, std::memory_order_acq_rel);
  // Released more often than held, the record was freed under a holder that still reads it.
  BW_ASSERT(held > 0, "a string record is released no more often than it is held");
  if (held != 1) return;
  if (bw::OwnsSeparateText(record)) MemoryManager::Free(const_cast<char*>(record->text));
  record->text = nullptr;
  record->length = 0;
  MemoryManager::Free(record);
}

SharedString* bw::SharedString_Delete(SharedString* record, uint32_t flags) {
  if (record == nullptr) return nullptr;
  // A count still above zero means a holder remains: freeing under it would leave it dangling.
  if (std::atomic_ref<int32_t>(record->refcount).load(std::memory_order_acquire) > 0) return record;
  if (bw::OwnsSeparateText(record)) MemoryManager::Free(const_cast<char*>(record->text));
  record->text = nullptr;
  record->length = 0;
  if ((flags & 1u) != 0) MemoryManager::Free(record);
  return record;
}

char* bw::String_Duplicate(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(BW_ALLOC(n));
  if (copy != nullptr) std::memcpy(copy, text, n);
  return copy;
}

int32_t bw::Text_BoundedLength(const char* bytes, int32_t limit) {
  const void* nul = std::memchr(bytes, 0, static_cast<size_t>(limit < 0 ? 0 : limit));
  return nul == nullptr ? limit : static_cast<int32_t>(static_cast<const char*>(nul) - bytes);
}

char* bw::Int_ToText(int64_t value, char* buffer, int radix) {
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  if (radix < 2 || radix > 36) radix = 10;
  char tmp[72];
  int n = 0;
  const bool negative = value < 0 && radix == 10;
  uint64_t u = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    tmp[n++] = kDigits[u % static_cast<unsigned>(radix)];
    u /= static_cast<unsigned>(radix);
  } while (u != 0);
  char* out = buffer;
  if (negative) *out++ = '-';
  while (n > 0) *out++ = tmp[--n];
  *out = 0;
  return buffer;
}
