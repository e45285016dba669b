/*
 * Keeps a ranked table of ten names and values in memory and moves it to and from a binary save
 * file. Adding a score sets a changed flag, saving does nothing unless that flag is set, and both
 * loading and saving clear it. The file is the tag HISC and a total size, then ten records of name
 * length, padded name and value. Load and Save must agree on that layout.
 */
#include "runner/builtins/highscore.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "runner/io/file_sandbox.h"

namespace bw {
namespace {
struct Entry {
  std::unique_ptr<std::string> name;  // null: no name
  int32_t value = 0;
};
Entry g_entries[11];
bool g_changed = false;
constexpr const char* kDefaultName = "<nobody>";
constexpr uint32_t kMaxNameLength = 256;

// Copies the bytes because a word in the file data need not be aligned.
uint32_t Word(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
}  // namespace
}  // namespace bw

void bw::Highscore_Clear() {
  for (int i = 1; i <= 10; ++i) {
    bw::g_entries[i].name =
        std::make_unique<std::string>(bw::kDefaultName);
    bw::g_entries[i].value = 0;
  }
}

namespace bw {

bool Builtins_HighscoreChanged() { return g_changed; }
void Builtins_HighscoreSetChanged(bool changed) { g_changed = changed; }

void Builtins_HighscoreLoadFromBytes(const uint8_t* data, size_t size) {
  g_changed = false;
  // The length test comes before Word reads bytes 4 to 7. A size field below the real length is
  // accepted, one above it is refused.
  if (data == nullptr || size < 8 || std::memcmp(data, "HISC", 4) != 0 || size < Word(data + 4)) {
    return;
  }
  size_t at = 8;
  for (int i = 1; i <= 10; ++i) {
    Entry& e = g_entries[i];
    // Cleared before the checks, so an entry the load stops at has no name but keeps its old
    // value.
    e.name.reset();
    // An entry that would run past the end of the file is treated like an over-long name:
    // the load stops here.
    if (size - at < 4) return;
    const uint32_t n = Word(data + at);
    at += 4;
    if (n > kMaxNameLength) return;
    // Rounds up to four: 5 becomes 8, 4 stays 4.
    const size_t padded = (size_t{n} + 3) & ~size_t{3};
    if (size - at < padded + 4) return;
    if (n != 0) e.name = std::make_unique<std::string>(reinterpret_cast<const char*>(data + at), n);
    at += padded;
    e.value = static_cast<int32_t>(Word(data + at));
    at += 4;
  }
}

}  // namespace bw

void bw::Highscore_Load() {
  int32_t size = 0;
  uint8_t* bytes = bw::LoadSave_ReadSaveFile("hiscore.dat", &size);
  bw::Builtins_HighscoreLoadFromBytes(bytes, bytes != nullptr ? static_cast<size_t>(size) : 0);
  std::free(bytes);
}

void bw::Highscore_Add(const char* name, int32_t value) {
  auto& entries = bw::g_entries;
  for (int place = 1; place <= 10; ++place) {
    // Equal values are passed over, so the earlier score keeps the better place.
    if (entries[place].value >= value) continue;
    // Runs from the bottom up so that no entry is overwritten before it has moved.
    for (int i = 10; i > place; --i) entries[i] = std::move(entries[i - 1]);
    entries[place].name = std::make_unique<std::string>(name != nullptr ? name : "");
    entries[place].value = value;
    bw::g_changed = true;
    return;
  }
}

void bw::Highscore_Save() {
  if (!bw::Builtins_HighscoreChanged()) return;
  std::vector<uint8_t> out(8, 0);
  auto word = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  std::memcpy(out.data(), "HISC", 4);
  for (int i = 1; i <= 10; ++i) {
    const char* name = Highscore_GetName(i);
    if (name == nullptr) {
      word(0);
      word(0);
      continue;
    }
    const size_t n = std::strlen(name);
    word(static_cast<uint32_t>(n));
    out.insert(out.end(), name, name + n);
    while (out.size() % 4 != 0) out.push_back(0xF0);
    word(static_cast<uint32_t>(Highscore_GetValue(i)));
  }
  const uint32_t size = static_cast<uint32_t>(out.size());
  // Filled in last, since the total, header included, is known only now.
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(size >> (8 * i));
  bw::LoadSave_WriteSaveFile("hiscore.dat", out.data(), static_cast<int32_t>(out.size()));
  bw::Builtins_HighscoreSetChanged(false);
}

// The pointer belongs to the entry and lasts until that entry is next changed.
const char* bw::Highscore_GetName(int index) {
  if (index < 1 || index > 10) return nullptr;
  const auto& name = bw::g_entries[index].name;
  return name ? name->c_str() : nullptr;
}

int32_t bw::Highscore_GetValue(int index) {
  return index >= 1 && index <= 10 ? bw::g_entries[index].value : 0;
}
