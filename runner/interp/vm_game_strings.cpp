/*
 * Checks the strings of a game data chunk and gives the interpreter a table of pointers into the
 * chunk's image, which must outlive that table.
 */
#include "runner/interp/vm_game_strings.h"

#include <vector>

#include "runner/interp/vm_exec.h"
#include "runner/base/game_data_view.h"

namespace bw {
namespace {
std::vector<const char*> g_texts;
}  // namespace

void Interp_VMLoadGameStrings(const ChunkView& c) {
  Interp_VMForgetGameStrings();
  const uint32_t count = c.ListCount(0);
  std::vector<const char*> texts;
  texts.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t entry = c.BodyU32(4 + 4 * i);
    const uint32_t length = c.U32(entry);
    // Summed in 64 bits so a huge length cannot wrap; the extra byte is the terminator read below.
    c.Need(uint64_t{entry} + 4, uint64_t{length} + 1, "a string");
    const char* text = reinterpret_cast<const char*>(c.Image() + entry + 4);
    if (text[length] != '\0') c.Fail("a string is not terminated where its length ends");
    texts.push_back(text);
  }
  g_texts = std::move(texts);
  Interp_VMSetGameStrings(g_texts.data(), int32_t(g_texts.size()));
}

void Interp_VMForgetGameStrings() {
  // Detached first, so the interpreter is not left holding cleared entries.
  Interp_VMSetGameStrings(nullptr, 0);
  g_texts.clear();
}

}  // namespace bw
