// datawin: writes game data files. `datawin build MANIFEST OUT [-routines LIST]`, where LIST
// names the program's compiled routines, one a line, in table order.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/datawin/manifest.h"
#include "tools/datawin/routine_binding.h"

int main(int argc, char** argv) {
  const bool withRoutines = argc == 6 && std::strcmp(argv[4], "-routines") == 0;
  if ((argc != 4 && !withRoutines) || std::strcmp(argv[1], "build") != 0) {
    std::fprintf(stderr, "usage: datawin build MANIFEST OUT [-routines LIST]\n");
    return 2;
  }
  std::vector<std::string> routines;
  bw::datawin::ManifestOptions options;
  if (withRoutines) {
    if (!bw::datawin::ReadRoutineList(argv[5], &routines)) {
      std::fprintf(stderr, "datawin: cannot read the routine list %s\n", argv[5]);
      return 1;
    }
    options.routines = &routines;
  }
  std::string error;
  if (!bw::datawin::BuildFromManifest(argv[2], argv[3], options, &error)) {
    std::fprintf(stderr, "datawin: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
