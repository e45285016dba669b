// The plain two-level split the controller type and blacklist files are read with: lines at line
// feeds, cells at commas, empty lines and empty cells dropped; no quoting, trimming or comments.

#include <string>
#include <string_view>

#include "game/core/routine.h"

namespace bw::game::csv_reader {

BW_FUNCTION(array_push);

// Argument: the text. Answers an array of rows, each an array of its non-empty cells.
BW_SCRIPT(__input_csv_to_array) {
  const Value result = Array({});
  const char* raw = Arg(0).Text();
  const std::string_view text = raw != nullptr ? raw : "";
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    if (!line.empty()) {
      const Value row = Array({});
      size_t at = 0;
      while (at <= line.size()) {
        size_t comma = line.find(',', at);
        if (comma == std::string_view::npos) comma = line.size();
        if (comma > at) Call(array_push, row, std::string(line.substr(at, comma - at)).c_str());
        at = comma + 1;
      }
      Call(array_push, result, row);
    }
    start = end + 1;
  }
  Return(result);
}

}  // namespace bw::game::csv_reader
