// Minimal real definitions of entry points owned elsewhere (see seams_io_files.h).
#include "runner/io/seams_io_files.h"

#include "runner/io/seams_io_buffers.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>


#include "platform/host_file.h"

// Owner: runner frame. Until the consoles exist, debug lines go to standard error.
void Console_DebugPrintf(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::fputs(text, stderr);
}

// Owner: Windows folder and path support.
bool Directory_Exists(const char* path) { return path && bw::host::IsDirectory(path); }

bool File_IsPlainFile(const char* path) { return path && bw::host::IsPlainFile(path); }

bool Directory_CreateOne(const char* path) {
  int error = 0;
  return path && *path && bw::host::MakeDirectory(path, &error);
}

bool Directory_CreatePath(const char* path) {
  if (!path || !*path) return false;
  if (bw::host::IsDirectory(path)) return true;
  std::string text = path;
  while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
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

bool Directory_DeleteRecursive(const char* path) {
  // Links inside the folder are removed as links: a save-area folder never leads the removal
  // to files outside it.
  return path && *path && bw::host::RemoveTree(path);
}

int File_Rename(const char* oldPath, const char* newPath) {
  if (!oldPath || !newPath) return -1;
  return bw::host::RenamePath(oldPath, newPath) ? 0 : -1;
}

static char* seams_io_files_copy(const char* begin, size_t length) {
  auto* out = static_cast<char*>(std::malloc(length + 1));
  std::memcpy(out, begin, length);
  out[length] = 0;
  return out;
}

char* Path_GetDrive(const char* path) {
  // A drive is a letter and a colon at the start, as the Windows path splitting finds it.
  if (path && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
      path[1] == ':')
    return seams_io_files_copy(path, 2);
  return seams_io_files_copy("", 0);
}

char* Path_GetFileName(const char* path) {
  if (!path) return seams_io_files_copy("", 0);
  const char* start = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') start = p + 1;
  return seams_io_files_copy(start, std::strlen(start));
}

char* Path_GetExtension(const char* path) {
  if (!path) return seams_io_files_copy("", 0);
  const char* dot = std::strrchr(path, '.');
  if (!dot) return seams_io_files_copy("", 0);
  return seams_io_files_copy(dot, std::strlen(dot));
}

// Owner: core built-ins (data structures): a grid table just large enough for load_csv.
namespace bw {
namespace seams_io_files_grid {
struct Grid {
  int32_t width, height;
  std::vector<std::string> cells;
  std::vector<bool> isText;
};
std::vector<std::unique_ptr<Grid>> g_grids;
}  // namespace seams_io_files_grid

int32_t DsGrid_Create(int32_t width, int32_t height) {
  using seams_io_files_grid::Grid;
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  seams_io_files_grid::g_grids.push_back(std::unique_ptr<Grid>(
      new Grid{width, height, std::vector<std::string>(n), std::vector<bool>(n)}));
  return static_cast<int32_t>(seams_io_files_grid::g_grids.size() - 1);
}

void DsGrid_SetString(int32_t grid, int32_t x, int32_t y, const char* text) {
  auto& grids = seams_io_files_grid::g_grids;
  if (grid < 0 || grid >= static_cast<int32_t>(grids.size())) return;
  seams_io_files_grid::Grid* g = grids[static_cast<size_t>(grid)].get();
  if (x < 0 || y < 0 || x >= g->width || y >= g->height) return;
  size_t i = static_cast<size_t>(y) * static_cast<size_t>(g->width) + static_cast<size_t>(x);
  g->cells[i] = text ? text : "";
  g->isText[i] = true;
}

const char* DsGrid_GetString(int32_t grid, int32_t x, int32_t y) {
  auto& grids = seams_io_files_grid::g_grids;
  if (grid < 0 || grid >= static_cast<int32_t>(grids.size())) return nullptr;
  seams_io_files_grid::Grid* g = grids[static_cast<size_t>(grid)].get();
  if (x < 0 || y < 0 || x >= g->width || y >= g->height) return nullptr;
  size_t i = static_cast<size_t>(y) * static_cast<size_t>(g->width) + static_cast<size_t>(x);
  return g->isText[i] ? g->cells[i].c_str() : nullptr;
}
}  // namespace bw

// Owner: core built-ins. ds_map and ds_list handles are live while their table slot holds one;
// the other data structures have no tables yet; other runtime handles are taken as valid for
// non-negative indexes.
bool Handle_IsValid(uint32_t typeCode, int32_t index) {
  uint32_t family = typeCode >> 24;
  if (typeCode == 0x2000002u) return DsMap_Get(index) != nullptr;
  if (typeCode == 0x2000001u) return DsList_Get(index) != nullptr;
  if (family == 0x02) return false;
  return index >= 0;
}

