#pragma once
// File handles that hold a whole file in memory: opening for reading loads the file (bundle
// first, then the save area), writing collects bytes, and closing a writable handle stores
// bytes [0, extent) through the save area in one piece. Nothing reaches the disk before the
// close. Opening for appending fails (null) when the save area's file of that name cannot be read
// whole or written, so that what it holds is never replaced.
//
// The position may pass the end (reading a byte at the end still moves it); writing past the
// end fills the gap with zeros. The extent is what gets stored: it starts at the loaded length
// (or the position, if larger, but never past the size) and every write extends it.

#include <cstdint>
#include <string>
#include <vector>

struct LoadSaveFile {
  std::vector<uint8_t> bytes;  // the file's content; size() is the handle's size
  int64_t position = 0;
  int64_t extent = 0;          // bytes stored at close
  bool text = false;           // the mode held 't'
  bool writable = false;       // the mode held 'w', 'a' or '+'
  std::string name;            // where a writable handle stores its bytes
};

namespace bw {
LoadSaveFile* LoadSave_fopen(const char* name, const char* mode);
// Makes a read-only handle over a copy of the bytes (file_text_open_from_string).
LoadSaveFile* Io_LoadSave_fopenMemory(const void* data, int32_t size);
bool LoadSave_fclose(LoadSaveFile* handle);
int32_t LoadSave_fread(void* destination, int32_t elementSize, int32_t count, LoadSaveFile* h);
int32_t LoadSave_fwrite(const void* source, int32_t elementSize, int32_t count, LoadSaveFile* h);
int LoadSave_fgetc(LoadSaveFile* handle);
int32_t LoadSave_fputs(LoadSaveFile* handle, const char* text);
int32_t LoadSave_ReadReal(LoadSaveFile* handle, double* value);
int64_t LoadSave_fseek(LoadSaveFile* handle, int64_t offset, int origin);
int64_t LoadSave_ftell(LoadSaveFile* handle);
bool LoadSave_feof(LoadSaveFile* handle);
bool LoadSave_IsLineEnd(LoadSaveFile* handle);

// The longest number at the start of text[0, length) after white space (sign, digits, point,
// exponent; 0x hexadecimal; INF, INFINITY, NAN in any case). Never reads past length. Returns
// the bytes consumed (0 when nothing converts, *value then 0).
int32_t Io_ParseNumberPrefix(const char* text, int32_t length, double* value);
}  // namespace bw
