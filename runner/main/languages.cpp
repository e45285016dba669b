/*
 * Reads the language chunk into g_Languages: two counts, the key texts, then one fixed-size record
 * per language, each text stored as an offset into the game data.
 */
#include "runner/main/languages.h"

#include "runner/main/game_data.h"
#include "runner/base/game_data_view.h"

namespace bw {
LanguageTables g_Languages;

void Languages_LoadChunk(const ChunkView& c) {
  LanguageTables& t = g_Languages;
  // Cleared before the counts are checked, so a chunk without languages or entries leaves empty
  // tables and current at -1.
  t = LanguageTables{};
  const int32_t l = c.BodyI32(4);
  const int32_t e = c.BodyI32(8);
  if (l <= 0 || e <= 0) return;
  // Counts beyond what the body can hold are refused before they are multiplied.
  if (uint64_t(e) > c.Length() / 4 || uint64_t(l) > c.Length() / 8) c.Fail("the language counts exceed the chunk");
  // Bytes per language: two texts and e values. With e = 3 that is 20, so records start at 24, 44
  // and so on.
  const uint64_t per = 4 * (uint64_t(e) + 2);
  c.NeedInBody(12, 4 * uint64_t(e) + per * uint64_t(l), "the language table");
  t.keys.resize(e);
  for (int32_t k = 0; k < e; ++k) t.keys[k] = c.String(c.BodyU32(12 + 4 * k));
  t.languages.resize(l);
  for (int32_t i = 0; i < l; ++i) {
    const uint32_t at = static_cast<uint32_t>(12 + 4 * uint64_t(e) + per * i);
    Language& lang = t.languages[i];
    lang.name = c.String(c.BodyU32(at));
    lang.second = c.String(c.BodyU32(at + 4));
    lang.values.resize(e);
    for (int32_t k = 0; k < e; ++k) lang.values[k] = c.String(c.BodyU32(at + 8 + 4 * k));
  }
  t.current = 0;
}
}  // namespace bw

void bw::Languages_LoadChunk(const uint8_t* body, uint32_t length, const uint8_t* image) {
  bw::Languages_LoadChunk(
      bw::ChunkView(image, g_GameData.size, static_cast<uint32_t>(body - image), length, "LANG"));
}
