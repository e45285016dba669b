// Fuzzes the archive reader with any file text, as a cut or edited "Users" may hold: counting,
// listing, folder matching and reading each entry by index and by name never report an error,
// and a read gives a buffer or -1. The salvage of a damaged entry gives a buffer or -1 too, and
// one that reads whole is the entry's bytes; the salvage of the users gives nothing, or one to
// five slots, each a record or undefined, and one of them a record with a text name.

#include <filesystem>
#include <fstream>

#include "game/core/routine.h"
#include "tests/fixtures/game/save/fuzz_game_loader.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/heap/gc.h"

namespace bw::game::packlet_read_fuzz {
BW_VAR(MaxUsers);
}  // namespace bw::game::packlet_read_fuzz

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
  bw::game::RoutineFrame::Global(bw::game::packlet_read_fuzz::MaxUsers) = 5;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  {
    const std::filesystem::path path = bw::Io_ResolveSavePath("Fuzzed");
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
    const Value salvaged = Run("packlet_salvage", {Value("Fuzzed"), Value("UserData")});
    const bool whole = Run("buffer_exists", {b}).Truthy(), some = Run("buffer_exists", {salvaged}).Truthy();
    if (!some && salvaged != Value(-1)) Fail("the salvage gave neither a buffer nor -1");
    if (whole && (!some || Run("buffer_md5", {b, Value(0), Value(-1)}) !=
                               Run("buffer_md5", {salvaged, Value(0), Value(-1)})))
      Fail("the salvage of an entry that reads whole is not its bytes");
    if (whole) Run("buffer_delete", {b});
    if (some) Run("buffer_delete", {salvaged});
    const Value users = Run("User_Salvage", {Value("Fuzzed")});
    if (!users.IsUndefined()) {
      if (!Run("is_array", {users}).Truthy()) Fail("the salvaged users are not an array");
      const int n = Run("array_length", {users}).Int();
      if (n < 1 || n > 5) Fail("the salvaged users are not one to five slots");
      bool named = false;
      for (int i = 0; i < n; ++i) {
        const Value u = users[i];
        if (u.IsUndefined()) continue;
        if (!Run("is_struct", {u}).Truthy()) Fail("a salvaged slot is not a record");
        named = named || Run("is_string", {Run("variable_struct_get", {u, Value("Name")})}).Truthy();
      }
      if (!named) Fail("users were salvaged but none has a text name");
    }
  } catch (const VxBWSException& e) {
    try {
      const Value text = Run("string", {Value(e.Value())});
      std::fprintf(stderr, "%s\n", text.Text() != nullptr ? text.Text() : "");
    } catch (const VxBWSException&) {
    }
    Fail("reading an archive reported an error");
  }
  static int runs = 0;
  if (++runs % 64 == 0) bw::GC_CollectAll();
  return 0;
}
