#pragma once
// Folder and path routines on UTF-8 texts, as the file built-ins and the sandbox use them:
// `\` and `/` both separate folders.

namespace bw {
// Whether the path names a folder, or a plain file.
bool Io_DirectoryExists(const char* path);
bool Io_FileIsPlainFile(const char* path);
// Makes one folder; makes every missing folder along the path (true when it exists after).
bool Io_DirectoryCreateOne(const char* path);
bool Io_DirectoryCreatePath(const char* path);
// Removes the folder and everything in it; links inside are removed as links.
bool Io_DirectoryDeleteRecursive(const char* path);
// 0 when renamed, -1 otherwise.
int Io_FileRename(const char* oldPath, const char* newPath);
// The drive ("C:"), the file name after the last separator, the extension from the last dot;
// each a new text to free with std::free, empty when there is none.
char* Io_PathGetDrive(const char* path);
char* Io_PathGetFileName(const char* path);
char* Io_PathGetExtension(const char* path);
}  // namespace bw
