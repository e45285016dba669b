/*
 * Prepares for a crash ahead of time and writes the report when one comes. Installation picks the
 * folder, makes a fresh file name and stores the finished path in a fixed buffer, then hooks the
 * fatal signals. The handler reads that buffer, writes the report through raw file descriptors and
 * ends the process with code 1. The runtime check failure at the end is separate: it prints one
 * line and exits normally.
 */
#include "runner/main/crash_report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runner/base/command_line.h"
#include "runner/base/consoles.h"
#include "runner/base/runner_folders.h"

namespace bw {
namespace {
// Filled at installation, so the handler has no path to build; a path longer than 1023 characters
// is cut to fit.
char g_path[1024];
bool g_crashReportInstalled = false;

void WriteText(int fd, const char* text) {
  ssize_t r = write(fd, text, std::strlen(text));
  (void)r;
}

// The path line at the end is printed whether or not the report could be opened. _exit ends the
// process without running exit handlers or flushing stdio buffers.
void OnFatalSignal(int signal) {
  // Only async-signal-safe calls from here on.
  WriteText(2, "CreateMiniDump called...\n");
  int fd = open(g_path, O_CREAT | O_TRUNC | O_WRONLY, 0600);
  if (fd < 0) {
    WriteText(1, "MiniDumpWriteDump failed.\n");
  } else {
    WriteText(fd, "Signal ");
    char number[16];
    int n = 0;
    int s = signal;
    char rev[16];
    // Digits come out lowest first, so 15 gives '5', '1' and the next loop turns them round. The
    // do loop yields one digit even for 0, and the limit of 15 leaves room for the terminator.
    do { rev[n++] = static_cast<char>('0' + s % 10); s /= 10; } while (s > 0 && n < 15);
    for (int i = 0; i < n; ++i) number[i] = rev[n - 1 - i];
    number[n] = 0;
    WriteText(fd, number);
    WriteText(fd, " (");
    WriteText(fd, strsignal(signal) ? strsignal(signal) : "?");
    WriteText(fd, ")\nBacktrace:\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
    WriteText(1, "Minidump created.\n");
  }
  WriteText(1, "Minidump filepath is ");
  WriteText(1, g_path);
  WriteText(1, ".\n");
  _exit(1);
}
}  // namespace

std::string Main_UuidNewText() {
  unsigned char b[16] = {};
  // A short or failed read refills the whole array, not just the missing bytes.
  if (getrandom(b, sizeof b, 0) != static_cast<ssize_t>(sizeof b)) {
    for (auto& c : b) c = static_cast<unsigned char>(std::rand());
  }
  // Marks the UUID as version 4 with the standard variant: 0xAB becomes 0x4B here, and 0xFF
  // becomes 0xBF below.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  char text[40];
  std::snprintf(text, sizeof text,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return text;
}

std::string Main_CrashReportPathFor(const std::string& folder, const std::string& uuid) {
  std::string path = folder;
  // "/tmp" and "/tmp/" give the same file; an empty folder gets no separator, which leaves a path
  // relative to the current folder.
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += uuid;
  path += ".dmp";
  return path;
}

void Main_CrashReportInstall() {
  // A second call keeps the first path and handlers.
  if (g_crashReportInstalled) return;
  std::string folder = Base_Switches().minidumpDir;
  if (folder.empty()) folder = Save_GetAreaPrefix();
  if (folder.empty()) folder.assign(1, '.');
  mkdir(folder.c_str(), 0700);  // one level; an existing folder is fine
  const std::string uuid = Main_UuidNewText();
  const std::string path = Main_CrashReportPathFor(folder, uuid);
  std::snprintf(g_path, sizeof g_path, "%s", path.c_str());
  struct sigaction sa {};
  sa.sa_handler = &OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  // The default action comes back as the handler is entered, so a repeat of the same signal does
  // not start the report again.
  sa.sa_flags = SA_RESETHAND;
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(s, &sa, nullptr);
  // backtrace loads its unwinder lazily; do that now, outside any signal handler.
  void* warm[1];
  backtrace(warm, 1);
  g_crashReportInstalled = true;
}

}  // namespace bw

void bw::RuntimeCheck_Fail(int type, const char* file, int line, const char* module) {
  std::printf("Error type %d at %s line %d in %s", type, file ? file : "", line, module ? module : "");
  std::fflush(stdout);
  std::exit(1);
}
