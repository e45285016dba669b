#include "runner/base/room_change.h"
#include "runner/value/memory/debugger_presence.h"
#include "runner/base/error_report.h"

#include <cstdio>
#include <cstring>

#include "runner/desktop/error_dialog.h"
#include "runner/base/command_line.h"
#include "runner/base/frame_hooks.h"
#include "runner/base/launch.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {
bool g_aborting = false;
bool g_abortOnError = false;
}  // namespace

bool Base_ErrorAborting() { return g_aborting; }
void Base_ErrorClearAborting() { g_aborting = false; }
void Base_ErrorSetAbortOnError(bool on) { g_abortOnError = on; }

ErrorFormRecord& Base_ErrorFormRecord() {
  static ErrorFormRecord record;
  return record;
}

std::string Base_ErrorFormLayout(const char* text) {
  std::string out = "\r\n___________________________________________\r\n";
  std::string line;
  for (const char* p = text; *p != 0; ++p) {
    const char c = *p;
    if (c == '\t') {
      line.append(7, ' ');
    } else if (c == '\r' || c == '\n') {
      out += line;
      out += "\r\n";
      line.clear();
      if ((p[1] == '\r' || p[1] == '\n') && p[1] != c) ++p;
    } else {
      line += c;
    }
  }
  out += line;
  return out;
}

}  // namespace bw

namespace {
// True when the user chose Abort.
bool ErrorForm_Show(const char* text, bool allowIgnore) {
  bw::ErrorFormRecord& record = bw::Base_ErrorFormRecord();
  record.text = bw::Base_ErrorFormLayout(text);
  record.allowIgnore = allowIgnore;
  const std::string& laid = record.text;
  const bw::RuntimeHooks& hooks = bw::Value_RuntimeHooks();
  if (bw::g_debuggerConnected && hooks.debuggerBreakOnError != nullptr) {
    // The IDE shows the error and the game waits in its break loop until it resumes.
    hooks.debuggerBreakOnError(laid.c_str());
    return false;
  }
  // Clear only forgets the text in the dialog's record; the form's record keeps it.
  ErrorDialogRecord dialog;
  dialog.text = laid.c_str();
  dialog.allowIgnore = allowIgnore;
  const int32_t answer = bw::ErrorDialog_Show(&dialog);
  if (answer == kErrorDialogUnanswered) {
    // Nobody can answer the form: the text goes to standard error and the game is aborted
    // rather than run on past an error no one saw.
    std::fputs(text, stderr);
    return true;
  }
  return answer == 1;
}
}  // namespace

void bw::Error_Show(const char* text, bool fatal) {
  if (bw::g_aborting) return;
  if (bw::g_abortOnError) fatal = true;
  const bw::RunnerSwitches& s = bw::Base_Switches();
  if (!s.headless && s.showErrors) {
    if (fatal) {
      ErrorForm_Show(text, false);
    } else {
      fatal = ErrorForm_Show(text, true);
    }
  }
  if (bw::Base_FrameHooks().inputClear != nullptr) bw::Base_FrameHooks().inputClear();
  RValue value;
  value.flags = 0;
  bw::RValue_InitString(&value, text);
  SharedString* old = bw::g_gameVars.errorLast;
  bw::g_gameVars.errorLast = value.str;
  if (old != nullptr) bw::SharedString_Release(old);
  bw::Value_SetLastErrorText(text);
  if (!bw::Value_ErrorReportingSuppressed()) bw::Value_MainConsolePrintf("ERROR!!! :: %s\n", text);
  bw::g_gameVars.errorOccurred = true;
  if (fatal) {
    bw::g_aborting = true;
    bw::g_pendingRoomChange = bw::kRoomChangeEndAfterError;
    Window_PostQuit();
  }
}
