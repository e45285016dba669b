// Fuzzes the input library's profile, player and system imports with any text, as it may come back
// from a user's file: each import either takes the data or reports it, and a reported import
// leaves the player (for the system import, every setting) exactly as it was: its exported text
// is unchanged.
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

// Runs the import; when it is reported, the export after it must equal the export before it.
void ImportKeepsThePlayerOnFailure(const char* import, std::vector<Value> args, const char* exporter,
                                   std::vector<Value> exportArgs) {
  const std::string before = Text(Run(exporter, exportArgs));
  try {
    Run(import, std::move(args));
  } catch (const VxBWSException&) {
    if (Text(Run(exporter, exportArgs)) != before) {
      std::fprintf(stderr, "%s changed the player and then reported the data\n", import);
      std::abort();
    }
  }
}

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
  if (size > (1u << 16)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ImportKeepsThePlayerOnFailure("input_profile_import", {Value(text.c_str()), Value("keyboard")}, "input_profile_export",
                                {Value("keyboard")});
  ImportKeepsThePlayerOnFailure("input_player_import", {Value(text.c_str())}, "input_player_export", {});
  // The whole system's settings: accessibility, mouse capture and every player.
  ImportKeepsThePlayerOnFailure("input_system_import", {Value(text.c_str())}, "input_system_export", {true, true});
  // No frame runs here, so nothing else collects the structs each run leaves behind.
  static int runs = 0;
  if (++runs % 64 == 0) bw::GC_CollectAll();
  return 0;
}
