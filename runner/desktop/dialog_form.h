#pragma once
// The forms of the dialogs the platform has no system form of: text input, login and the file
// open and save dialogs, drawn with the interface layer (platform/imgui_overlay.h) over the game.
// A form is driven one frame at a time: Desktop_DialogFormFrame lays it out inside the layer's frame
// and says when the player has answered.

#include <string>
#include <vector>

#include "runner/desktop/dialogs.h"

namespace bw {

enum class DialogFormKind { Input, Login, OpenFile, SaveFile };

struct DialogForm {
  DialogFormKind kind = DialogFormKind::Input;
  std::string caption;
  std::string prompt;
  // Edited texts: the entry (or the login's user name, or the file name), the password.
  std::vector<char> text = std::vector<char>(1024, 0);
  std::vector<char> password = std::vector<char>(256, 0);
  // File dialogs: the folder shown and the filter's name and pattern pairs.
  std::string folder;
  std::vector<std::pair<std::string, std::string>> filters;
  int filterIndex = 0;
  int frames = 0;
  bool done = false;
  DialogAnswer answer;
};

// A text-input (prompt and default text) or login (user name and password) form.
DialogForm Desktop_DialogFormText(DialogFormKind kind, const char* caption, const char* prompt, const char* first,
                           const char* second);
// An open or save form: filter "Name|pattern;pattern|...", default name, starting folder, title.
DialogForm Desktop_DialogFormFile(bool save, const char* filter, const char* name, const char* folder, const char* title);
// Lays the form out for one frame of the layer; true once answered (form->answer holds it).
// Return or the OK button accepts, Escape or Cancel cancels.
bool Desktop_DialogFormFrame(DialogForm* form);
// Whether a file name matches one of the patterns ("*.txt;*.ini", '*' and '?' wildcards).
bool Desktop_DialogFormNameMatches(const std::string& name, const std::string& patterns);

// Runs the form as a modal dialog over the game window: pump, draw, present until answered. False
// when the layer cannot be shown here (no window, or a video driver with no screen).
bool Desktop_DialogHostRunModal(DialogForm* form);

}  // namespace bw
