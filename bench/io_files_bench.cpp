// Benchmarks of the file layer: ini reading and JSON conversion.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <json-c/json.h>

#include "runner/io/ini_file.h"
#include "runner/json/json_convert.h"
#include "runner/value/heap/rvalue_copy.h"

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

// About 1 MB of JSON: records with numbers, texts, flags, 64-bit markers and nested arrays.
std::string MakeJsonText() {
  std::string text = "[";
  for (int i = 0; text.size() < 1000000; ++i) {
    if (i) text += ',';
    text += "{\"id\":" + std::to_string(i) + ",\"name\":\"room template " + std::to_string(i) +
            "\",\"x\":" + std::to_string(i * 0.25) + ",\"solid\":true,\"seed\":\"@i64@" +
            std::to_string(100000000000LL + i) + "$i64$\",\"tiles\":[1,2,3,4,5,6,7,8]}";
  }
  return text + "]";
}

// Parsed values belong to the collector, which is not running here: a fixed number of
// iterations keeps the memory they hold bounded.
void BM_JsonParse1MB(benchmark::State& state) {
  std::string text = MakeJsonText();
  for (auto _ : state) {
    RValue value;
    bw::JSON_ParseText(&value, text.c_str());
    benchmark::DoNotOptimize(value);
    bw::RValue_ReleaseIfRef(&value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParse1MB)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_JsonPrint1MB(benchmark::State& state) {
  std::string text = MakeJsonText();
  RValue value;
  bw::JSON_ParseText(&value, text.c_str());
  for (auto _ : state) {
    json_object* object = bw::RValue_ToJSON("", &value);
    std::string printed = bw::Json_JSONPrint(object, false);
    json_object_put(object);
    benchmark::DoNotOptimize(printed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonPrint1MB)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
