/*
 * Keeps the process's pointer to the window-state block and chooses its memory: an inherited
 * descriptor when the environment names one, else a new memfd, else a static block private to this
 * process. Attach has to run before the getter returns a block. Export then passes the descriptor
 * number on through the environment, and Detach puts the state back so that Attach can run again.
 * The relaunch flag and command line for the next launch are kept here too, and a game change
 * fills both from the exit path.
 */
#include "runner/base/shared_runner_block.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runner/base/command_line.h"
#include "runner/base/error_report.h"
#include "runner/base/runner_folders.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/memory/launch_exit.h"

namespace bw {
namespace {
SharedRunnerBlock g_private;
// Points into a mapping or at g_private. g_mapped tells the two apart, so that static storage is
// not handed to munmap.
SharedRunnerBlock* g_block = nullptr;
bool g_mapped = false;
bool g_inherited = false;
bool g_exportable = false;
int g_fd = -1;
bool g_relaunch = false;
std::string g_commandLine;

void ErrorLine(const char* format, unsigned code) {
  char text[256];
  std::snprintf(text, sizeof text, format, code);
  Value_ErrorConsoleWrite(text);
}

// The variable must be upper-case hexadecimal only, at most 31 characters.
bool ParseDescriptor(const char* text, int* fd) {
  const size_t n = std::strlen(text);
  if (n == 0 || n > 31) return false;
  unsigned long long v = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    v = v * 16 + static_cast<unsigned>(d);
    // Testing after every digit keeps v small enough that the next multiplication cannot overflow.
    // "1F" gives 1 * 16 + 15 = 31, while "80000000" is refused at its eighth digit.
    if (v > 0x7fffffff) return false;
  }
  *fd = static_cast<int>(v);
  return true;
}
}  // namespace

// Meant for a block this process created. An inherited block skips it, since it would wipe the
// window state being handed over.
void Base_SharedRunnerBlockFillInitial(SharedRunnerBlock* b) {
  std::memset(b, 0, sizeof *b);
  b->clientWidth = b->windowWidth = 640;
  b->clientHeight = b->windowHeight = 480;
  b->savedWidth = b->savedHeight = -1;
  b->minWidth = b->maxWidth = b->minHeight = b->maxHeight = -1;
  b->hasFocus = 1;
}

SharedRunnerBlock* Base_SharedRunnerBlockGet() { return g_block; }
bool Base_SharedRunnerBlockInherited() { return g_inherited; }
bool Base_SharedRunnerBlockExportable() { return g_exportable; }
int Base_SharedRunnerBlockDescriptor() { return g_fd; }

// Works for a private block too: g_mapped is false and g_fd is -1, so nothing is unmapped or
// closed.
void Base_SharedRunnerBlockDetach() {
  if (g_mapped) munmap(g_block, sizeof(SharedRunnerBlock));
  if (g_fd >= 0) close(g_fd);
  g_block = nullptr;
  g_mapped = g_inherited = g_exportable = false;
  g_fd = -1;
}

bool Base_LaunchRelaunchRequested() { return g_relaunch; }
void Base_LaunchSetRelaunch(bool relaunch) { g_relaunch = relaunch; }
// The pointer is good until the next Base_LaunchSetCommandLine, which may move the text.
const char* Base_LaunchCommandLine() { return g_commandLine.c_str(); }
void Base_LaunchSetCommandLine(const char* line) { g_commandLine = line ? line : ""; }

}  // namespace bw

void bw::SharedRunnerBlock_Attach() {
  if (bw::g_block != nullptr) return;  // once per process: a relaunch keeps the window state
  const char* inherited = std::getenv(kSharedRunnerBlockVariable);
  if (inherited != nullptr) {
    int fd = -1;
    struct stat st;
    // The descriptor comes from outside: accept only a valid number naming an open memory file
    // large enough for the block, never whatever else the number may refer to.
    if (!bw::ParseDescriptor(inherited, &fd)) {
      bw::ErrorLine("Unable to map inherited SharedRunnerBlock (error %u)!\n", EINVAL);
      throw bw::LaunchExit(1);
    }
    // A memfd counts as a regular file, so pipes and sockets drop out here. The size matters
    // because touching a mapped page that lies wholly past the end of the file raises SIGBUS.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size < static_cast<off_t>(sizeof(SharedRunnerBlock))) {
      bw::ErrorLine("Unable to map inherited SharedRunnerBlock (error %u)!\n", EBADF);
      throw bw::LaunchExit(1);
    }
    void* p = mmap(nullptr, sizeof(SharedRunnerBlock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
      bw::ErrorLine("Unable to map inherited SharedRunnerBlock (error %u)!\n",
                   static_cast<unsigned>(errno));
      throw bw::LaunchExit(1);
    }
    bw::g_block = static_cast<SharedRunnerBlock*>(p);
    // The descriptor stays open beside the mapping, because a further game change exports the same
    // number again.
    bw::g_fd = fd;
    bw::g_mapped = bw::g_inherited = bw::g_exportable = true;
    // Taken out once used, so that a process started later does not find the number unless Export
    // writes it again.
    unsetenv(kSharedRunnerBlockVariable);
    return;
  }
  // Not close-on-exec: a game change hands the descriptor to the new process.
  const int fd = memfd_create("SharedRunnerBlock", 0);
  // A new memfd is empty and needs its size before the mapping is touched. The short-circuit keeps
  // ftruncate off a failed descriptor and leaves errno from the call that failed.
  if (fd < 0 || ftruncate(fd, sizeof(SharedRunnerBlock)) != 0) {
    bw::ErrorLine(
        "Unable to create file mapping for SharedRunnerBlock (error %u), game_change() will be "
        "unavailable\n",
        static_cast<unsigned>(errno));
    if (fd >= 0) close(fd);
  } else {
    void* p = mmap(nullptr, sizeof(SharedRunnerBlock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) {
      bw::g_block = static_cast<SharedRunnerBlock*>(p);
      bw::g_fd = fd;
      bw::g_mapped = bw::g_exportable = true;
      bw::Base_SharedRunnerBlockFillInitial(bw::g_block);
      return;
    }
    bw::ErrorLine("Unable to map SharedRunnerBlock (error %u), game_change() will be unavailable\n",
                 static_cast<unsigned>(errno));
    close(fd);
  }
  // The game still runs on the private block. g_exportable stays false, so Export writes nothing.
  bw::g_block = &bw::g_private;
  bw::Base_SharedRunnerBlockFillInitial(bw::g_block);
}

void bw::SharedRunnerBlock_Export() {
  if (!bw::g_exportable) return;
  char text[32];
  // Upper-case hexadecimal is the form ParseDescriptor accepts: descriptor 26 travels as "1A".
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(bw::g_fd));
  setenv(kSharedRunnerBlockVariable, text, 1);
}

void bw::SharedRunnerBlock_ClearEnvironment() { unsetenv(kSharedRunnerBlockVariable); }

void bw::GameChange_PrepareRelaunch() {
  bw::RunnerSwitches& s = bw::Base_Switches();
  if (s.exitPath.empty()) return;
  bw::Base_ErrorClearAborting();
  // Quoted so that any path, one holding blanks or quotes too, reads back whole.
  const std::string line = "-game " + bw::Base_CommandLineQuote(s.exitPath);
  bw::Base_LaunchSetCommandLine(line.c_str());
  // Cleared once the path is in the command line, so a second call returns at the first test.
  s.exitPath.clear();
  bw::Base_LaunchSetRelaunch(true);
  bw::Base_FoldersResetCached();
}
