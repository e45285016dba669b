#pragma once
// Runs a piece of a test as an ordinary user. The superuser reads and writes any file whatever its
// mode, so a test of what a player's unreadable or read-only file does to the program must give
// that right up: the piece runs in a forked child, which under the superuser first takes the user
// and group of "nobody" (65534 where the system names none); the folders the piece must reach are
// opened up to that user first (`OpenUpTo`). The piece answers 0 when all went as it expected,
// else a code of its own; a child that could not drop its rights answers kNoUnprivilegedUser, one
// that died -1.

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace bw::test {

inline constexpr int kNoUnprivilegedUser = 125;

inline bool RunsAsSuperuser() { return geteuid() == 0; }

// Every folder from `folder` down through the tree under it can be entered and written by any
// user, and each folder above it passed through.
inline void OpenUpTo(const std::filesystem::path& folder) {
  ::chmod(folder.c_str(), 0777);
  // The folders above only gain the right to be passed through; their other bits stay.
  for (std::filesystem::path p = folder.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
    struct stat st;
    if (::stat(p.c_str(), &st) == 0) ::chmod(p.c_str(), (st.st_mode & 07777) | S_IXGRP | S_IXOTH);
  }
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0777);
}

inline int RunUnprivileged(const std::function<int()>& piece) {
  uid_t uid = 65534;
  gid_t gid = 65534;
  if (const passwd* user = getpwnam("nobody")) {
    uid = user->pw_uid;
    gid = user->pw_gid;
  }
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (RunsAsSuperuser() && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
      _exit(kNoUnprivilegedUser);
    const int code = piece();
    std::fflush(nullptr);
    _exit(code);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace bw::test
