#include "runner/value/process_exit.h"

#include <cstdio>
#include <cstdlib>

namespace bw {

// main: process exit.
void Process_Exit(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(code);
}

}  // namespace bw
