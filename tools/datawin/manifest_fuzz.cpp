// libFuzzer target: manifests and routine lists as datawin reads them at build time. The input's
// first line is a routine list (names separated by spaces), the rest a manifest; nothing it holds
// may crash the writer or make it allocate without bound.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tools/datawin/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Manifests may name files to read; endless ones (devices) are out of the game.
  if (text.find("/dev") != std::string::npos || text.find("/proc") != std::string::npos) return 0;
  const size_t line = text.find('\n');
  std::vector<std::string> routines;
  std::istringstream names(text.substr(0, line));
  for (std::string name; names >> name;) routines.push_back(name);
  static const std::string dir = "/tmp/bw_manifest_fuzz_" + std::to_string(getpid()) + "_";
  std::ofstream(dir + "m.json", std::ios::binary) << (line == std::string::npos ? "" : text.substr(line + 1));
  bw::datawin::ManifestOptions options;
  options.routines = &routines;
  std::string error;
  bw::datawin::BuildFromManifest(dir + "m.json", dir + "out.win", options, &error);
  return 0;
}
