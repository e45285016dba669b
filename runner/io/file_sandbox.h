#pragma once
// The file sandbox: every file name a script or the runner hands to the file system is mapped
// into one of two areas.
//   bundle     the game's own read-only files: the folder of the game data file
//   save area  a per-user folder (${XDG_DATA_HOME:-~/.local/share}/<game>/) where every write
//              ends up
// A name outside both is refused (resolves to an empty path) unless the sandbox is off or the
// name has been granted through an allowed-path list. Names are mapped on their text alone
// ('\' and '/' both separate folders, "." and ".." are folded, links are not followed), then,
// with the sandbox on, a mapped path whose real location (symbolic links resolved) leaves its
// area is refused as well.
//
// All folder texts end in '/'. The folders are set once at start-up (and on a game change) by
// the runner frame through Io_FileSandboxSetGame; the allowed-path lists only grow, and a new
// entry is complete before it becomes the head, so readers on other threads need no lock.

#include <atomic>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>

struct PathListEntry {
  PathListEntry* next;
  std::string path;
  int32_t prefix;  // 0: exactly this path; non-zero: every path that begins with it
};

using PathList = std::atomic<PathListEntry*>;

extern PathList AllowedReadPaths;   // reads from outside the bundle
extern PathList AllowedWritePaths;  // writes outside the save area

namespace bw {
void PathList_Add(PathList& list, const char* text, int32_t prefix);
bool PathList_Matches(const PathList& list, const char* path);
bool PathList_MatchesPrefix(const PathList& list, const char* path);

// Resolvers: the result goes to the caller's buffer (truncated resolved paths are refused, so a
// caller never sees a path cut short). 0 on success, -1 for a missing name (an empty result);
// a refused name gives 0 and an empty result.
int LoadSave_ResolveBundlePath(char* destination, int capacity, const char* name);
int LoadSave_ResolveSavePath(char* destination, int capacity, const char* name);

// Whole files. Blocks hold the data plus one NUL, are released with std::free, and their size
// excludes the NUL.
bool LoadSave_BundleFileExists(const char* name);
bool LoadSave_SaveFileExists(const char* name);
uint8_t* LoadSave_ReadBundleFile(const char* name, int32_t* size);
uint8_t* LoadSave_ReadSaveFile(const char* name, int32_t* size);
// The save area's file of that name when there is one, else the game's own; null in neither.
uint8_t* Io_LoadSaveReadFile(const char* name, int32_t* size);
bool LoadSave_WriteSaveFile(const char* name, const void* data, int32_t size);
bool LoadSave_DeleteSaveFile(const char* name);
}  // namespace bw

using BundleReadCallback = void (*)(uint8_t* data, int32_t size, void* context);
namespace bw {
bool LoadSave_ReadBundleFileAsync(const char* name, BundleReadCallback callback, void* context);

// A host file stream for a UTF-8 path (fopen modes), or null.
std::FILE* File_OpenUTF8(const char* path, const char* mode);
bool File_ExistsUTF8(const char* path);
uint8_t* File_ReadWhole(const char* path, int32_t* size);
void File_CreateParentDirectory(const char* path);

// Set by the runner frame at start-up and on a game change: the game's name (names the save
// folder, made safe by Io_SaveFolderName), the game data file's path as given at launch, and whether the roaming per-user
// folder is wanted (${XDG_CONFIG_HOME:-~/.config}). LOCALAPPDATA / APPDATA, when set, take the
// place of the XDG folders so that tests and hosts can point the save area anywhere.
void Io_FileSandboxSetGame(std::string_view gameName, std::string_view dataFilePath, bool roaming);
// The sandbox switch as the frame decides it (the options flag, live-wallpaper mode).
void Io_FileSandboxSetEnabled(bool on);
bool Io_FileSandboxEnabled();

const std::string& Io_FileSandboxBundleFolder();  // absolute, ends in '/'
const std::string& Io_FileSandboxLaunchFolder();  // as named at launch, may be relative or empty
const std::string& Io_FileSandboxSaveFolder();    // absolute, ends in '/'; empty without a game name

// The text-only absolute form: '\' becomes '/', a relative name is taken against base (a folder
// ending in '/'), "." and ".." steps are folded (never above the root), a final separator kept.
std::string Io_AbsolutePathForm(std::string_view name, std::string_view base);

std::string Io_ResolveBundlePath(std::string_view name);  // empty when refused
std::string Io_ResolveSavePath(std::string_view name);    // empty when refused or empty

// The path a file built-in opens: the save-area path when the file exists there, else the
// bundle path when it exists there (Io_ResolveExistingPath: else empty; Io_ResolveExistingOrSavePath:
// else the save-area path, empty when refused).
std::string Io_ResolveExistingPath(std::string_view name);
std::string Io_ResolveExistingOrSavePath(std::string_view name);

}  // namespace bw
