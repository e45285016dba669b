#pragma once
// Folder and path routines on UTF-8 texts, as the file built-ins and the sandbox use them:
// `\` and `/` both separate folders.

namespace bw {
// Whether the path names a folder, or a plain file.
bool Directory_Exists(const char* path);
bool File_IsPlainFile(const char* path);
// Makes one folder; makes every missing folder along the path (true when it exists after).
bool Directory_CreateOne(const char* path);
bool Directory_CreatePath(const char* path);
// Removes the folder and everything in it; links inside are removed as links.
bool Directory_DeleteRecursive(const char* path);
// 0 when renamed, -1 otherwise.
int File_Rename(const char* oldPath, const char* newPath);
// The drive ("C:"), the file name after the last separator, the extension from the last dot;
// each a new text to free with std::free, empty when there is none.
char* Path_GetDrive(const char* path);
char* Path_GetFileName(const char* path);
char* Path_GetExtension(const char* path);
}  // namespace bw
