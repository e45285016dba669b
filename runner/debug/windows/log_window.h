#pragma once
// The overlay's "Log" window: the debug console's text, fed from any thread, with a command line
// that runs built-ins, scripts and built-in variables, offers completions and keeps a history.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/debug/overlay/debug_window.h"

struct ImGuiInputTextCallbackData;

namespace bw {
// The debug console's output hook: appends the text to the log (any thread), dropping whole
// leading lines once the log is past its limit, or the start of a line longer than the limit.
void DebugOverlay_OnDebugOutput(const char* text);

constexpr size_t kLogTextLimit = 10240;
// A copy of the log text, taken under its lock.
std::string Debug_LogWindowText();
void Debug_LogWindowClearText();
// Routes every debug console line to the log window as well (from any thread).
void Debug_LogWindowInstallHook();
}  // namespace bw

class BwLogWindow : public BwDebugWindowBase {
 public:
  BwLogWindow() : BwDebugWindowBase("Log", bw::kDebugWindowLog) {}
  void Draw() override;

  // Enter on the input line.
  void OnEnter();

  bool reclaimFocus = true;
  char input[1024] = {};
  bool scrollToHighlight = false;
  bool popupOpen = false;
  int32_t chosen = -1;
  int32_t highlighted = -1;
  int32_t lastCompletedLength = -1;
  std::vector<const char*> candidates;
  std::vector<std::string> history;
  int32_t historyCursor = -1;  // -1 none

 private:
  void DrawPopup(float x, float y, float width, float height);
  std::vector<char*> tokens_;
  bool hovered_ = false;
};

namespace bw {
// The input field's events (the window is the field's user data).
int Console_InputCallback(ImGuiInputTextCallbackData* data);
// The word before the cursor, when it changed, refreshes the candidates and opens the popup.
void Console_UpdateCompletions(ImGuiInputTextCallbackData* data, BwLogWindow* window);
void Console_AppendHistory(BwLogWindow* window, const std::string& entry);
}  // namespace bw
