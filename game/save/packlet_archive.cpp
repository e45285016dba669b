// The archive library's script asset and its core: an archive is INI text with a directory
// section "?" (the header and the index list "0", "1", ...) and one section per entry holding its
// index, its bytes (zlib, then base64), its folder and its read-only flag. Every operation opens
// and closes the archive itself, so nothing of it stays in memory between calls.

#include "game/core/buffer_salvage.h"
#include "game/save/packlet_entry.h"

namespace bw::game::packlet_archive {

using packlet::ArchiveExists;
using packlet::EntryName;
using packlet::ReadOnly;

BW_FUNCTION(ini_open);
BW_FUNCTION(ini_close);
BW_FUNCTION(ini_read_string);
BW_FUNCTION(ini_write_string);
BW_FUNCTION(ini_key_exists);
BW_FUNCTION(ini_section_exists);
BW_FUNCTION(filename_name);
BW_FUNCTION(string);
BW_FUNCTION(buffer_compress);
BW_FUNCTION(buffer_decompress);
BW_FUNCTION(buffer_base64_encode);
BW_FUNCTION(buffer_base64_decode);
BW_FUNCTION(buffer_get_size);
BW_FUNCTION(buffer_exists);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(ds_exists);
BW_FUNCTION(ds_list_create);

BW_FUNCTION(packlet_add);
BW_FUNCTION(packlet_count);
BW_FUNCTION(packlet_count_dir);
BW_FUNCTION(packlet_create);
BW_FUNCTION(packlet_delete);
BW_FUNCTION(packlet_exists);
BW_FUNCTION(packlet_extract);
BW_FUNCTION(packlet_get_readonly);
BW_FUNCTION(packlet_get_report);
BW_FUNCTION(packlet_list);
BW_FUNCTION(packlet_list_dir);
BW_FUNCTION(packlet_move);
BW_FUNCTION(packlet_read);
BW_FUNCTION(packlet_rename);
BW_FUNCTION(packlet_set_readonly);
BW_FUNCTION(packlet_verify);
BW_FUNCTION(packlet_write);

BW_VAR(sys_packlet_recurse);
BW_VAR(sys_packlet_report);
BW_VAR_AS(packlet_add_var, "packlet_add");
BW_VAR_AS(packlet_count_var, "packlet_count");
BW_VAR_AS(packlet_count_dir_var, "packlet_count_dir");
BW_VAR_AS(packlet_create_var, "packlet_create");
BW_VAR_AS(packlet_delete_var, "packlet_delete");
BW_VAR_AS(packlet_exists_var, "packlet_exists");
BW_VAR_AS(packlet_extract_var, "packlet_extract");
BW_VAR_AS(packlet_get_readonly_var, "packlet_get_readonly");
BW_VAR_AS(packlet_get_report_var, "packlet_get_report");
BW_VAR_AS(packlet_list_var, "packlet_list");
BW_VAR_AS(packlet_list_dir_var, "packlet_list_dir");
BW_VAR_AS(packlet_move_var, "packlet_move");
BW_VAR_AS(packlet_read_var, "packlet_read");
BW_VAR_AS(packlet_rename_var, "packlet_rename");
BW_VAR_AS(packlet_set_readonly_var, "packlet_set_readonly");
BW_VAR_AS(packlet_verify_var, "packlet_verify");
BW_VAR_AS(packlet_write_var, "packlet_write");

BW_GLOBAL_SCRIPT(__Packlet) {
  Global(sys_packlet_recurse) = false;
  Global(sys_packlet_report) = -1;
  Global(packlet_add_var) = FunctionValue(packlet_add);
  Global(packlet_count_var) = FunctionValue(packlet_count);
  Global(packlet_count_dir_var) = FunctionValue(packlet_count_dir);
  Global(packlet_create_var) = FunctionValue(packlet_create);
  Global(packlet_delete_var) = FunctionValue(packlet_delete);
  Global(packlet_exists_var) = FunctionValue(packlet_exists);
  Global(packlet_extract_var) = FunctionValue(packlet_extract);
  Global(packlet_get_readonly_var) = FunctionValue(packlet_get_readonly);
  Global(packlet_get_report_var) = FunctionValue(packlet_get_report);
  Global(packlet_list_var) = FunctionValue(packlet_list);
  Global(packlet_list_dir_var) = FunctionValue(packlet_list_dir);
  Global(packlet_move_var) = FunctionValue(packlet_move);
  Global(packlet_read_var) = FunctionValue(packlet_read);
  Global(packlet_rename_var) = FunctionValue(packlet_rename);
  Global(packlet_set_readonly_var) = FunctionValue(packlet_set_readonly);
  Global(packlet_verify_var) = FunctionValue(packlet_verify);
  Global(packlet_write_var) = FunctionValue(packlet_write);
}

BW_SCRIPT(packlet_write) {
  const Value file = Arg(0), buffer = Arg(1), path = Arg(2);
  if (!ArchiveExists(*this, file)) {
    Return(false);
    return;
  }
  const Value index = Call(packlet_count, file);
  const Value name = Call(filename_name, Call(string, path));
  Call(ini_open, file);
  const Value compressed = Call(buffer_compress, buffer, 0, Call(buffer_get_size, buffer));
  // Nothing written compresses to no buffer: there is nothing to store, and the archive stays
  // as it was rather than taking an entry without data.
  if (!Call(buffer_exists, compressed).Truthy()) {
    Call(ini_close);
    Return(false);
    return;
  }
  const Value text = Call(buffer_base64_encode, compressed, 0, Call(buffer_get_size, compressed));
  if (!Call(ini_section_exists, name).Truthy()) {
    const Value key = Call(string, index);
    Call(ini_write_string, "?", key, name);
    Call(ini_write_string, name, "index", key);
  } else if (ReadOnly(*this, name)) {
    Call(buffer_delete, compressed);
    Call(ini_close);
    Return(false);
    return;
  }
  Call(ini_write_string, name, "data", text);
  Call(ini_write_string, name, "path", "");
  Call(ini_write_string, name, "readonly", "false");
  Call(buffer_delete, compressed);
  Call(ini_close);
  // The close stores the file but tells nobody whether it could: the entry is read back, so a
  // write that did not reach the disk (a full disk, a read-only folder, a folder in the way)
  // answers false rather than true.
  Call(ini_open, file);
  const bool stored = Call(ini_read_string, name, "data", "") == text && !ReadOnly(*this, name);
  Call(ini_close);
  Return(stored);
}

// The entry's stored bytes as base64 decodes them, with the archive open: undefined when the
// entry is not there, and when its text is not base64 or decodes to nothing, so that there is no
// stream.
Value StoredBytes(RoutineFrame& f, const Value& entry) {
  const Value name = EntryName(f, entry);
  if (!f.Call(ini_section_exists, name).Truthy()) return Value();
  const Value text = f.Call(ini_read_string, name, "data", "0");
  const Value decoded = f.Call(buffer_base64_decode, text);
  if (!f.Call(buffer_exists, decoded).Truthy()) return Value();
  if (f.Call(buffer_get_size, decoded).Real() >= 1) return decoded;
  f.Call(buffer_delete, decoded);
  return Value();
}

// The entry's stored bytes inflated by `inflate`, the archive opened and closed around the read:
// -1 when the archive or the entry is missing or has no stream.
Value ReadEntry(RoutineFrame& f, const Value& file, const Value& entry, Value (*inflate)(RoutineFrame&, const Value&)) {
  if (!ArchiveExists(f, file)) return -1;
  Value result = -1;
  f.Call(ini_open, file);
  const Value decoded = StoredBytes(f, entry);
  if (!decoded.IsUndefined()) {
    result = inflate(f, decoded);
    f.Call(buffer_delete, decoded);
  }
  f.Call(ini_close);
  return result;
}

BW_SCRIPT(packlet_read) {
  Return(ReadEntry(*this, Arg(0), Arg(1), [](RoutineFrame& f, const Value& bytes) {
    return f.Call(buffer_decompress, bytes);
  }));
}

// What a damaged entry still holds: the bytes its stream inflates to before the damage (all of
// them when it reads whole), or -1 when not even its start inflates. A stored text cut short or
// spoiled by a stray character decodes as far as it is base64.
BW_SCRIPT(packlet_salvage) {
  Return(ReadEntry(*this, Arg(0), Arg(1), [](RoutineFrame&, const Value& bytes) { return InflatedSoundPart(bytes); }));
}

BW_SCRIPT(packlet_count) {
  const Value file = Arg(0);
  if (!ArchiveExists(*this, file)) {
    Return(-1);
    return;
  }
  Call(ini_open, file);
  int i = 0;
  while (Call(ini_key_exists, "?", Call(string, i)).Truthy()) ++i;
  Call(ini_close);
  Return(i);
}

BW_SCRIPT(packlet_get_report) {
  if (!Call(ds_exists, Global(sys_packlet_report), 2).Truthy()) Global(sys_packlet_report) = Call(ds_list_create);
  Return(Global(sys_packlet_report));
}

}  // namespace bw::game::packlet_archive
