// The string built-ins on their call path from compiled code, each beside the C++ library doing
// the same work: `string` of a million reals against snprintf("%.2f"), and `string_replace_all`
// over a megabyte against std::string find and append.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runner/builtins/string_builtins.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw::strings_bench {

// Sizes the input and also multiplies the iteration count in SetItemsProcessed, so both
// real-to-string benchmarks report rates over the same number of conversions.
constexpr int kReals = 1000000;

// Reals with fractions (two decimals printed) and whole ones (printed as integers), mixed.
std::vector<double> Reals() {
  std::vector<double> values(kReals);
  // Every fourth value is whole: i = 4 stores 4.0, while i = 5 stores 5 * 0.37 + 0.01 = 1.86.
  for (int i = 0; i < kReals; ++i) values[i] = (i % 4 == 0) ? i : i * 0.37 + 0.01;
  return values;
}

// Registers the routine only when the name is not in the function table yet. If it is, the
// existing entry's id is returned and routine and argc are ignored.
int32_t BuiltinId(const char* name, BuiltinRoutine routine, int argc) {
  int id = -1;
  if (!Function_Find(name, &id)) {
    Function_Add(name, routine, argc);
    Function_Find(name, &id);
  }
  return id;
}

void BM_StringOfRealsBuiltin(benchmark::State& state) {
  const std::vector<double> values = Reals();
  const int32_t id = BuiltinId("string", &F_string, -1);
  RValue arg;
  arg.flags = 0;
  // Holds the address of arg, so rewriting arg in the loop changes what the next call receives
  // without rebuilding the list.
  RValue* args[] = {&arg};
  size_t bytes = 0;
  for (auto _ : state) {
    for (double v : values) {
      RValue_InitReal(&arg, v);
      RValue result;
      result.flags = 0;
      Value_InitUndefined(&result);
      Builtin_Call(nullptr, nullptr, result, 1, id, args);
      // The length has to be read before the release below, which gives up the result's hold on
      // the string.
      bytes += Value_StringLength(result.str);
      RValue_Release(&result);
    }
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kReals);
}
BENCHMARK(BM_StringOfRealsBuiltin)->Unit(benchmark::kMillisecond);

void BM_StringOfRealsSnprintf(benchmark::State& state) {
  const std::vector<double> values = Reals();
  char text[64];
  size_t bytes = 0;
  for (auto _ : state) {
    // snprintf returns the length without the terminator. The longest text here is nine
    // characters, such as "999996.00", well within the buffer.
    for (double v : values) bytes += static_cast<size_t>(std::snprintf(text, sizeof text, "%.2f", v));
    benchmark::DoNotOptimize(text);
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kReals);
}
BENCHMARK(BM_StringOfRealsSnprintf)->Unit(benchmark::kMillisecond);

// A megabyte of text with a match every 13 bytes.
std::string Megabyte() {
  // Grows by whole 13-byte phrases until it reaches 1048576 bytes, so it ends at 80660 phrases, or
  // 1048580 bytes, with no phrase cut short.
  std::string text;
  while (text.size() < (1u << 20)) text += "hello world, ";
  return text;
}

void BM_ReplaceAllBuiltin(benchmark::State& state) {
  const std::string source = Megabyte();
  const int32_t id = BuiltinId("string_replace_all", &string_replace_all, 3);
  RValue text, sub, replacement;
  text.flags = sub.flags = replacement.flags = 0;
  // The three operands are built once, outside the timed loop, and every call reuses them; they
  // are released only after the last iteration.
  RValue_InitString(&text, source.c_str());
  RValue_InitString(&sub, "world");
  RValue_InitString(&replacement, "there!");
  RValue* args[] = {&text, &sub, &replacement};
  size_t bytes = 0;
  for (auto _ : state) {
    RValue result;
    result.flags = 0;
    Value_InitUndefined(&result);
    Builtin_Call(nullptr, nullptr, result, 3, id, args);
    bytes += Value_StringLength(result.str);
    RValue_Release(&result);
  }
  benchmark::DoNotOptimize(bytes);
  RValue_Release(&text);
  RValue_Release(&sub);
  RValue_Release(&replacement);
  // Throughput counts source bytes, not output: each match grows the text by one byte, to 1129240
  // in all.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_ReplaceAllBuiltin)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllStdString(benchmark::State& state) {
  const std::string source = Megabyte();
  const std::string sub = "world", replacement = "there!";
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out;
    size_t from = 0;
    // from stays just past the last match. The first match is at 6, so from becomes 11; the next
    // is at 19, so the 8 bytes between are copied before the replacement.
    for (size_t at; (at = source.find(sub, from)) != std::string::npos; from = at + sub.size()) {
      out.append(source, from, at - from);
      out += replacement;
    }
    // Copies what follows the last match, here the final ", "; with no match at all, from would
    // still be 0 and the whole source would be copied.
    out.append(source, from, std::string::npos);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  benchmark::DoNotOptimize(bytes);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_ReplaceAllStdString)->Unit(benchmark::kMillisecond);

}  // namespace bw::strings_bench
