// Fuzzes the archive reader with any file text, as a cut or edited "Users" may hold: counting,
// listing, folder matching and reading each entry by index and by name never report an error,
// and a read gives a buffer or -1.

#include <filesystem>
#include <fstream>

#include "game/save/fuzz_game_loader.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/gc.h"

namespace {

using bw::game::Value;
using bw::game::save_fuzz::Run;

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::game::save_fuzz::LoadGameData();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  {
    const std::filesystem::path path = bw::ResolveSavePath("Fuzzed");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  try {
    const int count = Run("packlet_count", {Value("Fuzzed")}).Int();
    if (count < 0) Fail("an archive that exists counted as missing");
    Run("packlet_list", {Value("Fuzzed"), Value(true)});
    Run("packlet_list_dir", {Value("Fuzzed"), Value("")});
    Run("packlet_exists", {Value("Fuzzed"), Value("UserData")});
    for (int i = 0; i <= count && i < 8; ++i) {
      const Value b = Run("packlet_read", {Value("Fuzzed"), Value(i)});
      if (Run("buffer_exists", {b}).Truthy()) Run("buffer_delete", {b});
    }
    const Value b = Run("packlet_read", {Value("Fuzzed"), Value("UserData")});
    if (Run("buffer_exists", {b}).Truthy()) Run("buffer_delete", {b});
  } catch (const VxBWSException&) {
    Fail("reading an archive reported an error");
  }
  static int runs = 0;
  if (++runs % 64 == 0) GC_CollectAll();
  return 0;
}
