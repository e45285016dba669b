// zlib inflation of ByteStreams (compressed sprite blocks).

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runner/io/byte_stream.h"
#include "runner/value/memory/runtime_hooks.h"

// Unpacks a zlib stream held in one ByteStream into another. ByteStream_ZDecompress reads a
// length, sets up a temporary stream over the packed bytes and hands it to Inflate, which feeds
// zlib in chunks and appends the output to the destination. The two callbacks supply zlib's
// working memory and must stay a matching pair.
void* bw::ByteStream_ZAlloc(void*, unsigned items, unsigned size) { return std::calloc(items, size); }

void bw::ByteStream_ZFree(void*, void* block) { std::free(block); }

namespace bw {
namespace {
constexpr int64_t kChunk = 16384;
}  // namespace
}  // namespace bw

int32_t ByteStream::Inflate(ByteStream* destination) {
  z_stream zs{};
  zs.zalloc = bw::ByteStream_ZAlloc;
  zs.zfree = bw::ByteStream_ZFree;
  int rc = inflateInit(&zs);
  if (rc != Z_OK) return rc;
  uint8_t out[bw::kChunk];
  int32_t result = 0;
  for (;;) {
    const int64_t avail = m_Position < 0 || m_Position >= m_Capacity ? 0 : m_Capacity - m_Position;
    const int64_t take = std::min(bw::kChunk, avail);
    if (take <= 0) {
      result = Z_DATA_ERROR;  // input ran out before the stream ended
      break;
    }
    zs.next_in = m_pBytes + m_Position;
    zs.avail_in = static_cast<uInt>(take);
    m_Position += take;
    // A full output buffer can mean more output is pending, so inflate runs again before new input
    // is fed.
    do {
      zs.next_out = out;
      zs.avail_out = static_cast<uInt>(bw::kChunk);
      rc = inflate(&zs, Z_NO_FLUSH);
      if (rc == Z_NEED_DICT) rc = Z_DATA_ERROR;
      if (rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) break;
      const int64_t produced = bw::kChunk - zs.avail_out;
      if (produced > 0 && destination->Write(out, produced) != produced) {
        rc = -1;
        break;
      }
    } while (zs.avail_out == 0 && rc != Z_STREAM_END);
    if (rc == Z_STREAM_END) {
      result = 0;
      break;
    }
    // Z_BUF_ERROR only means that no progress was possible, so the loop goes on to the next chunk.
    if (rc != Z_OK && rc != Z_BUF_ERROR) {
      result = rc;
      break;
    }
  }
  inflateEnd(&zs);
  return result;
}

ByteStream* bw::ByteStream_ZDecompress(ByteStream* source) {
  const int32_t length = source->ReadInt32();
  ByteStream compressed;
  if (length != 0) {
    // A view of the next bytes, never more than the source holds.
    const int64_t avail = source->m_Position < 0 || source->m_Position >= source->m_Capacity
                              ? 0
                              : source->m_Capacity - source->m_Position;
    // With length 100 and 60 bytes left, n is 60. A negative length gives 0, and Inflate then
    // fails for lack of input.
    const int64_t n = std::clamp<int64_t>(length, 0, avail);
    // The view borrows the source's bytes, so the source must outlive it.
    compressed.m_NotOwned = true;
    compressed.m_pBytes = n > 0 ? source->m_pBytes + source->m_Position : nullptr;
    compressed.m_Capacity = n;
    source->m_Position += n;
  } else {
    compressed.Write(source->m_pBytes, source->m_Capacity);
    compressed.m_Position = 0;
    source->m_Position = source->m_Capacity;
  }
  Console_DebugPrintf("ZDecompressStream %d\n", length);
  auto* result = new ByteStream(0);
  if (compressed.Inflate(result) != 0) {
    delete result;
    return nullptr;
  }
  Console_DebugPrintf("Done ZDecompressStream\n");
  // Rewound so that the caller, who owns the result, reads from its first byte.
  result->m_Position = 0;
  return result;
}
