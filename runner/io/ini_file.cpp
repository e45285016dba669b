// Ini file parsing, editing and serialising.
#include "runner/io/ini_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runner/io/file_sandbox.h"

namespace bw {
namespace {

// The comment starters count as skippable so that SkipSpace enters its loop on them and can pass
// over the rest of the line.
bool IsSkipByte(uint8_t c) {
  return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '#' || c == ';';
}

bool IsBlank(uint8_t c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// The parse cursor over one text. Every read is bounded by `len`.
struct Cursor {
  const uint8_t* text;
  int32_t len;
  int32_t pos;
  // Starts at 1 and goes up with the line ends passed; no parsing decision depends on it.
  int32_t line;

  bool AtEnd() const { return pos >= len; }

  // Passes over blanks and comments. Returns true when a line end or a comment was crossed.
  bool SkipSpace() {
    bool crossed = false;
    while (pos < len && IsSkipByte(text[pos])) {
      uint8_t c = text[pos];
      if (c == '#' || c == ';') {
        crossed = true;
        while (pos < len && text[pos] != '\r' && text[pos] != '\n') ++pos;
        // Takes "\r\n" as one line end and accepts either byte alone, so the first byte of the
        // next line is not swallowed.
        if (pos < len && text[pos] == '\r') ++pos;
        if (pos < len && text[pos] == '\n') ++pos;
        ++line;
        continue;
      }
      // Both bytes report a crossing, but only '\n' counts a line, so "\r\n" advances the count
      // once.
      if (c == '\n' || c == '\r') {
        crossed = true;
        if (c == '\n') ++line;
      }
      ++pos;
    }
    return crossed;
  }

  // Gives an index into the whole text, or -1 when the byte is absent or `from` is already at the
  // end, which keeps the length given to memchr positive.
  int32_t Find(uint8_t c, int32_t from) const {
    const void* hit = from < len ? std::memchr(text + from, c, static_cast<size_t>(len - from))
                                 : nullptr;
    return hit ? static_cast<int32_t>(static_cast<const uint8_t*>(hit) - text) : -1;
  }
};

// None leaves the cursor on a '[' or at the end, Dropped leaves it past a key without a value, and
// NoEquals means the rest of the text holds no '='.
enum class KeyResult { Found, None, Dropped, NoEquals };

KeyResult ReadKey(Cursor& c, std::string& name, std::string& value) {
  c.SkipSpace();
  if (c.AtEnd() || c.text[c.pos] == '[') return KeyResult::None;
  int32_t eq = c.Find('=', c.pos);
  if (eq < 0) return KeyResult::NoEquals;
  // Only blanks before the '=' are trimmed, so "spaced key   =" gives "spaced key". Stopping at
  // the cursor lets "=v" yield an empty name.
  int32_t end = eq;
  while (end > c.pos && IsBlank(c.text[end - 1])) --end;
  name.assign(reinterpret_cast<const char*>(c.text + c.pos), static_cast<size_t>(end - c.pos));
  // The '=' may stand on a later line than the start of the name, so the line ends in between are
  // counted here.
  for (int32_t i = c.pos; i < eq; ++i)
    if (c.text[i] == '\n') ++c.line;
  // A comment right after the '=' counts as no value, so `c=#FF0000` is dropped while
  // `q="#FF0000"` is kept. After a drop the cursor may already stand on the next key.
  c.pos = eq + 1;
  // A key with nothing after its '=' on its own line does not exist.
  if (c.SkipSpace() || c.AtEnd()) return KeyResult::Dropped;
  uint8_t first = c.text[c.pos];
  if (first == '"' || first == '\'') {
    // Steps over the opening quote. The value runs to the same kind of quote or to the line end,
    // so 'single "q"' keeps its inner double quotes.
    int32_t start = ++c.pos;
    while (c.pos < c.len && c.text[c.pos] != first && c.text[c.pos] != '\r' &&
           c.text[c.pos] != '\n')
      ++c.pos;
    value.assign(reinterpret_cast<const char*>(c.text + start),
                 static_cast<size_t>(c.pos - start));
    // After a closing quote the rest of the line is discarded; otherwise the leftover of `y= "two
    // words" trailing` would be read as the start of the next key.
    if (c.pos < c.len && c.text[c.pos] == first) {
      while (c.pos < c.len && c.text[c.pos] != '\r' && c.text[c.pos] != '\n') ++c.pos;
    }
    return KeyResult::Found;
  }
  int32_t start = c.pos;
  // An unquoted value ends at a comment or line end and then loses its trailing blanks: "1 ; note"
  // is cut to "1 " and stored as "1". Later '=' signs belong to the value, so `w=x=y` gives "x=y".
  while (c.pos < c.len) {
    uint8_t b = c.text[c.pos];
    if (b == ';' || b == '#' || b == '\r' || b == '\n') break;
    ++c.pos;
  }
  int32_t stop = c.pos;
  while (stop > start && (c.text[stop - 1] == ' ' || c.text[stop - 1] == '\t')) --stop;
  value.assign(reinterpret_cast<const char*>(c.text + start), static_cast<size_t>(stop - start));
  return KeyResult::Found;
}

}  // namespace
}  // namespace bw

IniFile::IniFile(const char* name, bool /*preload*/) {
  if (name) {
    name_ = name;
    hasName_ = true;
  }
  int32_t size = 0;
  uint8_t* data = nullptr;
  if (name && bw::LoadSave_SaveFileExists(name)) data = bw::LoadSave_ReadSaveFile(name, &size);
  // Also reached when the save file exists but could not be read. With a null name both reads are
  // skipped and the ini stays empty and nameless.
  if (!data && name) data = bw::LoadSave_ReadBundleFile(name, &size);
  if (data) {
    Parse(reinterpret_cast<const char*>(data), size);
    std::free(data);
  }
}

IniFile* IniFile::FromText(const char* text) {
  auto* ini = new IniFile();
  // The length comes from strlen, so parsing ends at the first NUL. The caller owns the returned
  // object.
  if (text) ini->Parse(text, static_cast<int32_t>(std::strlen(text)));
  return ini;
}

IniSection& IniFile::AddSection(const std::string& name) {
  // try_emplace leaves an existing section untouched, and map nodes do not move, so the pointer
  // Parse keeps stays valid while more sections are added.
  auto [it, added] = sections.try_emplace(name);
  if (added) {
    it->second.name = name;
    it->second.number = nextSection_++;
    it->second.keyCount = 0;
  }
  return it->second;
}

void IniFile::Parse(const char* text, int32_t length) {
  bw::Cursor c{reinterpret_cast<const uint8_t*>(text), length, 0, 1};
  // The length test comes first so that a shorter text is not read beyond its end; a UTF-8 byte
  // order mark is then stepped over.
  if (length > 2 && c.text[0] == 0xEF && c.text[1] == 0xBB && c.text[2] == 0xBF) c.pos = 3;
  // Everything before the first header is passed over: keys need a section.
  c.pos = c.Find('[', c.pos);
  if (c.pos < 0) return;
  IniSection* current = nullptr;
  std::string name, value;
  while (!c.AtEnd()) {
    bw::KeyResult r = bw::ReadKey(c, name, value);
    if (r == bw::KeyResult::Found) {
      // The first of several equal keys in a section wins: after `x = 1`, a later `x=second` is
      // ignored and uses up no key number.
      if (current && !current->keys.count(name)) {
        IniKey& key = current->keys[name];
        key.name = name;
        key.value = value;
        key.number = current->keyCount++;
      }
      continue;
    }
    if (r == bw::KeyResult::Dropped) continue;
    if (!c.AtEnd() && c.text[c.pos] == '[') {
      // The header is taken exactly as written, so "[ B ]" names the section " B " with its
      // spaces.
      int32_t close = c.Find(']', c.pos + 1);
      if (close < 0) break;  // a header that never closes ends the file
      std::string header(reinterpret_cast<const char*>(c.text + c.pos + 1),
                         static_cast<size_t>(close - c.pos - 1));
      // A repeated header continues the earlier section: its new keys join it.
      current = &AddSection(header);
      c.pos = close + 1;
      continue;
    }
    if (r == bw::KeyResult::NoEquals) {
      // No key can follow; only headers can still appear.
      c.pos = c.Find('[', c.pos);
      if (c.pos < 0) break;
    }
  }
}

// The returned pointer stays usable until that section is deleted or the ini destroyed.
IniSection* IniFile::FindSection(const char* section) {
  if (!section) return nullptr;
  auto it = sections.find(section);
  return it == sections.end() ? nullptr : &it->second;
}

IniKey* IniFile::FindKey(const char* section, const char* key) {
  IniSection* s = FindSection(section);
  if (!s || !key) return nullptr;
  auto it = s->keys.find(key);
  return it == s->keys.end() ? nullptr : &it->second;
}

bool IniFile::SetValue(const char* section, const char* key, const char* value) {
  // Set before the arguments are looked at, so the flush command below finds the file marked as
  // changed and Serialise stores it if it has a name.
  changed_ = true;
  // This section name is reserved for commands: nothing is added under it, and other keys or
  // values are accepted without effect.
  if (section && std::strcmp(section, "SYSTEM_COMMAND") == 0) {
    if (key && std::strcmp(key, "INI_FILE_FLUSH") == 0 && value && std::strcmp(value, "NOW") == 0)
      std::free(Serialise());
    return true;
  }
  if (!section || !key) return false;
  IniKey* k = FindKey(section, key);
  if (!k) {
    IniSection& s = AddSection(section);
    k = &s.keys[key];
    k->name = key;
    // keyCount is not lowered by DeleteKey, so a new key gets a higher number than those present
    // and is written last.
    k->number = s.keyCount++;
  }
  k->value = value ? value : "";
  return true;
}

bool IniFile::DeleteKey(const char* section, const char* key) {
  IniSection* s = FindSection(section);
  if (!s || !key) return false;
  if (s->keys.erase(key) == 0) return false;
  changed_ = true;
  return true;
}

bool IniFile::DeleteSection(const char* section) {
  if (!section || sections.erase(section) == 0) return false;
  changed_ = true;
  return true;
}

char* IniFile::Serialise() {
  // The map iterates by name, so pointers are sorted by number to restore file order: [Z] read
  // before [A] has number 0 and is written first.
  std::vector<const IniSection*> order;
  order.reserve(sections.size());
  for (const auto& [n, s] : sections) order.push_back(&s);
  std::sort(order.begin(), order.end(),
            [](const IniSection* a, const IniSection* b) { return a->number < b->number; });
  std::string out;
  std::vector<const IniKey*> keys;
  for (const IniSection* s : order) {
    out += '[';
    out += s->name;
    out += "]\r\n";
    keys.clear();
    for (const auto& [n, k] : s->keys) keys.push_back(&k);
    std::sort(keys.begin(), keys.end(),
              [](const IniKey* a, const IniKey* b) { return a->number < b->number; });
    for (const IniKey* k : keys) {
      out += k->name;
      out += "=\"";
      out += k->value;
      out += "\"\r\n";
    }
  }
  // The text is built in either case because callers want it; only the store depends on these
  // flags. Clearing the flag keeps a second call from writing the same contents again.
  if (changed_ && hasName_) {
    bw::LoadSave_WriteSaveFile(name_.c_str(), out.data(), static_cast<int32_t>(out.size()));
    changed_ = false;
  }
  // The extra byte carries the terminator, which c_str provides, so the copy needs no separate
  // step.
  auto* text = static_cast<char*>(std::malloc(out.size() + 1));
  std::memcpy(text, out.c_str(), out.size() + 1);
  return text;
}

void bw::IniFile_PlatformHook(IniFile* /*ini*/) {}

namespace bw {

namespace {
// Owns the open file: Io_IniCloseCurrent deletes it and sets this back to null.
IniFile* g_currentIni = nullptr;
}

IniFile* Io_IniCurrent() { return g_currentIni; }

std::string Io_IniCloseCurrent() {
  IniFile*& current = g_currentIni;
  if (!current) return {};
  char* text = current->Serialise();
  std::string out = text;
  std::free(text);
  delete current;
  current = nullptr;
  return out;
}

// A null `next` just closes. `next` must not be the file that is already current, because closing
// deletes it.
void Io_IniReplace(IniFile* next) {
  Io_IniCloseCurrent();
  g_currentIni = next;
}

}  // namespace bw
