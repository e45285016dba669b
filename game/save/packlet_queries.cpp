// The archive's read-only questions: whether it holds an entry or a folder, its entries in index
// order, the entries of one folder, and whether a file on disk holds an entry's very bytes.

#include "game/save/packlet_entry.h"

namespace bw::game::packlet_queries {

using packlet::ArchiveExists;
using packlet::EntryName;
using packlet::kMissingKey;

BW_FUNCTION(ini_open);
BW_FUNCTION(ini_close);
BW_FUNCTION(ini_read_string);
BW_FUNCTION(ini_key_exists);
BW_FUNCTION(ini_section_exists);
BW_FUNCTION(string);
BW_FUNCTION(string_pos);
BW_FUNCTION(is_array);
BW_FUNCTION(array_push);
BW_FUNCTION(file_exists);
BW_FUNCTION(buffer_load);
BW_FUNCTION(buffer_exists);
BW_FUNCTION(buffer_compress);
BW_FUNCTION(buffer_base64_encode);
BW_FUNCTION(buffer_get_size);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(packlet_list_dir);

BW_VAR(sys_packlet_recurse);

// The folder match of a listing: every entry of the index list whose folder is `folder` (with
// the recursive switch, every one whose folder begins with it), in index order. `each` gets each
// matching name; false when the archive does not exist.
template <typename Each>
bool MatchFolder(RoutineFrame& f, const Value& file, const Value& folder, Each each) {
  const bool recurse = RoutineFrame::Global(sys_packlet_recurse).Truthy();
  if (!ArchiveExists(f, file)) return false;
  f.Call(ini_open, file);
  const Value folderText = f.Call(string, folder);
  for (int k = 0;; ++k) {
    const Value key = f.Call(string, k);
    if (!f.Call(ini_key_exists, "?", key).Truthy()) break;
    const Value name = f.Call(ini_read_string, "?", key, kMissingKey);
    if (name == Value(kMissingKey)) continue;
    const Value path = f.Call(ini_read_string, name, "path", "");
    const bool match = recurse ? (folderText == Value("") || f.Call(string_pos, folderText, path) == Value(1))
                               : path == folderText;
    if (match) each(name, path);
  }
  f.Call(ini_close);
  return true;
}

BW_SCRIPT(packlet_exists) {
  const Value file = Arg(0), entry = Arg(1);
  if (!ArchiveExists(*this, file)) {
    Return(false);
    return;
  }
  Call(ini_open, file);
  const Value name = EntryName(*this, entry);
  bool result = Call(ini_section_exists, name).Truthy();
  Call(ini_close);
  if (!result) result = Call(is_array, Call(packlet_list_dir, file, entry)).Truthy();
  Return(result);
}

BW_SCRIPT(packlet_list) {
  const Value file = Arg(0);
  if (!ArchiveExists(*this, file)) {
    Return(-1);
    return;
  }
  const bool full = Arg(1, false).Truthy();
  Call(ini_open, file);
  Value result = 0;
  for (int i = 0;; ++i) {
    const Value key = Call(string, i);
    if (!Call(ini_key_exists, "?", key).Truthy()) break;
    Value element = Call(ini_read_string, "?", key, kMissingKey);
    if (full) {
      const Value path = Call(ini_read_string, element, "path", "");
      if (path != Value("")) element = path + Value("\\") + element;
    }
    if (i == 0) result = Array({});
    result.Set(i, element);
  }
  Call(ini_close);
  Return(result);
}

BW_SCRIPT(packlet_list_dir) {
  const Value file = Arg(0), folder = Arg(1);
  const bool withPath = Arg(2, false).Truthy();
  Value result = 0;
  int n = 0;
  const bool found = MatchFolder(*this, file, folder, [&](const Value& name, const Value& path) {
    if (n == 0) result = Array({});
    result.Set(n++, withPath && path != Value("") ? path + Value("\\") + name : name);
  });
  Return(found ? result : Value(-1));
}

BW_SCRIPT(packlet_count_dir) {
  int n = 0;
  const bool found = MatchFolder(*this, Arg(0), Arg(1), [&](const Value&, const Value&) { ++n; });
  Return(found ? n : -1);
}

BW_SCRIPT(packlet_verify) {
  const Value file = Arg(0), folder = Arg(1), entry = Arg(2);
  if (!ArchiveExists(*this, file)) {
    Return(false);
    return;
  }
  bool result = false;
  Call(ini_open, file);
  const Value name = EntryName(*this, entry);
  const Value path = Call(ini_read_string, name, "path", "");
  const Value relative = path == Value("") ? name : path + Value("\\") + name;
  const Value diskFile = Call(string, folder) + Value("\\") + relative;
  if (Call(file_exists, diskFile).Truthy()) {
    const Value loaded = Call(buffer_load, diskFile);
    if (Call(buffer_exists, loaded).Truthy()) {
      const Value compressed = Call(buffer_compress, loaded, 0, Call(buffer_get_size, loaded));
      // An empty file compresses to no buffer: it holds no entry's bytes.
      if (Call(buffer_exists, compressed).Truthy()) {
        const Value text = Call(buffer_base64_encode, compressed, 0, Call(buffer_get_size, compressed));
        result = Call(ini_read_string, name, "data", "0") == text;
        Call(buffer_delete, compressed);
      }
      Call(buffer_delete, loaded);
    }
  }
  Call(ini_close);
  Return(result);
}

}  // namespace bw::game::packlet_queries
