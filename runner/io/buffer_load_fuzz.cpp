// Fuzzes loading bytes into buffers and reading them back: typed reads, peeks, seeks, text
// reads, decompression, base64 decoding and the byte stream's length-prefixed reads. The
// loaded bytes sit in a block of exactly their size, so any read past the end is caught.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runner/io/buffer.h"
#include "runner/io/byte_stream.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::ErrorSuppressionScope quiet;  // reader reports must not unwind through the fuzzer
  FuzzedDataProvider in(data, size);
  const int32_t kind = in.ConsumeIntegralInRange<int32_t>(0, 4);
  const int32_t alignment = in.ConsumeIntegralInRange<int32_t>(0, 1024);
  const int ops = in.ConsumeIntegralInRange<int>(0, 64);
  std::vector<uint8_t> script = in.ConsumeBytes<uint8_t>(ops * 3);
  std::vector<uint8_t> body = in.ConsumeRemainingBytes<uint8_t>();

  auto* bytes = static_cast<uint8_t*>(std::malloc(body.empty() ? 1 : body.size()));
  if (!body.empty()) std::memcpy(bytes, body.data(), body.size());
  IBuffer* b;
  if (kind == buffer_fast) {
    b = new Buffer_Fast(static_cast<int32_t>(body.size()), kind, alignment);
    b->WriteBytes(buffer_u8, bytes, static_cast<int32_t>(body.size()));
    std::free(bytes);
    b->Seek(buffer_seek_start, 0);
  } else {
    b = new Buffer_Standard(bytes, static_cast<int32_t>(body.size()), kind, alignment, true);
  }
  b->m_UsedSize = b->m_Size;

  RValue out;
  out.flags = 0;
  out.kind = KIND_UNDEFINED;
  for (size_t i = 0; i + 2 < script.size(); i += 3) {
    const int op = script[i] % 8;
    const int32_t type = script[i + 1] % 15;
    const int32_t arg = static_cast<int8_t>(script[i + 2]) * 3;
    switch (op) {
      case 0: b->Read(type, out); break;
      case 1: b->Peek(arg + b->m_Size / 2, type, out); break;
      case 2: b->Seek(type % 4, arg); break;
      case 3: {
        char* text = b->ReadStringCopy();
        std::free(text);
        break;
      }
      case 4: {
        // The sound part of a stream that inflates whole is what the whole inflate gives, byte for
        // byte; a stream that does not has no whole inflate.
        int32_t n = 0, part = 0;
        bool whole = false;
        uint8_t* all = b->Decompress(n);
        uint8_t* sound = b->DecompressSoundPart(part, whole);
        if ((all != nullptr) != (whole && part > 0)) std::abort();
        if (all != nullptr && (n != part || std::memcmp(all, sound, size_t(n)) != 0)) std::abort();
        std::free(all);
        std::free(sound);
        break;
      }
      case 5: {
        uint8_t tmp[512];
        b->ReadBlock(tmp, 1, (arg & 0x1ff) % 512);
        break;
      }
      case 6: b->CRC32(out, arg, type - 2); break;
      case 7: {
        // The body as text, decoded into the buffer.
        std::string text(body.begin(), body.end());
        b->Base64DecodeInto(text.c_str(), arg, type - 2);
        break;
      }
    }
  }
  bw::RValue_Release(&out);
  delete b;

  // The same bytes through the byte stream's length-prefixed readers and zlib inflation.
  ByteStream s(0);
  s.Write(body.data(), static_cast<int64_t>(body.size()));
  s.Seek(0, 0);
  char* text = nullptr;
  s.ReadString(&text);
  std::free(text);
  s.Seek(0, 0);
  delete bw::ByteStream_ZDecompress(&s);
  return 0;
}
