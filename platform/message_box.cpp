#include "platform/message_box.h"

#include <SDL.h>

namespace bw {

MessageBoxChoice MessageBox_ShowError(const char* caption, const std::string& text, bool allowIgnore) {
  SDL_MessageBoxButtonData buttons[2] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Abort"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Ignore"},
  };
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_ERROR;
  data.title = caption;
  data.message = text.c_str();
  data.numbuttons = allowIgnore ? 2 : 1;
  data.buttons = buttons;
  int chosen = -1;
  if (SDL_ShowMessageBox(&data, &chosen) != 0) return MessageBoxChoice::Unavailable;
  return chosen == 0 ? MessageBoxChoice::Ignore : MessageBoxChoice::Abort;
}

bool MessageBox_Ask(const char* caption, const char* text, bool question, bool* yes, std::string* reason) {
  SDL_MessageBoxButtonData buttons[2] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, question ? "Yes" : "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
  };
  SDL_MessageBoxData data{};
  data.flags = SDL_MESSAGEBOX_INFORMATION;
  data.title = caption;
  data.message = text;
  data.numbuttons = question ? 2 : 1;
  data.buttons = buttons;
  int chosen = 0;
  if (SDL_ShowMessageBox(&data, &chosen) != 0) {
    *reason = SDL_GetError();
    return false;
  }
  *yes = chosen == 1;
  return true;
}

}  // namespace bw
