// Fuzzes the arcade high-score reader with any bytes in the user archive's "AHS" entry, as a
// damaged or edited "Users" may hold: reading the table never reports an error and gives eight
// numbers every slot read can index, and what the archive holds afterwards reads back the same.

#include <cstdio>
#include <cstdlib>

#include "game/core/routine.h"
#include "tests/fixtures/game/save/fuzz_game_loader.h"
#include "runner/value/heap/gc.h"

namespace {

using bw::game::Value;
using bw::game::save_fuzz::Run;

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// Eight numbers, each slot read as the games read it.
void CheckTable(const Value& table) {
  if (!Run("is_array", {table}).Truthy() || Run("array_length", {table}).Real() != 8) Fail("not a table of eight");
  for (int i = 0; i < 8; ++i) {
    if (!Run("is_numeric", {table[i]}).Truthy()) Fail("a slot that is not a number");
    if (Run("Arcade_Hiscore_Load", {Value(i)}) != table[i]) Fail("a slot read differs from the table");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::game::save_fuzz::LoadGameData();
  Run("packlet_create", {Value("Users"), Value("UserData")});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 14)) return 0;
  try {
    // The entry's bytes as the archive stores any buffer: here the input and a NUL.
    const Value buffer = Run("buffer_create", {Value(double(size + 1)), Value(0), Value(1)});
    for (size_t i = 0; i < size; ++i) Run("buffer_write", {buffer, Value(1), Value(double(data[i]))});
    Run("buffer_write", {buffer, Value(1), Value(0)});
    Run("packlet_write", {Value("Users"), buffer, Value("AHS")});
    Run("buffer_delete", {buffer});
    const Value table = Run("Arcade_Hiscores_Load", {});
    if (table == -1) Fail("an entry that exists read as missing");
    CheckTable(table);
    const Value again = Run("Arcade_Hiscores_Load", {});
    for (int i = 0; i < 8; ++i)
      if (again[i] != table[i]) Fail("the stored table reads back otherwise");
  } catch (const VxBWSException&) {
    Fail("reading the high scores reported an error");
  }
  static int runs = 0;
  if (++runs % 64 == 0) bw::GC_CollectAll();
  return 0;
}
