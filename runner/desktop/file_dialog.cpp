/*
 * Starts an external chooser as a child process, collects the path it prints through a pipe and
 * hands that path back. Runner_AskForGameFile supplies fixed arguments and the static string its
 * result points into; Desktop_FileDialogRun spawns, reads and reaps, blocking the calling thread
 * until the child has ended.
 */
#include "runner/desktop/file_dialog.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "runner/value/memory/runtime_hooks.h"

extern char** environ;

const char* bw::Runner_AskForGameFile() {
  static std::string chosen;
  chosen.clear();
  if (!bw::Desktop_FileDialogRun({"--file-selection", "--title=Open", "--file-filter=All Files (*.*) | *"}, &chosen))
    return nullptr;
  return chosen.c_str();
}

namespace bw {

bool Desktop_FileDialogRun(const std::vector<std::string>& arguments, std::string* path) {
  // An argument list, no shell: texts from outside stay single arguments.
  char program[] = "zenity";
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv = {program};
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before the read loop: while it stays open, read never
  // reports end of file and the loop would hang.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    Value_ErrorConsoleWrite("No file dialog is available (zenity is not installed): no file was chosen\n");
    return false;
  }
  std::string chosen;
  char buffer[1024];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) chosen.append(buffer, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  // Reaping comes after the pipe is drained, so a child with much output can't block on a full
  // pipe while the parent waits.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  while (!chosen.empty() && (chosen.back() == '\n' || chosen.back() == '\r')) chosen.pop_back();
  // On cancel or failure *path is left untouched.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || chosen.empty()) return false;
  *path = chosen;
  return true;
}

}  // namespace bw
