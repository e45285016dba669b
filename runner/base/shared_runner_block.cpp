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

namespace bw::shared_block_detail {
SharedRunnerBlock g_private;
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
  ErrorConsole_Write(text);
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
    if (v > 0x7fffffff) return false;
  }
  *fd = static_cast<int>(v);
  return true;
}
}  // namespace bw::shared_block_detail

namespace bw {

void SharedRunnerBlock_FillInitial(SharedRunnerBlock* b) {
  std::memset(b, 0, sizeof *b);
  b->clientWidth = b->windowWidth = 640;
  b->clientHeight = b->windowHeight = 480;
  b->savedWidth = b->savedHeight = -1;
  b->minWidth = b->maxWidth = b->minHeight = b->maxHeight = -1;
  b->hasFocus = 1;
}

SharedRunnerBlock* SharedRunnerBlock_Get() { return shared_block_detail::g_block; }
bool SharedRunnerBlock_Inherited() { return shared_block_detail::g_inherited; }
bool SharedRunnerBlock_Exportable() { return shared_block_detail::g_exportable; }
int SharedRunnerBlock_Descriptor() { return shared_block_detail::g_fd; }

void SharedRunnerBlock_Detach() {
  namespace d = shared_block_detail;
  if (d::g_mapped) munmap(d::g_block, sizeof(SharedRunnerBlock));
  if (d::g_fd >= 0) close(d::g_fd);
  d::g_block = nullptr;
  d::g_mapped = d::g_inherited = d::g_exportable = false;
  d::g_fd = -1;
}

bool Launch_RelaunchRequested() { return shared_block_detail::g_relaunch; }
void Launch_SetRelaunch(bool relaunch) { shared_block_detail::g_relaunch = relaunch; }
const char* Launch_CommandLine() { return shared_block_detail::g_commandLine.c_str(); }
void Launch_SetCommandLine(const char* line) { shared_block_detail::g_commandLine = line ? line : ""; }

}  // namespace bw

void SharedRunnerBlock_Attach() {
  namespace d = bw::shared_block_detail;
  if (d::g_block != nullptr) return;  // once per process: a relaunch keeps the window state
  const char* inherited = std::getenv(kSharedRunnerBlockVariable);
  if (inherited != nullptr) {
    int fd = -1;
    struct stat st;
    // The descriptor comes from outside: accept only a valid number naming an open memory file
    // large enough for the block, never whatever else the number may refer to.
    if (!d::ParseDescriptor(inherited, &fd)) {
      d::ErrorLine("Unable to map inherited SharedRunnerBlock (error %u)!\n", EINVAL);
      throw bw::LaunchExit(1);
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size < static_cast<off_t>(sizeof(SharedRunnerBlock))) {
      d::ErrorLine("Unable to map inherited SharedRunnerBlock (error %u)!\n", EBADF);
      throw bw::LaunchExit(1);
    }
    void* p = mmap(nullptr, sizeof(SharedRunnerBlock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
      d::ErrorLine("Unable to map inherited SharedRunnerBlock (error %u)!\n",
                   static_cast<unsigned>(errno));
      throw bw::LaunchExit(1);
    }
    d::g_block = static_cast<SharedRunnerBlock*>(p);
    d::g_fd = fd;
    d::g_mapped = d::g_inherited = d::g_exportable = true;
    unsetenv(kSharedRunnerBlockVariable);
    return;
  }
  // Not close-on-exec: a game change hands the descriptor to the new process.
  const int fd = memfd_create("SharedRunnerBlock", 0);
  if (fd < 0 || ftruncate(fd, sizeof(SharedRunnerBlock)) != 0) {
    d::ErrorLine(
        "Unable to create file mapping for SharedRunnerBlock (error %u), game_change() will be "
        "unavailable\n",
        static_cast<unsigned>(errno));
    if (fd >= 0) close(fd);
  } else {
    void* p = mmap(nullptr, sizeof(SharedRunnerBlock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) {
      d::g_block = static_cast<SharedRunnerBlock*>(p);
      d::g_fd = fd;
      d::g_mapped = d::g_exportable = true;
      bw::SharedRunnerBlock_FillInitial(d::g_block);
      return;
    }
    d::ErrorLine("Unable to map SharedRunnerBlock (error %u), game_change() will be unavailable\n",
                 static_cast<unsigned>(errno));
    close(fd);
  }
  d::g_block = &d::g_private;
  bw::SharedRunnerBlock_FillInitial(d::g_block);
}

void SharedRunnerBlock_Export() {
  namespace d = bw::shared_block_detail;
  if (!d::g_exportable) return;
  char text[32];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(d::g_fd));
  setenv(kSharedRunnerBlockVariable, text, 1);
}

void SharedRunnerBlock_ClearEnvironment() { unsetenv(kSharedRunnerBlockVariable); }

void GameChange_PrepareRelaunch() {
  bw::RunnerSwitches& s = bw::Switches();
  if (s.exitPath.empty()) return;
  bw::Error_ClearAborting();
  // Quoted so that any path, one holding blanks or quotes too, reads back whole.
  const std::string line = "-game " + bw::CommandLine_Quote(s.exitPath);
  bw::Launch_SetCommandLine(line.c_str());
  s.exitPath.clear();
  bw::Launch_SetRelaunch(true);
  bw::Folders_ResetCached();
}
