// Fuzz target: any bytes as both template files, read by the loaders themselves from the game's
// data folder (a scratch folder: the fuzzer's working folder when it starts). Each loader must
// either take the file or make one report through the game's error log that names its file;
// none may stop on a script error. The first byte picks the file: even the floor plans (data_d),
// odd the room templates (data_r). Run with -detect_leaks=0 (parsed structs belong to the
// collector).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/base/launch.h"
#include "runner/base/room_change.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::template_file_read_fuzz {

BW_VAR(RoomSizeIndex);

using test::RunScript;

std::vector<uint8_t> g_file;
std::vector<std::string> g_reports;

void RecordReport(RValue&, CInstance*, CInstance*, int, RValue* args) {
  g_reports.push_back(Value_StringText(&args[0]) != nullptr ? Value_StringText(&args[0]) : "");
}

}  // namespace bw::game::template_file_read_fuzz

using namespace bw::game::template_file_read_fuzz;
using bw::game::RoutineFrame;
using bw::game::Value;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The data folder beside the game and the save area (where the error log goes) are scratch
  // folders of this run.
  char tmpl[] = "/tmp/bw_template_read_fuzz_XXXXXX";
  const char* root = mkdtemp(tmpl);
  if (root == nullptr) std::abort();
  std::filesystem::create_directories(std::filesystem::path(root) / "data");
  setenv("XDG_DATA_HOME", root, 1);
  if (chdir(root) != 0) std::abort();
  bw::Main_RunnerFillRuntimeHooks();
  if (VariableNameMap == nullptr) bw::Variable_InitNameTables(0, 0);
  bw::Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
  bw::Value_RuntimeHooks().mainConsoleWrite = [](const char*) {};
  std::string error;
  g_file = bw::game::test::RoutineTableFile({"__Error"}, nullptr, {"Data_CreateStruct_DoorCoordinate"}, &error);
  if (!error.empty() || !bw::game::test::LoadRoutineTableFile(g_file)) std::abort();
  bw::Function_Replace("show_message", RecordReport);
  RunScript("math_set_epsilon", {0.000001});
  RunScript("Data_InitDoorCoordinates", {});
  // RoomSizeIndex[width][height] as start-up makes it.
  const Value none;
  RoutineFrame::Global(RoomSizeIndex) = RoutineFrame::Array(
      {none, RoutineFrame::Array({none, int64_t{0}, int64_t{1}}), RoutineFrame::Array({none, int64_t{2}, int64_t{3}})});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static unsigned runs = 0;
  if (++runs % 64 == 0) bw::GC_CollectAll();
  if (size == 0) return 0;
  const bool plans = data[0] % 2 == 0;
  const char* name = plans ? "data_d" : "data_r";
  {
    std::ofstream out(std::string("data/") + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  g_reports.clear();
  try {
    RunScript(plans ? "Dungeon_LoadTemplates" : "RoomTemplates_Load", {});
  } catch (const VxBWSException& e) {
    std::fprintf(stderr, "the %s loader raised: %s\n", name, bw::testing_io::ThrownMessage(e.Value()).c_str());
    std::abort();
  }
  bw::g_pendingRoomChange = bw::kRoomChangeNone;
  if (g_reports.size() > 1) std::abort();
  if (!g_reports.empty() && g_reports[0].rfind(plans ? "Error: data_d" : "data_r", 0) != 0) {
    std::fprintf(stderr, "a report that names no file: %s\n", g_reports[0].c_str());
    std::abort();
  }
  // The error log grows by a line a report: start it afresh now and then.
  if (runs % 256 == 0) std::remove(bw::Io_ResolveSavePath("Errors.txt").c_str());
  return 0;
}
