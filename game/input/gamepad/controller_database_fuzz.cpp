// Fuzzes the three controller-database readers with any bytes, as a user's data folder or
// environment may hold them: the SDL2 text (from a file and as the environment's string), the
// controller type CSV and the blacklist CSV. Each reader must take what it can and report the
// rest in its traces; none may raise or stop the start-up. The first byte picks the reader.
//
// The game's data file is loaded once from BW_GAME_DATA (default: data.win in the working folder),
// with the game's own routines, so the library starts as the game starts it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/value.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/base/launch.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"
#include "runner/value/heap/vx_object.h"
#include "runner/value/heap/string_values.h"

namespace {

using bw::game::Value;

std::vector<uint8_t>& DataFile() {
  static std::vector<uint8_t> file;
  return file;
}

// A script by name with no self; a reported error comes back as the exception.
Value Run(const char* name, std::vector<Value> args) {
  int id = -1;
  if (!bw::Function_Find(name, &id)) {
    std::fprintf(stderr, "no script %s in the data file\n", name);
    std::abort();
  }
  RValue result;
  bw::Value_InitUndefined(&result);
  bw::Script_Run(id, nullptr, nullptr, int(args.size()), &result, args.empty() ? nullptr : args.front().Raw());
  return Value::Adopt(result);
}

std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : ""; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::Main_RunnerFillRuntimeHooks();
  const char* path = std::getenv("BW_GAME_DATA");
  FILE* f = std::fopen(path != nullptr ? path : "data.win", "rb");
  if (f == nullptr) {
    std::fprintf(stderr, "the game's data file is needed (BW_GAME_DATA)\n");
    std::abort();
  }
  std::vector<uint8_t>& file = DataFile();
  uint8_t buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) file.insert(file.end(), buffer, buffer + n);
  std::fclose(f);
  bw::Main_RunnerRegisterVariables();
  bw::Main_SetCompiledCodeFiller(&bw::Game_FillCompiledCode);
  bw::Main_CompiledBindingCreate();
  bw::GameData_PreScan(file.data(), static_cast<uint32_t>(file.size()));
  try {
    if (!bw::GameData_ProcessChunks(file.data(), static_cast<uint32_t>(file.size())) || !bw::Main_PrepareScripts()) {
      std::fprintf(stderr, "the game's data file did not load\n");
      std::abort();
    }
  } catch (const VxBWSException& e) {
    const RValue* message = e.Value().Kind() == KIND_OBJECT ? VxObjectBase::FindSlotByName(e.Value().obj, "message") : nullptr;
    std::fprintf(stderr, "start-up reported: %s\n", message != nullptr && bw::Value_StringText(message) != nullptr ? bw::Value_StringText(message) : "?");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 16)) return 0;
  const int reader = data[0] % 4;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    if (reader == 0) {
      Run("__input_load_sdl2_from_string", {Value(text.c_str())});
    } else {
      const char* path = "controller_database_fuzz.txt";
      FILE* f = std::fopen(path, "wb");
      if (f == nullptr) std::abort();
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
      const char* loader = reader == 1 ? "__input_load_sdl2_from_file"
                           : reader == 2 ? "__input_load_type_csv"
                                         : "__input_load_blacklist_csv";
      Run(loader, {Value(path)});
    }
  } catch (const VxBWSException& e) {
    const RValue* message = e.Value().Kind() == KIND_OBJECT ? VxObjectBase::FindSlotByName(e.Value().obj, "message") : nullptr;
    std::fprintf(stderr, "a controller-database reader raised an error: %s\n",
                 message != nullptr && bw::Value_StringText(message) != nullptr ? bw::Value_StringText(message) : "?");
    std::abort();
  }
  static int runs = 0;
  if (++runs % 64 == 0) bw::GC_CollectAll();
  return 0;
}
