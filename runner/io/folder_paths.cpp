// Folder and path routines (see folder_paths.h).
#include "runner/io/folder_paths.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host_file.h"
#include "runner/value/memory/runtime_hooks.h"

bool bw::Directory_Exists(const char* path) { return path && bw::host::IsDirectory(path); }

bool bw::File_IsPlainFile(const char* path) { return path && bw::host::IsPlainFile(path); }

bool bw::Directory_CreateOne(const char* path) {
  int error = 0;
  return path && *path && bw::host::MakeDirectory(path, &error);
}

// Works from the top down by recursing on the parent: /a/b/c makes /a, then /a/b, then itself. The
// recursion ends at the first folder that exists, and a parent that cannot be made stops the whole
// call.
bool bw::Directory_CreatePath(const char* path) {
  if (!path || !*path) return false;
  if (bw::host::IsDirectory(path)) return true;
  std::string text = path;
  while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  // A cut at 0 leaves only the root as parent and no cut means a single relative name; neither has
  // a parent to make.
  size_t cut = text.find_last_of("/\\");
  if (cut != std::string::npos && cut > 0) {
    if (!Directory_CreatePath(text.substr(0, cut).c_str())) return false;
  }
  if (bw::host::IsDirectory(text)) return true;
  int error = 0;
  if (bw::host::MakeDirectory(text, &error)) return true;
  if (bw::host::IsDirectory(text)) return true;  // made meanwhile by another thread
  Console_DebugPrintf("Error creating directory %s (error code %u)\n", path,
                           static_cast<unsigned>(error));
  return false;
}

bool bw::Directory_DeleteRecursive(const char* path) {
  // Links inside the folder are removed as links: a save-area folder never leads the removal
  // to files outside it.
  return path && *path && bw::host::RemoveTree(path);
}

int bw::File_Rename(const char* oldPath, const char* newPath) {
  if (!oldPath || !newPath) return -1;
  return bw::host::RenamePath(oldPath, newPath) ? 0 : -1;
}

// Allocates even for an empty text, so callers can free every result alike. The extra byte holds
// the NUL.
static char* folder_paths_copy(const char* begin, size_t length) {
  auto* out = static_cast<char*>(std::malloc(length + 1));
  std::memcpy(out, begin, length);
  out[length] = 0;
  return out;
}

// "C:\x" gives "C:". On an empty text the letter test fails first, so path[1] is not read.
char* bw::Path_GetDrive(const char* path) {
  // A drive is a letter and a colon at the start, as the Windows path splitting finds it.
  if (path && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
      path[1] == ':')
    return folder_paths_copy(path, 2);
  return folder_paths_copy("", 0);
}

char* bw::Path_GetFileName(const char* path) {
  if (!path) return folder_paths_copy("", 0);
  // Moves past each separator in turn and ends after the last one: "a/b\c.txt" gives "c.txt", and
  // "a/" gives an empty text.
  const char* start = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') start = p + 1;
  return folder_paths_copy(start, std::strlen(start));
}

// The dot belongs to the result, so "a.tar.gz" gives ".gz".
char* bw::Path_GetExtension(const char* path) {
  if (!path) return folder_paths_copy("", 0);
  const char* dot = std::strrchr(path, '.');
  if (!dot) return folder_paths_copy("", 0);
  return folder_paths_copy(dot, std::strlen(dot));
}
