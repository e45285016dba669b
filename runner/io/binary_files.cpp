// Binary files by id: file_bin_* built-ins over the in-memory file handles.
#include <cstdlib>
#include <string>

#include "runner/io/file_builtins.h"
#include "runner/io/file_handles.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

constexpr int kMaxBinaryFiles = 32;  // ids 1-31; 0 is never handed out

struct BinaryFile {
  std::string name;  // the resolved path it was opened under
  int32_t mode = 0;  // 0 read, 1 write, other values read and write
  LoadSaveFile* handle = nullptr;
};

// Both arrays are indexed by id, and g_open alone decides whether an id is taken.
BinaryFile g_files[kMaxBinaryFiles];
bool g_open[kMaxBinaryFiles];

// The open entry of an id, or null after reporting "File is not opened.".
BinaryFile* OpenEntry(int32_t id, const char* error) {
  // The range test comes first, so an id from a script cannot index outside g_open. The text
  // reported is the caller's.
  if (id >= 1 && id < kMaxBinaryFiles && g_open[id]) return &g_files[id];
  Runtime_ReportErrorText(error);
  return nullptr;
}

// Drops the handle pointer without closing it, so callers that want the file closed do that first.
void Clear(int32_t id) {
  g_files[id] = BinaryFile();
  g_open[id] = false;
}

const char* ModeText(int32_t mode) { return mode == 0 ? "rb" : mode == 1 ? "wb" : "rw"; }

}  // namespace
}  // namespace bw

void bw::File_CloseAllBinaryFiles() {
  for (int id = 1; id < bw::kMaxBinaryFiles; ++id) {
    // A free slot has a null handle and is skipped.
    if (bw::g_files[id].handle) LoadSave_fclose(bw::g_files[id].handle);
    bw::Clear(id);
  }
}

BW_FILE_BUILTIN(file_bin_open) {
  (void)self, (void)other, (void)argc;
  // Set before anything can fail, so each early return leaves -1 as the result.
  bw::Value_AssignReal(&result, -1);
  // Takes the lowest free id: with 1, 2 and 3 open and 2 then closed, the next open gets 2 again.
  int32_t id = 1;
  while (id < bw::kMaxBinaryFiles && bw::g_open[id]) ++id;
  if (id == bw::kMaxBinaryFiles) {
    bw::Runtime_ReportErrorText("Cannot open another file (maximum exceeded).");
    return;
  }
  const char* name = bw::Arg_GetString(args, 0);
  int32_t mode = bw::Arg_GetInt32(args, 1);
  std::string path = bw::Io_ResolveExistingOrSavePath(name ? name : "");
  if (mode != 0) bw::File_CreateParentDirectory(path.c_str());
  LoadSaveFile* handle = path.empty() ? nullptr : bw::LoadSave_fopen(path.c_str(), bw::ModeText(mode));
  if (mode != 0 && !handle) {
    // A refused name still opens for writing; its bytes are lost at close.
    handle = bw::LoadSave_fopen("", bw::ModeText(mode));
  }
  if (!handle) {
    bw::Console_DebugPrintf("Error opening binary file %s\n", name ? name : "");
    return;
  }
  // The resolved path is kept, not the script's name, because file_bin_rewrite opens it a second
  // time.
  bw::g_files[id].name = path;
  bw::g_files[id].mode = mode;
  bw::g_files[id].handle = handle;
  bw::g_open[id] = true;
  bw::Value_AssignReal(&result, id);
}

// Closes the handle and opens the same path again under the same id. The mode becomes 1, so
// file_bin_write_byte works afterwards and file_bin_read_byte reports an error, whatever mode the
// file had before.
BW_FILE_BUILTIN(file_bin_rewrite) {
  (void)self, (void)other, (void)argc;
  bw::BinaryFile* f = bw::OpenEntry(bw::Arg_GetInt32(args, 0), "Trying to rewrite unopened file.");
  if (!f) return;
  bw::LoadSave_fclose(f->handle);
  f->handle = bw::LoadSave_fopen(f->name.c_str(), "wb+");
  f->mode = 1;
  (void)result;
}

BW_FILE_BUILTIN(file_bin_close) {
  (void)self, (void)other, (void)argc;
  bw::Value_AssignReal(&result, 0);
  int32_t id = bw::Arg_GetInt32(args, 0);
  bw::BinaryFile* f = bw::OpenEntry(id, "Trying to close unopened file.");
  if (!f) return;
  // The close must come before Clear, which forgets the handle. The result is 1 when the close
  // reports success, and 0 when it fails or the id was not open.
  bool stored = bw::LoadSave_fclose(f->handle);
  bw::Clear(id);
  bw::Value_AssignReal(&result, stored ? 1 : 0);
}

BW_FILE_BUILTIN(file_bin_position) {
  (void)self, (void)other, (void)argc;
  bw::BinaryFile* f = bw::OpenEntry(bw::Arg_GetInt32(args, 0), "File is not opened.");
  if (f) bw::Value_AssignReal(&result, static_cast<double>(bw::LoadSave_ftell(f->handle)));
}

BW_FILE_BUILTIN(file_bin_size) {
  (void)self, (void)other, (void)argc;
  bw::BinaryFile* f = bw::OpenEntry(bw::Arg_GetInt32(args, 0), "File is not opened.");
  if (!f) return;
  // The size is what the seek to the end returns; the saved position is then restored, so asking
  // for the size does not disturb later reads and writes.
  int64_t saved = bw::LoadSave_ftell(f->handle);
  int64_t size = bw::LoadSave_fseek(f->handle, 0, 2);
  bw::LoadSave_fseek(f->handle, saved, 0);
  bw::Value_AssignReal(&result, static_cast<double>(size));
}

BW_FILE_BUILTIN(file_bin_seek) {
  (void)self, (void)other, (void)argc, (void)result;
  bw::BinaryFile* f = bw::OpenEntry(bw::Arg_GetInt32(args, 0), "File is not opened.");
  if (f) bw::LoadSave_fseek(f->handle, bw::Arg_GetInt32(args, 1), 0);
}

BW_FILE_BUILTIN(file_bin_read_byte) {
  (void)self, (void)other, (void)argc;
  bw::BinaryFile* f = bw::OpenEntry(bw::Arg_GetInt32(args, 0), "File is not opened.");
  if (!f) return;
  uint8_t byte = 0;
  // A failed read gives 0, just as a zero byte does; the reported error is what tells them apart.
  if (!f->handle || (f->mode != 0 && f->mode != 2) || bw::LoadSave_fread(&byte, 1, 1, f->handle) != 1) {
    bw::Value_AssignReal(&result, 0);
    bw::Runtime_ReportErrorText("Error reading byte.");
    return;
  }
  bw::Value_AssignReal(&result, byte);
}

BW_FILE_BUILTIN(file_bin_write_byte) {
  (void)self, (void)other, (void)argc, (void)result;
  bw::BinaryFile* f = bw::OpenEntry(bw::Arg_GetInt32(args, 0), "File is not opened.");
  if (!f) return;
  // Keeps the low eight bits: 257 is written as 1 and -1 as 255. In mode 0 the byte is dropped
  // without a report.
  uint8_t byte = static_cast<uint8_t>(bw::Arg_GetInt32(args, 1));
  if (f->mode == 1 || f->mode == 2) bw::LoadSave_fwrite(&byte, 1, 1, f->handle);
}

namespace bw {
// Forgets every entry, slot 0 included, without closing handles; File_CloseAllBinaryFiles is the
// one that closes them.
void Io_BinaryFilesReset() {
  for (int id = 0; id < kMaxBinaryFiles; ++id) Clear(id);
}
}  // namespace bw
