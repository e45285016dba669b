#pragma once
// SharedString: the immutable, reference-counted text record behind string values.
//
//   text      NUL-terminated UTF-8, may be null
//   refcount  values holding the record; increments and decrements are atomic, so the collector
//             thread may release strings it was handed while the main thread copies others
//   length    byte length in bits 0-30; bit 31 set = constant text, never freed by the record
//   crc       the text's CRC-32 once something has asked for it (bit 32 set), else 0: the text
//             never changes, so hashing a string for a map key or a set costs one read after the
//             first time
//
// Constant records are made once over texts that live for the whole run (string literals of the
// compiled scripts): one small record, no copy of the text, and the initialiser's value keeps its
// count for the life of the process.

#include <atomic>
#include <cstdint>


struct SharedString {
  const char* text;
  int32_t refcount;
  uint32_t length;
  uint64_t crc = 0;
};

constexpr uint32_t SHARED_STRING_CONSTANT = 0x80000000u;
constexpr uint32_t SHARED_STRING_LENGTH_MASK = 0x7fffffffu;

namespace bw {
// Drops one count; at zero frees the text (unless constant) and the record.
void SharedString_Release(SharedString* record);

// The record's destructor, for a record whose count has just reached zero: drops its text
// (unless constant) and, when bit 0 of `flags` is set, frees the record. Returns the record.
SharedString* SharedString_Delete(SharedString* record, uint32_t flags);

// A copy of a NUL-terminated text in memory-manager memory; null for null.
char* String_Duplicate(const char* text);
// Index of the first NUL among the first `limit` bytes, or `limit`.
int32_t Text_BoundedLength(const char* bytes, int32_t limit);
}  // namespace bw
// The shared empty text.
extern const char* const EmptyText;
namespace bw {
// The standard integer-to-text conversion in `radix` (2-36); returns buffer.
char* Int_ToText(int64_t value, char* buffer, int radix);

// One more count of a record (atomic); none for a record kept for the run.
void Value_SharedStringAddRef(SharedString* record);
// The count of a record kept for the run: counts are neither taken nor dropped at or above it,
// so the values of a literal or a name, copied and released many times a step, make no atomic
// change of a line every thread's copies share. No record reaches it by its holders (each holds
// a value of 16 bytes).
constexpr int32_t kSharedStringKeptForRun = 1 << 30;
// Keeps a record for the run: it is never freed, and its counts change no more.
void Value_SharedStringKeepForRun(SharedString* record);

// A new record over a text already in memory-manager memory (ownership passes to the record).
SharedString* Value_SharedStringAdopt(char* text, uint32_t length);

// A new record (count 1) of a's text followed by b's, a null record reading as empty; null when
// the text cannot be made. Neither record's count changes.
SharedString* Value_SharedStringJoin(const SharedString* a, const SharedString* b);

// A new constant record (count 1) over `text`, which it points at without copying and never
// frees; a null text makes an empty record. Null when the record cannot be made.
SharedString* Value_SharedStringNewConstant(const char* text);

// CRC-32 of a NUL-terminated text (reflected polynomial 0xEDB88320, initial value 0xFFFFFFFF, no
// final inversion); 0xFFFFFFFF for a null text.
uint32_t Value_TextCrc32(const char* text);

inline uint32_t Value_StringLength(const SharedString* s) {
  return s == nullptr ? 0 : (s->length & SHARED_STRING_LENGTH_MASK);
}

// The text's CRC-32 as Value_TextCrc32 gives it (up to the terminator; 0xFFFFFFFF for a null text),
// computed on first use and kept in the record. Any thread may ask.
uint32_t Value_SharedStringComputeCrc(SharedString* s);
inline uint32_t Value_StringCrc32(const SharedString* s) {
  auto* record = const_cast<SharedString*>(s);
  const uint64_t known = std::atomic_ref<uint64_t>(record->crc).load(std::memory_order_relaxed);
  if (known != 0) return static_cast<uint32_t>(known);
  return Value_SharedStringComputeCrc(record);
}

}  // namespace bw
