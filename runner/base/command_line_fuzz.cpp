// Fuzz target: a command line of any bytes (NUL-separated into argv) is answered before the game
// starts and parsed as a launch's line without faults: every option's argument may be missing,
// empty or anything, and the answer leaves the runner's switches as they were.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runner/base/command_line.h"
#include "runner/base/command_line_help.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words{"brasswick"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  words.push_back(word);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  static std::FILE* sink = std::fopen("/dev/null", "w");
  const std::vector<std::string> before = bw::Base_Switches().unknownOptions;
  bw::Base_CommandLineAnswerBeforeStart(static_cast<int>(argv.size()), argv.data(), "0", sink, sink);
  if (bw::Base_Switches().unknownOptions != before) std::abort();
  bw::CommandLine_Parse(bw::Base_CommandLineJoin(static_cast<int>(argv.size()), argv.data()).c_str());
  bw::Base_GameFileSet(nullptr);
  return 0;
}
