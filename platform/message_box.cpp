#include "platform/message_box.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace bw::message_box_detail {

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

}  // namespace bw::message_box_detail

namespace bw {

bool MessageBox_CanShow() { return !message_box_detail::DisplayRefused(nullptr); }

int MessageBox_Choose(const char* caption, const char* text, MessageBoxKind kind,
                      const char* const* buttons, int count, int escapeIndex, std::string* reason) {
  if (message_box_detail::DisplayRefused(reason)) return kMessageBoxUnavailable;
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
  box.message = text ? text : "";
  box.numbuttons = count;
  box.buttons = data.data();
  int chosen = -1;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    if (reason) *reason = SDL_GetError();
    return kMessageBoxUnavailable;
  }
  if (chosen >= 0 && chosen < count) return chosen;
  return escapeIndex >= 0 ? escapeIndex : kMessageBoxDismissed;
}

}  // namespace bw
