/*
 * Finds the executable, the game's folder and the save area, and unpacks files whose names hold
 * '@' into sub-folders. The save prefix is built from the game's name on the first request that
 * succeeds, then kept, so the name has to be set before that request. A later name has no effect
 * on the prefix until the reset clears both. The file move shares none of this state.
 */
#include "runner/base/runner_folders.h"

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "runner/io/save_folder_name.h"
#include "runner/base/command_line.h"
#include "runner/base/consoles.h"

namespace bw {
namespace {
std::string g_savePrefix;
std::string g_gameName;
}  // namespace

const std::string& Program_GetPath() {
  static const std::string path = [] {
    char exe[1024];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure gives an empty path, which is then kept for the whole run.
    return n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
  }();
  return path;
}

std::string Bundle_GetFolder() {
  if (g_pGameFileName == nullptr) return "/";
  const std::string game = g_pGameFileName;
  size_t cut = game.rfind('/');
  if (cut == std::string::npos) cut = game.rfind('\\');
  // "/games/a/data.bin" gives "/games/a/", while a bare "data.bin" gives "/".
  return (cut == std::string::npos ? std::string() : game.substr(0, cut)) + "/";
}

void Base_SaveSetGameName(const char* name) { g_gameName = name ? name : ""; }

std::string Save_GetAreaPrefix() {
  if (!g_savePrefix.empty() || g_gameName.empty()) return g_savePrefix;
  std::string base;
  // A relative XDG_DATA_HOME is passed over and HOME is tried instead.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != 0) {
    base = std::string(home) + "/.local/share";
  } else {
    // Nothing is cached here, so a later call looks at the environment again.
    return g_savePrefix;
  }
  g_savePrefix = base + "/" + Io_SaveFolderName(g_gameName) + "/";
  Base_ConsoleStartupLog()->Output("SavePrePend = %s\n", g_savePrefix.c_str());
  return g_savePrefix;
}

void Base_FoldersResetCached() {
  g_savePrefix.clear();
  g_gameName.clear();
}

void Base_AtFilesMove(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  // The names are gathered first, so the folder is not changed by renames while it is still being
  // read.
  std::vector<std::string> names;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.empty() || name[0] == '.' || name.find('@') == std::string::npos) continue;
    names.push_back(name);
  }
  closedir(dir);
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (const std::string& name : names) {
    const std::string from = prefix + name;
    struct stat st;
    // Read-only files, folders and anything not a plain file stay where they are.
    if (lstat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0) continue;
    // A part named "." or ".." would lead the file out of the folder: such names stay put.
    bool escapes = false;
    size_t start = 0;
    for (size_t at = name.find('@');; at = name.find('@', start)) {
      const std::string part = name.substr(start, at == std::string::npos ? std::string::npos : at - start);
      escapes = escapes || part == "." || part == "..";
      if (at == std::string::npos) break;
      start = at + 1;
    }
    if (escapes) continue;
    std::string relative = name;
    for (size_t at = relative.find('@'); at != std::string::npos; at = relative.find('@', at + 1)) {
      mkdir((prefix + relative.substr(0, at)).c_str(), 0777);
      relative[at] = '/';
    }
    rename(from.c_str(), (prefix + relative).c_str());
  }
}

}  // namespace bw
