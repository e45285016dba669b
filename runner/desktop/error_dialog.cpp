#include "runner/desktop/error_dialog.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/message_box.h"
#include "platform/native_debugger.h"
#include "platform/sdl_clipboard.h"
#include "runner/desktop/dialogs.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// Set from a script, read by whichever thread reports an error.
std::atomic<bool> g_breakOnError{false};

void Pump() {
  if (Value_RuntimeHooks().pumpMessages != nullptr) Value_RuntimeHooks().pumpMessages();
}

// The window settles (a pending resize or focus change) before the box takes over.
void Settle() {
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Pump();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Pump();
}

// The next button: scripted, else from a box. -1 when nobody can answer.
int32_t NextButton(const ErrorDialogRecord& record, const char* shown, bool* settled) {
  DialogAnswer scripted;
  if (Desktop_DialogTakeScriptedAnswer(&scripted)) return scripted.button;
  if (!MessageBox_CanShow()) return -1;
  if (!*settled) {
    *settled = true;
    Settle();
  }
  const char* labels[4];
  int32_t commands[4];
  int count = 0;
  labels[count] = "Abort", commands[count++] = kErrorDialogAbort;
  if (record.allowIgnore) labels[count] = "Ignore", commands[count++] = kErrorDialogIgnore;
  labels[count] = "Copy", commands[count++] = kErrorDialogCopy;
  labels[count] = "Clear", commands[count++] = kErrorDialogClear;
  for (;;) {
    const int chosen = MessageBox_Choose("Code Error", shown, MessageBoxKind::Error, labels, count, -1, nullptr);
    if (chosen == kMessageBoxUnavailable) return -1;
    if (chosen >= 0) return commands[chosen];
    // Closed without a button: the dialog stays until one is chosen.
  }
}

}  // namespace
}  // namespace bw

void bw::Desktop_ErrorDialogSetBreakOnError() { bw::g_breakOnError.store(true); }

bool bw::Desktop_ErrorDialogBreakOnError() { return bw::g_breakOnError.load(); }

int32_t bw::ErrorDialog_Show(ErrorDialogRecord* record) {
  if (bw::g_breakOnError.load()) NativeDebugger_Break();
  // The box shows a copy: after Clear the record holds no text and the box shows a space.
  const std::string original = record->text ? record->text : "";
  const char* shown = original.c_str();
  bool settled = false;
  for (;;) {
    const int32_t button = bw::NextButton(*record, shown, &settled);
    switch (button) {
      case kErrorDialogAbort:
        return 1;
      case kErrorDialogIgnore:
        if (record->allowIgnore) return 0;
        break;  // not offered
      case kErrorDialogCopy:
        if (record->text != nullptr) bw::Clipboard_SetText(record->text);
        break;
      case kErrorDialogClear:
        record->text = nullptr;
        shown = " ";
        break;
      default:
        return kErrorDialogUnanswered;
    }
  }
}
