#pragma once
// Entry points this folder calls that other parts of the runner own. Each has a minimal real
// definition in seams_io_files.cpp until its owner's definition arrives.

#include <cstdint>

// Owner: value runtime. Writes a printf-style line to the debug console.
void Console_DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Owner: Windows folder and path support (runner/io). Folder and path routines on UTF-8 texts.
bool Directory_Exists(const char* path);
bool File_IsPlainFile(const char* path);
bool Directory_CreateOne(const char* path);
bool Directory_CreatePath(const char* path);
bool Directory_DeleteRecursive(const char* path);
int File_Rename(const char* oldPath, const char* newPath);
char* Path_GetDrive(const char* path);      // new text, std::free
char* Path_GetFileName(const char* path);   // new text, std::free
char* Path_GetExtension(const char* path);  // new text, std::free
