// datawin: writes game data files. `datawin build MANIFEST OUT [-routines LIST] [-art FOLDER]`,
// where LIST names the program's compiled routines, one a line, in table order, and FOLDER is
// where contact sheets of the generated art go.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/datawin/manifest.h"
#include "tools/datawin/routine_binding.h"

int main(int argc, char** argv) {
  const char* routineList = nullptr;
  bw::datawin::ManifestOptions options;
  bool usage = argc < 4 || (argc % 2) != 0 || std::strcmp(argv[1], "build") != 0;
  for (int i = 4; !usage && i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "-routines") == 0) routineList = argv[i + 1];
    else if (std::strcmp(argv[i], "-art") == 0) options.artFolder = argv[i + 1];
    else usage = true;
  }
  if (usage) {
    std::fprintf(stderr, "usage: datawin build MANIFEST OUT [-routines LIST] [-art FOLDER]\n");
    return 2;
  }
  std::vector<std::string> routines;
  if (routineList != nullptr) {
    if (!bw::datawin::ReadRoutineList(routineList, &routines)) {
      std::fprintf(stderr, "datawin: cannot read the routine list %s\n", routineList);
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
