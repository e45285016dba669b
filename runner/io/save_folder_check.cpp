#include "runner/io/save_folder_check.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "runner/io/file_sandbox.h"

namespace bw {
namespace {

// The folder without its final separator; "/" stays itself.
std::string WithoutSeparator(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string Parent(const std::string& folder) {
  const size_t cut = folder.rfind('/');
  return cut == 0 || cut == std::string::npos ? std::string("/") : folder.substr(0, cut);
}

bool ReadOnlyMount(const std::string& folder) {
  struct statvfs vfs;
  return statvfs(folder.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

// The trouble with writing in `folder`, an existing folder.
SaveFolderTrouble SaveFolderCheckWriting(const std::string& folder) {
  if (ReadOnlyMount(folder)) return SaveFolderTrouble::kReadOnlyFileSystem;
  if (access(folder.c_str(), W_OK | X_OK) == 0) return SaveFolderTrouble::kNone;
  return errno == EROFS ? SaveFolderTrouble::kReadOnlyFileSystem : SaveFolderTrouble::kNoPermission;
}

}  // namespace

SaveFolderState Io_SaveFolderCheck() {
  if (Io_FileSandboxSaveFolder().empty()) return {SaveFolderTrouble::kNoFolder, ""};
  const std::string folder = WithoutSeparator(Io_FileSandboxSaveFolder());
  // The folder itself, or else the nearest folder above it that is there, in which the missing
  // ones would be made.
  for (std::string at = folder;; at = Parent(at)) {
    struct stat st;
    if (stat(at.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return {SaveFolderTrouble::kNotAFolder, at};
      return {SaveFolderCheckWriting(at), at};
    }
    if (errno == ENOTDIR) continue;  // a file higher up: found on the way there
    if (errno != ENOENT || at == "/") return {SaveFolderTrouble::kNoPermission, at};
  }
}

bool Io_SaveFolderLacksRoomFor(const char* name, uint64_t extra) {
  const std::string& folder = Io_FileSandboxSaveFolder();
  struct statvfs vfs;
  if (folder.empty() || statvfs(folder.c_str(), &vfs) != 0) return false;
  uint64_t bytes = extra;
  struct stat st;
  if (name != nullptr && stat((folder + name).c_str(), &st) == 0) bytes += static_cast<uint64_t>(st.st_size);
  return static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize < bytes;
}

}  // namespace bw
