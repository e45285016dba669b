#pragma once
// IBuffer: the runner's byte buffer.
//
// A buffer is a block of bytes with a kind (what happens at its end), an alignment (a power of
// two, 1..512, applied to typed reads and writes only), a seek position and a used size (the
// high-water mark of bytes written or loaded, never above the size). All multi-byte values are
// little-endian; every size, offset and position is a signed 32-bit integer.
//
// Result codes of the typed operations: 0 success, -1 bad data type or missing text, -2 does not
// fit, -4 data type not allowed. A read past the end of a non-wrap buffer leaves the real -3 in
// its out value (buffer_read turns that into a report and 0).
//
// The class carries no lock: scripts use buffers on the main thread inside the frame lock.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

// Buffer kinds, the script constant names.
enum BufferKind : int32_t {
  buffer_fixed = 0,  // typed writes that do not fit fail with -2, block writes are cut
  buffer_grow = 1,   // writes that do not fit enlarge the buffer (doubling)
  buffer_wrap = 2,   // positions wrap round to the start
  buffer_fast = 3,   // Buffer_Fast: one-byte values only, no alignment, growth or wrap
  buffer_vbuffer = 4,  // behaves as buffer_fixed
};

// Data types, the script constant names; the width is Buffer_DataTypeSize.
enum BufferDataType : int32_t {
  buffer_u8 = 1,
  buffer_s8 = 2,
  buffer_u16 = 3,
  buffer_s16 = 4,
  buffer_u32 = 5,
  buffer_s32 = 6,
  buffer_f16 = 7,
  buffer_f32 = 8,
  buffer_f64 = 9,
  buffer_bool = 10,
  buffer_string = 11,  // text with a NUL
  buffer_u64 = 12,
  buffer_text = 13,  // text without a NUL
};

// Seek bases.
enum BufferSeekBase : int32_t {
  buffer_seek_start = 0,
  buffer_seek_relative = 1,
  buffer_seek_end = 2,
};

class IBuffer {
 public:
  // Construction 1: a zero-filled block of size + alignment bytes, owned.
  IBuffer(int32_t size, int32_t kind, int32_t alignment);
  // Construction 2: over existing bytes (kept, not copied); owned when owns is set.
  IBuffer(uint8_t* bytes, int32_t size, int32_t kind, int32_t alignment, bool owns);
  // Construction 3: empty grow buffer, alignment 1.
  IBuffer();
  IBuffer(const IBuffer&) = delete;
  IBuffer& operator=(const IBuffer&) = delete;

  virtual ~IBuffer();

  // Typed write at the aligned position; 0, -1 or -2.
  virtual int32_t Write(int32_t type, const RValue& value);
  // Raw bytes at the position (type must be buffer_u8); 0, -2 or -4.
  virtual int32_t WriteBytes(int32_t type, const void* bytes, int32_t count);
  // Typed read at the aligned position into out (released first); 0 or -1 (-2/-4 for fast).
  virtual int32_t Read(int32_t type, RValue& out);
  // base 0 start, 1 relative, 2 end (offset counts back); returns the new position.
  virtual int32_t Seek(int32_t base, int32_t offset);
  // One value at an explicit position; out keeps the caller's value when nothing is there.
  virtual void Peek(int32_t position, int32_t type, RValue& out);
  virtual void Poke(int32_t position, int32_t type, const RValue& value);
  // Used-size region into the save area; true when written.
  virtual bool SaveRegion(const char* fileName, int32_t offset, int32_t count);
  // A file (save area, else bundle) into the buffer; true when the file was read.
  virtual bool LoadRegion(const char* fileName, int32_t srcOffset, int32_t count,
                          int32_t dstOffset);
  virtual void Base64Encode(RValue& out, int32_t offset, int32_t count);
  virtual bool Base64DecodeInto(const char* text, int32_t dstOffset, int32_t count);
  virtual void MD5(RValue& out, int32_t offset, int32_t count);
  virtual void SHA1(RValue& out, int32_t offset, int32_t count);
  virtual void CRC32(RValue& out, int32_t offset, int32_t count);
  // Returns the new used size.
  virtual int32_t Resize(int32_t newSize);
  virtual void CopyTo(int32_t srcOffset, int32_t count, IBuffer* dst, int32_t dstOffset);
  virtual void Fill(int32_t offset, int32_t count, int32_t type, const RValue& value,
                    int32_t stride, bool zeroGaps);
  // Returns a malloc'd zlib stream (caller frees with std::free) or null.
  virtual uint8_t* Compress(int32_t offset, int32_t count, int32_t& outSize);
  // Inflates the used bytes; malloc'd block or null.
  virtual uint8_t* Decompress(int32_t& outSize);
  // Inflates the used bytes as far as the stream is sound: a damaged or cut stream gives the bytes
  // inflated before the fault, and `whole` is false. Malloc'd block, or null when nothing came out.
  uint8_t* DecompressSoundPart(int32_t& outSize, bool& whole);

  // File-like byte block access at the position (no alignment); bytes moved.
  int32_t ReadBlock(void* dst, int32_t elementSize, int32_t count);
  int32_t WriteBlock(const void* src, int32_t elementSize, int32_t count);
  // A buffer_string through the scratch value; a null text is written as "\x04".
  int32_t WriteString(const char* text);
  // A buffer_string read; a new malloc'd copy (caller frees with std::free) or null.
  char* ReadStringCopy();

  // Fields, in the record's order.
  uint8_t* m_pBlock = nullptr;
  int32_t m_AllocSize = 0;
  uint8_t* m_pData = nullptr;
  int32_t m_Size = 0;
  int32_t m_Alignment = 1;
  int32_t m_Kind = buffer_grow;
  int32_t m_Position = 0;
  int32_t m_UsedSize = 0;
  int32_t m_WrapPhase = 0;
  RValue m_Scratch;
  bool m_OwnsBytes = true;
  int32_t m_UserCount = 0;
};

// Kinds 0, 1, 2 and 4.
class Buffer_Standard : public IBuffer {
 public:
  using IBuffer::IBuffer;
  ~Buffer_Standard() override;
};

// Kind 3: one-byte values, no alignment, no growth, no wrap.
class Buffer_Fast : public IBuffer {
 public:
  using IBuffer::IBuffer;
  ~Buffer_Fast() override;
  int32_t Write(int32_t type, const RValue& value) override;
  int32_t Read(int32_t type, RValue& out) override;
  void Peek(int32_t position, int32_t type, RValue& out) override;
  void Poke(int32_t position, int32_t type, const RValue& value) override;
};

namespace bw {
// Width used for bounds and alignment: 1, 2, 4, 8, or 0 for texts and unknown codes.
int32_t Buffer_DataTypeSize(int32_t type);

// Copies bytes into a buffer by the region rules; returns the destination offset after the
// last byte, or -1. The buffer's position never moves.
int32_t Buffer_CopyFromMemory(IBuffer* buffer, const uint8_t* src, int32_t srcLength,
                                int32_t srcOffset, int32_t count, int32_t dstOffset, bool mayGrow,
                                bool wrapDst, bool wrapSrc);
// The same between two plain byte areas.
int32_t Bytes_CopyRegion(uint8_t* dst, int32_t dstLength, const uint8_t* src, int32_t srcLength,
                           int32_t srcOffset, int32_t count, int32_t dstOffset, bool wrapDst,
                           bool wrapSrc);

uint16_t Half_FromDouble(double value);
uint32_t Half_ToFloat(uint16_t half);  // the bits of a 32-bit float
int32_t Surface_FormatBytesPerPixel(int32_t format);

// A number through the buffer's typed write (a real of the given data type).
void Io_BufferWriteNumber(IBuffer* buffer, int32_t type, double value);
// A typed read as a number; false when the stream ended or the value read is no number.
bool Io_BufferReadNumber(IBuffer* buffer, int32_t type, double* out);
}  // namespace bw
