#pragma once
// Host file system access for the runner's file layer.
//
// Assumes: paths are UTF-8 with '/' as the separator (callers turn '\' into '/' first); the host
// file system is case-sensitive. Cannot: open files of 2 GiB or more (sizes are 32-bit in the
// file layer above), or tell a device from a file beyond "not a regular file".
//
// Whole-file writes go to a temporary file in the same folder that is flushed to disk and then
// renamed over the target, so a crash or a full disk never leaves a half-written file under the
// target's name. Temporaries that an interrupted write left behind are removed by the next write
// of the same target.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bw::host {

// Reads a whole regular file. The block has one NUL byte after the data (not counted in
// *size) and is released with std::free. Null when the file cannot be read or is too large, and,
// without waiting, for anything but a regular file: a FIFO or a device never holds the reader.
uint8_t* ReadWholeFile(const std::string& path, int32_t* size);

// Maps a whole regular file privately, for reading and patching in place: its pages come
// straight from the file cache, and a write copies only the page it touches (the file never
// changes). One zero byte follows the data, as with ReadWholeFile. Release with UnmapFile and the
// same size. Null when the file cannot be mapped or is too large, and, without waiting, for
// anything but a regular file.
uint8_t* MapFileCopyOnWrite(const std::string& path, int32_t* size);
void UnmapFile(uint8_t* data, int32_t size);
// Enters the pages of a range of a mapping from MapFileCopyOnWrite into the page table ahead of a
// reader that walks the whole range: one read fault for each 64 KiB of it, each of which enters
// the cached pages around it, rather than the walk's faults one by one. Advice only: what the
// mapping reads stays the same, nothing is copied, and a page the system leaves out is entered
// at its first touch.
void MapInPages(const uint8_t* data, size_t length);
// Takes the pages of a range of a mapping from MapFileCopyOnWrite out of the page table, for a
// range that has only been read since it was mapped: the next read enters them again from the file
// cache, so what the range reads stays the same while the process no longer holds it. A page
// written in the range would read the file's bytes again, so a patched range must never be
// passed. Advice only: nothing happens where the system offers no such call.
void DropReadPages(const uint8_t* data, size_t length);

// Writes the bytes to a temporary sibling ("<name>.tmp-XXXXXX", locked while it is written),
// flushes it, renames it over the path and flushes the folder. Stale temporaries of the same
// target go first. False on any failure (open, short write, flush or rename); the target is then
// left as it was.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

bool IsReadableFile(const std::string& path);   // a regular file that opens for reading
bool IsDirectory(const std::string& path);
bool IsPlainFile(const std::string& path);      // exists and is a regular file

// Creates one folder; on failure returns false with the errno in *error.
bool MakeDirectory(const std::string& path, int* error);
bool RemoveFile(const std::string& path);
bool RenamePath(const std::string& from, const std::string& to);
// Removes a folder with everything in it, depth first, the folder itself last. Symbolic links are
// never followed: a link inside the folder, or in place of the folder itself, is removed as a
// link and what it points at stays untouched. The first failure stops the removal and leaves the
// rest in place.
bool RemoveTree(const std::string& path);

// Attribute bits: read-only 1 (not writable by us, or bearing no write right for anyone), hidden 2
// (dot-name), folder 16, archive 32 (regular file). -1 when the path does not exist.
int FileAttributes(const std::string& path);

struct DirEntry {
  std::string name;
  bool isDirectory;
};
// Lists a folder's entries ("." and ".." excluded), sorted by name. False when the folder
// cannot be opened.
bool ListDirectory(const std::string& path, std::vector<DirEntry>& out);

// The process's current folder, ending in '/'. Empty when it cannot be read.
std::string CurrentDirectory();

// The path with every symbolic link of its longest existing leading part resolved; the parts
// that do not exist yet are appended unchanged. Used to check that a path stays inside a folder.
std::string CanonicalPath(const std::string& path);

}  // namespace bw::host
