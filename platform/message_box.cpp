#include "platform/message_box.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/end_signals.h"

namespace bw {
namespace {

// The offscreen and dummy drivers have no screen to put a box on, and a box shown through a
// display the process did not ask for would wait for a player who is not there.
bool DisplayRefused(std::string* reason) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    if (reason) *reason = std::string("the ") + driver + " video driver shows no message boxes";
    return true;
  }
  return false;
}

// The widest a character of the box's font is drawn, in pixels (its letters are 6 to 9 wide at
// the usual resolutions), and the box's frame and margins beside its text.
constexpr int kCharacterWidth = 10;
constexpr int kFrameWidth = 120;
constexpr size_t kFewestColumns = 30, kMostColumns = 80;

// How many characters a line may hold for the box to fit the screen it opens on.
size_t ColumnsThatFit() {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0) return kMostColumns;
  const int columns = (usable.w - kFrameWidth) / kCharacterWidth;
  return std::clamp(size_t(std::max(columns, 0)), kFewestColumns, kMostColumns);
}

// Characters, not bytes: the continuation bytes of UTF-8 take no room of their own.
size_t Characters(const std::string& text, size_t from, size_t to) {
  size_t n = 0;
  for (size_t i = from; i < to; ++i) n += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  return n;
}

// Where a line starting at `from` ends when it holds `columns` characters (the end of the text
// when it is shorter).
size_t EndOfColumns(const std::string& text, size_t from, size_t columns) {
  size_t i = from, n = 0;
  for (; i < text.size(); ++i) {
    const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts && n == columns) break;
    n += starts;
  }
  return i;
}

void WrapLine(const std::string& line, size_t columns, std::string* out) {
  size_t from = 0;
  for (;;) {
    while (from < line.size() && line[from] == ' ') ++from;
    if (Characters(line, from, line.size()) <= columns) {
      out->append(line, from, std::string::npos);
      return;
    }
    const size_t full = EndOfColumns(line, from, columns);
    size_t cut = line[full] == ' ' ? full : line.rfind(' ', full);
    size_t next = cut;
    if (cut == std::string::npos || cut <= from) {
      // One word longer than the line: after its last slash inside the line, else where it is full.
      const size_t slash = line.rfind('/', full - 1);
      cut = next = slash != std::string::npos && slash > from ? slash + 1 : full;
    }
    out->append(line, from, cut - from);
    out->push_back('\n');
    from = next;
  }
}

}  // namespace

std::string MessageBox_WrapText(const std::string& text, size_t columns) {
  std::string out;
  if (columns == 0) columns = 1;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    WrapLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start),
                                 columns, &out);
    if (end == std::string::npos) return out;
    out.push_back('\n');
    start = end + 1;
  }
}

bool MessageBox_CanShow() { return !DisplayRefused(nullptr); }

int MessageBox_Choose(const char* caption, const char* text, MessageBoxKind kind,
                      const char* const* buttons, int count, int escapeIndex, std::string* reason) {
  if (DisplayRefused(reason)) return kMessageBoxUnavailable;
  std::vector<SDL_MessageBoxButtonData> data(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    data[i].buttonid = i;
    data[i].text = buttons[i];
    data[i].flags = 0;
    if (i == 0) data[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (i == escapeIndex) data[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
  }
  SDL_MessageBoxData box{};
  box.flags = kind == MessageBoxKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
  box.title = caption ? caption : "";
  const std::string wrapped = MessageBox_WrapText(text ? text : "", ColumnsThatFit());
  box.message = wrapped.c_str();
  box.numbuttons = count;
  box.buttons = data.data();
  int chosen = -1;
  const EndSignals_ModalWait modal;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    if (reason) *reason = SDL_GetError();
    return kMessageBoxUnavailable;
  }
  if (chosen >= 0 && chosen < count) return chosen;
  return escapeIndex >= 0 ? escapeIndex : kMessageBoxDismissed;
}

}  // namespace bw
