// Making an archive, packing files and folder trees from the disk into it, writing entries back
// out as files, and deleting entries (closing the gap they leave in the index list).

#include <algorithm>
#include <string>

#include "game/save/packlet_entry.h"

namespace bw::game::packlet_creation {

using packlet::ArchiveExists;
using packlet::BeginReport;
using packlet::EntryArguments;
using packlet::EntryName;
using packlet::kMissingKey;
using packlet::ReadOnly;

BW_FUNCTION(ini_open);
BW_FUNCTION(ini_close);
BW_FUNCTION(ini_read_string);
BW_FUNCTION(ini_write_string);
BW_FUNCTION(ini_key_exists);
BW_FUNCTION(ini_key_delete);
BW_FUNCTION(ini_section_exists);
BW_FUNCTION(ini_section_delete);
BW_FUNCTION(file_exists);
BW_FUNCTION(file_delete);
BW_FUNCTION(filename_name);
BW_FUNCTION(filename_dir);
BW_FUNCTION(string);
BW_FUNCTION(real);
BW_FUNCTION(string_last_pos);
BW_FUNCTION(string_copy);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);
BW_FUNCTION(array_push);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(buffer_load);
BW_FUNCTION(buffer_exists);
BW_FUNCTION(buffer_compress);
BW_FUNCTION(buffer_decompress);
BW_FUNCTION(buffer_base64_encode);
BW_FUNCTION(buffer_base64_decode);
BW_FUNCTION(buffer_get_size);
BW_FUNCTION(buffer_save);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(show_error);
BW_FUNCTION(file_list);
BW_FUNCTION(filename_is_dir);
BW_FUNCTION(packlet_add);
BW_FUNCTION(packlet_count);
BW_FUNCTION(packlet_get_report);
BW_FUNCTION(packlet_list_dir);

// The entries one entry argument stands for, with the archive open: the entry of its name, or
// the entries of the folder of that name. One that is neither is reported (its resolved name);
// the archive is open again on return either way.
Value EntriesOf(RoutineFrame& f, const Value& file, const Value& argument, bool* found) {
  const Value name = EntryName(f, argument);
  *found = true;
  if (f.Call(ini_section_exists, name).Truthy()) return RoutineFrame::Array({name});
  // The folder listing opens the archive by itself, so it must not be open here during that call.
  f.Call(ini_close);
  const Value names = f.Call(packlet_list_dir, file, argument);
  f.Call(ini_open, file);
  if (f.Call(is_array, names).Truthy()) return names;
  f.Call(ds_list_add, f.Call(packlet_get_report), name);
  *found = false;
  return RoutineFrame::Array({});
}

// Whether a stored folder and name, joined below a destination, stay below it: no part of them
// may be "." or "..". The archive is outside data; a part of dots would put the file anywhere.
bool StaysBelow(const Value& path, const Value& name) {
  // The two texts are joined first so that one scan covers both; a value without text counts as
  // empty.
  const std::string joined = std::string(path.Text() != nullptr ? path.Text() : "") + "\\" +
                             (name.Text() != nullptr ? name.Text() : "");
  size_t start = 0;
  // The bound includes the text's size so that an empty last part is examined too; the step past
  // the end then stops the loop.
  while (start <= joined.size()) {
    // Both kinds of slash separate parts, so "a/../b" splits into "a", ".." and "b" and is
    // refused. Only a whole part counts: "..b" passes.
    size_t end = joined.find_first_of("\\/", start);
    if (end == std::string::npos) end = joined.size();
    const std::string part = joined.substr(start, end - start);
    if (part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

BW_SCRIPT(packlet_create) {
  const Value file = Arg(0);
  // Any earlier file of this name goes first, so none of its entries carry over into the new
  // archive.
  if (Call(file_exists, file).Truthy()) Call(file_delete, file);
  Call(ini_open, file);
  // The header sits in the directory section under the key "?", which packlet_count does not see,
  // as it looks for "0", "1" and so on.
  Call(ini_write_string, "?", "?", "Packlet by TORVANE");
  // The archive must be closed, and so stored, before packlet_add below, which counts its entries
  // and opens it again.
  Call(ini_close);
  Value list = Arg(1);
  // The files may come as one array or as separate arguments. With neither, the list is empty and
  // the archive holds just its header.
  if (!Call(is_array, list).Truthy()) {
    list = Array({});
    for (int i = 1; i < ArgCount(); ++i) Call(array_push, list, Arg(i));
  }
  Call(packlet_add, file, list);
  // The file name is returned whatever packlet_add answers; the report tells which files were
  // refused.
  Return(file);
}

BW_SCRIPT(packlet_add) {
  const Value archive = Arg(0);
  // The count is also the first free index: entries 0, 1 and 2 give 3. It is taken before the
  // archive is opened, as packlet_count opens and closes it itself, and its -1 for a missing
  // archive is raised to 0.
  int next = std::max(0, Call(packlet_count, archive).Int());
  Value report;
  if (!BeginReport(*this, archive, &report)) {
    Return(false);
    return;
  }
  Value arguments = Arg(1);
  if (!Call(is_array, arguments).Truthy()) {
    arguments = Array({});
    for (int i = 1; i < ArgCount(); ++i) Call(array_push, arguments, Arg(i));
  }
  Call(ini_open, archive);
  bool result = true;
  const int count = Call(array_length, arguments).Int();
  for (int a = 0; a < count; ++a) {
    const Value argument = arguments[a];
    Value files, base;
    // The argument's text alone decides, not the disk: a name without an extension is taken for a
    // folder.
    if (Call(filename_is_dir, argument).Truthy()) {
      // Selector 0 keeps the files, and true makes the search go down into subfolders. The names
      // come back relative to the folder, such as "sub\a.txt".
      files = Call(file_list, argument, 0, true);
      base = argument;
    } else {
      files = Call(ds_list_create);
      Call(ds_list_add, files, Call(filename_name, argument));
      base = Call(filename_dir, argument);
    }
    // The list is walked from its end, so new entries are numbered in reverse: with `next` at 3,
    // "b.txt" gets 3 and "a.txt" gets 4.
    for (int i = Call(ds_list_size, files).Int() - 1; i >= 0; --i) {
      const Value relative = Call(ds_list_find_value, files, i);
      // The bare file name is the entry's key. Two files of one name from different subfolders
      // therefore share an entry, and the one handled later replaces the data and path of the
      // other.
      const Value name = Call(filename_name, relative);
      // Existence is tested first, since a name not yet stored has no flag and ReadOnly would
      // refuse it.
      if (Call(ini_section_exists, name).Truthy() && ReadOnly(*this, name)) {
        Call(ds_list_add, report, name);
        result = false;
        continue;
      }
      // A file given alone without a folder is the bare name itself, not one at the disk's root.
      const Value diskFile = base == Value("") ? relative : base + Value("\\") + relative;
      const Value loaded = Call(buffer_load, diskFile);
      if (!Call(buffer_exists, loaded).Truthy()) {
        Call(show_error, "ERROR: Path or file not readable!\nClick 'Ignore' to continue adding other files...", false);
        Call(ds_list_add, report, name);
        result = false;
        continue;
      }
      const Value compressed = Call(buffer_compress, loaded, 0, Call(buffer_get_size, loaded));
      // An empty file compresses to no buffer: it is refused like an unreadable one, as an entry
      // without data could never be read back.
      if (!Call(buffer_exists, compressed).Truthy()) {
        Call(buffer_delete, loaded);
        Call(ds_list_add, report, name);
        result = false;
        continue;
      }
      const Value text = Call(buffer_base64_encode, compressed, 0, Call(buffer_get_size, compressed));
      // This must be settled before the data is written, because that write creates the section.
      // Only a new entry uses up a number; a replaced one keeps its index.
      const bool isNew = !Call(ini_section_exists, name).Truthy();
      Value position;
      if (isNew) {
        position = Call(string, next++);
        Call(ini_write_string, "?", position, name);
      }
      Call(ini_write_string, name, "data", text);
      if (isNew) Call(ini_write_string, name, "index", position);
      const Value slash = Call(string_last_pos, "\\", relative);
      // For "sub\a.txt" the last backslash is at 4, so the first 3 characters, "sub", are stored.
      // Without a backslash the position is 0 and the path is empty, as for a file given alone.
      Call(ini_write_string, name, "path", slash.Real() > 0 ? Call(string_copy, relative, 1, slash - Value(1)) : Value(""));
      Call(ini_write_string, name, "readonly", "false");
      Call(buffer_delete, loaded);
      Call(buffer_delete, compressed);
    }
    // The list belongs to this loop in both cases, whether file_list made it or it was created
    // above.
    Call(ds_list_destroy, files);
  }
  Call(ini_close);
  Return(result);
}

BW_SCRIPT(packlet_extract) {
  const Value archive = Arg(0), destination = Arg(1);
  bool result = true;
  Value report;
  if (!BeginReport(*this, archive, &report)) {
    Return(false);
    return;
  }
  const Value arguments = EntryArguments(*this, archive, 2);
  Call(ini_open, archive);
  const int count = Call(array_length, arguments).Int();
  for (int a = 0; a < count; ++a) {
    bool found = false;
    const Value names = EntriesOf(*this, archive, arguments[a], &found);
    result = result && found;
    const int n = Call(array_length, names).Int();
    for (int j = 0; j < n; ++j) {
      const Value name = names[j];
      const Value path = Call(ini_read_string, name, "path", "");
      // The check comes before any decoding, so a refused entry is reported and nothing of it is
      // written. The read-only flag plays no part in extraction.
      if (!StaysBelow(path, name)) {
        Call(ds_list_add, report, name);
        result = false;
        continue;
      }
      const Value decoded = Call(buffer_base64_decode, Call(ini_read_string, name, "data", "0"));
      if (!Call(buffer_exists, decoded).Truthy()) {
        Call(ds_list_add, report, name);
        result = false;
        continue;
      }
      const Value inflated = Call(buffer_decompress, decoded);
      if (Call(buffer_exists, inflated).Truthy()) {
        // The separator is added only to a folder that has a name: "out", "sub" and "a.txt" give
        // "out\sub\a.txt", and an empty path gives "out\a.txt".
        const Value folder = path == Value("") ? path : path + Value("\\");
        Call(buffer_save, inflated, Call(string, destination) + Value("\\") + folder + name);
        Call(buffer_delete, inflated);
      } else {
        Call(ds_list_add, report, name);
        result = false;
      }
      // The decoded bytes are freed whether or not they inflated; the earlier exits from this
      // round hold no buffer yet.
      Call(buffer_delete, decoded);
    }
  }
  Call(ini_close);
  Return(result);
}

BW_SCRIPT(packlet_delete) {
  const Value archive = Arg(0);
  bool result = true;
  Value report;
  if (!BeginReport(*this, archive, &report)) {
    Return(false);
    return;
  }
  // Entries start at argument 1 here, as there is no destination or folder before them.
  const Value arguments = EntryArguments(*this, archive, 1);
  Call(ini_open, archive);
  const int count = Call(array_length, arguments).Int();
  for (int a = 0; a < count; ++a) {
    bool found = false;
    const Value names = EntriesOf(*this, archive, arguments[a], &found);
    result = result && found;
    const int n = Call(array_length, names).Int();
    // The list holds names, not numbers, so the renumbering below does not disturb the entries
    // still to be deleted from the same folder.
    for (int j = 0; j < n; ++j) {
      const Value name = names[j];
      if (ReadOnly(*this, name)) {
        Call(ds_list_add, report, name);
        result = false;
        continue;
      }
      // The index has to be read before the section that holds it is deleted.
      Value k = Call(real, Call(ini_read_string, name, "index", "-999"));
      Call(ini_section_delete, name);
      // Each later entry moves down one place, in its own section and in the index list. Deleting
      // B from 0=A, 1=B, 2=C starts with k at 1, makes C number 1 and leaves k at 2, where no key
      // "3" follows.
      while (Call(ini_key_exists, "?", Call(string, k + Value(1))).Truthy()) {
        const Value moved = Call(ini_read_string, "?", Call(string, k + Value(1)), kMissingKey);
        Call(ini_write_string, moved, "index", Call(string, k));
        Call(ini_write_string, "?", Call(string, k), moved);
        k += Value(1);
      }
      // After the shift k is the last number, now a duplicate, and its key goes: "2" in the
      // example. Deleting the last entry skips the loop and removes just its own key. The list
      // stays without a gap, which packlet_count needs, as it stops at the first missing number.
      Call(ini_key_delete, "?", Call(string, k));
    }
  }
  Call(ini_close);
  Return(result);
}

}  // namespace bw::game::packlet_creation
