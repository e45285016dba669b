#include "runner/main/game_change.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/sdl_window.h"
#include "runner/audio/engine/audio_interface.h"
#include "runner/debug/windows/debug_overlay.h"
#include "runner/ds/ds_tables.h"
#include "runner/debug/windows/debug_view_model.h"
#include "runner/graphics/graphics_device.h"
#include "runner/io/buffer_table.h"
#include "runner/io/platform_support.h"
#include "runner/io/save_folder_lock.h"
#include "runner/base/command_line.h"
#include "runner/base/runner_folders.h"
#include "runner/base/shared_runner_block.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/memory/launch_exit.h"
#include "runner/value/memory/runtime_hooks.h"

extern char** environ;

namespace bw {
namespace {

bool g_counted = false;

std::atomic_ref<int32_t> Counter(SharedRunnerBlock* block) {
  return std::atomic_ref<int32_t>(block->handoverCounter);
}

}  // namespace

bool Main_GameChangeStart(const char* program, const char* workingFolder, const char* parameters,
                      pid_t* pid) {
  SharedRunnerBlock* block = Base_SharedRunnerBlockGet();
  if (block == nullptr) return false;
  SharedRunnerBlock_Export();
  const int32_t before = Counter(block).load();

  // Split as the new runner reads its command line, so quoted arguments arrive whole.
  std::vector<std::string> args = Base_CommandLineSplit(parameters);
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (workingFolder != nullptr && workingFolder[0] != 0) {
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder);
  }
  pid_t child = -1;
  const int rc = posix_spawn(&child, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "CreateProcess() failed with error code: 0x%x\n",
                  static_cast<unsigned>(rc));
    Value_ErrorConsoleWrite(text);
    SharedRunnerBlock_ClearEnvironment();
    return false;
  }
  // The variable was only for the child.
  SharedRunnerBlock_ClearEnvironment();
  block->launchedThreadId = static_cast<uint32_t>(child);
  if (pid != nullptr) *pid = child;
  // Wait for the new window, sleeping between looks; a child that ends first ends the wait.
  while (Counter(block).load() == before) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return false;
    Platform_SleepMicroseconds(2000, false);
  }
  return true;
}

void Main_GameChangeShutDown() {
  Audio_Quit();
  DebugOverlay_Shutdown();
  GR_Shutdown();
  Buffer_DeleteAll();
  // The debug views name the old game's variables and scripts.
  Debug_OverlayClearViews();
  // The collector thread's work finished and its reference drops returned before the containers go.
  if (Value_GCThreadStarted()) Value_GCWaitForThread();
  GC_ProcessDecrefList();
  Ds_FreeAll();
  GC_CollectAll();
  GC_DropRuntimeRoots();
  GC_Flush();
}

void Main_GameChangeNoteFirstPresent() {
  if (g_counted || !Base_SharedRunnerBlockInherited()) return;
  g_counted = true;
  // The handed-over window was opened hidden; the first frame is ready now.
  PlatformWindow_Show();
  Counter(Base_SharedRunnerBlockGet()).fetch_add(1);
}

}  // namespace bw

void bw::Runner_GameChange(const char* executable, const char* parameters, const char* workingFolder) {
  if (executable == nullptr) return;
  std::string program = executable;
  std::string folder = workingFolder ? workingFolder : "";
  if (program.empty()) {
    program = bw::Program_GetPath();
    if (program.empty() || program.size() >= 1023) return;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return;
    // The given text continues the current folder's path.
    std::string base = cwd;
    if (!folder.empty() && folder[0] != '/' && folder[0] != '\\') base += '/';
    folder = base + folder;
    bw::Value_MainConsolePrintf("Setting workingdir to %s\n", folder.c_str());
  }
  // The new runner may be this same game: it finds the save folder free.
  bw::Io_SaveFolderRelease();
  if (!bw::Main_GameChangeStart(program.c_str(), folder.c_str(), parameters ? parameters : "", nullptr)) {
    bw::Io_SaveFolderTake();
    return;
  }
  // The new runner has the window: this one shuts its services down and ends.
  bw::Main_GameChangeShutDown();
  throw bw::LaunchExit(0);
}
