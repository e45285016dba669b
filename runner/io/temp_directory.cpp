#include "runner/io/temp_directory.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "runner/io/file_sandbox.h"
#include "runner/io/folder_paths.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

constexpr size_t kMaxFolder = 260;

std::string TempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  std::string root = tmp && *tmp ? tmp : "/tmp/";
  if (root.back() != '/') root += '/';
  return root;
}

// The per-run folders live in the user's runtime folder, which the system empties at log-out,
// when there is one; else with the cache in the temporary folder.
std::string RunRoot() {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  struct stat st;
  if (run == nullptr || run[0] != '/' || stat(run, &st) != 0 || !S_ISDIR(st.st_mode) || access(run, W_OK | X_OK) != 0)
    return TempRoot();
  std::string root = run;
  if (root.back() != '/') root += '/';
  return root;
}

// The process that made a per-run folder "<name>.<stamp>.<pid>" of this game, or 0 when the name
// is not one.
pid_t OwnerOf(const std::string& entry, const std::string& name) {
  if (entry.size() <= name.size() + 1 || entry.compare(0, name.size() + 1, name + ".") != 0) return 0;
  const std::string rest = entry.substr(name.size() + 1);
  const size_t dot = rest.find('.');
  if (dot == 0 || dot == std::string::npos || dot + 1 == rest.size()) return 0;
  for (size_t i = 0; i < rest.size(); ++i)
    if (i != dot && (rest[i] < '0' || rest[i] > '9')) return 0;
  const std::string pid = rest.substr(dot + 1);
  return pid.size() > 9 ? 0 : static_cast<pid_t>(std::stol(pid));
}

// The per-run folders of this game in `root` that earlier runs of this user left behind when
// they were ended before their shutdown (a kill, a crash): each is removed once the process
// named in it is gone. A folder of another user, of a process that runs, or under a name of
// another kind is left alone.
void RemoveLeftovers(const std::string& root, const std::string& name) {
  DIR* dir = opendir(root.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> gone;
  while (const dirent* e = readdir(dir)) {
    const pid_t owner = OwnerOf(e->d_name, name);
    if (owner <= 0 || owner == getpid()) continue;
    const std::string folder = root + e->d_name;
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) continue;
    if (kill(owner, 0) == 0 || errno != ESRCH) continue;
    gone.push_back(folder + "/");
  }
  closedir(dir);
  for (const std::string& folder : gone) Directory_DeleteRecursive(folder.c_str());
}

void AllowEverywhere(const std::string& folder) {
  PathList_Add(AllowedReadPaths, folder.c_str(), 1);
  PathList_Add(AllowedWritePaths, folder.c_str(), 1);
}

}  // namespace
}  // namespace bw

void bw::TempDirectory_Create() {
  const std::string root = bw::RunRoot();
  const std::string& project = bw::g_gameVars.projectName;
  const std::string name = project.empty() ? "Brasswick" : project;
  bw::RemoveLeftovers(root, name);
  long long stamp = static_cast<long long>(std::time(nullptr));
  // The process is named in the folder's name, so that a later run can tell whether it still runs.
  const std::string owner = "." + std::to_string(getpid());
  for (;;) {
    const std::string folder = root + name + "." + std::to_string(stamp) + owner + "/";
    if (folder.size() > bw::kMaxFolder) return;
    if (mkdir(folder.c_str(), 0700) == 0) {
      bw::g_gameVars.tempDirectory = folder;
      bw::AllowEverywhere(folder);
      return;
    }
    if (errno != EEXIST) {
      bw::Value_MainConsolePrintf("Unable to create temporary directory %s (%u)\n", folder.c_str(),
                             static_cast<unsigned>(errno));
      return;
    }
    ++stamp;
  }
}

const char* bw::TempDirectory_Get() {
  return bw::g_gameVars.tempDirectory.empty() ? nullptr : bw::g_gameVars.tempDirectory.c_str();
}

void bw::TempDirectory_Delete() {
  if (bw::g_gameVars.tempDirectory.empty()) return;
  Directory_DeleteRecursive(bw::g_gameVars.tempDirectory.c_str());
  bw::g_gameVars.tempDirectory.clear();
}

const char* bw::CacheDirectory_Get() {
  if (!bw::g_gameVars.cacheDirectory.empty()) return bw::g_gameVars.cacheDirectory.c_str();
  const std::string& project = bw::g_gameVars.projectName;
  if (project.empty()) return nullptr;
  const std::string folder = bw::TempRoot() + project + "/";
  if (folder.size() > bw::kMaxFolder) return nullptr;
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    bw::Value_MainConsolePrintf("Unable to create cache directory %s (%u)\n", folder.c_str(),
                           static_cast<unsigned>(errno));
    return nullptr;
  }
  bw::AllowEverywhere(folder);
  bw::g_gameVars.cacheDirectory = folder;
  return bw::g_gameVars.cacheDirectory.c_str();
}

char* bw::Process_GetWorkingDirectory() {
  char* cwd = getcwd(nullptr, 0);
  return cwd ? cwd : strdup("");
}
