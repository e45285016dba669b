#pragma once
// The dialog and message built-ins of the interaction group. Every dialog is captioned with the
// game's display name as it was when the group was registered.

#include "runner/value/heap/rvalue.h"

#define BW_DIALOG_BUILTIN(name) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)

BW_DIALOG_BUILTIN(show_message);
BW_DIALOG_BUILTIN(show_question);
BW_DIALOG_BUILTIN(show_message_async);
BW_DIALOG_BUILTIN(show_question_async);
BW_DIALOG_BUILTIN(show_error);
BW_DIALOG_BUILTIN(show_info);
BW_DIALOG_BUILTIN(load_info);
BW_DIALOG_BUILTIN(get_integer);
BW_DIALOG_BUILTIN(get_integer_async);
BW_DIALOG_BUILTIN(get_string);
BW_DIALOG_BUILTIN(get_string_async);
BW_DIALOG_BUILTIN(get_login_async);
BW_DIALOG_BUILTIN(get_open_filename);
BW_DIALOG_BUILTIN(get_save_filename);
BW_DIALOG_BUILTIN(get_open_filename_ext);
BW_DIALOG_BUILTIN(get_save_filename_ext);

namespace bw {
// Entries 1-7 and 13-21 of the interaction group; the first takes the dialog caption.
void Desktop_DialogMessageBuiltinsRegister();
void Desktop_DialogInputBuiltinsRegister();

// The runtime hook that shows a message box.
void Desktop_DialogsFillRuntimeHooks();
}  // namespace bw
