#pragma once
// Runs a piece of a test as an unprivileged user, for the cases a root test process cannot see:
// root opens a file of mode 000 as if it were readable. The body runs in a forked child that has
// taken the user and group of "nobody"; its return value is the child's exit status. The folders
// the body must reach are opened up to that user first (`OpenUpTo`).

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace bw::test {

// The exit status that says the child could not become unprivileged.
inline constexpr int kNoUnprivilegedUser = 125;

// Whether there is an unprivileged user to run as (and we may become it).
inline bool CanRunUnprivileged() { return geteuid() == 0 && getpwnam("nobody") != nullptr; }

// Every folder from `folder` down through the tree under it (and each one above it) can be
// entered, and those under it written, by any user.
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

// The body's result as the unprivileged user, or kNoUnprivilegedUser.
inline int RunUnprivileged(const std::function<int()>& body) {
  const passwd* user = getpwnam("nobody");
  if (user == nullptr) return kNoUnprivilegedUser;
  const uid_t uid = user->pw_uid;
  const gid_t gid = user->pw_gid;
  const pid_t child = ::fork();
  if (child < 0) return kNoUnprivilegedUser;
  if (child == 0) {
    if (::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(kNoUnprivilegedUser);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace bw::test
