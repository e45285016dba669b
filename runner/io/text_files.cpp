// Text files by id: file_text_* built-ins over the in-memory file handles. Writes turn every
// lone LF into CR LF; reads parse lines, strings and numbers.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runner/io/file_builtins.h"
#include "runner/io/file_handles.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

constexpr int kMaxTextFiles = 32;  // ids 1-31
enum State : int32_t { kClosed = 0, kReading = 1, kWriting = 2 };

// One slot of the table. Its mode is kept in g_state under the same index, so the two have to
// change together.
struct TextFile {
  std::string name;
  LoadSaveFile* handle = nullptr;
};

TextFile g_files[kMaxTextFiles];
// Static storage starts at zero, which is kClosed, so every id is free at start-up.
int32_t g_state[kMaxTextFiles];

// Gives the lowest closed id from 1 up, or reports an error and gives -1 when all 31 are in use.
// The id is not reserved until Take sets its state, so an open that fails in between leaves it
// free.
int32_t FreeId() {
  for (int32_t id = 1; id < kMaxTextFiles; ++id)
    if (g_state[id] == kClosed) return id;
  Runtime_ReportErrorText("Cannot open another file (maximum exceeded).");
  return -1;
}

// The handle behind the id in the first argument, if it is open for reading. The range is tested
// before g_state is indexed. Otherwise an error is reported and null returned, and the read
// built-ins then return without touching their result.
LoadSaveFile* Reading(const RValue* args) {
  int32_t id = Arg_GetInt32(args, 0);
  if (id >= 1 && id < kMaxTextFiles && g_state[id] == kReading) return g_files[id].handle;
  Runtime_ReportErrorText("File is not opened for reading.");
  return nullptr;
}

// The same check for writing. A file opened for append counts as kWriting too, so the read
// built-ins refuse it even though its mode is "a+".
LoadSaveFile* Writing(const RValue* args) {
  int32_t id = Arg_GetInt32(args, 0);
  if (id >= 1 && id < kMaxTextFiles && g_state[id] == kWriting) return g_files[id].handle;
  Runtime_ReportErrorText("File not opened for writing.");
  return nullptr;
}

// Fills the slot and hands the id to the script as a real. The id stays in use until
// file_text_close or Io_FileTablesReset sets the state back to kClosed.
void Take(int32_t id, const std::string& name, LoadSaveFile* handle, State state,
          RValue& result) {
  g_files[id].name = name;
  g_files[id].handle = handle;
  g_state[id] = state;
  Value_AssignReal(&result, id);
}

// Opens the resolved path in the mode and takes the slot; a failure prints and leaves the
// result -1.
void OpenAndTake(int32_t id, const std::string& path, const char* mode, State state,
                 RValue& result) {
  LoadSaveFile* handle = LoadSave_fopen(path.c_str(), mode);
  if (!handle) {
    Console_DebugPrintf("ERROR!!! :: Failed to open file: %s\n", path.c_str());
    return;
  }
  Take(id, path, handle, state, result);
}

}  // namespace
}  // namespace bw

BW_FILE_BUILTIN(file_text_open_read) {
  (void)self, (void)other, (void)argc;
  // Stored first, so that each early return below leaves the script with -1; the other open
  // built-ins do the same.
  bw::Value_AssignReal(&result, -1);
  int32_t id = bw::FreeId();
  if (id < 0) return;
  const char* name = bw::Arg_GetString(args, 0);
  std::string path = bw::Io_ResolveExistingPath(name ? name : "");
  if (path.empty()) {
    bw::Console_DebugPrintf("ERROR!!! :: Failed to open file: %s\n", name ? name : "");
    return;
  }
  bw::OpenAndTake(id, path, "rt", bw::kReading, result);
}

// The file need not exist yet: the path comes from the save resolver, not the lookup for existing
// files, and the parent folder is made before the open.
BW_FILE_BUILTIN(file_text_open_write) {
  (void)self, (void)other, (void)argc;
  bw::Value_AssignReal(&result, -1);
  int32_t id = bw::FreeId();
  if (id < 0) return;
  const char* name = bw::Arg_GetString(args, 0);
  std::string path = bw::Io_ResolveSavePath(name ? name : "");
  bw::File_CreateParentDirectory(path.c_str());
  bw::OpenAndTake(id, path, "w", bw::kWriting, result);
}

BW_FILE_BUILTIN(file_text_open_append) {
  (void)self, (void)other, (void)argc;
  bw::Value_AssignReal(&result, -1);
  int32_t id = bw::FreeId();
  if (id < 0) return;
  const char* name = bw::Arg_GetString(args, 0);
  std::string path = bw::Io_ResolveSavePath(name ? name : "");
  // Appending to a file of the bundle appends to a save-area copy of it.
  if (!path.empty() && !bw::LoadSave_SaveFileExists(name) && bw::LoadSave_BundleFileExists(name)) {
    // Reached only when the save area has no file of this name, so text appended earlier is not
    // replaced by the bundle's version. The copy has to be in place before the open below, which
    // adds to it.
    int32_t size = 0;
    uint8_t* data = bw::LoadSave_ReadBundleFile(name, &size);
    if (data) {
      bw::LoadSave_WriteSaveFile(path.c_str(), data, size);
      std::free(data);
    }
  }
  bw::File_CreateParentDirectory(path.c_str());
  bw::OpenAndTake(id, path, "a+", bw::kWriting, result);
}

BW_FILE_BUILTIN(file_text_open_from_string) {
  (void)self, (void)other, (void)argc;
  bw::Value_AssignReal(&result, -1);
  int32_t id = bw::FreeId();
  if (id < 0) return;
  // The kind is tested before args[0].str is read as a string.
  if (args[0].Kind() != KIND_STRING) {
    bw::Console_DebugPrintf("ERROR!!! :: wrong type for filename\n");
    return;
  }
  const char* text = bw::Value_StringText(&args[0]);
  // A null string pointer counts as length 0.
  uint32_t length = args[0].str ? bw::Value_StringLength(args[0].str) : 0;
  bw::Take(id, "FileFromString", bw::Io_LoadSave_fopenMemory(text, static_cast<int32_t>(length)),
           bw::kReading, result);
}

// The result is 1 only when a file open for writing was closed and LoadSave_fclose reported
// success; closing a reader gives 0. An id in range that is not open also gives 0, without an
// error, while an id outside 1 to 31 is reported.
BW_FILE_BUILTIN(file_text_close) {
  (void)self, (void)other, (void)argc;
  bw::Value_AssignReal(&result, 0);
  int32_t id = bw::Arg_GetInt32(args, 0);
  if (id < 1 || id >= bw::kMaxTextFiles) {
    bw::Runtime_ReportErrorText("Trying to close text file that has not been opened.");
    return;
  }
  if (bw::g_state[id] == bw::kReading || bw::g_state[id] == bw::kWriting) {
    bool stored = bw::LoadSave_fclose(bw::g_files[id].handle);
    // Needs the slot's state, so it comes before the reset below. That reset happens whether or
    // not the close succeeded, so the id can be used again.
    if (bw::g_state[id] == bw::kWriting && stored) bw::Value_AssignReal(&result, 1);
  }
  bw::g_files[id] = bw::TextFile();
  bw::g_state[id] = bw::kClosed;
}

BW_FILE_BUILTIN(file_text_eof) {
  (void)self, (void)other, (void)argc;
  if (LoadSaveFile* h = bw::Reading(args)) bw::Value_AssignReal(&result, bw::LoadSave_feof(h) ? 1 : 0);
}

BW_FILE_BUILTIN(file_text_eoln) {
  (void)self, (void)other, (void)argc;
  if (LoadSaveFile* h = bw::Reading(args)) bw::Value_AssignReal(&result, bw::LoadSave_IsLineEnd(h) ? 1 : 0);
}

// Returns the rest of the line with its break. From the start of "ab\r\ncd" the calls give
// "ab\r\n", then "cd", then an empty text at the end of the file.
BW_FILE_BUILTIN(file_text_readln) {
  (void)self, (void)other, (void)argc;
  LoadSaveFile* h = bw::Reading(args);
  if (!h) return;
  std::string line;
  for (int c; (c = bw::LoadSave_fgetc(h)) >= 0;) {
    line += static_cast<char>(c);
    if (c == '\n') break;
  }
  bw::RValue_AssignString(&result, line.c_str());
}

// Returns the rest of the line without its break and stays in front of it. On "ab\r\ncd" the first
// call gives "ab" and further calls give an empty text until file_text_readln moves past the
// break.
BW_FILE_BUILTIN(file_text_read_string) {
  (void)self, (void)other, (void)argc;
  LoadSaveFile* h = bw::Reading(args);
  if (!h) return;
  std::string text;
  for (int c; (c = bw::LoadSave_fgetc(h)) >= 0;) {
    if (c == '\r' || c == '\n') {
      bw::LoadSave_fseek(h, -1, 1);  // the line break stays for file_text_readln
      break;
    }
    // A byte of 255 is left out and reading goes on; it never occurs in valid UTF-8.
    if (c != 255) text += static_cast<char>(c);
  }
  bw::RValue_AssignString(&result, text.c_str());
}

BW_FILE_BUILTIN(file_text_read_real) {
  (void)self, (void)other, (void)argc;
  LoadSaveFile* h = bw::Reading(args);
  if (!h) return;
  // Stays the result if LoadSave_ReadReal stores nothing.
  double value = 0;
  bw::LoadSave_ReadReal(h, &value);
  bw::Value_AssignReal(&result, value);
}

BW_FILE_BUILTIN(file_text_write_string) {
  (void)self, (void)other, (void)result;
  LoadSaveFile* h = bw::Writing(args);
  // The id is checked first, so a wrong one is reported even when the text argument is absent.
  if (!h || argc < 2) return;
  bw::LoadSave_fputs(h, bw::Arg_GetString(args, 1));
}

BW_FILE_BUILTIN(file_text_write_real) {
  (void)self, (void)other, (void)result;
  LoadSaveFile* h = bw::Writing(args);
  if (!h || argc < 2) return;
  char text[64];
  // %g keeps six significant digits, so 3.14159265 is written as "3.14159 " and 1234567 as
  // "1.23457e+06 ". The space at the end separates numbers written one after another.
  std::snprintf(text, sizeof text, "%g ", bw::Arg_GetReal(args, 1));
  bw::LoadSave_fputs(h, text);
}

BW_FILE_BUILTIN(file_text_writeln) {
  (void)self, (void)other, (void)argc, (void)result;
  if (LoadSaveFile* h = bw::Writing(args)) bw::LoadSave_fputs(h, "\r\n");
}

namespace bw {
void Io_BinaryFilesReset();
void Io_FileTablesReset() {
  Io_BinaryFilesReset();
  // Starts at 0 although that slot is never handed out, so the whole table is back in its start-up
  // state.
  for (int id = 0; id < kMaxTextFiles; ++id) {
    g_files[id] = TextFile();
    g_state[id] = kClosed;
  }
}
}  // namespace bw
