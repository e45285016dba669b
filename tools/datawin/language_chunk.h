#pragma once
// The language chunk ("LANG"): the text keys and each language's values for them.

#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

struct LanguageChunk {
  std::vector<std::string> keys;
  struct Language {
    std::string name, second;
    std::vector<std::string> values;
  };
  std::vector<Language> languages;
};
void WriteLanguageChunk(Writer& w, const LanguageChunk& l);

}  // namespace bw::datawin
