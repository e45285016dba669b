// Buffer writes and reads of each data type, fills, the buffer digests and the job manager's submit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runner/io/buffer.h"
#include "runner/io/buffer_builtins.h"
#include "runner/io/buffer_table.h"
#include "runner/io/random_gen.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// Values handled per iteration by the write, read, grow, wrap and script benchmarks. Each pass
// over a fixed buffer rewinds it first, and the item counts multiply by this number, so it sets
// both the work and the reported rates.
constexpr int kIoBuffersValues = 4096;

// The caller owns the result: for the two text types it holds a string that must be passed to
// RValue_Release, for the others a plain real.
RValue BenchValue(int type) {
  RValue v;
  v.flags = 0;
  if (type == buffer_string || type == buffer_text) {
    RValue_InitString(&v, "player_name");
  } else {
    v.kind = KIND_REAL;
    // 1.25 is exact even in a 16-bit float, and 77 fits signed and unsigned integers from 8 bits
    // up, so no type has to round or clip.
    v.real = type == buffer_f16 || type == buffer_f32 || type == buffer_f64 ? 1.25 : 77;
  }
  return v;
}

void BM_BufferWrite(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  RValue v = BenchValue(type);
  // 16 bytes a value leave room for the longest one: "player_name" is 11 characters, 12 with a
  // terminator, and alignment 1 adds no padding.
  Buffer_Standard b(kIoBuffersValues * 16, buffer_fixed, 1);
  for (auto _ : state) {
    // Without the rewind a second pass of strings would need 2 * 4096 * 12 = 98,304 bytes, more
    // than the 65,536 this fixed buffer has.
    b.Seek(buffer_seek_start, 0);
    for (int i = 0; i < kIoBuffersValues; ++i) benchmark::DoNotOptimize(b.Write(type, v));
  }
  state.SetItemsProcessed(state.iterations() * kIoBuffersValues);
  RValue_Release(&v);
}

void BM_BufferRead(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  RValue v = BenchValue(type);
  Buffer_Standard b(kIoBuffersValues * 16, buffer_fixed, 1);
  // Filled before the timed loop, with the type that is read back, so only the reads are measured.
  for (int i = 0; i < kIoBuffersValues; ++i) b.Write(type, v);
  RValue out;
  out.flags = 0;
  out.kind = KIND_UNDEFINED;
  for (auto _ : state) {
    b.Seek(buffer_seek_start, 0);
    for (int i = 0; i < kIoBuffersValues; ++i) benchmark::DoNotOptimize(b.Read(type, out));
  }
  state.SetItemsProcessed(state.iterations() * kIoBuffersValues);
  RValue_Release(&out);
  RValue_Release(&v);
}

// Appending to a grow buffer from empty: doubling keeps it linear.
void BM_BufferGrowAppend(benchmark::State& state) {
  RValue v = BenchValue(buffer_s32);
  for (auto _ : state) {
    // Built inside the loop so that each iteration grows again from 0 to 4096 * 4 = 16,384 bytes;
    // its allocation and destruction are part of the figure.
    Buffer_Standard b(0, buffer_grow, 4);
    for (int i = 0; i < kIoBuffersValues; ++i) b.Write(buffer_s32, v);
    benchmark::DoNotOptimize(b.m_pData);
  }
  state.SetItemsProcessed(state.iterations() * kIoBuffersValues);
}

void BM_BufferWrapWrite(benchmark::State& state) {
  RValue v = BenchValue(buffer_s32);
  Buffer_Standard b(1000, buffer_wrap, 4);
  for (auto _ : state) {
    // No Seek here: 1000 bytes hold 250 values, so one iteration goes round 16 times and 96 values
    // further, and the next continues from there.
    for (int i = 0; i < kIoBuffersValues; ++i) b.Write(buffer_s32, v);
  }
  state.SetItemsProcessed(state.iterations() * kIoBuffersValues);
}

void BM_BufferBlockCopy(benchmark::State& state) {
  Buffer_Standard src(1 << 16, buffer_fixed, 1);
  Buffer_Standard dst(1 << 16, buffer_fixed, 1);
  // Nothing was written to the source, so its used size is raised by hand to the full 65,536 bytes
  // that the rate counts.
  src.m_UsedSize = src.m_Size;
  for (auto _ : state) src.CopyTo(0, -1, &dst, 0);
  state.SetBytesProcessed(state.iterations() * (1 << 16));
}

// A picture's rows of one colour: u32 words filled end to end, against a plain byte fill of the
// same bytes (the floor), in the same run.
constexpr int kFillBytes = 64 * 4;
void BM_BufferFillWords(benchmark::State& state) {
  Buffer_Standard b(1 << 16, buffer_fixed, 1);
  RValue v = BenchValue(buffer_u32);
  for (auto _ : state) {
    // 65,536 / 256 gives 256 rows of 64 words, at offsets 0, 256 and so on up to 65,280.
    for (int row = 0; row < (1 << 16) / kFillBytes; ++row) b.Fill(row * kFillBytes, kFillBytes, buffer_u32, v, -1, true);
    benchmark::DoNotOptimize(b.m_pData);
  }
  state.SetBytesProcessed(state.iterations() * (1 << 16));
}

void BM_BufferFillWordsFloor(benchmark::State& state) {
  std::vector<uint32_t> words((1 << 16) / 4);
  for (auto _ : state) {
    for (size_t row = 0; row < words.size(); row += kFillBytes / 4)
      std::fill_n(words.data() + row, kFillBytes / 4, uint32_t{77});
    benchmark::DoNotOptimize(words.data());
  }
  state.SetBytesProcessed(state.iterations() * (1 << 16));
}

void BM_BufferDigest(benchmark::State& state) {
  Buffer_Standard b(1 << 16, buffer_fixed, 1);
  RValue out;
  out.flags = 0;
  out.kind = KIND_UNDEFINED;
  const int which = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (which == 0) b.MD5(out, 0, -1);
    else if (which == 1) b.SHA1(out, 0, -1);
    else b.CRC32(out, 0, -1);
  }
  state.SetBytesProcessed(state.iterations() * (1 << 16));
  RValue_Release(&out);
}

// The script path: buffer_write through the handle reader and the table lookup.
void BM_BuiltinBufferWrite(benchmark::State& state) {
  const int32_t index = Buffer_Create(kIoBuffersValues * 4, buffer_fixed, 1);
  RValue args[3];
  Io_BufferMakeReference(args[0], index);
  args[1] = BenchValue(buffer_s32);
  // Replaces the 77 from BenchValue with the type code, as the arguments are buffer, type, value.
  args[1].real = buffer_s32;
  args[2] = BenchValue(buffer_s32);
  RValue result;
  result.flags = 0;
  result.kind = KIND_UNDEFINED;
  IBuffer* b = Buffer_Get(index);
  for (auto _ : state) {
    // The buffer holds exactly 4096 four-byte values, so each pass fills it and the next must
    // start over. Going through the pointer keeps this step out of the handle lookup.
    b->Seek(buffer_seek_start, 0);
    for (int i = 0; i < kIoBuffersValues; ++i) Io_Builtin_buffer_write(result, nullptr, nullptr, 3, args);
  }
  state.SetItemsProcessed(state.iterations() * kIoBuffersValues);
  Buffer_Free(index);
}

void BM_RandomNext(benchmark::State& state) {
  Random_SetSeed(1);
  for (auto _ : state) benchmark::DoNotOptimize(Random_Next());
}

}  // namespace
}  // namespace bw

BENCHMARK(bw::BM_BufferWrite)->DenseRange(1, 13)->ArgName("type");
BENCHMARK(bw::BM_BufferRead)->DenseRange(1, 13)->ArgName("type");
BENCHMARK(bw::BM_BufferGrowAppend);
BENCHMARK(bw::BM_BufferWrapWrite);
BENCHMARK(bw::BM_BufferBlockCopy);
BENCHMARK(bw::BM_BufferFillWords);
BENCHMARK(bw::BM_BufferFillWordsFloor);
// The argument picks the digest: 0 is MD5, 1 is SHA1, 2 is CRC32.
BENCHMARK(bw::BM_BufferDigest)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(bw::BM_BuiltinBufferWrite);
BENCHMARK(bw::BM_RandomNext);
