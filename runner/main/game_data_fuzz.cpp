// Fuzzes the game data loader with arbitrary images: both passes must end cleanly (a loaded
// file or a damage report) and never read outside the image. The FORM header (its tag and its
// size) is fixed up so that most inputs reach the chunk walk; data_file_form_fuzz.cpp fuzzes the
// check of the header itself.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runner/main/game_data.h"
#include "runner/base/launch.h"
#include "runner/room/rooms.h"
#include "runner/instance/timelines.h"
#include "runner/base/global_object_setup.h"
#include "runner/graphics/texture_table.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/launch_exit.h"
#include "runner/value/heap/vx_exception.h"

// Runtime errors are thrown as a running game throws them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::Main_RunnerFillRuntimeHooks();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8 || size > (1u << 20)) return 0;
  // A copy of exactly the input's size, so that any read past it is caught.
  std::vector<uint8_t> image(data, data + size);
  const uint32_t form = static_cast<uint32_t>(size - 8);
  std::memcpy(image.data(), "FORM", 4);
  std::memcpy(image.data() + 4, &form, 4);
  bw::GameData_Free();
  // A runtime error raised while reading (a room of the old format, say) is thrown to the
  // start-up, which reports it: that is a clean end of the load too. So is the end of the
  // launch that binding asks for when a name cannot be resolved.
  try {
    bw::GameData_PreScan(image.data(), static_cast<uint32_t>(size));
    bw::GameData_ProcessChunks(image.data(), static_cast<uint32_t>(size));
    // The file's timelines are made when first asked for, from the records the load checked:
    // each is made and its moments read while the image is there.
    for (int i = 0; i < bw::Timeline_Count(); ++i) {
      if (CTimeLine* t = bw::Timeline_Get(i)) {
        const int n = t->GetMomentCount();
        for (int m = 0; m < n; ++m) static_cast<void>(t->GetMomentTime(m) + static_cast<int>(t->GetAction(m) != 0));
      }
    }
  } catch (const VxBWSException&) {
    bw::Base_GameDataEndLoadGeneration();
  } catch (const bw::LaunchExit&) {
    bw::Base_GameDataEndLoadGeneration();
  }
  // Rooms outlive the image by design (a relaunch reads the new file first): free them here,
  // or the last input's rooms are reported as leaked at exit.
  bw::Rooms_Free();
  // The pages' texture slots, as the runner frees them when its game ends.
  bw::GR_Texture_FreeAll();
  bw::GameData_Free();
  // A process loads one file: the built-ins the pre-scan registers and the code units the
  // records register are cleared here, so that each input starts from empty tables.
  bw::Function_Clear();
  bw::Value_CodeTableClear();
  // Each load makes a new global object; the collector frees the old ones.
  static int inputs = 0;
  if (++inputs % 256 == 0) bw::GC_CollectAll();
  return 0;
}
