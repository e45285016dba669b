// Sleep, environment, path and hash routines.
#include "runner/io/platform_support.h"

#include <strings.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runner/io/file_sandbox.h"
#include "runner/value/memory/runtime_hooks.h"

extern char** environ;

namespace bw {
namespace {

int32_t g_sleepMarginMs = 10;
// How late a sleep inside the margin woke, as a maximum that fades by an eighth at each sleep:
// one late wake on a busy machine widens the spin for the frames that follow, not for good.
std::atomic<int64_t> g_lateWakeMicros{0};

void SleepNs(int64_t ns) {
  if (ns <= 0) return;
  timespec ts{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
  // A signal may cut the wait short; the callers re-read the clock, so no retry is needed.
  clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, nullptr);
}

char* CopyText(const std::string& s) {
  auto* out = static_cast<char*>(std::malloc(s.size() + 1));
  std::memcpy(out, s.c_str(), s.size() + 1);
  return out;
}

const char* HostEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

}  // namespace
}  // namespace bw

void bw::Platform_SleepMicroseconds(int64_t microseconds, bool precise) {
  if (microseconds <= 0) return;
  if (microseconds > 3000000) microseconds = 3000000;
  if (!precise) {
    bw::SleepNs(microseconds * 1000);
    return;
  }
  int64_t start = Platform_TimeMicroseconds();
  int64_t target = start + microseconds;
  int64_t coarseMs = (microseconds - static_cast<int64_t>(bw::g_sleepMarginMs) * 1000) / 1000;
  if (coarseMs > 0) bw::SleepNs(coarseMs * 1000000);
  // Inside the margin the wait still sleeps, to as far short of the target as a sleep here wakes
  // late, and spins only that last stretch: spun whole, the margin held a core busy for most of
  // every frame.
  int64_t now = Platform_TimeMicroseconds();
  const int64_t spin = bw::Io_PlatformPreciseSpinMicros();
  if (now >= start && target - now > spin) {
    const int64_t wake = target - spin;
    bw::SleepNs((wake - now) * 1000);
    now = Platform_TimeMicroseconds();
    if (now >= wake) bw::Io_PlatformNoteLateWake(now - wake);
  }
  // The rest is spun on the clock alone. The window's events are read once, when the wait is
  // over, so that what came in meanwhile still reaches the frame that follows: reading them on
  // every turn of the spin would ask the window system for them thousands of times a frame.
  while (now >= start && now < target) now = Platform_TimeMicroseconds();
  if (bw::Value_RuntimeHooks().pumpMessages != nullptr) bw::Value_RuntimeHooks().pumpMessages();
}

namespace bw {
namespace {
int64_t g_frameWaitTotal = 0;
int64_t g_frameWaitCpuTotal = 0;

int64_t ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}
}  // namespace
}  // namespace bw

int64_t bw::Io_PlatformFrameWaitTotal() { return bw::g_frameWaitTotal; }
int64_t bw::Io_PlatformFrameWaitCpuTotal() { return bw::g_frameWaitCpuTotal; }

void bw::Io_PlatformFrameWait(int64_t microseconds) {
  if (microseconds > 0) bw::g_frameWaitTotal += microseconds;
  if (!Platform_Unpaced()) {
    if (microseconds <= 0) return;
    const int64_t cpu = bw::ThreadCpuMicros();
    Platform_SleepMicroseconds(microseconds, true);
    bw::g_frameWaitCpuTotal += bw::ThreadCpuMicros() - cpu;
    return;
  }
  if (microseconds <= 0) return;
  Platform_SkipAhead(std::min<int64_t>(microseconds, 3000000));
  if (Value_RuntimeHooks().pumpMessages != nullptr) Value_RuntimeHooks().pumpMessages();
}

char* bw::Platform_GetEnv(const char* name) {
  if (!name || !*name) return nullptr;
  if (const char* v = std::getenv(name)) return bw::CopyText(v);
  // Windows names are not case-sensitive.
  size_t len = std::strlen(name);
  for (char** e = environ; e && *e; ++e) {
    if (strncasecmp(*e, name, len) == 0 && (*e)[len] == '=') return bw::CopyText(*e + len + 1);
  }
  // Names every Windows session has, made from the host's own settings.
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const char* home = bw::HostEnv("HOME");
  if (upper == "USERNAME") {
    if (const char* u = bw::HostEnv("USER")) return bw::CopyText(u);
    if (const char* u = bw::HostEnv("LOGNAME")) return bw::CopyText(u);
  } else if (upper == "USERPROFILE") {
    if (home) return bw::CopyText(home);
  } else if (upper == "TEMP" || upper == "TMP") {
    const char* tmp = bw::HostEnv("TMPDIR");
    return bw::CopyText(tmp ? tmp : "/tmp");
  } else if (upper == "LOCALAPPDATA") {
    if (const char* x = bw::HostEnv("XDG_DATA_HOME")) return bw::CopyText(x);
    if (home) return bw::CopyText(std::string(home) + "/.local/share");
  } else if (upper == "APPDATA") {
    if (const char* x = bw::HostEnv("XDG_CONFIG_HOME")) return bw::CopyText(x);
    if (home) return bw::CopyText(std::string(home) + "/.config");
  }
  return nullptr;
}

char* bw::Path_GetDirectory(const char* path, bool keepSeparator) {
  if (!path) return bw::CopyText("");
  // Separators are ASCII, never part of a multi-byte UTF-8 sequence, so a byte scan from the
  // end finds the same place as a character scan.
  const char* last = nullptr;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') last = p;
  if (!last) return bw::CopyText("");
  size_t length = static_cast<size_t>(last - path) + (keepSeparator ? 1 : 0);
  return bw::CopyText(std::string(path, length));
}

uint32_t bw::Io_NextPowerOfTwo(uint32_t n) {
  n -= 1;
  n |= n >> 1;
  n |= n >> 2;
  n |= n >> 4;
  n |= n >> 8;
  n |= n >> 16;
  return n + 1;
}

bool bw::Platform_NeedsByteSwap() { return false; }

namespace bw {

void Io_PlatformSetSleepMargin(int32_t milliseconds) {
  g_sleepMarginMs = milliseconds < 0 ? 0 : milliseconds;
}
int32_t Io_PlatformGetSleepMargin() { return g_sleepMarginMs; }

void Io_PlatformNoteLateWake(int64_t microseconds) {
  const int64_t faded = g_lateWakeMicros.load(std::memory_order_relaxed);
  // Past the ceiling a later wake widens the spin no more, so it is kept no larger, to fade as soon.
  const int64_t late = std::min(microseconds, kPreciseSpinCeilingMicros);
  g_lateWakeMicros.store(std::max(late, faded - faded / 8), std::memory_order_relaxed);
}

int64_t Io_PlatformPreciseSpinMicros() {
  const int64_t late = 2 * g_lateWakeMicros.load(std::memory_order_relaxed);
  const int64_t margin = static_cast<int64_t>(g_sleepMarginMs) * 1000;
  return std::max(kPreciseSpinFloorMicros, std::min({late, margin, kPreciseSpinCeilingMicros}));
}

CsvTable Io_ParseCsv(const char* data, int32_t length) {
  CsvTable table;
  if (!data || length <= 0) return table;
  // The data ends at its length or its first NUL.
  const void* nul = std::memchr(data, 0, static_cast<size_t>(length));
  int32_t end = nul ? static_cast<int32_t>(static_cast<const char*>(nul) - data) : length;

  // Lines: CR, LF and CR LF end a line outside quotes; empty lines are not rows. A quote
  // opens anywhere in a field; inside, a doubled quote stays inside.
  std::vector<std::pair<int32_t, int32_t>> lines;
  bool inQuotes = false;
  bool atLineStart = true;
  bool lastWasCR = false;
  int32_t quoteRun = 0;
  int32_t lineStart = 0;
  for (int32_t i = 0; i < end; ++i) {
    char c = data[i];
    if (inQuotes) {
      if (c == '"') {
        if ((quoteRun & 1) || (i + 1 < end && data[i + 1] == '"')) {
          ++quoteRun;
        } else {
          inQuotes = false;
          quoteRun = 0;
        }
      } else {
        quoteRun = 0;
      }
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (!(lastWasCR || atLineStart)) lines.emplace_back(lineStart, i);
      lastWasCR = c == '\r';
      atLineStart = c == '\n' ? true : false;
      lineStart = i + 1;
      continue;
    }
    if (atLineStart || lastWasCR) lineStart = i;
    if (c == '"') inQuotes = true;
    lastWasCR = false;
    atLineStart = false;
  }
  if (!lastWasCR && !atLineStart) lines.emplace_back(lineStart, end);
  if (lines.empty()) return table;

  for (auto [from, to] : lines) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (int32_t i = from; i < to; ++i) {
      char c = data[i];
      if (quoted) {
        if (c == '"') {
          if (i + 1 < to && data[i + 1] == '"') {
            fields.back() += '"';
            ++i;
          } else {
            quoted = false;
          }
        } else {
          fields.back() += c;
        }
      } else if (c == '"') {
        quoted = true;
      } else if (c == ',') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    table.rows.push_back(std::move(fields));
  }
  table.width = static_cast<int32_t>(table.rows[0].size());
  return table;
}

}  // namespace bw
