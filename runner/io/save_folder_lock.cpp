#include "runner/io/save_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runner/io/file_sandbox.h"
#include "runner/io/folder_paths.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
int g_folder = -1;  // the open folder whose lock this process holds
struct stat g_locked {};  // which folder that is
bool g_tried = false;  // a take was asked for
SaveFolderHold g_hold = SaveFolderHold::kNone;
}  // namespace

SaveFolderHold Io_SaveFolderTake() {
  Io_SaveFolderRelease();
  g_tried = true;
  const std::string& folder = Io_FileSandboxSaveFolder();
  if (folder.empty()) return g_hold;
  Directory_CreatePath(folder.c_str());
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return g_hold;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    fstat(fd, &g_locked);
    g_folder = fd;
    g_hold = SaveFolderHold::kOwned;
    return g_hold;
  }
  const int error = errno;
  close(fd);
  if (error == EWOULDBLOCK) {
    g_hold = SaveFolderHold::kElsewhere;
    Value_MainConsolePrintf("The save folder %s is in use by another copy of the game: this one writes nothing there\n",
                       folder.c_str());
  } else {
    g_hold = SaveFolderHold::kOwned;
    Value_MainConsolePrintf("The save folder %s cannot be locked (%s): another copy of the game would not be told\n",
                       folder.c_str(), std::strerror(error));
  }
  return g_hold;
}

SaveFolderHold Io_SaveFolderHold() { return g_hold; }

SaveFolderHold Io_SaveFolderConfirm() {
  if (g_hold == SaveFolderHold::kOwned && g_folder >= 0) {
    // The lock is on the folder that was open when it was taken, and holds while it stays open.
    // The path may name another folder since (that one removed, and made again by a save of this
    // copy or by another copy, which then locks the new one): the folder the path names now is
    // the one the game writes in, so it is taken, or found held elsewhere, before any write.
    const std::string& folder = Io_FileSandboxSaveFolder();
    struct stat now;
    if (!folder.empty() && stat(folder.c_str(), &now) == 0 && now.st_dev == g_locked.st_dev &&
        now.st_ino == g_locked.st_ino)
      return g_hold;
    return Io_SaveFolderTake();
  }
  // A take that found no folder to lock is tried again once there is one.
  if (g_tried && g_hold == SaveFolderHold::kNone && !Io_FileSandboxSaveFolder().empty()) return Io_SaveFolderTake();
  return g_hold;
}

void Io_SaveFolderRelease() {
  if (g_folder >= 0) close(g_folder);
  g_folder = -1;
  g_tried = false;
  g_hold = SaveFolderHold::kNone;
}

}  // namespace bw
