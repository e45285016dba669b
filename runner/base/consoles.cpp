/*
 * Formats a console line once and hands the same text to each place that wants it: debugger, host
 * callback, standard error, a file and standard output. The switches are read at every line, so a
 * new parse takes effect at once. The start-up log is the exception: it discards text until
 * Base_ConsoleUpdateStartupLog runs after the options are known.
 */
#include "runner/base/consoles.h"
#include "runner/value/memory/debugger_presence.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "runner/base/command_line.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
TConsole g_main(false);
TConsole g_error(true);
DummyConsole g_discard;
tagIConsole* g_startupLog = &g_discard;
std::atomic<ConsoleHostCallback> g_hostCallback{nullptr};

void AppendToFile(const std::string& path, const char* text) {
  if (path.empty()) return;
  // Opened and closed for each line, so the text has left the program's buffers when the call
  // returns. A file that cannot be opened is skipped without a message.
  std::FILE* f = std::fopen(path.c_str(), "a+");
  if (f == nullptr) return;
  std::fputs(text, f);
  std::fclose(f);
}
// The main console's lines a player sees without "-verbose": the runtime's error reports.
bool IsErrorReport(const char* text) {
  return std::strncmp(text, "ERROR", 5) == 0 || std::strncmp(text, "FATAL ERROR", 11) == 0;
}
}  // namespace
}  // namespace bw

void TConsole::Output(const char* format, ...) {
  if (format == nullptr) return;
  char text[4096];
  va_list args;
  va_start(args, format);
  // Text beyond 4095 bytes is cut.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  const bw::RuntimeHooks& hooks = bw::Value_RuntimeHooks();
  if (bw::g_debuggerConnected && hooks.debuggerConsoleText != nullptr)
    hooks.debuggerConsoleText(text);
  // Loaded once into a local, so a callback cleared by another thread between test and call cannot
  // become a null call.
  if (bw::ConsoleHostCallback host = bw::g_hostCallback.load()) host(text);
  const bw::RunnerSwitches& s = bw::Base_Switches();
  // The platform's debugger output stream is standard error here.
  if (s.outputDebugString) std::fputs(text, stderr);
  bw::AppendToFile(errorFile_ ? s.debugOutputFile : s.outputFile, text);
  if (errorFile_ || s.verbose || bw::IsErrorReport(text)) bw::Base_ConsoleWriteFolded(text);
}

namespace bw {

void Base_ConsoleWriteFolded(const char* text) {
  std::string out;
  for (const char* p = text; *p != 0; ++p) {
    // Either order of the pair becomes one newline; a lone carriage return is kept.
    if ((p[0] == '\r' && p[1] == '\n') || (p[0] == '\n' && p[1] == '\r')) {
      out += '\n';
      ++p;
    } else {
      out += *p;
    }
  }
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}

void Base_ConsoleWriteDebug(const char* text) {
  if (text == nullptr) return;
  if (Base_Switches().verbose || IsErrorReport(text)) std::fputs(text, stderr);
}

void Base_ConsoleSetHostCallback(ConsoleHostCallback callback) {
  g_hostCallback.store(callback);
}

tagIConsole* Base_ConsoleMain() { return &g_main; }
tagIConsole* Base_ConsoleError() { return &g_error; }
tagIConsole* Base_ConsoleStartupLog() { return g_startupLog; }

void Base_ConsoleUpdateStartupLog() {
  g_startupLog = Base_Switches().debugOutputFile.empty() ? static_cast<tagIConsole*>(&g_discard)
                                                       : static_cast<tagIConsole*>(&g_main);
}

}  // namespace bw
