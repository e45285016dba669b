#pragma once
// The file group of built-ins: binary and text files by id, names and folders, ini files.
// FileFunctions_Register (runner/async/file_builtins_register.h) adds them all to the built-in
// table, with the JSON, CSV, HTTP and zip ones of runner/json, runner/ds and runner/async.

#include <string>
#include <string_view>
#include <vector>

#include "runner/value/heap/rvalue.h"

namespace bw {
// The file search list: the matches of the save-area pattern, then those of the program-area
// pattern not listed yet; directories only when the attributes ask for them (16).
void FileFind_Collect(std::vector<std::string>& list, const char* savePattern,
                        const char* programPattern, int32_t attributes);
// A file's attribute bits (read-only 1, hidden 2, system 4, directory 16, archive 32), looked for
// in the save area and then the program area; 0 when it is in neither.
int32_t File_GetAttributes(const char* name);
// Closes every binary file at game end, storing what was written.
void File_CloseAllBinaryFiles();
}  // namespace bw

#define BW_FILE_BUILTIN(name) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)

BW_FILE_BUILTIN(file_bin_open);
BW_FILE_BUILTIN(file_bin_rewrite);
BW_FILE_BUILTIN(file_bin_close);
BW_FILE_BUILTIN(file_bin_position);
BW_FILE_BUILTIN(file_bin_size);
BW_FILE_BUILTIN(file_bin_seek);
BW_FILE_BUILTIN(file_bin_read_byte);
BW_FILE_BUILTIN(file_bin_write_byte);
BW_FILE_BUILTIN(file_text_open_from_string);
BW_FILE_BUILTIN(file_text_open_read);
BW_FILE_BUILTIN(file_text_open_write);
BW_FILE_BUILTIN(file_text_open_append);
BW_FILE_BUILTIN(file_text_close);
BW_FILE_BUILTIN(file_text_read_string);
BW_FILE_BUILTIN(file_text_read_real);
BW_FILE_BUILTIN(file_text_readln);
BW_FILE_BUILTIN(file_text_eof);
BW_FILE_BUILTIN(file_text_eoln);
BW_FILE_BUILTIN(file_text_write_string);
BW_FILE_BUILTIN(file_text_write_real);
BW_FILE_BUILTIN(file_text_writeln);
BW_FILE_BUILTIN(file_exists);
BW_FILE_BUILTIN(file_delete);
BW_FILE_BUILTIN(file_rename);
BW_FILE_BUILTIN(file_copy);
BW_FILE_BUILTIN(directory_exists);
BW_FILE_BUILTIN(directory_create);
BW_FILE_BUILTIN(directory_destroy);
BW_FILE_BUILTIN(file_find_first);
BW_FILE_BUILTIN(file_find_next);
BW_FILE_BUILTIN(file_find_close);
BW_FILE_BUILTIN(file_attributes);
BW_FILE_BUILTIN(filename_name);
BW_FILE_BUILTIN(filename_path);
BW_FILE_BUILTIN(filename_dir);
BW_FILE_BUILTIN(filename_drive);
BW_FILE_BUILTIN(filename_ext);
BW_FILE_BUILTIN(filename_change_ext);
BW_FILE_BUILTIN(parameter_count);
BW_FILE_BUILTIN(parameter_string);
BW_FILE_BUILTIN(environment_get_variable);
BW_FILE_BUILTIN(ini_open_from_string);
BW_FILE_BUILTIN(ini_open);
BW_FILE_BUILTIN(ini_close);
BW_FILE_BUILTIN(ini_read_string);
BW_FILE_BUILTIN(ini_read_real);
BW_FILE_BUILTIN(ini_write_string);
BW_FILE_BUILTIN(ini_write_real);
BW_FILE_BUILTIN(ini_key_exists);
BW_FILE_BUILTIN(ini_section_exists);
BW_FILE_BUILTIN(ini_key_delete);
BW_FILE_BUILTIN(ini_section_delete);

namespace bw {

// Clears the binary and text file tables (at registration).
void Io_FileTablesReset();

}  // namespace bw
