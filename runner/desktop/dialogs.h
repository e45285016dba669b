#pragma once
// Player dialogs: text input, yes/no question, login and message, modal or queued as
// asynchronous requests (subtype 63). Queued dialogs show one at a time, oldest first; the
// next one shows once the previous one's event has been raised.
//
// Questions and messages are message boxes (platform/message_box.h). Answers may also come from
// a queue of scripted answers (tests, unattended runs), which is consulted first by every
// dialog, the message box and the error dialog (error_dialog.h) included. Text-input, login and
// file dialogs are forms drawn over the game (dialog_form.h); where there is no screen for them
// (offscreen or dummy video driver, no window) they are answered as cancelled, with a line on
// the console.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bw {

struct DialogAnswer {
  bool ok = false;        // OK / Yes
  std::string text;       // entered text, or the login's user name
  std::string password;   // login only
  int32_t button = 0;     // the error dialog's button (ErrorDialogButton)
};
void Desktop_DialogQueueScriptedAnswer(const DialogAnswer& answer);
void Desktop_DialogClearScriptedAnswers();
// Takes the oldest scripted answer; false when none is queued.
bool Desktop_DialogTakeScriptedAnswer(DialogAnswer* answer);

// The sizes Dialog_FitText works on, in pixels: the dialog, its controls by id, and the text
// measure of the dialog's font (the height of a text drawn into a width, wrapping at words).
struct DialogRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
};
struct DialogLayout {
  DialogRect dialog;
  std::vector<std::pair<int32_t, DialogRect>> controls;
  int32_t (*measure)(const char* text, int32_t width, uint32_t flags) = nullptr;
  DialogRect* Control(int32_t id);
};

// Modal forms: the answer at once. out gets the entered text (OK) or stays (cancelled).
bool InputQuery_Modal(const char* caption, const char* prompt, const char* defaultText, std::string* out);
bool QuestionDialog_Modal(const char* caption, const char* text);
// The message box: the text in a topmost box titled with the game's display caption, waiting
// for the player; 1 once closed. When no box can be shown the text goes to the error console
// and the result is 0.
int Desktop_ShowMessageBox(const char* text);
// Asynchronous forms: the request id.
int32_t InputQuery_Async(const char* caption, const char* prompt, const char* defaultText);
int32_t QuestionDialog_Async(const char* caption, const char* text);
int32_t MessageDialog_Async(const char* caption, const char* text);
int32_t LoginDialog_Async(const char* userName, const char* password);
// The open and save file dialogs: filter "Name|pattern;pattern|Name|pattern...", default name,
// starting folder and title (null for none). The chosen path, or false when cancelled.
bool Dialog_GetOpenFileName(const char* filter, const char* name, const char* folder, const char* title,
                             std::string* path);
bool Dialog_GetSaveFileName(const char* filter, const char* name, const char* folder, const char* title,
                             std::string* path);
// Shows the oldest queued asynchronous dialog (it completes its request when answered). A text or
// login dialog with no scripted answer is drawn over the game's frames (one frame of the dialog
// per game frame, see bw::Desktop_AsyncDialogDrawFrame) where there is a screen, else it is cancelled.
void AsyncDialog_ShowNext();
// Runs one frame of the queued dialog showing over the game (the interface layer must be open);
// completes its request once answered. The window calls it before each present.
void Desktop_AsyncDialogDrawFrame();
// Grows the control `control` to the lines the text takes (each '\n' starts one, the last
// piece as many as it wraps to) and the dialog with it; the listed controls move down as much.
void Dialog_FitText(bw::DialogLayout* dialog, const char* text, int32_t control, uint32_t flags,
                           const int32_t* controlsToMove, int32_t count);
// Finish the request with that id (nothing when it is gone).
void AsyncDialog_Complete(int32_t id, int32_t status, const std::string& text);
void AsyncDialog_CompleteLogin(int32_t id, int32_t nameLength, const std::string& text);
}  // namespace bw
