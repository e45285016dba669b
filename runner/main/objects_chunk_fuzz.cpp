// Fuzzes the objects chunk's reader: the input's first byte is the format version and the rest
// is the chunk's body, placed after a zeroed header chunk in an image of exactly that size. The
// load must end cleanly (a loaded table or a damage report), never read outside the image and
// never loop on a damaged parent chain.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/instance/object_table.h"
#include "runner/main/game_data.h"
#include "runner/base/global_object_setup.h"
#include "runner/base/launch.h"
#include "runner/room/rooms.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/launch_exit.h"
#include "runner/value/heap/vx_exception.h"

namespace {

constexpr uint32_t kHeaderLength = 256;

void ObjectsChunkPutU32(std::vector<uint8_t>& image, size_t at, uint32_t v) { std::memcpy(&image[at], &v, 4); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::Main_RunnerFillRuntimeHooks();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const uint32_t body = static_cast<uint32_t>(size - 1);
  std::vector<uint8_t> image(8 + 8 + kHeaderLength + 8 + body, 0);
  std::memcpy(&image[0], "FORM", 4);
  ObjectsChunkPutU32(image, 4, static_cast<uint32_t>(image.size() - 8));
  std::memcpy(&image[8], "GEN8", 4);
  ObjectsChunkPutU32(image, 12, kHeaderLength);
  image[16 + 1] = data[0];  // the format version
  const size_t objt = 16 + kHeaderLength;
  std::memcpy(&image[objt], "OBJT", 4);
  ObjectsChunkPutU32(image, objt + 4, body);
  if (body > 0) std::memcpy(&image[objt + 8], data + 1, body);
  bw::GameData_Free();
  try {
    bw::GameData_PreScan(image.data(), static_cast<uint32_t>(image.size()));
    bw::GameData_ProcessChunks(image.data(), static_cast<uint32_t>(image.size()));
  } catch (const VxBWSException&) {
    bw::Base_GameDataEndLoadGeneration();
  } catch (const bw::LaunchExit&) {
    bw::Base_GameDataEndLoadGeneration();
  }
  bw::ObjectTable_Free();
  bw::Rooms_Free();
  bw::GameData_Free();
  bw::Function_Clear();
  bw::Value_CodeTableClear();
  static int inputs = 0;
  if (++inputs % 256 == 0) bw::GC_CollectAll();
  return 0;
}
