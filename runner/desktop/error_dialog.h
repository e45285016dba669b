#pragma once
// The modal error dialog that shows a script error: the player may abort the game, ignore the
// error (when the reporter allows it), copy the text to the clipboard or clear it from the
// dialog; Copy and Clear leave the dialog open. It is a message box with those buttons, shown
// again after Copy and Clear. Scripted answers (dialogs.h, one button each) are taken before
// any box. When no box can be shown and no answer is scripted, nobody can answer: the reporter
// then keeps the text on the error console and aborts (nobody saw the error, so nobody can let
// it pass).

#include <cstdint>

// The reporter's record: the text stays the reporter's; Clear only forgets it here.
struct ErrorDialogRecord {
  const char* text = nullptr;  // UTF-8; null after Clear
  bool allowIgnore = false;
};

// The dialog's buttons, by their command numbers.
enum ErrorDialogButton : int32_t {
  kErrorDialogAbort = 3,
  kErrorDialogIgnore = 4,
  kErrorDialogCopy = 1063,
  kErrorDialogClear = 1064,
};

constexpr int32_t kErrorDialogUnanswered = -1;

namespace bw {
// 1 when the player chose Abort, 0 for Ignore; kErrorDialogUnanswered when nobody can answer.
// With the break-on-error switch on, an attached native debugger stops first.
int32_t ErrorDialog_Show(ErrorDialogRecord* record);

// The break-on-error switch: debug_event("BreakOnError") turns it on, and nothing turns it off.
void Desktop_ErrorDialogSetBreakOnError();
bool Desktop_ErrorDialogBreakOnError();
}  // namespace bw
