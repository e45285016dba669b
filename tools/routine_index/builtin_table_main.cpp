// Prints the routines scripts call by name, as a run binds them: the runner's built-in table as the
// process entry fills it, then the game's scripts as their files register them. One routine a line:
// its kind ("builtin" or "script"), its name as a script calls it, its address in this process and
// the address this program's image was loaded at, from which the program's line tables give the
// file and line that define it (routine_index.py).
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/core/routine_registry.h"
#include "runner/main/launch_stages.h"
#include "runner/value/objects/function_registry.h"

namespace {

void Row(std::FILE* out, const char* kind, const char* name, const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr) {
    std::fprintf(out, "%s\t%s\t-\t-\n", kind, name);
    return;
  }
  std::fprintf(out, "%s\t%s\t%#jx\t%#jx\n", kind, name, static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(address)),
               static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(info.dli_fbase)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.tsv\n", argv[0]);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  // Registering reads the high scores and the gamepad mappings from a save area this program has
  // none of: the refusals it reports are no fault of the table, so they go nowhere.
  std::fflush(stderr);
  const int kept = dup(STDERR_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY);
  if (kept >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
  bw::Builtins_RegisterAll();
  std::fflush(stderr);
  if (kept >= 0) dup2(kept, STDERR_FILENO);

  int written = 0;
  for (int index = 0;; ++index, ++written) {
    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    int count = 0;
    bw::Function_GetInfo(index, &name, &routine, &count);
    if (name == nullptr) break;
    Row(out, "builtin", name, reinterpret_cast<const void*>(routine));
  }
  // A script's table name is "bws_Script_" and the name scripts call it by.
  constexpr const char kScript[] = "bws_Script_";
  for (const bw::game::RoutineRegistration* r = bw::game::Routines_Head(); r != nullptr; r = r->Next()) {
    if (std::strncmp(r->Name(), kScript, sizeof kScript - 1) != 0) continue;
    Row(out, "script", r->Name() + sizeof kScript - 1, reinterpret_cast<const void*>(r->Routine()));
    ++written;
  }
  if (std::fclose(out) != 0 || written == 0) {
    std::fprintf(stderr, "%s: no routine table written\n", argv[1]);
    return 1;
  }
  return 0;
}
