#include "runner/desktop/dialog_builtins.h"
#include "runner/value/memory/debugger_presence.h"

#include <cstdlib>
#include <string>

#include "runner/desktop/dialogs.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/value_text.h"

namespace bw {
namespace {

std::string g_caption = "Made with Brasswick";

// The text of a value as dialogs show it (numbers whole or with two decimals).
std::string TextOf(const RValue* v) {
  if (const char* t = Value_StringText(v)) return t;
  char* rendered = Value_RenderValueText(v);
  std::string text = rendered ? rendered : "";
  MemoryManager::Free(rendered);
  return text;
}

void ShowMessageHook(const char* text) { Desktop_ShowMessageBox(text); }

// While a modal dialog holds the main thread and the debugger is connected, the link's service
// thread answers the IDE; `announce` tells the IDE a dialog shows.
class DebuggerServedDuringDialog {
 public:
  explicit DebuggerServedDuringDialog(bool announce) {
    const RuntimeHooks& hooks = Value_RuntimeHooks();
    served_ = g_debuggerConnected && hooks.debuggerDialogOpens != nullptr &&
              hooks.debuggerDialogCloses != nullptr;
    if (served_) hooks.debuggerDialogOpens(announce);
  }
  ~DebuggerServedDuringDialog() {
    if (served_) Value_RuntimeHooks().debuggerDialogCloses();
  }
  DebuggerServedDuringDialog(const DebuggerServedDuringDialog&) = delete;
  DebuggerServedDuringDialog& operator=(const DebuggerServedDuringDialog&) = delete;

 private:
  bool served_ = false;
};

}  // namespace
}  // namespace bw

void show_message(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const std::string text = bw::TextOf(&args[0]);
  bw::DebuggerServedDuringDialog served(true);
  bw::Desktop_ShowMessageBox(text.c_str());
}

void show_question(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  // The texts are made before the service thread starts: making them may run script code or
  // report an error, both the main thread's alone.
  const std::string text = bw::TextOf(&args[0]);
  bw::DebuggerServedDuringDialog served(true);
  const bool yes = bw::QuestionDialog_Modal(bw::g_caption.c_str(), text.c_str());
  bw::RValue_InitReal(&result, yes ? 1.0 : 0.0);
}

void show_message_async(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::RValue_InitReal(&result, bw::MessageDialog_Async(bw::g_caption.c_str(), bw::TextOf(&args[0]).c_str()));
}

void show_question_async(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::RValue_InitReal(&result, bw::QuestionDialog_Async(bw::g_caption.c_str(), bw::TextOf(&args[0]).c_str()));
}

void show_error(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::Runtime_ReportError("%s", bw::Arg_GetString(args, 0));
}

void show_info(RValue&, CInstance*, CInstance*, int, RValue*) {
  bw::Value_DebugConsoleWrite("show_info(str) not supported\n");
}

void load_info(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::Value_DebugConsoleWrite("load_info(str) not supported\n");
  bw::RValue_InitReal(&result, 0.0);
}

void get_integer(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const std::string prompt = bw::Arg_GetString(args, 0);
  const std::string defaultText = bw::TextOf(&args[1]);
  std::string text;
  bw::DebuggerServedDuringDialog served(false);
  if (bw::InputQuery_Modal(bw::g_caption.c_str(), prompt.c_str(), defaultText.c_str(), &text))
    bw::RValue_InitReal(&result, std::atof(text.c_str()));
}

void get_string(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const std::string prompt = bw::Arg_GetString(args, 0);
  const std::string defaultText = bw::TextOf(&args[1]);
  std::string text;
  bw::DebuggerServedDuringDialog served(false);
  bw::InputQuery_Modal(bw::g_caption.c_str(), prompt.c_str(), defaultText.c_str(), &text);
  bw::RValue_InitString(&result, text.c_str());
}

void get_integer_async(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::RValue_InitReal(&result, bw::InputQuery_Async(bw::g_caption.c_str(), bw::Arg_GetString(args, 0),
                                                       bw::TextOf(&args[1]).c_str()));
}

void get_string_async(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args) {
  get_integer_async(result, self, other, argc, args);
}

void get_login_async(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::RValue_InitReal(&result, bw::LoginDialog_Async(bw::Arg_GetString(args, 0), bw::Arg_GetString(args, 1)));
}

namespace bw {
namespace {
// A chosen file is allowed to the sandbox as that exact path: read for open, write for save.
void DialogFileName(RValue& result, bool save, RValue* args, bool ext) {
  std::string path;
  const char* folder = ext ? Arg_GetString(args, 2) : nullptr;
  const char* title = ext ? Arg_GetString(args, 3) : nullptr;
  const bool chosen = save ? Dialog_GetSaveFileName(Arg_GetString(args, 0), Arg_GetString(args, 1), folder, title, &path)
                           : Dialog_GetOpenFileName(Arg_GetString(args, 0), Arg_GetString(args, 1), folder, title, &path);
  if (chosen && !path.empty()) PathList_Add(save ? AllowedWritePaths : AllowedReadPaths, path.c_str(), 0);
  RValue_InitString(&result, chosen ? path.c_str() : "");
}
}  // namespace
}  // namespace bw

void get_open_filename(RValue& result, CInstance*, CInstance*, int, RValue* args) { bw::DialogFileName(result, false, args, false); }
void get_save_filename(RValue& result, CInstance*, CInstance*, int, RValue* args) { bw::DialogFileName(result, true, args, false); }
void get_open_filename_ext(RValue& result, CInstance*, CInstance*, int, RValue* args) { bw::DialogFileName(result, false, args, true); }
void get_save_filename_ext(RValue& result, CInstance*, CInstance*, int, RValue* args) { bw::DialogFileName(result, true, args, true); }

void bw::Desktop_DialogMessageBuiltinsRegister() {
  bw::g_caption = bw::g_gameVars.displayName;
  Function_Add("show_message", show_message, 1);
  Function_Add("show_question", show_question, 1);
  Function_Add("show_message_async", show_message_async, 1);
  Function_Add("show_question_async", show_question_async, 1);
  Function_Add("show_error", show_error, 2);
  Function_Add("show_info", show_info, 0);
  Function_Add("load_info", load_info, 1);
}

void bw::Desktop_DialogInputBuiltinsRegister() {
  Function_Add("get_integer", get_integer, 2);
  Function_Add("get_integer_async", get_integer_async, 2);
  Function_Add("get_string", get_string, 2);
  Function_Add("get_string_async", get_string_async, 2);
  Function_Add("get_login_async", get_login_async, 2);
  Function_Add("get_open_filename", get_open_filename, 2);
  Function_Add("get_save_filename", get_save_filename, 2);
  Function_Add("get_open_filename_ext", get_open_filename_ext, 4);
  Function_Add("get_save_filename_ext", get_save_filename_ext, 4);
}

namespace bw {
void Desktop_DialogsFillRuntimeHooks() { Value_RuntimeHooks().showMessage = ShowMessageHook; }
}  // namespace bw
