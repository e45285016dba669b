#pragma once
// The LANG chunk: entry keys and, per language, a name, a second text and one value per key.
// Every text points into the game data image.

#include <cstdint>
#include <vector>

namespace bw {
class ChunkView;
struct Language {
  const char* name;
  const char* second;
  std::vector<const char*> values;
};
struct LanguageTables {
  std::vector<const char*> keys;
  std::vector<Language> languages;
  int current = -1;
};
extern LanguageTables g_Languages;
void Languages_LoadChunk(const ChunkView& c);

void Languages_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image);
}  // namespace bw
