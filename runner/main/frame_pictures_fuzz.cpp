// Fuzzes the reader of picture requests ("-pictures FILE"): every line of the input is read as a
// request; a line taken names a step of 1 or more and a non-empty path that is the rest of the
// line, and no line is read outside its text.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "runner/main/frame_pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t from = 0;
  while (from <= text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(from, end - from);
    int32_t step = 0;
    std::string path;
    if (bw::Main_FramePicturesParseRequest(line, &step, &path)) {
      if (step < 1 || path.empty() || line.size() < path.size() + 2 ||
          line.compare(line.size() - path.size(), path.size(), path) != 0)
        std::abort();
    }
    from = end + 1;
  }
  return 0;
}
