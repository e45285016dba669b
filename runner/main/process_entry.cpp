#include "runner/main/process_entry.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace bw {
namespace {

// The game file defaults to "data.win" beside the executable; "-game PATH" replaces it.
std::string DefaultGamePath() {
  char exe[1024];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  exe[n] = '\0';
  std::string path(exe);
  path.resize(path.rfind('/') + 1);
  path += "data.win";
  return access(path.c_str(), R_OK) == 0 ? path : std::string();
}

}  // namespace

int RunnerMain(int argc, char** argv) {
  std::string game = DefaultGamePath();
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-game") == 0) game = argv[i + 1];
  }
  std::FILE* f = game.empty() ? nullptr : std::fopen(game.c_str(), "rb");
  if (!f) {
    if (!game.empty()) std::fprintf(stdout, "FAILED to load File %s\n", game.c_str());
    std::fprintf(stderr, "Unable to find game!!: %s\n", game.empty() ? "(null)" : game.c_str());
    return 1;
  }
  std::fclose(f);
  std::fprintf(stderr, "Loading game data files is not built yet: %s\n", game.c_str());
  return 1;
}

}  // namespace bw
