#pragma once
// ByteStream: a small growable byte array with one read/write position. The data-structure
// serialisers write values into it and exchange it as upper-case hexadecimal text; sprite
// loading inflates zlib blocks through it. Integers and doubles are little-endian; grown space is
// zero-filled. Reads never go past the stream's bytes, whatever the position or a stored length
// says.

#include <cstdint>

class ByteStream {
 public:
  explicit ByteStream(int64_t capacity = 0);
  ~ByteStream();
  ByteStream(const ByteStream&) = delete;
  ByteStream& operator=(const ByteStream&) = delete;

  int32_t GetSize() const;
  // base 0 start, 1 relative, 2 from the capacity; other bases leave the position.
  int32_t Seek(int64_t offset, int32_t base);
  int64_t Read(void* destination, int64_t count);
  int64_t Write(const void* bytes, int64_t count);
  int32_t ReadInt32();
  int64_t ReadInt64();
  double ReadDouble();
  void WriteInt32(int32_t value);
  void WriteInt64(int64_t value);
  void WriteDouble(double value);
  // 32-bit length, then the bytes without a terminator.
  void WriteString(const char* text);
  // A new text (std::free), or null for a length of 0.
  void ReadString(char** out);
  // Bytes 0..position as upper-case hex, a new text (std::free); null when the position is 0.
  void ToHex(char** out) const;
  void FromHex(const char* text);
  // Inflates a zlib stream read from the position into destination: 0, -3, -4 or -1.
  int32_t Inflate(ByteStream* destination);

  bool m_NotOwned = false;
  int64_t m_Capacity = 0;
  int64_t m_Position = 0;
  uint8_t* m_pBytes = nullptr;

  // Makes room for `count` bytes at the position (doubling); false when growth failed.
  bool Reserve(int64_t count);
};

namespace bw {
// A 32-bit length then that many zlib bytes (0: the whole stream is the zlib data); a new owned
// stream at position 0, or null.
ByteStream* ByteStream_ZDecompress(ByteStream* source);
void* ByteStream_ZAlloc(void* opaque, unsigned items, unsigned size);
void ByteStream_ZFree(void* opaque, void* block);
}  // namespace bw
