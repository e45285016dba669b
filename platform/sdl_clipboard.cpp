/*
 * Wraps SDL's clipboard calls and copies their text into a std::string.
 */
#include "platform/sdl_clipboard.h"

#include <SDL.h>

namespace bw {

bool Clipboard_HasText() { return SDL_HasClipboardText() == SDL_TRUE; }

std::string Clipboard_GetText() {
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string out = text;
  // The caller owns SDL's buffer and must free it.
  SDL_free(text);
  return out;
}

bool Clipboard_SetText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace bw
