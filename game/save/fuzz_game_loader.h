#pragma once
// For the user layer's fuzzers: the game's data file loaded once in process, with the game's own
// routines, and a temporary save area for the files they write.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/compiled_routines.h"
#include "game/core/value.h"
#include "runner/base/launch.h"
#include "runner/value/builtin_variables.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/value/compiled_code.h"
#include "runner/value/function_registry.h"
#include "runner/value/scripts.h"
#include "runner/value/variable_names.h"
#include "runner/value/vx_exception.h"

namespace bw::game::save_fuzz {

// Loads BW_GAME_DATA (default: data.win in the working folder) with the save area in a fresh
// temporary folder; aborts when the file does not load.
inline void LoadGameData() {
  static std::string home = "/tmp/bw_save_fuzz_" + std::to_string(getpid());
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  bw::Runner_FillRuntimeHooks();
  const char* path = std::getenv("BW_GAME_DATA");
  FILE* f = std::fopen(path != nullptr ? path : "data.win", "rb");
  if (f == nullptr) {
    std::fprintf(stderr, "the game's data file is needed (BW_GAME_DATA)\n");
    std::abort();
  }
  static std::vector<uint8_t> file;
  uint8_t buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) file.insert(file.end(), buffer, buffer + n);
  std::fclose(f);
  VariableTable_Init();
  bw::SetCompiledCodeFiller(&bw::Game_FillCompiledCode);
  bw::CompiledBinding_Create();
  GameData_PreScan(file.data(), static_cast<uint32_t>(file.size()));
  try {
    if (!GameData_ProcessChunks(file.data(), static_cast<uint32_t>(file.size())) || !bw::Prepare_Scripts()) {
      std::fprintf(stderr, "the game's data file did not load\n");
      std::abort();
    }
  } catch (const VxBWSException&) {
    std::fprintf(stderr, "start-up reported an error\n");
    std::abort();
  }
}

// A script by name with no self; a reported error comes back as the exception.
inline Value Run(const char* name, std::vector<Value> args) {
  int id = -1;
  if (!Function_Find(name, &id)) {
    std::fprintf(stderr, "no script %s in the data file\n", name);
    std::abort();
  }
  RValue result;
  bw::InitUndefined(&result);
  Script_Run(id, nullptr, nullptr, int(args.size()), &result, args.empty() ? nullptr : args.front().Raw());
  return Value::Adopt(result);
}

}  // namespace bw::game::save_fuzz
