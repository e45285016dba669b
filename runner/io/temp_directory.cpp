#include "runner/io/temp_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "runner/io/file_sandbox.h"
#include "runner/io/folder_paths.h"
#include "runner/value/builtin_variable_state.h"
#include "runner/value/runtime_hooks.h"

namespace bw::temp_directory_detail {

constexpr size_t kMaxFolder = 260;

std::string TempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  std::string root = tmp && *tmp ? tmp : "/tmp/";
  if (root.back() != '/') root += '/';
  return root;
}

void AllowEverywhere(const std::string& folder) {
  PathList_Add(AllowedReadPaths, folder.c_str(), 1);
  PathList_Add(AllowedWritePaths, folder.c_str(), 1);
}

}  // namespace bw::temp_directory_detail

namespace tdd = bw::temp_directory_detail;

void TempDirectory_Create() {
  const std::string root = tdd::TempRoot();
  const std::string& project = bw::g_gameVars.projectName;
  const std::string name = project.empty() ? "Brasswick" : project;
  long long stamp = static_cast<long long>(std::time(nullptr));
  for (;;) {
    const std::string folder = root + name + "." + std::to_string(stamp) + "/";
    if (folder.size() > tdd::kMaxFolder) return;
    if (mkdir(folder.c_str(), 0700) == 0) {
      bw::g_gameVars.tempDirectory = folder;
      tdd::AllowEverywhere(folder);
      return;
    }
    if (errno != EEXIST) {
      bw::MainConsole_Printf("Unable to create temporary directory %s (%u)\n", folder.c_str(),
                             static_cast<unsigned>(errno));
      return;
    }
    ++stamp;
  }
}

const char* TempDirectory_Get() {
  return bw::g_gameVars.tempDirectory.empty() ? nullptr : bw::g_gameVars.tempDirectory.c_str();
}

void TempDirectory_Delete() {
  if (bw::g_gameVars.tempDirectory.empty()) return;
  Directory_DeleteRecursive(bw::g_gameVars.tempDirectory.c_str());
  bw::g_gameVars.tempDirectory.clear();
}

const char* CacheDirectory_Get() {
  if (!bw::g_gameVars.cacheDirectory.empty()) return bw::g_gameVars.cacheDirectory.c_str();
  const std::string& project = bw::g_gameVars.projectName;
  if (project.empty()) return nullptr;
  const std::string folder = tdd::TempRoot() + project + "/";
  if (folder.size() > tdd::kMaxFolder) return nullptr;
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    bw::MainConsole_Printf("Unable to create cache directory %s (%u)\n", folder.c_str(),
                           static_cast<unsigned>(errno));
    return nullptr;
  }
  tdd::AllowEverywhere(folder);
  bw::g_gameVars.cacheDirectory = folder;
  return bw::g_gameVars.cacheDirectory.c_str();
}

char* Process_GetWorkingDirectory() {
  char* cwd = getcwd(nullptr, 0);
  return cwd ? cwd : strdup("");
}
