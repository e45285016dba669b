// IBuffer region operations: digests, base64, zlib, files, copies, fill and surfaces.

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runner/io/buffer.h"
#include "runner/io/buffer_internal.h"
#include "runner/io/digest.h"
#include "runner/io/file_sandbox.h"
#include "runner/io/base64.h"
#include "runner/io/crc32.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"

namespace bi = bw::buffer_internal;

namespace bw {
namespace {

// Walks a region against the size: a wrap buffer reads round the end (count not cut), other
// kinds clamp the offset and cut the count. Calls fn(bytes, n) per contiguous piece.
template <typename Fn>
void ForEachSizedPiece(const IBuffer& b, int32_t offset, int32_t count, Fn fn) {
  // An empty buffer has to leave here: the modulo below would divide by zero, and the clamp would
  // get an upper bound of -1. The callback then never runs, and each digest decides for itself
  // what no bytes mean.
  if (b.m_Size <= 0 || b.m_pData == nullptr) return;
  if (b.m_Kind == buffer_wrap) {
    int32_t pos = static_cast<int32_t>(bi::Mod(offset, b.m_Size));
    // A negative count on a wrap buffer reads from the start position to the end of the storage,
    // not a full lap. An explicit count may lap: size 3, offset 4, count 3 starts at 1 and gives a
    // piece of 2 bytes, then one of 1.
    if (count < 0) count = b.m_Size - pos;
    while (count > 0) {
      const int32_t piece = std::min(count, b.m_Size - pos);
      fn(b.m_pData + pos, piece);
      count -= piece;
      pos = 0;
    }
    return;
  }
  // An offset past the end falls back to the last byte instead of giving nothing: size 10 with
  // offset 50 and count -1 yields the single byte at 9.
  offset = std::clamp(offset, 0, b.m_Size - 1);
  const int32_t avail = b.m_Size - offset;
  if (count < 0 || count > avail) count = avail;
  if (count > 0) fn(b.m_pData + offset, count);
}

// The copy rules shared by Buffer_CopyFromMemory and Bytes_CopyRegion. `buffer` is set when
// the destination is a buffer (used size follows; growth allowed when mayGrow).
int32_t CopyRegion(IBuffer* buffer, uint8_t* dst, int32_t dstLength, const uint8_t* src,
                   int32_t srcLength, int32_t srcOffset, int32_t count, int32_t dstOffset,
                   bool mayGrow, bool wrapDst, bool wrapSrc) {
  // Failure is -1; otherwise the result is the destination offset after the last byte copied.
  if (src == nullptr || srcLength <= 0) return -1;
  // A negative count means the source's whole length. A wrapping source then gives one full lap
  // from srcOffset, while a plain one is cut below to what lies after srcOffset.
  if (count < 0) count = srcLength;
  if (wrapSrc) {
    srcOffset = static_cast<int32_t>(bi::Mod(srcOffset, srcLength));
  } else {
    srcOffset = std::clamp(srcOffset, 0, srcLength - 1);
    count = std::min(count, srcLength - srcOffset);
  }
  // Negative destination offsets become 0 even for a wrap destination, so the modulo further down
  // only folds offsets that lie past the end.
  if (dstOffset < 0) dstOffset = 0;
  if (buffer && mayGrow && buffer->m_Kind == buffer_grow) {
    // Summed in 64 bits, since count plus offset can pass the 32-bit range. The size is tested
    // again after Resize, because the copy may only go ahead if the room is really there.
    const int64_t need = int64_t(count) + dstOffset;
    if (need > INT32_MAX) return -1;
    if (buffer->m_Size < need) buffer->Resize(static_cast<int32_t>(need));
    if (buffer->m_Size < need) return -1;
    // The pointer and length passed in describe the storage before Resize, so both are taken
    // again. The region now fits in one run, which is why wrapping is switched off.
    dst = buffer->m_pData;
    dstLength = buffer->m_Size;
    wrapDst = false;
  } else {
    if (dstLength <= 0 || dst == nullptr) return -1;
    if (wrapDst) {
      dstOffset = static_cast<int32_t>(bi::Mod(dstOffset, dstLength));
    } else {
      // Unlike the source offset, a destination offset at or past the end is refused, not clamped;
      // clamping would overwrite the last byte.
      if (dstOffset >= dstLength) return -1;
      count = std::min(count, dstLength - dstOffset);
    }
  }
  int32_t s = srcOffset;
  int32_t d = dstOffset;
  while (count > 0) {
    // Each piece stops at whichever end comes first. Source length 5 from 3, destination length 4
    // from 3, count 4: pieces of 1, 1 and 2 bytes land at 3, 0 and 1, and the result is 3.
    int32_t piece = count;
    if (wrapSrc) piece = std::min(piece, srcLength - s);
    if (wrapDst) piece = std::min(piece, dstLength - d);
    // memmove, because source and destination may overlap when a buffer is copied onto itself.
    std::memmove(dst + d, src + s, static_cast<size_t>(piece));
    count -= piece;
    s += piece;
    d += piece;
    if (buffer) {
      // Raised before d returns to 0 below, so a wrap destination written up to its end counts as
      // fully used. The used size never shrinks here.
      buffer->m_UsedSize = std::min(std::max(buffer->m_UsedSize, d), buffer->m_Size);
    }
    if (wrapSrc && s >= srcLength) s = 0;
    if (wrapDst && d >= dstLength) d = 0;
  }
  // For a wrap destination this is 0 when the copy stopped exactly at the end.
  return d;
}


}  // namespace
}  // namespace bw

int32_t bw::Buffer_CopyFromMemory(IBuffer* buffer, const uint8_t* src, int32_t srcLength,
                                    int32_t srcOffset, int32_t count, int32_t dstOffset, bool mayGrow,
                                    bool wrapDst, bool wrapSrc) {
  if (buffer == nullptr) return -1;
  return bw::CopyRegion(buffer, buffer->m_pData, buffer->m_Size, src, srcLength, srcOffset, count,
                         dstOffset, mayGrow, wrapDst, wrapSrc);
}

int32_t bw::Bytes_CopyRegion(uint8_t* dst, int32_t dstLength, const uint8_t* src, int32_t srcLength,
                               int32_t srcOffset, int32_t count, int32_t dstOffset, bool wrapDst,
                               bool wrapSrc) {
  return bw::CopyRegion(nullptr, dst, dstLength, src, srcLength, srcOffset, count, dstOffset,
                         false, wrapDst, wrapSrc);
}

// An empty buffer leaves `out` untouched here, whereas SHA1 and CRC32 still write a result for it.
void IBuffer::MD5(RValue& out, int32_t offset, int32_t count) {
  if (m_Size <= 0) return;
  Md5Context ctx;
  bw::Md5_Init(&ctx);
  bw::ForEachSizedPiece(*this, offset, count, [&](const uint8_t* p, int32_t n) {
    bw::Md5_Update(&ctx, p, static_cast<uint32_t>(n));
  });
  bw::Md5_Final(&ctx);
  char hex[33];
  bw::Io_Md5ToHex(ctx, hex);
  bw::RValue_AssignString(&out, hex);
}

// With no bytes to feed, the result is the well-known SHA-1 of empty input, beginning da39a3ee.
void IBuffer::SHA1(RValue& out, int32_t offset, int32_t count) {
  Sha1Context ctx;
  bw::Sha1_Reset(&ctx);
  bw::ForEachSizedPiece(*this, offset, count, [&](const uint8_t* p, int32_t n) {
    bw::Sha1_Input(&ctx, p, static_cast<uint32_t>(n));
  });
  bw::Sha1_Result(&ctx);
  char hex[41];
  bw::Io_Sha1ToHex(ctx, hex);
  bw::RValue_AssignString(&out, hex);
}

void IBuffer::CRC32(RValue& out, int32_t offset, int32_t count) {
  // The register carries over between the pieces of a wrapped region.
  uint32_t crc = 0xFFFFFFFFu;
  // If no piece arrives, the starting value itself is the result, 4294967295.
  bool first = true;
  std::vector<uint8_t> joined;
  bw::ForEachSizedPiece(*this, offset, count, [&](const uint8_t* p, int32_t n) {
    if (first) {
      crc = bw::Crc32_Block(p, n);
      joined.assign(p, p + n);
      first = false;
    } else {
      // Crc32_Block is given no earlier state, so a second piece is appended to a copy of the
      // first and the sum is taken again over the joined bytes. A wrapped region thus gives the
      // same value as the same bytes laid out in one run.
      joined.insert(joined.end(), p, p + n);
      crc = bw::Crc32_Block(joined.data(), static_cast<int32_t>(joined.size()));
    }
  });
  bi::SetReal(out, static_cast<double>(crc));
}

// Works on the used bytes, not the whole size; UsedRegion rewrites offset and count in place. An
// empty region gives an empty text.
void IBuffer::Base64Encode(RValue& out, int32_t offset, int32_t count) {
  if (!bi::UsedRegion(*this, offset, count)) {
    bw::RValue_AssignString(&out, "");
    return;
  }
  // Four characters for every started group of three bytes, plus the NUL: 3 bytes need 5, 4 bytes
  // need 9.
  const size_t size = (static_cast<size_t>(count) + 2) / 3 * 4 + 1;
  if (size > INT32_MAX) {
    bw::RValue_AssignString(&out, "");
    return;
  }
  char* text = static_cast<char*>(std::malloc(size));
  bw::Base64_Encode(m_pData + offset, count, text, static_cast<int32_t>(size));
  bw::RValue_AssignString(&out, text);
  std::free(text);
}

// True means the text decoded to at least one byte, not that any byte was stored: a fixed buffer
// of size 2 with dstOffset 5 still returns true. A negative count stores everything decoded, and
// only a grow buffer is enlarged for it.
bool IBuffer::Base64DecodeInto(const char* text, int32_t dstOffset, int32_t count) {
  if (text == nullptr) return false;
  const int32_t length = bw::Base64_DecodedLength(text);
  if (length <= 0) return false;
  auto* bytes = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(length) + 1, 1));
  bw::Base64_Decode(text, length, bytes, false);
  bw::Buffer_CopyFromMemory(this, bytes, length, 0, count, dstOffset, true, m_Kind == buffer_wrap,
                              false);
  std::free(bytes);
  return true;
}

// Returns a malloc block that the caller frees, or null with outSize 0 when the region is empty or
// deflate fails.
uint8_t* IBuffer::Compress(int32_t offset, int32_t count, int32_t& outSize) {
  outSize = 0;
  if (!bi::UsedRegion(*this, offset, count)) return nullptr;
  // Data that does not compress comes out slightly larger than it went in, hence the extra
  // hundredth and 12 bytes: 5000 bytes get 5062. The single Z_FINISH call must fit all its output
  // here, or it does not report Z_STREAM_END and the result is dropped.
  const size_t capacity = static_cast<size_t>(count) + static_cast<size_t>(count) / 100 + 12;
  auto* block = static_cast<uint8_t*>(std::malloc(capacity));
  if (block == nullptr) return nullptr;
  z_stream zs{};
  if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) {
    std::free(block);
    return nullptr;
  }
  zs.next_in = m_pData + offset;
  zs.avail_in = static_cast<uInt>(count);
  zs.next_out = block;
  zs.avail_out = static_cast<uInt>(std::min<size_t>(capacity, UINT_MAX));
  const int rc = deflate(&zs, Z_FINISH);
  const uLong produced = zs.total_out;
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) {
    std::free(block);
    return nullptr;
  }
  // If realloc fails, the old block is still valid and is returned at its full capacity.
  if (auto* shrunk = static_cast<uint8_t*>(std::realloc(block, produced))) block = shrunk;
  outSize = static_cast<int32_t>(produced);
  return block;
}

// The all-or-nothing form: output from a damaged or cut stream is freed. A complete stream that
// holds zero bytes also returns null with outSize 0.
uint8_t* IBuffer::Decompress(int32_t& outSize) {
  bool whole = false;
  uint8_t* block = DecompressSoundPart(outSize, whole);
  if (whole) return block;
  std::free(block);
  outSize = 0;
  return nullptr;
}

// Returns what inflated before the stream ended or failed, in a block the caller frees; `whole`
// tells the two apart. Input is the used bytes only.
uint8_t* IBuffer::DecompressSoundPart(int32_t& outSize, bool& whole) {
  outSize = 0;
  whole = false;
  if (m_pData == nullptr || m_UsedSize <= 0) return nullptr;
  z_stream zs{};
  int rc = inflateInit(&zs);
  if (rc != Z_OK) {
    bw::Console_DebugPrintf("inflateInit failed with error:%d\n", rc);
    return nullptr;
  }
  // Grows in steps of the first size rather than per chunk.
  const int64_t step = std::max<int64_t>(int64_t(m_UsedSize) * 2, 8192);
  // 5000 used bytes give steps of 10000, and 100 used bytes give the minimum of 8192.
  int64_t capacity = step;
  auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(capacity)));
  zs.next_in = m_pData;
  zs.avail_in = static_cast<uInt>(m_UsedSize);
  zs.next_out = block;
  zs.avail_out = static_cast<uInt>(capacity);
  for (;;) {
    rc = inflate(&zs, Z_NO_FLUSH);
    // Tested before the full-output case, so a stream that ends exactly at capacity does not grow
    // the block.
    if (rc == Z_STREAM_END) break;
    if (rc == Z_OK && zs.avail_out == 0) {
      if (capacity + step > INT32_MAX) {
        rc = Z_MEM_ERROR;  // the result could not be a buffer
        break;
      }
      auto* grown = static_cast<uint8_t*>(std::realloc(block, static_cast<size_t>(capacity + step)));
      // A failed realloc leaves the old block intact, so the bytes inflated so far can still be
      // returned.
      if (grown == nullptr) {
        rc = Z_MEM_ERROR;
        break;
      }
      block = grown;
      // The block may have moved, so output resumes at the old capacity inside the new block.
      zs.next_out = block + capacity;
      zs.avail_out = static_cast<uInt>(step);
      capacity += step;
      continue;
    }
    // Z_OK with output room left means only that progress was made. Without this change of code
    // the message below would report a truncated stream as error 0.
    if (rc == Z_OK) rc = Z_BUF_ERROR;  // input ran out before the stream ended
    break;
  }
  whole = rc == Z_STREAM_END;
  if (!whole) bw::Console_DebugPrintf("inflate failed with error:%d %s\n", rc, zs.msg ? zs.msg : "");
  outSize = static_cast<int32_t>(zs.total_out);
  inflateEnd(&zs);
  if (outSize == 0) {
    std::free(block);
    return nullptr;
  }
  return block;
}

// An empty region still writes a file, of zero length.
bool IBuffer::SaveRegion(const char* fileName, int32_t offset, int32_t count) {
  if (!bi::UsedRegion(*this, offset, count)) return bw::LoadSave_WriteSaveFile(fileName, "", 0);
  return bw::LoadSave_WriteSaveFile(fileName, m_pData + offset, count);
}

// The save area is searched before the bundle. True means a file was read, even if it was empty or
// none of it fitted the buffer.
bool IBuffer::LoadRegion(const char* fileName, int32_t srcOffset, int32_t count,
                         int32_t dstOffset) {
  if (fileName == nullptr) return false;
  if (std::strncmp(fileName, "http://", 7) == 0 || std::strncmp(fileName, "https://", 8) == 0)
    return false;
  int32_t length = 0;
  uint8_t* file = nullptr;
  if (bw::LoadSave_SaveFileExists(fileName))
    file = bw::LoadSave_ReadSaveFile(fileName, &length);
  else if (bw::LoadSave_BundleFileExists(fileName))
    file = bw::LoadSave_ReadBundleFile(fileName, &length);
  if (file == nullptr) return false;
  // An empty file skips all of this, as the clamp needs a last byte; the buffer stays as it was.
  if (length > 0) {
    if (count < 0) count = length;
    srcOffset = std::clamp(srcOffset, 0, length - 1);
    count = std::min(count, length - srcOffset);
    if (dstOffset < 0) dstOffset = 0;
    // A larger alignment is excluded because the data must start at an aligned address, which the
    // file's block need not do.
    if (m_Kind == buffer_grow && m_Size == 0 && m_Alignment <= 1 && srcOffset == 0 && dstOffset == 0 &&
        count == length) {
      // A whole file into an empty buffer: the buffer takes the block the file was read into (its
      // bytes and the zero after them, as a resize would lay them out), so a large file is not held
      // twice and its bytes are not copied, in memory first touched twice.
      if (m_OwnsBytes) std::free(m_pBlock);
      // Ownership moves to the buffer, so this path returns before the free at the end of the
      // method.
      m_pBlock = m_pData = file;
      m_AllocSize = length + 1;
      m_Size = length;
      m_OwnsBytes = true;
      if (m_Position >= length) {
        m_Position = 0;
        m_WrapPhase = 0;
      }
      m_UsedSize = length;
      return true;
    }
    if (m_Kind == buffer_grow) {
      // Kept in 64 bits: a sum beyond INT32_MAX skips Resize, fails the size test below and copies
      // nothing.
      const int64_t need = int64_t(dstOffset) + count;
      if (need <= INT32_MAX && m_Size < need) Resize(static_cast<int32_t>(need));
      if (m_Size >= need) {
        std::memcpy(m_pData + dstOffset, file + srcOffset, static_cast<size_t>(count));
        m_UsedSize = std::min(std::max<int64_t>(m_UsedSize, need), int64_t(m_Size));
      }
    } else if (m_Size > 0) {
      bw::CopyRegion(this, m_pData, m_Size, file, length, srcOffset, count, dstOffset, false,
                      m_Kind == buffer_wrap, false);
    }
  }
  std::free(file);
  return true;
}

void IBuffer::CopyTo(int32_t srcOffset, int32_t count, IBuffer* dst, int32_t dstOffset) {
  if (dst == nullptr) return;
  // Stops a zero count, or a start exactly at the end of the used bytes. A negative count passes
  // and means everything, which the copy then bounds by m_Size, not by the used size.
  if (std::min<int64_t>(count, int64_t(m_UsedSize) - srcOffset) == 0) return;
  bw::Buffer_CopyFromMemory(dst, m_pData, m_Size, srcOffset, count, dstOffset, true,
                              dst->m_Kind == buffer_wrap, m_Kind == buffer_wrap);
}

// Lays copies of one encoded value over the region, each at the next aligned place or, with a
// positive stride, that many bytes after the previous start. A value that would not fit whole in
// the count is not written.
void IBuffer::Fill(int32_t offset, int32_t count, int32_t type, const RValue& value,
                   int32_t stride, bool zeroGaps) {
  if (m_Size <= 0 || m_pData == nullptr || type < 1 || type > 13) return;
  bi::EncodedValue enc;
  if (!bi::EncodeValue(type, value, true, enc)) return;
  if (count < 0) count = m_Size;
  if (m_Kind == buffer_wrap) {
    offset = static_cast<int32_t>(bi::Mod(offset, m_Size));
  } else {
    if (offset < 0 || offset >= m_Size) return;
    count = std::min(count, m_Size - offset);
  }
  int32_t w = enc.width;
  // A stride narrower than the value cuts it to its first bytes: a 32-bit value with stride 2
  // stores only its low two.
  if (stride > 0) w = std::min(w, stride);
  if (w <= 0) return;  // an empty text places nothing and would never advance
  const int64_t a = m_Alignment;
  const int64_t end = int64_t(offset) + count;
  // Values packed end to end (no stride, each one starting aligned) inside the buffer's bytes:
  // one pattern copied, doubling, rather than a byte at a time. A picture's rows are filled this
  // way while a level is built.
  if (stride <= 0 && offset % a == 0 && w % a == 0 && end <= m_Size && w <= count) {
    // Rounded down to whole values: count 10 with width 4 fills 8 bytes and leaves the tail alone.
    const int64_t bytes = count / w * w;
    uint8_t* at = m_pData + offset;
    if (w == 1) {
      std::memset(at, enc.bytes[0], static_cast<size_t>(bytes));
    } else {
      std::memcpy(at, enc.bytes, static_cast<size_t>(w));
      for (int64_t done = w; done < bytes;) {
        // Never longer than what is already filled, so source and target cannot overlap. Width 2
        // over 6 bytes copies 2, 2 and 2.
        const int64_t n = std::min(done, bytes - done);
        std::memcpy(at + done, at, static_cast<size_t>(n));
        done += n;
      }
    }
    m_UsedSize = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(m_UsedSize, offset + bytes), m_Size));
    return;
  }
  // `at` is not folded: the modulo takes a wrap buffer round its end, while the used size sees the
  // unfolded stop and is capped at m_Size.
  auto store = [&](int64_t at, const uint8_t* bytes, int32_t n, bool zero) {
    for (int32_t i = 0; i < n; ++i) m_pData[(at + i) % m_Size] = zero ? 0 : bytes[i];
    const int64_t stop = at + n;
    m_UsedSize = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(m_UsedSize, stop), m_Size));
  };
  int64_t o = offset;
  int64_t t = 0;
  int64_t valueStart = o;
  // With a stride the first value goes at the offset itself, whatever the alignment. Without one,
  // alignment 4, offset 1, count 8 and a one-byte value zero 1 to 3, store at 4, zero 5 to 7 and
  // store at 8.
  bool valueDue = (stride > 0 || offset % a == 0) && w <= count;
  while (count - t >= w) {
    if (valueDue) {
      valueStart = o;
      store(o, enc.bytes, w, false);
      t += w;
      o += w;
      valueDue = false;
      continue;
    }
    // The stride counts from the value's start, not its end: width 2 and stride 3 place values at
    // 0, 3 and 6, with gaps of one byte.
    int64_t gapEnd = stride > 0 ? valueStart + stride : (o + a - 1) / a * a;
    gapEnd = std::min(gapEnd, end);
    if (gapEnd > o) {
      if (zeroGaps) {
        store(o, nullptr, static_cast<int32_t>(gapEnd - o), true);
      } else {
        // Gaps that are not zeroed keep their old bytes but still count as used.
        m_UsedSize = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(m_UsedSize, gapEnd), m_Size));
      }
    }
    t += gapEnd - o;
    o = gapEnd;
    valueDue = t + w <= count;
    if (!valueDue) break;
  }
}
