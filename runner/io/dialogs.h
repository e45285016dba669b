#pragma once
// Player dialogs: text input, yes/no question, login and message, modal or queued as
// asynchronous requests (subtype 63). Queued dialogs show one at a time, oldest first; the
// next one shows once the previous one's event has been raised.
//
// Questions and messages are SDL message boxes. Answers may also come from a queue of scripted
// answers (tests, unattended runs), which is consulted first; a text-input or login dialog with
// no scripted answer has nothing to show on this platform and is answered as cancelled, with a
// line on the console.

#include <cstdint>
#include <string>

namespace bw {

struct DialogAnswer {
  bool ok = false;        // OK / Yes
  std::string text;       // entered text, or the login's user name
  std::string password;   // login only
};
void Dialog_QueueScriptedAnswer(const DialogAnswer& answer);
void Dialog_ClearScriptedAnswers();

}  // namespace bw

// Modal forms: the answer at once. out gets the entered text (OK) or stays (cancelled).
bool InputQuery_Modal(const char* caption, const char* prompt, const char* defaultText, std::string* out);
bool QuestionDialog_Modal(const char* caption, const char* text);
void ShowMessageBox(const char* caption, const char* text);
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
// Finish the request with that id (nothing when it is gone).
void AsyncDialog_Complete(int32_t id, int32_t status, const std::string& text);
void AsyncDialog_CompleteLogin(int32_t id, int32_t nameLength, const std::string& text);
