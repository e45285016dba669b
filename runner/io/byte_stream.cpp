/*
 * Implements a byte buffer whose reads and writes share one position, so each transfer continues
 * where the last one ended. Writes go through Reserve, which may move the block and turns a
 * borrowed view into an owned copy, while reads are limited by Readable. Numbers pass through the
 * little-endian helpers, and strings are a 32-bit length followed by their bytes. ToHex exports
 * what lies before the position; FromHex replaces the whole content and rewinds.
 */
#include "runner/io/byte_stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace bw {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Bytes available for a read at the position (0 when it lies outside the stream).
inline int64_t Readable(const ByteStream& s) {
  return s.m_Position < 0 || s.m_Position >= s.m_Capacity ? 0 : s.m_Capacity - s.m_Position;
}

// Reads up to `width` bytes little-endian; missing high bytes are 0. Advances by `width`.
uint64_t ReadLE(ByteStream& s, int width) {
  const int64_t avail = Readable(s);
  // At the end the position stays put, whereas a partial read below still advances by the full
  // width. With 2 of 4 bytes left, the position ends 2 past the capacity.
  if (avail == 0) return 0;
  uint64_t v = 0;
  const int n = static_cast<int>(std::min<int64_t>(avail, width));
  // The cast comes before the shift because a byte would otherwise be promoted to int, too narrow
  // for shifts of 32 and more. Bytes 34 12 give 0x1234.
  for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(s.m_pBytes[s.m_Position + i]) << (8 * i);
  s.m_Position += width;
  return v;
}

void WriteLE(ByteStream& s, uint64_t v, int width) {
  if (!s.Reserve(width)) return;
  if (s.m_Position < 0 || s.m_Position >= s.m_Capacity) return;
  for (int i = 0; i < width; ++i) s.m_pBytes[s.m_Position + i] = static_cast<uint8_t>(v >> (8 * i));
  s.m_Position += width;
}

}  // namespace
}  // namespace bw

ByteStream::ByteStream(int64_t capacity) {
  if (capacity > 0) {
    m_pBytes = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(capacity), 1));
    m_Capacity = m_pBytes ? capacity : 0;
  }
}

// A borrowed block is left for its owner to free.
ByteStream::~ByteStream() {
  if (!m_NotOwned) {
    std::free(m_pBytes);
    m_Capacity = 0;
  }
  m_pBytes = nullptr;
}

// This is the allocated capacity, not the count of bytes written, so it includes zero filler left
// by growth.
int32_t ByteStream::GetSize() const { return static_cast<int32_t>(m_Capacity); }

// The position is not clamped: it may become negative or pass the capacity. Reads there yield
// nothing, a write past the end grows the block, and Reserve refuses a negative position.
int32_t ByteStream::Seek(int64_t offset, int32_t base) {
  switch (base) {
    case 0: m_Position = offset; break;
    case 1: m_Position += offset; break;
    case 2: m_Position = m_Capacity + offset; break;
    default: break;
  }
  return static_cast<int32_t>(m_Position);
}

bool ByteStream::Reserve(int64_t count) {
  if (m_Position < 0) return false;
  const int64_t need = m_Position + count;
  if (need <= m_Capacity) return true;
  // Doubling keeps repeated small writes cheap, and need wins when it is larger. Capacity 16,
  // position 14 and count 4 need 18 bytes and get 32; after a seek to 100 they get 104.
  const int64_t grown = std::max(m_Capacity * 2, need);
  uint8_t* block;
  if (m_NotOwned) {
    // A view of someone else's bytes grows into a copy of its own.
    block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(grown)));
    if (block && m_Capacity > 0) std::memcpy(block, m_pBytes, static_cast<size_t>(m_Capacity));
  } else {
    block = static_cast<uint8_t*>(std::realloc(m_pBytes, static_cast<size_t>(grown)));
  }
  // On failure the old block, capacity and ownership are unchanged, so the stream stays usable.
  if (block == nullptr) return false;
  // Fresh memory has indeterminate content; clearing it makes a gap skipped by Seek read as zeros.
  std::memset(block + m_Capacity, 0, static_cast<size_t>(grown - m_Capacity));
  m_pBytes = block;
  m_Capacity = grown;
  m_NotOwned = false;
  return true;
}

int64_t ByteStream::Read(void* destination, int64_t count) {
  if (destination == nullptr) return 0;
  const int64_t n = std::min(count, bw::Readable(*this));
  if (n <= 0) return 0;
  std::memcpy(destination, m_pBytes + m_Position, static_cast<size_t>(n));
  m_Position += n;
  return n;
}

// Writes all count bytes or none, unlike Read, which may deliver fewer than asked.
int64_t ByteStream::Write(const void* bytes, int64_t count) {
  if (bytes == nullptr || count <= 0 || !Reserve(count)) return 0;
  std::memcpy(m_pBytes + m_Position, bytes, static_cast<size_t>(count));
  m_Position += count;
  return count;
}

int32_t ByteStream::ReadInt32() { return static_cast<int32_t>(bw::ReadLE(*this, 4)); }
int64_t ByteStream::ReadInt64() { return static_cast<int64_t>(bw::ReadLE(*this, 8)); }
double ByteStream::ReadDouble() {
  const uint64_t bits = bw::ReadLE(*this, 8);
  double d;
  // Copying the bits avoids reading an integer through a double pointer, which aliasing rules
  // forbid.
  std::memcpy(&d, &bits, 8);
  return d;
}

void ByteStream::WriteInt32(int32_t value) { bw::WriteLE(*this, static_cast<uint32_t>(value), 4); }
void ByteStream::WriteInt64(int64_t value) { bw::WriteLE(*this, static_cast<uint64_t>(value), 8); }
void ByteStream::WriteDouble(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  bw::WriteLE(*this, bits, 8);
}

// Null is stored like empty text, as length 0, and ReadString returns null for both. "abc" becomes
// 03 00 00 00 61 62 63.
void ByteStream::WriteString(const char* text) {
  const int64_t n = text ? static_cast<int64_t>(std::strlen(text)) : 0;
  WriteInt32(static_cast<int32_t>(n));
  if (n > 0) Write(text, n);
}

void ByteStream::ReadString(char** out) {
  *out = nullptr;
  const int64_t before = bw::Readable(*this);
  if (before == 0) return;
  const uint32_t length = static_cast<uint32_t>(bw::ReadLE(*this, 4));
  if (before < 4) m_Position -= 4 - before;  // only the bytes that were there are passed over
  if (length == 0) return;
  // The text holds what is there, never more: a corrupt length cannot ask for a huge block.
  const int64_t n = std::min<int64_t>(length, bw::Readable(*this));
  // The extra zeroed byte is the terminator. A non-zero length with no bytes behind it therefore
  // gives an empty text, not null.
  char* text = static_cast<char*>(std::calloc(static_cast<size_t>(n) + 1, 1));
  if (text == nullptr) return;
  if (n > 0) std::memcpy(text, m_pBytes + m_Position, static_cast<size_t>(n));
  m_Position += n;
  *out = text;
}

void ByteStream::ToHex(char** out) const {
  *out = nullptr;
  if (m_Position <= 0) return;
  static const char kDigits[] = "0123456789ABCDEF";
  // Seek can leave the position beyond the block, so the count is capped at the capacity.
  const int64_t n = std::min(m_Position, m_Capacity);
  char* text = static_cast<char*>(std::malloc(static_cast<size_t>(n) * 2 + 1));
  if (text == nullptr) return;
  for (int64_t i = 0; i < n; ++i) {
    text[i * 2] = kDigits[m_pBytes[i] >> 4];
    text[i * 2 + 1] = kDigits[m_pBytes[i] & 15];
  }
  text[n * 2] = 0;
  *out = text;
}

// Decoding stops at the first pair that is not two hex digits, so "4A6" yields the single byte 4A.
// Null or empty text leaves the stream as it was, but text with no valid leading pair empties it.
void ByteStream::FromHex(const char* text) {
  if (text == nullptr || text[0] == 0) return;
  int64_t pairs = 0;
  while (bw::HexValue(text[pairs * 2]) >= 0 && bw::HexValue(text[pairs * 2 + 1]) >= 0) ++pairs;
  uint8_t* block = pairs > 0 ? static_cast<uint8_t*>(std::malloc(static_cast<size_t>(pairs))) : nullptr;
  // The new block is secured before the old one is freed, so a failed allocation loses nothing.
  if (pairs > 0 && block == nullptr) return;
  for (int64_t i = 0; i < pairs; ++i)
    block[i] = static_cast<uint8_t>(bw::HexValue(text[i * 2]) * 16 + bw::HexValue(text[i * 2 + 1]));
  if (!m_NotOwned) std::free(m_pBytes);
  m_pBytes = block;
  m_NotOwned = false;
  m_Capacity = pairs;
  m_Position = 0;
}
