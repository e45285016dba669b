// IBuffer core: construction, typed reads and writes, seek, peek and poke, byte blocks, resize.

#include "runner/io/buffer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "runner/io/buffer_internal.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/invariant.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw::buffer_internal {

// The old value is released first, so out must already hold an initialised RValue; the same goes
// for the other setters here.
void SetReal(RValue& out, double d) {
  RValue_Release(&out);
  out.real = d;
  out.flags = 0;
  out.kind = KIND_REAL;
}

void SetInt32(RValue& out, int32_t v) {
  RValue_Release(&out);
  // Clears all 64 bits before 32 are stored, so code that looks at i64 finds nothing left of the
  // old value in the upper half.
  out.i64 = 0;
  out.i32 = v;
  out.flags = 0;
  out.kind = KIND_INT32;
}

void SetInt64(RValue& out, int64_t v) {
  RValue_Release(&out);
  out.i64 = v;
  out.flags = 0;
  out.kind = KIND_INT64;
}

void SetText(RValue& out, const char* text, int32_t length, bool terminated) {
  // Texts read from a buffer usually end in their NUL; only the unterminated tail of a buffer
  // needs a terminated copy (the byte after the buffer's end is never looked at).
  if (terminated) {
    RValue_AssignString(&out, text);
    return;
  }
  // The release can come before the copy because Read and Peek pass text that lies in the buffer's
  // bytes, not in out's old string.
  RValue_Release(&out);
  Value_RValueInitStringBytes(&out, text, static_cast<uint32_t>(length));
}

// Low byte first by shifting, so the stored form does not depend on the host's byte order: 0x1234
// in two bytes is 34 12.
static void StoreLE(uint8_t* dst, uint64_t v, int width) {
  for (int i = 0; i < width; ++i) dst[i] = static_cast<uint8_t>(v >> (8 * i));
}

static uint64_t LoadLE(const uint8_t* src, int width) {
  uint64_t v = 0;
  for (int i = 0; i < width; ++i) v |= static_cast<uint64_t>(src[i]) << (8 * i);
  return v;
}

bool EncodeValue(int32_t type, const RValue& value, bool fillConversions, EncodedValue& out) {
  RValue* arg = const_cast<RValue*>(&value);
  out.bytes = out.small;
  switch (type) {
    case buffer_u8:
    case buffer_s8:
      out.small[0] = static_cast<uint8_t>(Arg_GetInt32(arg, 0));
      out.width = 1;
      return true;
    case buffer_u16:
    case buffer_s16: {
      // With fillConversions the unsigned types go through the signed reader too. StoreLE then
      // keeps the low bytes, so 65537 is stored as 1.
      uint32_t v = (type == buffer_u16 && !fillConversions) ? Arg_GetUInt32(arg, 0)
                                                            : static_cast<uint32_t>(Arg_GetInt32(arg, 0));
      StoreLE(out.small, v, 2);
      out.width = 2;
      return true;
    }
    case buffer_u32:
    case buffer_s32: {
      uint32_t v = (type == buffer_u32 && !fillConversions) ? Arg_GetUInt32(arg, 0)
                                                            : static_cast<uint32_t>(Arg_GetInt32(arg, 0));
      StoreLE(out.small, v, 4);
      out.width = 4;
      return true;
    }
    case buffer_f16:
      StoreLE(out.small, Half_FromDouble(Arg_GetReal(arg, 0)), 2);
      out.width = 2;
      return true;
    case buffer_f32: {
      float f = Arg_GetFloat(arg, 0);
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      StoreLE(out.small, bits, 4);
      out.width = 4;
      return true;
    }
    case buffer_f64: {
      double d = Arg_GetReal(arg, 0);
      uint64_t bits;
      std::memcpy(&bits, &d, 8);
      StoreLE(out.small, bits, 8);
      out.width = 8;
      return true;
    }
    case buffer_bool:
      out.small[0] = Arg_GetBool(arg, 0) ? 1 : 0;
      out.width = 1;
      return true;
    case buffer_u64:
      StoreLE(out.small, static_cast<uint64_t>(RValue_ToInt64(&value)), 8);
      out.width = 8;
      return true;
    case buffer_string:
    case buffer_text: {
      const char* text = Arg_GetString(arg, 0);
      if (text == nullptr) return false;
      size_t len = std::strlen(text);
      // Leaves room for the NUL, so the width below still fits an int32.
      if (len > static_cast<size_t>(INT32_MAX - 1)) return false;
      out.bytes = reinterpret_cast<const uint8_t*>(text);
      // A buffer_string takes its NUL along and a buffer_text does not: "abc" is 4 bytes as the
      // first and 3 as the second.
      out.width = static_cast<int32_t>(len) + (type == buffer_string ? 1 : 0);
      return true;
    }
    default:
      return false;
  }
}

// Expects b to hold the type's full width, which callers check or gather beforehand. Types without
// a case, texts among them, give 0.0.
void DecodeValue(int32_t type, const uint8_t* b, RValue& out) {
  switch (type) {
    case buffer_u8: SetInt32(out, b[0]); break;
    case buffer_s8: SetInt32(out, static_cast<int8_t>(b[0])); break;
    case buffer_u16: SetInt32(out, static_cast<uint16_t>(LoadLE(b, 2))); break;
    case buffer_s16: SetInt32(out, static_cast<int16_t>(LoadLE(b, 2))); break;
    // Goes out as int64 because the upper half of the range does not fit an int32: FF FF FF FF
    // reads as 4294967295, while buffer_s32 gives -1.
    case buffer_u32: SetInt64(out, static_cast<uint32_t>(LoadLE(b, 4))); break;
    case buffer_s32: SetInt32(out, static_cast<int32_t>(LoadLE(b, 4))); break;
    case buffer_f16: {
      // Half_ToFloat hands back the bit pattern of a float as an integer, hence the memcpy instead
      // of a conversion.
      uint32_t bits = Half_ToFloat(static_cast<uint16_t>(LoadLE(b, 2)));
      float f;
      std::memcpy(&f, &bits, 4);
      SetReal(out, f);
      break;
    }
    case buffer_f32: {
      uint32_t bits = static_cast<uint32_t>(LoadLE(b, 4));
      float f;
      std::memcpy(&f, &bits, 4);
      SetReal(out, f);
      break;
    }
    case buffer_f64: {
      uint64_t bits = LoadLE(b, 8);
      double d;
      std::memcpy(&d, &bits, 8);
      SetReal(out, d);
      break;
    }
    case buffer_bool: SetInt32(out, b[0] != 0 ? 1 : 0); break;
    // The 64 bits are taken as signed, so stored values from 2^63 up come out negative.
    case buffer_u64: SetInt64(out, static_cast<int64_t>(LoadLE(b, 8))); break;
    default: SetReal(out, 0.0); break;
  }
}

// Fits a requested range into the used bytes; a negative count means the rest. With 10 bytes used,
// offset 8 and count 5 become 8 and 2, and offset 20 becomes 9. False means there is nothing to
// work on, a count of 0 included.
bool UsedRegion(const IBuffer& b, int32_t& offset, int32_t& count) {
  if (b.m_pData == nullptr || b.m_UsedSize <= 0) return false;
  offset = std::clamp(offset, 0, b.m_UsedSize - 1);
  const int32_t avail = b.m_UsedSize - offset;
  if (count < 0 || count > avail) count = avail;
  return count > 0;
}

}  // namespace bw::buffer_internal

namespace bi = bw::buffer_internal;

namespace bw {
namespace {

// Takes the low nine bits and rounds them up to a power of two, which the masks in AlignUp and
// AlignPosition depend on: 3 gives 4, 300 gives 512, and both 0 and 512 give 1.
int32_t RoundAlignment(int32_t requested) {
  int32_t low = requested & 511;
  if (low == 0) return 1;
  int32_t a = 1;
  while (a < low) a <<= 1;
  return a;
}

// Moves the pointer by at most alignment - 1 bytes, which is why blocks are allocated with a whole
// alignment to spare.
uint8_t* AlignUp(uint8_t* p, int32_t alignment) {
  uintptr_t v = reinterpret_cast<uintptr_t>(p);
  v = (v + static_cast<uintptr_t>(alignment) - 1) & ~(static_cast<uintptr_t>(alignment) - 1);
  return reinterpret_cast<uint8_t*>(v);
}

int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace
}  // namespace bw

// 0 stands for no fixed width: texts, whose length depends on their content, and unknown types.
// Read refuses a type that gets 0 here once texts are dealt with.
int32_t bw::Buffer_DataTypeSize(int32_t type) {
  switch (type) {
    case buffer_u8: case buffer_s8: case buffer_bool: return 1;
    case buffer_u16: case buffer_s16: case buffer_f16: return 2;
    case buffer_u32: case buffer_s32: case buffer_f32: return 4;
    case buffer_f64: case buffer_u64: return 8;
    default: return 0;
  }
}

IBuffer::IBuffer(int32_t size, int32_t kind, int32_t alignment) {
  if (size < 0) size = 0;  // a negative size would underflow the block; callers check first
  m_Alignment = bw::RoundAlignment(alignment);
  m_Kind = kind;
  m_AllocSize = size + m_Alignment;
  m_pBlock = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size) + m_Alignment, 1));
  m_pData = bw::AlignUp(m_pBlock, m_Alignment);
  // A failed allocation leaves a buffer of size 0, so the size checks of later reads and writes
  // refuse access.
  m_Size = m_pBlock ? size : 0;
  m_OwnsBytes = true;
  // The scratch value needs a valid kind from the start, because the first read into it releases
  // what it holds.
  m_Scratch.i64 = 0;
  m_Scratch.flags = 0;
  m_Scratch.kind = KIND_UNDEFINED;
}

// Wraps existing bytes where they are: the alignment governs positions, not the pointer. With owns
// set the bytes are released with std::free, so they must come from malloc or its relatives.
IBuffer::IBuffer(uint8_t* bytes, int32_t size, int32_t kind, int32_t alignment, bool owns) {
  m_Alignment = bw::RoundAlignment(alignment);
  m_Kind = kind;
  m_pBlock = bytes;
  m_pData = bytes;
  m_Size = bytes ? std::max(size, 0) : 0;
  m_AllocSize = m_Size;
  m_OwnsBytes = owns;
  m_Scratch.i64 = 0;
  m_Scratch.flags = 0;
  m_Scratch.kind = KIND_UNDEFINED;
}

IBuffer::IBuffer() {
  m_Scratch.i64 = 0;
  m_Scratch.flags = 0;
  m_Scratch.kind = KIND_UNDEFINED;
}

IBuffer::~IBuffer() {
  // Frees m_pBlock, not m_pData, which may point some bytes into the block after alignment.
  if (m_OwnsBytes) std::free(m_pBlock);
  m_pBlock = nullptr;
  m_pData = nullptr;
  m_Size = 0;
  m_UsedSize = 0;
  bw::RValue_Release(&m_Scratch);
}

Buffer_Standard::~Buffer_Standard() = default;

namespace bw {
namespace {

// Rounds the position up to the alignment, counting the wrap phase of the current lap.
inline void AlignPosition(IBuffer& b) {
  if (b.m_Alignment <= 1) return;
  const int64_t a = b.m_Alignment;
  // The phase makes alignment run on across laps as if the data were one long stream. With size 10
  // and alignment 4, one lap leaves phase 2; position 0 is then stream offset 10, which rounds up
  // to 12, so the position becomes 2. The result can reach m_Size or pass it, so callers test the
  // range afterwards.
  const int64_t aligned = ((b.m_Position + b.m_WrapPhase + a - 1) & ~(a - 1)) - b.m_WrapPhase;
  b.m_Position = ClampToInt32(aligned);
}

// Brings a wrap buffer's position forward into 0..size-1, one lap at a time.
inline void LapForward(IBuffer& b) {
  // Without this test a buffer of size 0 would loop forever.
  if (b.m_Size <= 0) return;
  while (b.m_Position >= b.m_Size) {
    b.m_Position -= b.m_Size;
    b.m_WrapPhase = static_cast<int32_t>((int64_t(b.m_WrapPhase) + b.m_Size) % b.m_Alignment);
  }
}

inline void LapBackward(IBuffer& b) {
  if (b.m_Size <= 0) return;
  while (b.m_Position < 0) {
    b.m_Position += b.m_Size;
    // Undoes one forward lap's phase; adding the alignment first keeps the sum from going
    // negative. Size 10, alignment 4 and phase 0 give (4 + 0 - 2) % 4 = 2.
    b.m_WrapPhase = (b.m_Alignment + b.m_WrapPhase - (b.m_Size % b.m_Alignment)) % b.m_Alignment;
  }
}

// The used size is a high-water mark: it rises to end, is not lowered by a smaller end, and stops
// at m_Size.
inline void FollowUsed(IBuffer& b, int64_t end) {
  b.m_UsedSize = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(b.m_UsedSize, end), b.m_Size));
}

// Doubling growth: from 4 when empty, at least once, until `need` fits. 0 when it cannot.
int32_t GrownSize(int32_t size, int64_t need) {
  // Counted in 64 bits so that doubling cannot overflow: size 100 with need 900 goes 200, 400,
  // 800, 1600. If doubling passes INT32_MAX but the need itself fits, INT32_MAX is used.
  int64_t n = size == 0 ? 4 : int64_t(size) * 2;
  while (n < need) n *= 2;
  return n > INT32_MAX ? (need <= INT32_MAX ? INT32_MAX : 0) : static_cast<int32_t>(n);
}

// Stores an encoded value at the (aligned, in-range-or-grow) position; steps 3 and 5-7 of a
// typed write.
int32_t StoreEncoded(IBuffer& b, int32_t type, const uint8_t* bytes, int32_t width) {
  if (type == buffer_u8 || type == buffer_s8) {
    if (b.m_Position >= b.m_Size) {
      int32_t n = GrownSize(b.m_Size, int64_t(b.m_Position) + 1);
      if (n == 0 || b.m_Kind != buffer_grow) return -2;
      b.Resize(n);
      // A growth the allocator refused leaves the buffer as it was: the write is refused too.
      if (b.m_Size < n) return -2;
    }
    BW_ASSERT(b.m_Position >= 0 && b.m_Position < b.m_Size, "a typed write lands inside the buffer");
    // Here a wrap buffer's position may be left equal to m_Size; the next aligned read or write
    // laps it.
    b.m_pData[b.m_Position++] = bytes[0];
    FollowUsed(b, b.m_Position);
    return 0;
  }
  if (int64_t(b.m_Position) + width > b.m_Size) {
    if (b.m_Kind == buffer_grow) {
      int32_t n = GrownSize(b.m_Size, int64_t(b.m_Position) + width);
      if (n == 0) return -2;
      b.Resize(n);
      if (b.m_Size < n) return -2;
    } else if (b.m_Kind != buffer_wrap) {
      // A fixed buffer refuses a value that does not fit whole, so no partial value is stored.
      return -2;
    }
  }
  if (b.m_Kind == buffer_wrap) {
    for (int32_t i = 0; i < width; ++i) {
      b.m_pData[b.m_Position++] = bytes[i];
      if (b.m_Position >= b.m_Size) LapForward(b);
    }
  } else {
    BW_ASSERT(b.m_Position >= 0 && int64_t(b.m_Position) + width <= b.m_Size,
              "a typed write lands inside the buffer");
    std::memcpy(b.m_pData + b.m_Position, bytes, static_cast<size_t>(width));
    b.m_Position += width;
  }
  FollowUsed(b, b.m_Position);
  return 0;
}

// Step 1 of a typed write: align, then lap, continue or refuse at the end.
inline bool PrepareWrite(IBuffer& b) {
  // The alignment step stays in effect even when the write is then refused: in a fixed buffer of
  // size 6 with alignment 4, position 5 moves to 8 and stays there. A grow buffer passes with its
  // position beyond the end, and StoreEncoded enlarges it.
  AlignPosition(b);
  if (b.m_Position >= b.m_Size) {
    if (b.m_Kind == buffer_wrap) {
      if (b.m_Size <= 0) return false;
      LapForward(b);
    } else if (b.m_Kind != buffer_grow) {
      return false;
    }
  }
  return true;
}

// Reads a text at `pos` up to its NUL or the end; returns its length.
inline int32_t TextLength(const IBuffer& b, int32_t pos) {
  if (pos >= b.m_Size) return 0;
  const void* nul = std::memchr(b.m_pData + pos, 0, static_cast<size_t>(b.m_Size - pos));
  return nul ? static_cast<int32_t>(static_cast<const uint8_t*>(nul) - (b.m_pData + pos))
             : b.m_Size - pos;
}

}  // namespace
}  // namespace bw

// Returns 0 when stored, -2 when there is no room and -1 for a type or value that cannot be
// encoded. The position is checked before the type, so a full fixed buffer answers -2 even for a
// bad type.
int32_t IBuffer::Write(int32_t type, const RValue& value) {
  if (!bw::PrepareWrite(*this)) return -2;
  if (type < 1 || type > 13) return -1;
  bi::EncodedValue enc;
  if (!bi::EncodeValue(type, value, false, enc)) return -1;
  return bw::StoreEncoded(*this, type, enc.bytes, enc.width);
}

int32_t IBuffer::WriteString(const char* text) {
  static const char kMissing[] = "\x04";
  // A null text is stored as one byte of value 4 and a NUL, which keeps it apart from an empty
  // text, stored as a lone NUL.
  if (text == nullptr) text = kMissing;
  if (!bw::PrepareWrite(*this)) return -2;
  size_t len = std::strlen(text);
  if (len > static_cast<size_t>(INT32_MAX - 1)) return -1;
  return bw::StoreEncoded(*this, buffer_string, reinterpret_cast<const uint8_t*>(text),
                           static_cast<int32_t>(len) + 1);
}

// Returns 0 on success and -1 on failure. A read past the end also puts -3 in out, while an
// unknown type leaves the 0 set here.
int32_t IBuffer::Read(int32_t type, RValue& out) {
  bi::SetReal(out, 0.0);
  bw::AlignPosition(*this);
  if (m_Position >= m_Size) {
    if (m_Kind == buffer_wrap && m_Size > 0) {
      bw::LapForward(*this);
    } else {
      bi::SetReal(out, -3.0);
      return -1;
    }
  }
  if (type == buffer_string || type == buffer_text) {
    const int32_t len = bw::TextLength(*this, m_Position);
    // A text stops at its NUL or at the buffer's end, even in a wrap buffer. The last argument is
    // true when a NUL was found, which lets SetText use the bytes as a C string.
    bi::SetText(out, reinterpret_cast<const char*>(m_pData + m_Position), len,
                m_Position + len < m_Size);
    // Steps over the NUL. After an unterminated text the position becomes m_Size + 1, which the
    // next read in a fixed buffer refuses as past the end.
    m_Position = bw::ClampToInt32(int64_t(m_Position) + len + 1);
    return 0;
  }
  const int32_t width = bw::Buffer_DataTypeSize(type);
  if (width == 0) return -1;
  uint8_t bytes[8];
  if (int64_t(m_Position) + width > m_Size) {
    if (m_Kind != buffer_wrap) {
      bi::SetReal(out, -3.0);
      return -1;
    }
  }
  BW_ASSERT(m_Position >= 0, "a typed read starts inside the buffer");
  // Gathers the bytes one by one, since a value may straddle the end: with size 10 and position 8,
  // a buffer_u32 takes bytes 8, 9, 0 and 1 and leaves the position at 2.
  if (m_Kind == buffer_wrap) {
    for (int32_t i = 0; i < width; ++i) {
      bytes[i] = m_pData[m_Position++];
      if (m_Position >= m_Size) bw::LapForward(*this);
    }
    bi::DecodeValue(type, bytes, out);
  } else {
    bi::DecodeValue(type, m_pData + m_Position, out);
    m_Position += width;
  }
  return 0;
}

// Advances like a text read but returns a malloc'd copy that the caller frees. Null means the
// position was at the end; an empty text still gives an allocated string.
char* IBuffer::ReadStringCopy() {
  bw::AlignPosition(*this);
  if (m_Position >= m_Size) {
    if (m_Kind != buffer_wrap || m_Size <= 0) return nullptr;
    bw::LapForward(*this);
  }
  const int32_t len = bw::TextLength(*this, m_Position);
  char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
  std::memcpy(copy, m_pData + m_Position, static_cast<size_t>(len));
  copy[len] = 0;
  m_Position = bw::ClampToInt32(int64_t(m_Position) + len + 1);
  return copy;
}

int32_t IBuffer::Seek(int32_t base, int32_t offset) {
  switch (base) {
    case buffer_seek_start:
      // There is no upper limit here: a position beyond the end is kept, and the next access laps,
      // grows or refuses according to the kind.
      m_Position = std::max(offset, 0);
      m_WrapPhase = 0;
      break;
    case buffer_seek_relative:
      m_Position = bw::ClampToInt32(int64_t(m_Position) + offset);
      if (m_Kind == buffer_wrap && m_Size > 0) {
        // Whole laps at once, then the lap rule for the phase.
        bw::LapForward(*this);
        // One of the two lap calls does nothing, depending on the direction. With size 10,
        // position 3 and offset -5, the position is -2 and comes back as 8.
        bw::LapBackward(*this);
      } else if (m_Position < 0) {
        m_Position = 0;
      }
      break;
    case buffer_seek_end:
      // The offset counts backwards from the end: size 10 and offset 3 give 7. Offsets outside
      // 0..m_Size are clamped.
      m_Position = m_Size - std::min(std::max(offset, 0), m_Size);
      m_WrapPhase = 0;
      break;
    default:
      break;
  }
  return m_Position;
}

// Reads without moving or aligning the position. A position outside the buffer returns with out
// untouched, so callers should set a default beforehand.
void IBuffer::Peek(int32_t position, int32_t type, RValue& out) {
  if (position < 0 || m_pData == nullptr) return;
  if (m_Kind == buffer_wrap) {
    if (m_Size <= 0) return;
    position %= m_Size;
  } else {
    if (int64_t(position) > int64_t(m_Size) - bw::Buffer_DataTypeSize(type)) return;
  }
  if (type < 1 || type > 13) {
    bi::SetReal(out, 0.0);
    return;
  }
  if (type == buffer_string || type == buffer_text) {
    const int32_t len = bw::TextLength(*this, position);
    // Texts have type size 0, so the range test above lets position == m_Size through; that case
    // yields an empty text.
    if (position >= m_Size) {
      bw::RValue_AssignString(&out, "");
    } else {
      bi::SetText(out, reinterpret_cast<const char*>(m_pData + position), len,
                  position + len < m_Size);
    }
    return;
  }
  const int32_t width = bw::Buffer_DataTypeSize(type);
  if (m_Kind == buffer_wrap) {
    uint8_t bytes[8];
    for (int32_t i = 0; i < width; ++i) bytes[i] = m_pData[(int64_t(position) + i) % m_Size];
    bi::DecodeValue(type, bytes, out);
  } else {
    bi::DecodeValue(type, m_pData + position, out);
  }
}

// Stores at a given position without moving the buffer's own. A grow buffer is not enlarged here:
// a value that would pass the end is dropped, whereas a wrap buffer carries on from byte 0.
void IBuffer::Poke(int32_t position, int32_t type, const RValue& value) {
  if (position < 0 || type < 1 || type > 13 || m_pData == nullptr) return;
  if (m_Kind == buffer_wrap) {
    if (m_Size <= 0) return;
    position %= m_Size;
  }
  bi::EncodedValue enc;
  if (!bi::EncodeValue(type, value, false, enc)) return;
  if (m_Kind != buffer_wrap) {
    // Texts are checked against their real length so they never run past the end.
    if (int64_t(position) + enc.width > m_Size) return;
    if ((type == buffer_u8 || type == buffer_s8) && position >= m_Size) return;
  }
  // For a wrapped value the end lies past m_Size and is capped: size 10, position 8 and width 4
  // count all 10 bytes as used.
  bw::FollowUsed(*this, int64_t(position) + enc.width);
  if (m_Kind == buffer_wrap) {
    int32_t p = position;
    for (int32_t i = 0; i < enc.width; ++i) {
      m_pData[p++] = enc.bytes[i];
      if (p >= m_Size) p = 0;
    }
  } else {
    std::memcpy(m_pData + position, enc.bytes, static_cast<size_t>(enc.width));
  }
}

// Copies raw bytes all or nothing, without alignment. Even a wrap buffer gets -2 when the block
// would pass the end; a type other than buffer_u8 gets -4.
int32_t IBuffer::WriteBytes(int32_t type, const void* bytes, int32_t count) {
  if (type != buffer_u8) return -4;
  if (count <= 0 || bytes == nullptr) return 0;
  const int64_t end = int64_t(std::max(m_Position, 0)) + count;
  if (end > m_Size) {
    if (m_Kind != buffer_grow || end > INT32_MAX) return -2;
    // Grows to double the size or to the needed end, whichever is larger: from 100, an end of 150
    // gives 200 and an end of 500 gives 500. If doubling overflows an int32, the exact end is
    // used.
    Resize(static_cast<int32_t>(std::max<int64_t>(int64_t(m_Size) * 2 > INT32_MAX ? end : int64_t(m_Size) * 2, end)));
    if (m_Size < end) return -2;
  }
  if (m_Position < 0) m_Position = 0;
  std::memcpy(m_pData + m_Position, bytes, static_cast<size_t>(count));
  m_Position += count;
  bw::FollowUsed(*this, m_Position);
  return 0;
}

// Returns the number of bytes copied, not elements. Near the end a wrap buffer continues from the
// start, while other kinds copy what is left.
int32_t IBuffer::ReadBlock(void* dst, int32_t elementSize, int32_t count) {
  const int64_t n64 = int64_t(elementSize) * count;
  if (n64 <= 0 || dst == nullptr || m_pData == nullptr) return 0;
  auto* out = static_cast<uint8_t*>(dst);
  if (m_Kind == buffer_wrap) {
    if (m_Size <= 0) return 0;
    const int32_t n = bw::ClampToInt32(n64);
    int32_t pos = static_cast<int32_t>(bi::Mod(m_Position, m_Size));
    int32_t done = 0;
    while (done < n) {
      // Copies up to the end, then from byte 0: 8 bytes from position 7 of 10 go as 3 and 5,
      // leaving the position at 5. A request longer than the buffer goes round again.
      const int32_t piece = std::min(n - done, m_Size - pos);
      std::memcpy(out + done, m_pData + pos, static_cast<size_t>(piece));
      done += piece;
      pos += piece;
      if (pos >= m_Size) pos = 0;
    }
    m_Position = pos;
    return n;
  }
  if (m_Position < 0) m_Position = 0;
  if (m_Position >= m_Size) return 0;
  const int32_t n = static_cast<int32_t>(std::min<int64_t>(n64, m_Size - m_Position));
  std::memcpy(out, m_pData + m_Position, static_cast<size_t>(n));
  m_Position += n;
  return n;
}

// Returns the bytes written. A grow buffer takes the whole block or nothing, a fixed one as much
// as fits, so 10 bytes into 4 free ones return 4. An empty write still raises the used size to the
// position.
int32_t IBuffer::WriteBlock(const void* src, int32_t elementSize, int32_t count) {
  const int64_t n64 = int64_t(elementSize) * count;
  if (n64 <= 0 || src == nullptr) {
    bw::FollowUsed(*this, m_Position);
    return 0;
  }
  const auto* in = static_cast<const uint8_t*>(src);
  if (m_Kind == buffer_grow) {
    const int64_t start = std::max(m_Position, 0);
    if (start + n64 > INT32_MAX) return 0;
    // Grows to exactly the needed size, without the doubling that typed writes use.
    if (m_Size < start + n64) Resize(static_cast<int32_t>(start + n64));
    if (m_Size < start + n64) return 0;
    std::memcpy(m_pData + start, in, static_cast<size_t>(n64));
    m_Position = static_cast<int32_t>(start + n64);
    bw::FollowUsed(*this, m_Position);
    return static_cast<int32_t>(n64);
  }
  if (m_Size <= 0 || m_pData == nullptr) return 0;
  if (m_Kind == buffer_wrap) {
    const int32_t n = bw::ClampToInt32(n64);
    int32_t pos = static_cast<int32_t>(bi::Mod(m_Position, m_Size));
    int32_t done = 0;
    while (done < n) {
      const int32_t piece = std::min(n - done, m_Size - pos);
      std::memcpy(m_pData + pos, in + done, static_cast<size_t>(piece));
      done += piece;
      pos += piece;
      // Called before pos returns to 0, so a piece that reaches the end marks the whole buffer as
      // used.
      bw::FollowUsed(*this, pos);
      if (pos >= m_Size) pos = 0;
    }
    m_Position = pos;
    return n;
  }
  if (m_Position < 0) m_Position = 0;
  if (m_Position >= m_Size) return 0;
  const int32_t n = static_cast<int32_t>(std::min<int64_t>(n64, m_Size - m_Position));
  std::memcpy(m_pData + m_Position, in, static_cast<size_t>(n));
  m_Position += n;
  bw::FollowUsed(*this, m_Position);
  return n;
}

// Moves the contents to a new block, so pointers into the old data must not be kept. The return
// value is the used size even when the allocation fails; callers detect refusal by comparing
// m_Size with what they asked for.
int32_t IBuffer::Resize(int32_t newSize) {
  if (newSize < 0) return m_UsedSize;  // never asked for; the buffer stays intact
  const size_t bytes = static_cast<size_t>(newSize) + static_cast<size_t>(m_Alignment);
  auto* block = static_cast<uint8_t*>(std::malloc(bytes));
  if (block == nullptr) return m_UsedSize;
  uint8_t* data = bw::AlignUp(block, m_Alignment);
  const int32_t keep = std::min(m_Size, newSize);
  if (keep > 0 && m_pData) std::memcpy(data, m_pData, static_cast<size_t>(keep));
  std::memset(block, 0, static_cast<size_t>(data - block));
  // Clears everything after the kept bytes, so growth exposes zeros, including any gap between the
  // old end and a position further on.
  std::memset(data + keep, 0, bytes - static_cast<size_t>(data - block) - static_cast<size_t>(keep));
  // Borrowed bytes are left to their owner; from here on the buffer owns its new block.
  if (m_OwnsBytes) std::free(m_pBlock);
  m_pBlock = block;
  m_pData = data;
  m_AllocSize = static_cast<int32_t>(std::min<size_t>(bytes, INT32_MAX));
  m_Size = newSize;
  m_OwnsBytes = true;
  // A position cut off by shrinking goes back to the start, not to the new end.
  if (m_Position >= newSize) {
    m_Position = 0;
    m_WrapPhase = 0;
  }
  m_UsedSize = std::min(std::max(m_UsedSize, m_Position), newSize);
  return m_UsedSize;
}

// Buffer_Fast: one-byte values at the position, no alignment, no growth, no wrap.

Buffer_Fast::~Buffer_Fast() = default;

// Returns -4 for a type other than buffer_u8 and -2 outside the buffer. The value keeps its low
// eight bits, so 300 is stored as 44.
int32_t Buffer_Fast::Write(int32_t type, const RValue& value) {
  if (type != buffer_u8) return -4;
  if (m_Position >= m_Size || m_Position < 0) return -2;
  m_pData[m_Position] = static_cast<uint8_t>(bw::Arg_GetInt32(const_cast<RValue*>(&value), 0));
  m_UsedSize = std::max(m_UsedSize, m_Position + 1);
  ++m_Position;
  return 0;
}

int32_t Buffer_Fast::Read(int32_t type, RValue& out) {
  bi::SetReal(out, 0.0);
  if (type != buffer_u8) return -4;
  if (m_Position >= m_Size || m_Position < 0) return -2;
  // Gives the byte as a real, where the general Read gives an int32 for the same type.
  bi::SetReal(out, m_pData[m_Position++]);
  return 0;
}

// Sets out on every path, with 0 for a wrong type or position, unlike IBuffer::Peek.
void Buffer_Fast::Peek(int32_t position, int32_t type, RValue& out) {
  if (type == buffer_u8 && position >= 0 && position < m_Size)
    bi::SetReal(out, m_pData[position]);
  else
    bi::SetReal(out, 0.0);
}

void Buffer_Fast::Poke(int32_t position, int32_t type, const RValue& value) {
  if (type != buffer_u8 || position < 0 || position >= m_Size) return;
  // The used size grows to cover the byte, but the position stays where it was.
  m_UsedSize = std::max(m_UsedSize, position + 1);
  m_pData[position] = static_cast<uint8_t>(bw::Arg_GetInt32(const_cast<RValue*>(&value), 0));
}

namespace bw {

// A real holds no reference, so v needs no release. Write's return code is not passed on.
void Io_BufferWriteNumber(IBuffer* buffer, int32_t type, double value) {
  RValue v;
  v.real = value;
  v.flags = 0;
  v.kind = KIND_REAL;
  buffer->Write(type, v);
}

bool Io_BufferReadNumber(IBuffer* buffer, int32_t type, double* out) {
  // Reuses the buffer's scratch value, so a text read this way stays there until the next such
  // read or the destructor releases it. A text returns false and leaves *out alone, although the
  // position has moved.
  RValue& v = buffer->m_Scratch;
  if (buffer->Read(type, v) != 0) return false;
  switch (v.Kind()) {
    case KIND_REAL: *out = v.real; return true;
    case KIND_INT32: *out = v.i32; return true;
    // A double holds integers exactly up to 2^53, so larger 64-bit values may be rounded.
    case KIND_INT64: *out = static_cast<double>(v.i64); return true;
    default: return false;
  }
}

}  // namespace bw
