// An entry's read-only flag, its name and its folder inside the archive. Each accepts a folder
// where it accepts an entry, and then works on the folder's entries.

#include "game/save/packlet_entry.h"

namespace bw::game::packlet_attributes {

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
BW_FUNCTION(ini_section_exists);
BW_FUNCTION(ini_section_delete);
BW_FUNCTION(string);
BW_FUNCTION(string_copy);
BW_FUNCTION(string_length);
BW_FUNCTION(string_replace);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(packlet_get_report);
BW_FUNCTION(packlet_list_dir);

// The names one element of an entry list stands for, with the archive open: the entry itself, or
// the entries of the folder of that name. An element that is neither is reported; the archive is
// open again on return either way.
Value NamesOf(RoutineFrame& f, const Value& file, const Value& element, bool* found) {
  const Value name = EntryName(f, element);
  *found = true;
  // An entry wins over a folder of the same name, because the folder lookup is tried only when no
  // section matches.
  if (f.Call(ini_section_exists, name).Truthy()) return RoutineFrame::Array({name});
  // The listing opens and closes the archive itself, so this function closes it first and opens it
  // again before either way out.
  f.Call(ini_close);
  const Value names = f.Call(packlet_list_dir, file, element);
  f.Call(ini_open, file);
  if (f.Call(is_array, names).Truthy()) return names;
  f.Call(ds_list_add, f.Call(packlet_get_report), name);
  *found = false;
  // With an empty array the caller's inner loop runs zero times, so only `found` tells it about
  // the failure.
  return RoutineFrame::Array({});
}

BW_SCRIPT(packlet_get_readonly) {
  const Value file = Arg(0), entry = Arg(1);
  if (!ArchiveExists(*this, file)) {
    Return(false);
    return;
  }
  Call(ini_open, file);
  const Value name = EntryName(*this, entry);
  // The section is tested first because ReadOnly counts an absent flag as read-only, so an entry
  // that does not exist would otherwise answer true. A name that matches only a folder has no
  // section and answers false.
  const bool result = Call(ini_section_exists, name).Truthy() && ReadOnly(*this, name);
  Call(ini_close);
  Return(result);
}

BW_SCRIPT(packlet_set_readonly) {
  const Value file = Arg(0), flag = Arg(1);
  bool result = true;
  // The report is cleared before the archive is looked for, so a call on a missing archive returns
  // false with an empty report rather than the previous call's names.
  Call(ds_list_clear, Call(packlet_get_report));
  if (!ArchiveExists(*this, file)) {
    Return(false);
    return;
  }
  const Value entries = EntryArguments(*this, file, 2);
  // Only a flag equal to false unlocks; any other value is stored as "true".
  const Value written = flag == Value(false) ? Value("false") : Value("true");
  Call(ini_open, file);
  const int count = Call(array_length, entries).Int();
  for (int i = 0; i < count; ++i) {
    bool found = false;
    const Value names = NamesOf(*this, file, entries[i], &found);
    result = result && found;
    const int n = Call(array_length, names).Int();
    // The present flag is not consulted, unlike in the move and rename below: a locked entry must
    // stay writable here, or it could never be unlocked.
    for (int j = 0; j < n; ++j) Call(ini_write_string, names[j], "readonly", written);
  }
  Call(ini_close);
  Return(result);
}

BW_SCRIPT(packlet_move) {
  const Value file = Arg(0), folder = Arg(1);
  bool result = true;
  Value report;
  if (!BeginReport(*this, file, &report)) {
    Return(false);
    return;
  }
  const Value entries = EntryArguments(*this, file, 2);
  Call(ini_open, file);
  const int count = Call(array_length, entries).Int();
  for (int i = 0; i < count; ++i) {
    bool found = false;
    const Value names = NamesOf(*this, file, entries[i], &found);
    // Once false, the result stays false, yet the loop goes on, so the remaining entries are still
    // moved.
    result = result && found;
    const int n = Call(array_length, names).Int();
    for (int j = 0; j < n; ++j) {
      const Value name = names[j];
      if (!ReadOnly(*this, name)) {
        // A move rewrites only the "path" text. The data, the index and the section name stay, so
        // the entry is still found by the same name and number.
        Call(ini_write_string, name, "path", folder);
      } else {
        Call(ds_list_add, report, name);
        result = false;
      }
    }
  }
  Call(ini_close);
  Return(result);
}

BW_SCRIPT(packlet_rename) {
  const Value file = Arg(0), entry = Arg(1), newName = Arg(2);
  bool result = true;
  if (!ArchiveExists(*this, file)) {
    Return(false);
    return;
  }
  Call(ini_open, file);
  Value name = EntryName(*this, entry);
  Value names = 0;
  bool folder = false;
  if (!Call(ini_section_exists, name).Truthy()) {
    Call(ini_close);
    names = Call(packlet_list_dir, file, entry);
    folder = Call(is_array, names).Truthy();
    // The marker names no section, so the test further down fails and the call returns false.
    if (!folder) name = kMissingKey;
    Call(ini_open, file);
  }
  if (folder) {
    const Value entryText = Call(string, entry);
    // Only the last part of the folder's path changes. Renaming "a\b" to "c" copies 3 - 1 = 2
    // characters, "a\", and gives "a\c"; an entry stored under "a\b\d" would then read "a\c\d".
    const Value newFolder =
        Call(string_copy, entryText, 1, Call(string_length, entryText) - Call(string_length, name)) + newName;
    const int n = Call(array_length, names).Int();
    for (int j = 0; j < n; ++j) {
      const Value each = names[j];
      if (!ReadOnly(*this, each)) {
        Call(ini_write_string, each, "path",
             Call(string_replace, Call(ini_read_string, each, "path", ""), entryText, newFolder));
      } else {
        // A locked entry keeps its old folder while the others change. It makes the result false
        // but is not added to the report.
        result = false;
      }
    }
  } else if (Call(ini_section_exists, name).Truthy() && !ReadOnly(*this, name)) {
    const Value index = Call(ini_read_string, name, "index", "-1");
    // The index list points to the new name under the same number, so the entry keeps its place.
    Call(ini_write_string, "?", index, newName);
    Call(ini_write_string, newName, "data", Call(ini_read_string, name, "data", "0"));
    Call(ini_write_string, newName, "index", index);
    Call(ini_write_string, newName, "path", Call(ini_read_string, name, "path", ""));
    Call(ini_write_string, newName, "readonly", Call(ini_read_string, name, "readonly", "false"));
    // The old section goes last, since the values above are read out of it.
    Call(ini_section_delete, name);
  } else {
    result = false;
  }
  Call(ini_close);
  Return(result);
}

}  // namespace bw::game::packlet_attributes
