// Registration of the file group of built-ins.
#include "runner/async/file_builtins_register.h"

#include "runner/ds/csv_grid.h"
#include "runner/io/file_builtins.h"
#include "runner/async/http_builtins.h"
#include "runner/json/json_convert.h"
#include "runner/async/zip_builtins.h"
#include "runner/value/objects/function_registry.h"

// Makes the file, ini, HTTP, JSON and zip built-ins known to the runner under their script names.
// The file tables are reset first, so calling this again resets them too. The last argument of
// each entry is the number of arguments a script passes, with -1 where that number is not fixed;
// it has to agree with what the function reads from its argument array. A new entry also needs the
// header that declares its function among the includes above.
void bw::FileFunctions_Register() {
  bw::Io_FileTablesReset();
  Function_Add("file_bin_open", file_bin_open, 2);
  // Apart from the open call, the binary file functions take the file handle as their first
  // argument, so a count of 1 means the handle alone.
  Function_Add("file_bin_rewrite", file_bin_rewrite, 1);
  Function_Add("file_bin_close", file_bin_close, 1);
  Function_Add("file_bin_position", file_bin_position, 1);
  Function_Add("file_bin_size", file_bin_size, 1);
  Function_Add("file_bin_seek", file_bin_seek, 2);
  Function_Add("file_bin_read_byte", file_bin_read_byte, 1);
  Function_Add("file_bin_write_byte", file_bin_write_byte, 2);
  // Four functions open a text file handle, and the reading, writing and closing functions below
  // work on any handle they return.
  Function_Add("file_text_open_from_string", file_text_open_from_string, 1);
  Function_Add("file_text_open_read", file_text_open_read, 1);
  Function_Add("file_text_open_write", file_text_open_write, 1);
  Function_Add("file_text_open_append", file_text_open_append, 1);
  Function_Add("file_text_close", file_text_close, 1);
  Function_Add("file_text_read_string", file_text_read_string, 1);
  Function_Add("file_text_read_real", file_text_read_real, 1);
  Function_Add("file_text_readln", file_text_readln, 1);
  Function_Add("file_text_eof", file_text_eof, 1);
  Function_Add("file_text_eoln", file_text_eoln, 1);
  Function_Add("file_text_write_string", file_text_write_string, 2);
  Function_Add("file_text_write_real", file_text_write_real, 2);
  Function_Add("file_text_writeln", file_text_writeln, 1);
  Function_Add("file_exists", file_exists, 1);
  Function_Add("file_delete", file_delete, 1);
  Function_Add("file_rename", file_rename, 2);
  Function_Add("file_copy", file_copy, 2);
  Function_Add("directory_exists", directory_exists, 1);
  Function_Add("directory_create", directory_create, 1);
  Function_Add("directory_destroy", directory_destroy, 1);
  Function_Add("file_find_first", file_find_first, 2);
  // Takes no argument, and neither does file_find_close: both act on the search begun by
  // file_find_first, so a script has no handle to tell two searches apart.
  Function_Add("file_find_next", file_find_next, 0);
  Function_Add("file_find_close", file_find_close, 0);
  Function_Add("file_attributes", file_attributes, 2);
  Function_Add("filename_name", filename_name, 1);
  Function_Add("filename_path", filename_path, 1);
  Function_Add("filename_dir", filename_dir, 1);
  Function_Add("filename_drive", filename_drive, 1);
  Function_Add("filename_ext", filename_ext, 1);
  Function_Add("filename_change_ext", filename_change_ext, 2);
  Function_Add("parameter_count", parameter_count, 0);
  Function_Add("parameter_string", parameter_string, 1);
  Function_Add("environment_get_variable", environment_get_variable, 1);
  Function_Add("load_csv", load_csv, 1);
  Function_Add("ini_open_from_string", ini_open_from_string, 1);
  Function_Add("ini_open", ini_open, 1);
  // The ini functions carry no handle either. They work on the ini file that is open at the time,
  // which is why closing needs no argument.
  Function_Add("ini_close", ini_close, 0);
  Function_Add("ini_read_string", ini_read_string, 3);
  Function_Add("ini_read_real", ini_read_real, 3);
  Function_Add("ini_write_string", ini_write_string, 3);
  Function_Add("ini_write_real", ini_write_real, 3);
  Function_Add("ini_key_exists", ini_key_exists, 2);
  Function_Add("ini_section_exists", ini_section_exists, 1);
  Function_Add("ini_key_delete", ini_key_delete, 2);
  Function_Add("ini_section_delete", ini_section_delete, 1);
  // The result of a request arrives later as an asynchronous event, so the arguments counted here
  // describe only the request.
  Function_Add("http_post_string", http_post_string, 2);
  Function_Add("http_get", http_get, 1);
  Function_Add("http_get_file", http_get_file, 2);
  Function_Add("http_request", http_request, 4);
  Function_Add("http_get_request_crossorigin", http_get_request_crossorigin, 0);
  Function_Add("http_set_request_crossorigin", http_set_request_crossorigin, 1);
  Function_Add("http_get_connect_timeout", http_get_connect_timeout, 0);
  Function_Add("http_set_connect_timeout", http_set_connect_timeout, 1);
  // A count of -1 leaves it to the function itself to check how many arguments it was given.
  Function_Add("json_encode", json_encode, -1);
  Function_Add("json_decode", json_decode, 1);
  Function_Add("json_stringify", json_stringify, -1);
  Function_Add("json_parse", json_parse, 1);
  Function_Add("zip_unzip", zip_unzip, 2);
  // Has the same two arguments as zip_unzip but reports its end through an asynchronous event.
  Function_Add("zip_unzip_async", zip_unzip_async, 2);
  Function_Add("zip_create", zip_create, -1);
  Function_Add("zip_add_file", zip_add_file, 3);
  Function_Add("zip_save", zip_save, 2);
}
