/*
 * Plays a text script of virtual pads alongside an input playback. Opening reads and parses the
 * whole script into one list sorted by step; each playback step then advances a counter and
 * applies the commands that have come due. Pads are known to the script by name, and a map turns
 * each name into the handle of its plugged-in device. Parsing touches none of this shared state,
 * so it can run on its own. Closing unplugs the pads and resets everything, and opening starts
 * with a close, so no state carries over between runs.
 */
#include "runner/input/pad_script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "runner/base/command_line.h"
#include "runner/base/consoles.h"
#include "runner/input/device_change.h"
#include "runner/io/file_sandbox.h"

namespace bw {
namespace {

// Bounds of what a script may ask for: SDL's own limits are far higher, a pad never needs more.
constexpr int64_t kMaxStep = 1'000'000'000;
constexpr int32_t kMaxAxes = 32, kMaxButtons = 128, kMaxHats = 8;
// The script limit is 16 * 1,048,576 = 16,777,216 bytes.
constexpr size_t kMaxNameLength = 64, kMaxPadNameLength = 32, kMaxScriptBytes = 16 << 20;

std::vector<PadCommand> g_commands;
// Index of the first command not yet applied. It only moves forward until the close, which is why
// the list must be in step order.
size_t g_next = 0;
// Stays 0 until the first step call, which raises it to 1 before applying anything, so script
// steps count from 1.
int64_t g_padScriptStep = 0;
bool g_active = false;
// Holds a name only while its pad is attached; failed attaches and detaches remove it.
std::map<std::string, int32_t> g_handles;

// Splits at spaces and tabs into at most eight words. If more text follows, *restAt is where the
// ninth word starts; otherwise it is the line's length. The words are views into the line and live
// no longer than it does.
std::vector<std::string_view> Words(std::string_view line, size_t* restAt) {
  std::vector<std::string_view> words;
  size_t i = 0;
  *restAt = line.size();
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    if (words.size() == 8) {  // an attach line's name: the rest of the line
      *restAt = i;
      break;
    }
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

// Accepts a word only if the number uses all of it and lies within lo..hi; *out is untouched on
// failure. In base 16, "12345" is 74,565 and fails against a limit of 0xFFFF.
bool Integer(std::string_view word, int base, int64_t lo, int64_t hi, int64_t* out) {
  if (word.empty() || word.size() > 20) return false;
  const std::string text(word);
  char* end = nullptr;
  // An overflow is told apart from a real extreme value only through errno, which strtoll never
  // resets itself.
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, base);
  if (errno != 0 || end != text.c_str() + text.size() || text[0] == '+' || text[0] == ' ') return false;
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

bool PadScriptReal(std::string_view word, double* out) {
  if (word.empty() || word.size() > 32) return false;
  const std::string text(word);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The finite check is needed for "nan", which strtod reads and which passes both range
  // comparisons, since they are false for it.
  if (end != text.c_str() + text.size() || !std::isfinite(v) || v < -1 || v > 1) return false;
  *out = v;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// One command line; the fault's wording when it breaks the rules.
const char* ParseLine(std::string_view line, PadCommand* c) {
  size_t restAt = 0;
  const std::vector<std::string_view> w = Words(line, &restAt);
  if (w.size() < 3) return "a command needs a step, a verb and a pad";
  if (!Integer(w[0], 10, 1, kMaxStep, &c->step)) return "the step is not a whole number from 1";
  if (w[2].size() > kMaxPadNameLength) return "the pad's name is too long";
  c->pad = std::string(w[2]);
  const std::string_view verb = w[1];
  int64_t n = 0;
  if (verb == "attach") {
    c->kind = PadCommand::Kind::Attach;
    int64_t vendor = 0, product = 0, axes = 0, buttons = 0, hats = 0;
    // The name is not among the words: "1 attach p 1234 5678 3 8 1 Fixture Pad" gives eight words
    // and a restAt at "Fixture". Without a name restAt is the line's end, so the name comes out
    // empty and is refused below.
    if (w.size() < 8) return "attach needs vendor, product, axes, buttons, hats and a name";
    if (!Integer(w[3], 16, 0, 0xFFFF, &vendor) || !Integer(w[4], 16, 0, 0xFFFF, &product))
      return "vendor and product are 1 to 4 hexadecimal digits";
    if (!Integer(w[5], 10, 0, kMaxAxes, &axes) || !Integer(w[6], 10, 0, kMaxButtons, &buttons) ||
        !Integer(w[7], 10, 0, kMaxHats, &hats))
      return "the counts are out of range";
    const std::string_view name = Trim(line.substr(restAt));
    if (name.empty() || name.size() > kMaxNameLength) return "the name is missing or too long";
    c->desc.vendor = static_cast<uint16_t>(vendor);
    c->desc.product = static_cast<uint16_t>(product);
    c->desc.axes = static_cast<int32_t>(axes);
    c->desc.buttons = static_cast<int32_t>(buttons);
    c->desc.hats = static_cast<int32_t>(hats);
    c->desc.name = std::string(name);
    return nullptr;
  }
  if (verb == "detach") {
    c->kind = PadCommand::Kind::Detach;
    return w.size() == 3 ? nullptr : "detach takes only the pad";
  }
  if (w.size() != 5) return "a control command takes the pad, an index and a value";
  if (verb == "button") {
    c->kind = PadCommand::Kind::Button;
    if (!Integer(w[3], 10, 0, kMaxButtons - 1, &n)) return "the button index is out of range";
    c->index = static_cast<int32_t>(n);
    if (!Integer(w[4], 10, 0, 1, &n)) return "a button is 0 or 1";
    c->value = static_cast<double>(n);
    return nullptr;
  }
  if (verb == "axis") {
    c->kind = PadCommand::Kind::Axis;
    if (!Integer(w[3], 10, 0, kMaxAxes - 1, &n)) return "the axis index is out of range";
    c->index = static_cast<int32_t>(n);
    return PadScriptReal(w[4], &c->value) ? nullptr : "an axis is a number from -1 to 1";
  }
  if (verb == "hat") {
    c->kind = PadCommand::Kind::Hat;
    if (!Integer(w[3], 10, 0, kMaxHats - 1, &n)) return "the hat index is out of range";
    c->index = static_cast<int32_t>(n);
    if (!Integer(w[4], 10, 0, 15, &n)) return "a hat is direction bits from 0 to 15";
    c->value = static_cast<double>(n);
    return nullptr;
  }
  return "unknown command";
}

// A control command for a name that has no pad goes on with handle -1. Only attach and detach
// report a device change, and they do so even when the attach fails.
void Apply(const PadCommand& c, bool* devicesChanged) {
  auto it = g_handles.find(c.pad);
  const int32_t handle = it == g_handles.end() ? -1 : it->second;
  switch (c.kind) {
    case PadCommand::Kind::Attach: {
      // Attaching a name again replaces its pad. The old one is unplugged first, because the map
      // is about to lose its handle.
      if (handle >= 0) VirtualPad_Detach(handle);
      std::string error;
      const int32_t h = VirtualPad_Attach(c.desc, &error);
      if (h < 0) {
        Base_ConsoleMain()->Output("Pad script: pad %s could not be attached (%s)\n", c.pad.c_str(), error.c_str());
        // The old handle, if there was one, is already detached and must not be used or detached
        // again.
        g_handles.erase(c.pad);
      } else {
        g_handles[c.pad] = h;
      }
      *devicesChanged = true;
      return;
    }
    case PadCommand::Kind::Detach:
      if (handle >= 0) VirtualPad_Detach(handle);
      g_handles.erase(c.pad);
      *devicesChanged = true;
      return;
    case PadCommand::Kind::Button:
      VirtualPad_SetButton(handle, c.index, c.value != 0);
      return;
    case PadCommand::Kind::Axis:
      VirtualPad_SetAxis(handle, c.index, c.value);
      return;
    case PadCommand::Kind::Hat:
      VirtualPad_SetHat(handle, c.index, static_cast<int32_t>(c.value));
      return;
  }
}

}  // namespace

bool Input_PadScriptParse(std::string_view text, std::vector<PadCommand>* out, std::string* error) {
  out->clear();
  if (text.size() > kMaxScriptBytes) {
    *error = "the script is too large";
    return false;
  }
  size_t at = 0;
  // The bound includes text.size(), so text after the last newline is read too; a final newline
  // just yields one more empty row. Skipped rows still count towards the line number.
  for (int line = 1; at <= text.size(); ++line) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view row = Trim(text.substr(at, end - at));
    at = end + 1;
    if (row.empty() || row[0] == '#') continue;
    if (row.find('\0') != std::string_view::npos) {
      *error = "line " + std::to_string(line) + ": a zero byte";
      out->clear();
      return false;
    }
    PadCommand c;
    if (const char* fault = ParseLine(row, &c)) {
      *error = "line " + std::to_string(line) + ": " + fault;
      out->clear();
      return false;
    }
    out->push_back(std::move(c));
  }
  // The sort must be stable: commands of one step keep their written order, so an attach still
  // comes before the button it is followed by.
  std::stable_sort(out->begin(), out->end(), [](const PadCommand& a, const PadCommand& b) { return a.step < b.step; });
  return true;
}

void Input_PadScriptOpen() {
  Input_PadScriptClose();
  const RunnerSwitches& s = Base_Switches();
  if (!s.playback || s.inputFile.empty()) return;
  const std::string path = s.inputFile + ".pads";
  std::FILE* f = File_OpenUTF8(path.c_str(), "rb");
  if (f == nullptr) return;
  std::string text;
  char chunk[4096];
  // Reading stops once the text is past the limit, at most one chunk over, and the parser then
  // refuses it for its size.
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && text.size() <= kMaxScriptBytes) text.append(chunk, n);
  std::fclose(f);
  std::string error;
  // A refusal leaves the command list empty and the script inactive, so playback goes on without
  // scripted pads.
  if (!Input_PadScriptParse(text, &g_commands, &error)) {
    Base_ConsoleMain()->Output("Pad script %s refused: %s\n", path.c_str(), error.c_str());
    return;
  }
  g_active = true;
}

bool Input_PadScriptActive() { return g_active; }

void Input_PadScriptStep() {
  if (!g_active) return;
  ++g_padScriptStep;
  // However many pads come or go in one step, the change is announced once, after all its commands
  // are applied.
  bool changed = false;
  while (g_next < g_commands.size() && g_commands[g_next].step <= g_padScriptStep)
    Apply(g_commands[g_next++], &changed);
  if (changed) Input_OnDeviceChange();
}

// The back ends notice the unplugged devices at their next poll.
void Input_PadScriptClose() {
  // Must run before the map is cleared, as it holds the only record of the handles.
  for (const auto& [name, handle] : g_handles) VirtualPad_Detach(handle);
  g_handles.clear();
  g_commands.clear();
  g_next = 0;
  g_padScriptStep = 0;
  g_active = false;
}

}  // namespace bw
