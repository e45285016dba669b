/*
 * Turns mapping text into GamepadMapping objects, keeps them in a process-wide linked list, and
 * evaluates a mapping against raw device state. Text passes from AddFile or AddText to Parse one
 * line at a time, and each parsed mapping goes to the head of the list, so searches meet the
 * newest first. The list owns its mappings until Input_GamepadMappingClear deletes them, which
 * leaves pointers obtained from GamepadMapping_Find dangling. Nothing here takes a lock, so
 * callers must not change and read the list at the same time.
 */
#include "runner/input/gamepad_mapping.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "runner/io/file_sandbox.h"
#include "runner/base/consoles.h"

namespace bw {
namespace {

// The position of a name is its index in GamepadMapping::inputs. Each stick axis is followed by
// its "+" and "-" halves, as in leftx 16, +leftx 17, -leftx 18, and the value lookup relies on
// those positions, so inserting or reordering names means changing it too.
const char* const kNames[kGamepadMappingInputs] = {
    "a",        "b",       "x",       "y",      "leftshoulder", "rightshoulder", "lefttrigger", "righttrigger",
    "guide",    "start",   "leftstick", "rightstick", "dpup",   "dpdown",  "dpleft",  "dpright",
    "leftx",    "+leftx",  "-leftx",  "lefty",  "+lefty",       "-lefty",        "rightx",      "+rightx",
    "-rightx",  "righty",  "+righty", "-righty", "back",        "misc1",         "misc2",       "misc3",
    "misc4",    "paddle1", "paddle2", "paddle3", "paddle4",     "touchpad",      "misc5",       "misc6"};

GamepadMapping* g_database = nullptr;
bool g_defaultsLoaded = false;

int32_t FindInput(const std::string& key) {
  for (int32_t i = 0; i < kGamepadMappingInputs; ++i)
    if (strcasecmp(kNames[i], key.c_str()) == 0) return i;
  return -1;
}

// Reads a decimal number at p; false when there is no digit. Values too large to hold are
// refused rather than wrapped.
bool Number(const char*& p, int32_t* out, int32_t* digits) {
  int64_t v = 0;
  int32_t n = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + (*p - '0');
    // Checked after each digit while v is 64 bits wide, so the product cannot overflow first:
    // 2147483647 passes, and 2147483648 is refused on its last digit.
    if (v > 0x7FFFFFFF) return false;
    ++p;
    ++n;
  }
  *out = static_cast<int32_t>(v);
  if (digits != nullptr) *digits = n;
  return n > 0;
}

void ParseValue(GamepadMappingEntry* e, const std::string& value) {
  const char* p = value.c_str();
  int32_t modifiers = 0;
  if (*p == '+') modifiers |= 1, ++p;
  else if (*p == '-') modifiers |= 2, ++p;
  // Filled separately and copied to the entry only on success, so a bad value leaves whatever the
  // entry held before.
  GamepadMappingEntry parsed;
  bool ok = false;
  // For a lone "+" this reads the terminator and leaves p beyond it, so p may be read only inside
  // the branches for a known kind.
  const char kind = *p++;
  if (kind == 'a') {
    int32_t digits = 0;
    ok = Number(p, &parsed.index, &digits);
    // The "~" mark counts only after a single digit: "a3~" sets it, "a13~" does not.
    if (ok && *p == '~' && digits == 1) modifiers |= 4;
    parsed.kind = 1;
  } else if (kind == 'b') {
    ok = Number(p, &parsed.index, nullptr);
    parsed.kind = 2;
  } else if (kind == 'h') {
    // A hat is one digit, a dot and a mask: "h0.4" gives index 0 and mask 4, while "h0." fails for
    // want of a mask.
    ok = *p >= '0' && *p <= '9' && p[1] == '.';
    if (ok) {
      parsed.index = *p - '0';
      p += 2;
      ok = Number(p, &parsed.hatMask, nullptr);
    }
    parsed.kind = 3;
  }
  if (!ok) {
    Base_ConsoleMain()->Output("Unable to parse gamepad mapping value - %s", value.c_str());
    return;
  }
  parsed.modifiers = modifiers;
  *e = parsed;
}

// These spellings are ones the parser recognises, ignoring case, so a written platform reads back
// as the same number.
const char* PlatformName(int32_t platform) {
  switch (platform) {
    case 1: return "Mac OS X";
    case 4: return "android";
    case 6: return "linux";
    default: return "Windows";
  }
}

}  // namespace
}  // namespace bw

const char* bw::Input_GamepadMappingInputName(int32_t entry) {
  return entry >= 0 && entry < bw::kGamepadMappingInputs ? bw::kNames[entry] : "";
}

GamepadMapping* bw::GamepadMapping_Parse(const char* text) {
  if (text == nullptr) return nullptr;
  const char* first = std::strchr(text, ',');
  const char* second = first != nullptr ? std::strchr(first + 1, ',') : nullptr;
  // Two commas are the minimum, as they close the GUID and the name; the bindings after them may
  // be empty.
  if (second == nullptr) return nullptr;
  auto* m = new GamepadMapping;
  m->guid.assign(text, first);
  m->name.assign(first + 1, second);
  const char* p = second + 1;
  while (*p != 0) {
    const char* end = std::strchr(p, ',');
    if (end == nullptr) end = p + std::strlen(p);
    // The search stops at the end of this pair, so a colon in a later pair is not mistaken for
    // this one's.
    const char* colon = static_cast<const char*>(std::memchr(p, ':', static_cast<size_t>(end - p)));
    // Ends parsing but keeps the bindings read so far.
    if (colon == nullptr) break;
    const std::string key(p, colon), value(colon + 1, end);
    if (strcasecmp(key.c_str(), "platform") == 0) {
      // An unrecognised platform counts as 0, as does a line that names none.
      if (strcasecmp(value.c_str(), "windows") == 0) m->platform = 0;
      else if (strcasecmp(value.c_str(), "mac os x") == 0) m->platform = 1;
      else if (strcasecmp(value.c_str(), "linux") == 0) m->platform = 6;
      else if (strcasecmp(value.c_str(), "android") == 0) m->platform = 4;
      else m->platform = 0;
    } else if (const int32_t input = bw::FindInput(key); input >= 0 && !value.empty()) {
      // A repeated key overwrites the earlier binding, so the last readable value wins.
      bw::ParseValue(&m->inputs[input], value);
    }
    p = *end == ',' ? end + 1 : end;
  }
  return m;
}

int32_t bw::GamepadMapping_AddText(const char* text, int32_t length) {
  if (text == nullptr || length <= 0) return 0;
  int32_t added = 0;
  int32_t at = 0;
  while (at < length) {
    while (at < length && (text[at] == '\r' || text[at] == '\n')) ++at;
    int32_t end = at;
    while (end < length && text[end] != '\r' && text[end] != '\n' && text[end] != 0) ++end;
    // Only a "#" in the first column makes a comment. An empty span, as at a NUL, is skipped
    // without a message.
    if (end > at && text[at] != '#') {
      const std::string line(text + at, text + end);
      if (GamepadMapping* m = bw::GamepadMapping_Parse(line.c_str())) {
        m->inDatabase = true;
        // Ownership passes to the list here. Adding at the head is what makes a later line
        // override an earlier one with the same GUID.
        m->next = bw::g_database;
        bw::g_database = m;
        ++added;
      } else {
        Base_ConsoleMain()->Output("Unable to parse mapping string - %s\n", line.c_str());
      }
    }
    at = end;
    while (at < length && text[at] == 0) ++at;  // a NUL inside the data ends nothing but its line
  }
  return added;
}

int32_t bw::GamepadMapping_AddFile(const char* fileName) {
  int32_t size = 0;
  uint8_t* bytes = LoadSave_ReadSaveFile(fileName, &size);
  // The bundled file is read only when there is no save file of that name, so a saved copy
  // replaces it entirely.
  if (bytes == nullptr) bytes = LoadSave_ReadBundleFile(fileName, &size);
  if (bytes == nullptr) return 0;
  const int32_t added = bw::GamepadMapping_AddText(reinterpret_cast<const char*>(bytes), size);
  std::free(bytes);
  return added;
}

GamepadMapping* bw::GamepadMapping_Find(const uint8_t guid[16]) {
  char text[33];
  // Each call writes two digits and a terminator that the next pair overwrites; the last one lands
  // in text[32].
  for (int i = 0; i < 16; ++i) std::snprintf(text + i * 2, 3, "%02x", guid[i]);
  for (GamepadMapping* m = bw::g_database; m != nullptr; m = m->next) {
    // Only entries for platform 0 can match, whatever their GUID.
    if (m->platform == 0 && strcasecmp(m->guid.c_str(), text) == 0) return m;
  }
  return nullptr;
}

std::string bw::GamepadMapping_AllText() {
  std::string out;
  // Newest first, so feeding this text back through GamepadMapping_AddText would reverse which
  // duplicate wins.
  for (GamepadMapping* m = bw::g_database; m != nullptr; m = m->next) out += m->ToText() + "\n";
  return out;
}

void bw::Input_GamepadMappingLoadDefaults(const char* builtinText, int32_t builtinLength) {
  if (bw::g_defaultsLoaded) return;
  // Set before loading and regardless of what loads, so a missing file is not tried again until
  // the database is cleared.
  bw::g_defaultsLoaded = true;
  bw::GamepadMapping_AddText(builtinText, builtinLength);
  bw::GamepadMapping_AddFile("gamecontrollerdb.txt");
  if (const char* env = std::getenv("SDL_GAMECONTROLLERCONFIG"); env != nullptr && *env != 0)
    bw::GamepadMapping_AddText(env, static_cast<int32_t>(std::strlen(env)));
}

void bw::Input_GamepadMappingClear() {
  bw::g_defaultsLoaded = false;
  while (bw::g_database != nullptr) {
    // The link must be saved before delete frees the node that holds it.
    GamepadMapping* next = bw::g_database->next;
    delete bw::g_database;
    bw::g_database = next;
  }
}

std::string GamepadMapping::ToText() const {
  // Platform always comes third and the bindings follow in kNames order, wherever they stood in
  // the parsed line.
  std::string out = guid + "," + name + ",platform:" + bw::PlatformName(platform) + ",";
  for (int32_t i = 0; i < bw::kGamepadMappingInputs; ++i) {
    const bw::GamepadMappingEntry& e = inputs[i];
    if (e.kind == 0) continue;
    out += bw::kNames[i];
    out += ':';
    if (e.kind == 1) out += "a" + std::to_string(e.index);
    else if (e.kind == 2) out += "b" + std::to_string(e.index);
    else out += "h" + std::to_string(e.index) + "." + std::to_string(e.hatMask);
    out += ',';
  }
  return out;
}

// Flags are only set, never cleared, so the caller must zero the buffer first. Indices at or
// beyond length are skipped.
void GamepadMapping::UsedButtons(uint8_t* used, int32_t length) const {
  for (const bw::GamepadMappingEntry& e : inputs)
    if (e.kind == 2 && e.index >= 0 && e.index < length) used[e.index] = 1;
}

void GamepadMapping::UsedAxes(uint8_t* used, int32_t length) const {
  for (const bw::GamepadMappingEntry& e : inputs)
    if (e.kind == 1 && e.index >= 0 && e.index < length) used[e.index] = 1;
}

namespace bw {
float Input_MappedPadValueForMappingInput(const GamepadMapping* mapping, int32_t input, const float* axes,
                                       int32_t axisCount, const float* buttons, int32_t buttonCount,
                                       const int32_t* hats, int32_t hatCount) {
  if (mapping == nullptr || input < 0 || input >= bw::kGamepadMappingInputs) return 0;
  int32_t candidates[3] = {input, -1, -1};
  // The whole-axis positions in kNames. Their two halves are tried after them, and the first
  // candidate that applies decides the result.
  const bool fullAxis = input == 16 || input == 19 || input == 22 || input == 25;
  if (fullAxis) {
    candidates[1] = input + 1;
    candidates[2] = input + 2;
  }
  for (int32_t c : candidates) {
    if (c < 0) continue;
    const bw::GamepadMappingEntry& e = mapping->inputs[c];
    if (e.kind == 0) continue;
    float low = 0, high = 1;
    if (c == input && fullAxis) low = -1;
    else if (fullAxis && c == input + 2) low = -1, high = 0;
    float d = 0;
    if (e.kind == 1) {
      if (e.index >= 0 && e.index < axisCount) {
        const float v = axes[e.index];
        if (e.modifiers & 1) {
          // The axis is on the other side of zero, so the next candidate gets its turn.
          if (v < 0) continue;
          d = v;
        } else if (e.modifiers & 2) {
          if (v > 0) continue;
          // Maps -1..0 onto 0..1. With "-lefty:-a1" at -0.4, d is 0.6, and the -1..0 range of that
          // half turns it back into -0.4.
          d = v + 1;
        } else {
          // Maps -1..1 onto 0..1. A whole axis at 0.5 gives 0.75 and scales back to 0.5, while a
          // trigger resting at -1 gives 0.
          d = (v + 1) / 2;
        }
      }
    } else if (e.kind == 2) {
      d = e.index >= 0 && e.index < buttonCount ? buttons[e.index] : 0;
    } else if (e.kind == 3) {
      // One shared bit is enough, so a hat held diagonally satisfies both of its directions.
      d = e.index >= 0 && e.index < hatCount && (hats[e.index] & e.hatMask) != 0 ? 1 : 0;
    } else {
      bw::Base_ConsoleMain()->Output("Unhandled pEntry->type (%d) in getMappedPadValueForMappingInput()\n", e.kind);
      continue;
    }
    return low + (high - low) * d;
  }
  // Reached when no candidate is bound or none of the signed ones applies at the axis's current
  // position.
  return 0;
}
}  // namespace bw
