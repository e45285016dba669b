// Fuzz target: any bytes as a custom hero character's files, a sheet in data\Characters\1 and a
// palette in its Pal folder (the first byte says where the input splits between them).
// TavinSprites_Load must end without a runtime error, leaving character 0 with a sheet that is an
// existing sprite (the custom one, or the built-in one when the custom file is refused) and a
// palette that is an existing sprite or none (-4); a custom sheet it accepts, of whatever size,
// must then give TavinSprites_Construct all eighty sprites with their frame counts, without a
// runtime error. Runs on a hidden window's device (SDL_VIDEODRIVER=offscreen); run with
// -detect_leaks=0 (values belong to the collector) and a raised -rss_limit_mb, since a small PNG
// may declare a picture of up to 16384 pixels a side.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "platform/sdl_window.h"
#include "runner/base/launch.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/view_area.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/io/file_sandbox.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/objects/globals.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::tavin_sheet_fuzz {

BW_VAR(Xmas);

// Some of the sprites, one from each stretch of the build order, and their frame counts.
constexpr const char* kNames[] = {"TavinSpr_Stand_Down", "TavinSpr_Sword_Left", "TavinSpr_Push_Left",
                                  "TavinSpr_PickUp_Left", "TavinSpr_Dead", "TavinSpr_SwordSpin_Right",
                                  "TavinSpr_Descending_Top2", "TavinSpr_MapIcon"};
constexpr int kFrames[] = {2, 14, 5, 6, 3, 13, 13, 1};

Value Run(const char* name, std::vector<Value> args) {
  int id = -1;
  if (!Function_Find(name, &id)) std::abort();
  RValue result;
  Value_InitUndefined(&result);
  try {
    Script_Run(id, nullptr, nullptr, int(args.size()), &result, args.empty() ? nullptr : args.front().Raw());
  } catch (const VxBWSException& e) {
    std::fprintf(stderr, "%s: %s\n", name, testing_io::ThrownMessage(e.Value()).c_str());
    std::abort();
  }
  return Value::Adopt(result);
}

Value GlobalNamed(const char* name) {
  RValue out;
  out.flags = 0;
  RValue_InitUnset(&out);
  const int32_t id = Variable_FindId(name);
  if (id >= 0) GlobalVariable_Get(id, ARRAY_INDEX_NONE, &out, false, false);
  return Value::Adopt(out);
}

bool Exists(const Value& sprite) { return Run("sprite_exists", {sprite}).Truthy(); }

void Fill(int index, const CBitmap32& picture) {
  auto* s = new CSprite();
  if (!s->LoadFromPixels(picture.pixels.data(), picture.width, picture.height, 1, false, false, false, 0, 0, true))
    std::abort();
  Sprite_TableFill(index, s, ("sprite" + std::to_string(index)).c_str());
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  File_CreateParentDirectory(path.c_str());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

std::vector<uint8_t> g_file;
std::string g_characters;

}  // namespace bw::game::tavin_sheet_fuzz

using namespace bw;
using namespace bw::game::tavin_sheet_fuzz;
using bw::game::Value;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::Main_RunnerFillRuntimeHooks();
  if (VariableNameMap == nullptr) Variable_InitNameTables(0, 0);
  bw::Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
  std::string error;
  g_file = bw::game::test::RoutineTableFile({}, nullptr, {}, &error);
  if (!error.empty() || !bw::game::test::LoadRoutineTableFile(g_file)) std::abort();
  // As the start-up object sets it before the load.
  bw::game::RoutineFrame::Global(Xmas) = false;

  PlatformWindowSpec spec;
  spec.width = 64;
  spec.height = 64;
  spec.hidden = true;
  if (!PlatformWindow_Open(spec, &error) || !GR_D3D_Init(64, 64, 0)) {
    std::fprintf(stderr, "no device: %s\n", error.c_str());
    std::abort();
  }
  bw::Graphics_RenderStates().Reset();
  GR_SetTextureInterpolation(false);
  GR_SetViewArea(0, 0, 64, 64, 0);
  if (!GR_BeginFrame()) std::abort();

  // The built-in character 0 and the sprite the lying pose is drawn over. The built-in sheet is
  // only ever checked to exist (a refused custom sheet falls back to it), so a plain picture of
  // its size stands for it.
  bw::Sprite_TableResize(558);
  Fill(500, CBitmap32(128, 448, 0xFF406080u));
  Fill(550, CBitmap32(4, 16, 0xFF808080u));
  Fill(506, CBitmap32(16, 16, 0xFF00FF00u));

  // A save area of the fuzzer's own (after the load, which names the save area after its game).
  char tmpl[] = "/tmp/bw_tavin_fuzz_XXXXXX";
  const std::string root = std::string(mkdtemp(tmpl)) + "/";
  mkdir((root + "game").c_str(), 0777);
  mkdir((root + "user").c_str(), 0777);
  if (chdir((root + "game").c_str()) != 0) std::abort();
  setenv("LOCALAPPDATA", (root + "user").c_str(), 1);
  bw::Io_FileSandboxSetEnabled(true);
  bw::Io_FileSandboxSetGame("Fuzz", root + "game/data.win", false);
  g_characters = bw::Io_FileSandboxSaveFolder() + "data/Characters/1/";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static unsigned runs = 0;
  if (++runs % 64 == 0) GC_CollectAll();
  const size_t split = size == 0 ? 0 : 1 + (size - 1) * data[0] / 256;
  WriteFile(g_characters + "sheet.png", data + (size == 0 ? 0 : 1), split - (size == 0 ? 0 : 1));
  WriteFile(g_characters + "Pal/palette.png", data + split, size - split);

  Run("TavinSprites_Load", {});
  const Value sheet = GlobalNamed("TavinCharacterSpr")[0];
  const Value palette = GlobalNamed("TavinCharacterPal")[0];
  if (!Exists(sheet)) std::abort();
  const bool custom = sheet.Int() != 500;
  if (custom ? !(palette.Real() == -4 || Exists(palette)) : palette.Int() != 550) std::abort();
  if (custom) {
    Run("TavinSprites_Construct", {0});
    for (size_t k = 0; k < std::size(kNames); ++k)
      if (Run("sprite_get_number", {GlobalNamed(kNames[k])}).Int() != kFrames[k]) std::abort();
    Run("TavinSprites_Destroy", {});
    Run("sprite_delete", {sheet});
    if (palette.Real() != -4) Run("sprite_delete", {palette});
  }
  return 0;
}
