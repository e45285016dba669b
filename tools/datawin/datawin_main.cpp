// datawin: writes game data files. `datawin build MANIFEST OUT`.

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/datawin/manifest.h"

int main(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[1], "build") != 0) {
    std::fprintf(stderr, "usage: datawin build MANIFEST OUT\n");
    return 2;
  }
  std::string error;
  if (!bw::datawin::BuildFromManifest(argv[2], argv[3], &error)) {
    std::fprintf(stderr, "datawin: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
