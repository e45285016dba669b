// Benchmarks of the file layer: ini reading and JSON conversion.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "runner/io/ini_file.h"

namespace {

std::string MakeIniText(int keys) {
  std::string text;
  for (int s = 0; s < keys / 50; ++s) {
    text += "[section" + std::to_string(s) + "]\r\n";
    for (int k = 0; k < 50; ++k)
      text += "key" + std::to_string(k) + " = \"value " + std::to_string(s * 50 + k) +
              "\" ; note\r\n";
  }
  return text;
}

// Reading a 1,000-key ini file: parse, then look a key up.
void BM_IniRead1000Keys(benchmark::State& state) {
  std::string text = MakeIniText(1000);
  for (auto _ : state) {
    std::unique_ptr<IniFile> ini(IniFile::FromText(text.c_str()));
    benchmark::DoNotOptimize(ini->FindKey("section19", "key49"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_IniRead1000Keys);

void BM_IniSerialise1000Keys(benchmark::State& state) {
  std::string text = MakeIniText(1000);
  std::unique_ptr<IniFile> ini(IniFile::FromText(text.c_str()));
  for (auto _ : state) {
    char* out = ini->Serialise();
    benchmark::DoNotOptimize(out);
    std::free(out);
  }
}
BENCHMARK(BM_IniSerialise1000Keys);

}  // namespace
