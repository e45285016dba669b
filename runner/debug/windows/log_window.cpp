/*
 * Keeps a bounded log of console output and draws it above a command line with history and
 * completion. Output arrives through the installed hook and is appended under TextMutex, which
 * guards the log text and not the window's own fields. Draw passes an entered line to OnEnter,
 * which runs it. Completion is shared between OnEnter, the popup and Console_InputCallback, which
 * ImGui calls from inside InputText: Enter or a click sets `chosen`, and a later callback puts
 * that candidate into the field.
 */
#include "runner/debug/windows/log_window.h"

#include <cctype>
#include <cstring>
#include <mutex>

#include <imgui.h>

#include "runner/debug/overlay/debug_console.h"
#include "runner/base/consoles.h"

namespace bw {
namespace {

// "g_ImGuiTextMutex": re-entrant, because a command run from the console prints while the window
// holds the lock to draw the log.
std::recursive_mutex& TextMutex() {
  // A local static is made on first use, so output printed during static initialisation still
  // finds its mutex; the same holds for the text below.
  static std::recursive_mutex mutex;
  return mutex;
}

std::string& LogText() {
  static std::string text;
  return text;
}

// Where the text is cut once it is `excess` bytes too long: just after the first line break
// that ends beyond the excess. When none does (one long line), at the first character that
// starts at or after the excess: the log never holds more than its limit, so each append scans a
// bounded text, and one long line costs time in proportion to its length, not its square.
size_t CutPoint(const std::string& text, size_t excess) {
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    size_t end = i + 1;
    // A pair of different break characters, such as "\r\n", counts as one break, so the cut cannot
    // fall between them. "\n\n" stays two breaks.
    if (end < text.size() && (text[end] == '\r' || text[end] == '\n') && text[end] != c) ++end;
    // With "ab\ncd\nef" and an excess of 4, the first break ends at 3, too early; the second ends
    // at 6, so "ef" is kept.
    if (end > excess) return end;
    i = end;
  }
  // Bytes of the form 10xxxxxx continue a UTF-8 character; stepping over them keeps the log from
  // starting in the middle of one.
  size_t cut = excess;
  while (cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) ++cut;
  return cut;
}

// The cast matters: std::isspace is undefined for negative values, which a plain char can hold for
// bytes above 127.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Where the word that ends at the input's cursor begins.
int32_t WordStart(const ImGuiInputTextCallbackData* data) {
  // Right after a space this is the cursor itself, which makes the word empty.
  int32_t start = data->CursorPos;
  while (start > 0 && !IsSpace(data->Buf[start - 1])) --start;
  return start;
}

}  // namespace

void DebugOverlay_OnDebugOutput(const char* text) {
  if (text == nullptr) return;
  std::lock_guard<std::recursive_mutex> lock(bw::TextMutex());
  std::string& log = bw::LogText();
  log += text;
  if (log.size() > bw::kLogTextLimit) log.erase(0, bw::CutPoint(log, log.size() - bw::kLogTextLimit));
}
}  // namespace bw

void bw::Debug_LogWindowInstallHook() { Base_ConsoleSetHostCallback(&DebugOverlay_OnDebugOutput); }

namespace bw {
std::string Debug_LogWindowText() {
  // Held until the returned copy is made, so an append from another thread cannot change the text
  // halfway.
  std::lock_guard<std::recursive_mutex> lock(TextMutex());
  return LogText();
}

void Debug_LogWindowClearText() {
  std::lock_guard<std::recursive_mutex> lock(TextMutex());
  LogText().clear();
}

void Console_AppendHistory(BwLogWindow* window, const std::string& entry) { window->history.push_back(entry); }
}  // namespace bw

void BwLogWindow::OnEnter() {
  // With the popup open, Enter accepts the highlighted candidate and does not run the line; the
  // text stays in the field for the callback to complete.
  if (popupOpen) {
    chosen = highlighted;
    return;
  }
  // Copied before tokenizing, so the history and the echo do not depend on what that does to the
  // buffer.
  const std::string line = input;
  // A line without tokens is still cleared below, but it is neither run nor added to the history.
  if (bw::Console_Tokenize(input, &tokens_) > 0) {
    bw::Console_AppendHistory(this, line);
    bw::Base_ConsoleMain()->Output(">%s\n", line.c_str());
    bw::Console_Execute(int32_t(tokens_.size()), tokens_.data());
  }
  input[0] = 0;
  reclaimFocus = true;
  historyCursor = -1;
  popupOpen = false;
  highlighted = -1;
}

namespace bw {
void Console_UpdateCompletions(ImGuiInputTextCallbackData* data, BwLogWindow* window) {
  const int32_t start = bw::WordStart(data);
  const int32_t length = data->CursorPos - start;
  // While the popup is open this is called on each of the field's callbacks, so the last length is
  // kept and a new search waits until the length changes. Words of one character are not looked
  // up.
  if (length < 2 || length == window->lastCompletedLength) return;
  window->lastCompletedLength = length;
  const std::string word(data->Buf + start, size_t(length));
  Console_FindCompletions(word.c_str(), &window->candidates);
  if (window->candidates.empty()) return;
  window->popupOpen = true;
  window->highlighted = 0;
  window->reclaimFocus = true;
}

int Console_InputCallback(ImGuiInputTextCallbackData* data) {
  BwLogWindow& w = *static_cast<BwLogWindow*>(data->UserData);
  const int32_t count = int32_t(w.candidates.size());
  switch (data->EventFlag) {
    case ImGuiInputTextFlags_CallbackCompletion:
      Console_UpdateCompletions(data, &w);
      break;
    case ImGuiInputTextFlags_CallbackHistory: {
      const bool up = data->EventKey == ImGuiKey_UpArrow;
      if (w.popupOpen) {
        // Wraps at both ends: with 3 candidates, up from 0 goes to 2 and down from 2 goes to 0.
        if (count > 0) w.highlighted = up ? (w.highlighted <= 0 ? count - 1 : w.highlighted - 1) : (w.highlighted + 1) % count;
        w.scrollToHighlight = true;
        break;
      }
      const int32_t entries = int32_t(w.history.size());
      if (entries == 0) break;
      // The first press, up or down, shows the newest entry. After that up moves to older entries,
      // wrapping from the oldest to the newest, and down does the reverse.
      if (w.historyCursor < 0) w.historyCursor = entries - 1;
      else if (up) w.historyCursor = w.historyCursor == 0 ? entries - 1 : w.historyCursor - 1;
      else w.historyCursor = w.historyCursor == entries - 1 ? 0 : w.historyCursor + 1;
      // The edit goes through ImGui's own calls, which keep its text length and cursor in step
      // with the buffer.
      data->DeleteChars(0, data->BufTextLen);
      data->InsertChars(0, w.history[size_t(w.historyCursor)].c_str());
      break;
    }
    case ImGuiInputTextFlags_CallbackAlways:
      if (!w.popupOpen) break;
      // Nothing is picked yet, so the list follows the word as it is typed.
      if (w.chosen < 0) {
        Console_UpdateCompletions(data, &w);
        break;
      }
      // Only the word before the cursor is replaced: with "set ro" and the cursor at the end, "ro"
      // goes and "set " stays. The bound matters because `candidates` may have been refilled since
      // the choice was made.
      if (w.chosen < count) {
        const int32_t start = bw::WordStart(data);
        data->DeleteChars(start, data->CursorPos - start);
        data->InsertChars(start, w.candidates[size_t(w.chosen)]);
      }
      w.popupOpen = false;
      w.chosen = -1;
      w.highlighted = -1;
      break;
    default:
      break;
  }
  return 0;
}
}  // namespace bw

void BwLogWindow::Draw() {
  ImGui::SetNextWindowSize(ImVec2(500, 400), ImGuiCond_FirstUseEver);
  const bool open = ImGui::Begin("console", &visible);
  float popupX = 0, popupY = 0, popupWidth = 0, popupHeight = 0;
  if (open) {
    // Held to the end of this block, so it covers drawing the log, running a command from OnEnter
    // and the Clear and Copy buttons.
    std::unique_lock<std::recursive_mutex> lock(bw::TextMutex());
    const ImGuiStyle& style = ImGui::GetStyle();
    // Given to the child as a negative height, which leaves this much room below the log for the
    // separator and the input row.
    const float footer = style.ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("scrolling", ImVec2(0, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 1));
    const std::string& log = bw::LogText();
    ImGui::TextUnformatted(log.data(), log.data() + log.size());
    // Done on each frame, so the view stays at the newest line.
    ImGui::SetScrollHereY(1.0f);
    ImGui::PopStyleVar();
    ImGui::EndChild();
    ImGui::Separator();

    if (ImGui::IsWindowAppearing() || reclaimFocus) {
      ImGui::SetKeyboardFocusHere();
      reclaimFocus = false;
    }
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 12 * style.ItemSpacing.x);
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackCompletion |
                                ImGuiInputTextFlags_CallbackHistory | ImGuiInputTextFlags_CallbackAlways;
    if (popupOpen) flags |= ImGuiInputTextFlags_AlwaysOverwrite;
    if (ImGui::InputText("##Console", input, sizeof input, flags, &bw::Console_InputCallback, this)) OnEnter();
    const ImVec2 fieldMin = ImGui::GetItemRectMin();
    const ImVec2 fieldSize = ImGui::GetItemRectSize();
    // Offset -1 means the item just submitted, the input field. It needs the focus back because
    // its callback, which inserts the choice, runs only while the field is active.
    if (chosen >= 0) ImGui::SetKeyboardFocusHere(-1);
    if (ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows) && !ImGui::IsAnyItemActive() &&
        !ImGui::IsMouseClicked(0) && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
      popupOpen = false;
      chosen = -1;
      highlighted = -1;
      input[0] = 0;
      ImGui::SetKeyboardFocusHere(-1);
    }
    popupX = fieldMin.x;
    popupY = fieldMin.y + fieldSize.y;
    popupWidth = fieldSize.x - 60;
    popupHeight = 4 * ImGui::GetFrameHeightWithSpacing();
    ImGui::SameLine();
    if (ImGui::Button("Clear")) bw::LogText().clear();
    ImGui::SameLine();
    if (ImGui::Button("Copy")) ImGui::SetClipboardText(bw::LogText().c_str());
  }
  RecordCollapsed();
  // Taken before End, while the console is still the current window; DrawPopup needs the answer
  // later.
  hovered_ = ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows);
  ImGui::End();
  // The popup is a window of its own, so it is begun after the console's End, at the place
  // measured under the field.
  if (popupOpen && open) DrawPopup(popupX, popupY, popupWidth, popupHeight);
}

void BwLogWindow::DrawPopup(float x, float y, float width, float height) {
  ImGui::SetNextWindowPos(ImVec2(x, y));
  ImGui::SetNextWindowSize(ImVec2(width, height));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoNav;
  ImGui::Begin("input_popup", nullptr, flags);
  ImGui::PushAllowKeyboardFocus(false);
  for (int32_t i = 0; i < int32_t(candidates.size()); ++i) {
    // The index in the ID keeps candidates with the same text apart.
    ImGui::PushID(i);
    // A click only records the choice; the input callback of a later frame inserts it.
    if (ImGui::Selectable(candidates[size_t(i)], i == highlighted)) chosen = i;
    ImGui::PopID();
    if (i == highlighted && scrollToHighlight) {
      ImGui::SetScrollHereY(0.5f);
      scrollToHighlight = false;
    }
  }
  ImGui::PopAllowKeyboardFocus();
  const bool popupHovered = ImGui::IsWindowHovered();
  ImGui::End();
  ImGui::PopStyleVar();
  // Closes once the mouse is over neither window. Counting the popup itself is needed for clicks
  // to work, because the callback ignores `chosen` when popupOpen is false.
  if (!hovered_ && !popupHovered) popupOpen = false;
}
