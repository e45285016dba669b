// Fuzzes the paths chunk's reader: the input is the chunk's body, placed after a zeroed header
// chunk in an image of exactly that size. The load must end cleanly (a filled path table or a
// damage report), never read outside the image, and compute a bounded number of points however
// large the precision or the coordinates the records name.

#include <cstdint>
#include <cstring>
#include <vector>

#include "runner/instance/path_asset.h"
#include "runner/main/game_data.h"
#include "runner/main/global_object_setup.h"
#include "runner/main/launch.h"
#include "runner/value/launch_exit.h"
#include "runner/value/vx_exception.h"

namespace path_chunk_fuzz_detail {

constexpr uint32_t kHeaderLength = 256;

void PutU32(std::vector<uint8_t>& image, size_t at, uint32_t v) { std::memcpy(&image[at], &v, 4); }

}  // namespace path_chunk_fuzz_detail

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::Runner_FillRuntimeHooks();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace d = path_chunk_fuzz_detail;
  if (size > (1u << 16)) return 0;
  const uint32_t body = static_cast<uint32_t>(size);
  std::vector<uint8_t> image(8 + 8 + d::kHeaderLength + 8 + body, 0);
  std::memcpy(&image[0], "FORM", 4);
  d::PutU32(image, 4, static_cast<uint32_t>(image.size() - 8));
  std::memcpy(&image[8], "GEN8", 4);
  d::PutU32(image, 12, d::kHeaderLength);
  image[16 + 1] = 17;  // the format version
  const size_t path = 16 + d::kHeaderLength;
  std::memcpy(&image[path], "PATH", 4);
  d::PutU32(image, path + 4, body);
  if (body > 0) std::memcpy(&image[path + 8], data, body);
  GameData_Free();
  try {
    GameData_PreScan(image.data(), static_cast<uint32_t>(image.size()));
    GameData_ProcessChunks(image.data(), static_cast<uint32_t>(image.size()));
    // Every loaded path answers positions along its computed curve.
    for (int32_t i = 0; i < PathAsset_Count(); ++i) {
      if (const PathAsset* p = PathAsset_Get(i)) {
        float x, y, s;
        p->GetPosition(0.37f, &x, &y, &s);
      }
    }
  } catch (const VxBWSException&) {
    bw::GameData_EndLoadGeneration();
  } catch (const bw::LaunchExit&) {
    bw::GameData_EndLoadGeneration();
  }
  Path_FreeAll();
  GameData_Free();
  return 0;
}
