#pragma once
// Entry points this folder calls that other parts of the runner own. Each has a minimal real
// definition in seams_io_files.cpp until its owner's definition arrives.

#include <cstdint>

#include "runner/value/rvalue.h"

// Owner: runner frame. Writes a printf-style line to the debug console.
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


namespace bw {
// Owner: core built-ins (data structures). A new ds_grid of strings-or-reals; cells start as the
// real 0. SetString stores a copy of the text in a cell inside the grid.
int32_t DsGrid_Create(int32_t width, int32_t height);
void DsGrid_SetString(int32_t grid, int32_t x, int32_t y, const char* text);
// Test access to the minimal grid table; null text for a real cell or a bad index.
const char* DsGrid_GetString(int32_t grid, int32_t x, int32_t y);
}  // namespace bw

// Owner: core built-ins. Whether a handle of the type names a live thing.
bool Handle_IsValid(uint32_t typeCode, int32_t index);
