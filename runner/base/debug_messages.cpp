/*
 * Holds text in memory until a reader empties it: a list of formatted messages and one string of
 * console output. Each has its own limit and, when full, refuses new text instead of pushing out
 * old text. Clearing the messages also resets their overflow flag, while the capture is emptied
 * through the string reference handed out.
 */
#include "runner/base/debug_messages.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "runner/base/game_data_state.h"

namespace bw {
namespace {
std::vector<DebugMessage> g_messages;
bool g_overflow = false;
std::string g_capture;
bool g_captureMade = false;
}  // namespace

bool Base_DebugMessagesOff() { return g_GameData.header != nullptr && g_GameData.header[0] != 0; }

void Debug_QueueMessage(int32_t category, const char* format, ...) {
  if (g_messages.size() >= kDebugMessageLimit) {
    g_overflow = true;
    return;
  }
  char text[kDebugMessageTextLimit + 1];
  va_list args;
  va_start(args, format);
  // A longer text is cut to fit, with its terminating zero kept inside the buffer.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_messages.push_back({uint16_t(category), text});
}

const std::vector<DebugMessage>& Base_DebugMessages() { return g_messages; }
bool Base_DebugMessagesOverflowed() { return g_overflow; }

std::vector<std::string> Base_DebugQueuedMessages() {
  std::vector<std::string> texts;
  for (const DebugMessage& m : g_messages) texts.push_back(m.text);
  return texts;
}

void Base_DebugClearQueuedMessages() {
  g_messages.clear();
  g_overflow = false;
}

void Debug_CaptureOutput(const char* text) {
  if (text == nullptr) return;
  if (!g_captureMade) {
    g_capture.reserve(kOutputCaptureBytes);
    g_captureMade = true;
  }
  const std::string_view t(text);
  // With 32760 bytes held, a text of 6 still fits and one of 7 is dropped.
  if (g_capture.size() + t.size() > kOutputCaptureBytes - 2) return;
  g_capture.append(t);
}

std::string& Base_DebugCapturedText() { return g_capture; }

size_t Base_DebugCaptureCapacity() { return g_captureMade ? kOutputCaptureBytes : 0; }

}  // namespace bw
