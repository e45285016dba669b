// The library's one substring test: whether a text holds any of several keywords, byte for byte.

#include <cstring>

#include "game/core/routine.h"

namespace bw::game::string_contains {

BW_FUNCTION(string);

// Arguments: the text, then any number of keywords; each is searched in its text form.
BW_SCRIPT(__input_string_contains) {
  const Value text = Arg(0).Kind() == KIND_STRING ? Arg(0) : Call(string, Arg(0));
  const char* haystack = text.Text();
  for (int i = 1; i < ArgCount(); ++i) {
    const Value word = Arg(i).Kind() == KIND_STRING ? Arg(i) : Call(string, Arg(i));
    const char* needle = word.Text();
    if (needle != nullptr && std::strstr(haystack != nullptr ? haystack : "", needle) != nullptr) return Return(true);
  }
  Return(false);
}

}  // namespace bw::game::string_contains
