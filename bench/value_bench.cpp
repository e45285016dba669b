// Value core hot paths: copies, string concatenation, conversions, text rendering and the memory
// manager against the C library's allocator.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/strings/string_parse.h"
#include "runner/value/objects/value_text.h"

namespace bw::value_bench {

// The flags are cleared here, before RValue_InitReal, so the value does not rely on the
// initialiser to write them.
RValue MakeReal(double d) {
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, d);
  return v;
}

void BM_AssignNumber(benchmark::State& state) {
  RValue a = MakeReal(1.5);
  RValue b = MakeReal(2.5);
  for (auto _ : state) {
    RValue_Assign(&a, &b);
    benchmark::DoNotOptimize(a);
    // Stepping the source (2.5, 3.5, 4.5 and so on) gives each copy a new number, so the compiler
    // cannot treat the assignment as the same work repeated. The addition is part of the measured
    // time.
    b.real += 1.0;
  }
}
BENCHMARK(BM_AssignNumber);

void BM_AssignString(benchmark::State& state) {
  MemoryManager::Init();
  RValue a;
  a.flags = 0;
  RValue_InitString(&a, "left");
  RValue b;
  b.flags = 0;
  RValue_InitString(&b, "right");
  for (auto _ : state) {
    // Only the first pass replaces "left". From then on a already holds "right", so the result is
    // in effect the cost of assigning a string over an equal one.
    RValue_Assign(&a, &b);
    benchmark::DoNotOptimize(a);
  }
  RValue_Release(&a);
  RValue_Release(&b);
}
BENCHMARK(BM_AssignString);

// s += "piece" repeated, as a script builds a line of text.
void BM_StringConcatenation(benchmark::State& state) {
  MemoryManager::Init();
  RValue piece;
  piece.flags = 0;
  RValue_InitConstString(&piece, "piece");
  for (auto _ : state) {
    RValue s;
    s.flags = 0;
    RValue_InitConstString(&s, "");
    // The string starts empty in each pass, so its growth is measured too: 8 appends end at 40
    // characters, 64 at 320.
    for (int i = 0; i < state.range(0); ++i) RValue_AppendString(&s, &piece);
    benchmark::DoNotOptimize(s.str);
    RValue_Release(&s);
  }
  // An item is one append, which makes the rates of the two lengths comparable; the setup and
  // release of s are spread over the appends.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  RValue_Release(&piece);
}
BENCHMARK(BM_StringConcatenation)->Arg(8)->Arg(64);

void BM_StringBuilderAppend(benchmark::State& state) {
  MemoryManager::Init();
  RValue values[] = {MakeReal(3), MakeReal(2.5), MakeReal(-1e6)};
  for (auto _ : state) {
    StringBuilder sb{};
    // The index cycles through a whole number, a fraction and a large negative, so 64 appends
    // render the first value 22 times and the other two 21 times each.
    for (int i = 0; i < 64; ++i) StringBuilder_AppendValue(&sb, &values[i % 3]);
    benchmark::DoNotOptimize(sb.text);
    StringBuilder_Free(&sb);
  }
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_StringBuilderAppend);

void BM_ConvertRealToInt32(benchmark::State& state) {
  RValue v = MakeReal(12345.75);
  for (auto _ : state) {
    benchmark::DoNotOptimize(RValue_ToInt32(&v));
    // Adding 1 changes the input each time but keeps the .75, so every conversion meets a
    // fraction.
    v.real += 1.0;
  }
}
BENCHMARK(BM_ConvertRealToInt32);

void BM_ConvertRealToBool(benchmark::State& state) {
  RValue v = MakeReal(0.75);
  for (auto _ : state) benchmark::DoNotOptimize(RValue_ToBool(&v));
}
BENCHMARK(BM_ConvertRealToBool);

void BM_ArgGetReal(benchmark::State& state) {
  RValue args[2] = {MakeReal(1.25), MakeReal(2.5)};
  for (auto _ : state) benchmark::DoNotOptimize(Arg_GetReal(args, 1));
}
BENCHMARK(BM_ArgGetReal);

void BM_ConvertStringToReal(benchmark::State& state) {
  MemoryManager::Init();
  RValue v;
  v.flags = 0;
  RValue_InitString(&v, "12345.678");
  for (auto _ : state) benchmark::DoNotOptimize(RValue_ToReal(&v));
  RValue_Release(&v);
}
BENCHMARK(BM_ConvertStringToReal);

void BM_RenderReal(benchmark::State& state) {
  MemoryManager::Init();
  RValue v = MakeReal(2.5);
  int32_t capacity = 64;
  // RValue_AppendText receives the addresses of start and capacity and so can change both. The
  // block therefore comes from the memory manager, and capacity must begin at its true size.
  char* start = static_cast<char*>(BW_ALLOC(64));
  for (auto _ : state) {
    // Rewinding to start makes each pass write over the last text instead of extending it. It
    // reads start afresh in case the append changed it.
    char* cursor = start;
    *cursor = 0;
    RValue_AppendText(&cursor, &start, &capacity, &v);
    benchmark::DoNotOptimize(start);
  }
  MemoryManager::Free(start);
}
BENCHMARK(BM_RenderReal);

// Allocation and release of small blocks: the memory manager's buckets against malloc/free.
// Arg: block size. Each iteration allocates a batch then frees it, so pages are warm.
constexpr int kBatch = 256;

void BM_MemoryManagerAllocFree(benchmark::State& state) {
  MemoryManager::Init();
  const size_t size = static_cast<size_t>(state.range(0));
  // The array is local to each thread's run, so a thread frees only blocks it allocated itself.
  void* blocks[kBatch];
  for (auto _ : state) {
    for (void*& b : blocks) b = MemoryManager::Alloc(size, __FILE__, __LINE__, false);
    benchmark::DoNotOptimize(blocks);
    // Blocks are freed in allocation order, after all 256 were live together; at 4096 bytes that
    // is 1 MiB per thread.
    for (void* b : blocks) MemoryManager::Free(b);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MemoryManagerAllocFree)->Arg(16)->Arg(64)->Arg(512)->Arg(4096)->ThreadRange(1, 4);

// This has the same batch, sizes, free order and thread counts as BM_MemoryManagerAllocFree;
// change both together or the figures stop being comparable.
void BM_MallocFree(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  void* blocks[kBatch];
  for (auto _ : state) {
    for (void*& b : blocks) b = std::malloc(size);
    // Letting the pointers escape stops the compiler from removing the malloc and free pairs,
    // which it may do when the blocks are unused.
    benchmark::DoNotOptimize(blocks);
    for (void* b : blocks) std::free(b);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MallocFree)->Arg(16)->Arg(64)->Arg(512)->Arg(4096)->ThreadRange(1, 4);

}  // namespace bw::value_bench
