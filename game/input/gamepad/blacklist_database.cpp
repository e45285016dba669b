// The controller blacklist: devices the library must not use as gamepads, by platform section and
// rule kind (GUIDs, vendor-and-product keys, description substrings), read at start-up from the
// data folder's CSV file.

#include "game/input/gamepad/database_file_text.h"

namespace bw::game::blacklist_database {

// Turns the rows of the blacklist CSV into nested structs under the global __blacklist_dictionary:
// section, then rule kind, then entries. The __input_gamepad_set_blacklist script reads that shape
// later, so the load has to come first. Rows add to what the dictionary already holds; nothing is
// cleared, so a second load merges with the first.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_csv_to_array);
BW_FUNCTION(get_timer);
BW_FUNCTION(array_length);
BW_FUNCTION(array_push);
BW_FUNCTION(is_array);
BW_FUNCTION(is_struct);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(buffer_load);
BW_FUNCTION(buffer_get_size);
BW_FUNCTION(buffer_peek);
BW_FUNCTION(buffer_seek);
BW_FUNCTION(buffer_read);
BW_FUNCTION(buffer_delete);

BW_VAR(__blacklist_dictionary);

// Argument: the file's path. Each row: section, rule kind, then its entries.
BW_SCRIPT(__input_load_blacklist_csv) {
  const Value start = Call(get_timer);
  const Value path = Arg(0);
  Call(__input_trace, "Loading controller blacklist CSV from \"", path, "\"");
  const gamepad::DatabaseFile file = gamepad::ReadDatabaseFile(*this, buffer_load, buffer_get_size, buffer_peek,
                                                               buffer_seek, buffer_read, buffer_delete, path, false);
  // A file that can't be loaded only costs a warning: the script goes on, finds no rows and still
  // answers true.
  if (!file.loaded) Call(__input_trace, "Warning! Could not load \"", path, "\"");
  const Value dictionary = Member(Call(__input_global), __blacklist_dictionary);
  int count = 0;
  const Value rows = Call(__input_csv_to_array, file.text);
  const int n = Call(array_length, rows).Int();
  for (int r = 0; r < n; ++r) {
    const Value row = rows[r];
    const int cells = Call(array_length, row).Int();
    // A row needs a section, a kind and at least one entry. This also drops a heading such as
    // "section,kind". Empty cells are already gone, so "windows,,abc" counts as two cells and is
    // skipped too.
    if (cells <= 2) continue;
    const Value sectionName = row[0], kind = row[1];
    // Both names become struct keys below, so a name that can't serve as one drops the whole row.
    if (!gamepad::StorableKey(sectionName) || !gamepad::StorableKey(kind)) {
      Call(__input_trace, "Warning! Controller blacklist row \"", sectionName, ",", kind, "\" skipped");
      continue;
    }
    // Several rows may share a section, so an existing struct is reused and only a missing one is
    // created.
    Value section = Call(variable_struct_get, dictionary, sectionName);
    if (!Call(is_struct, section).Truthy()) {
      section = NewStruct();
      Call(variable_struct_set, dictionary, sectionName, section);
    }
    // Substrings have to be tried one by one against a description, so they are kept as a list;
    // the other kinds are looked up by exact key and become sets. Kind names are case-sensitive:
    // "GUID" and "guid" make two separate sets.
    if (kind == Value("description contains")) {
      Value list = Call(variable_struct_get, section, kind);
      if (!Call(is_array, list).Truthy()) {
        list = Array({});
        Call(variable_struct_set, section, kind, list);
      }
      // Entries here are values, not keys, so they need no key check, and duplicates stay in the
      // list.
      for (int c = 2; c < cells; ++c, ++count) Call(array_push, list, row[c]);
    } else {
      Value set = Call(variable_struct_get, section, kind);
      if (!Call(is_struct, set).Truthy()) {
        set = NewStruct();
        Call(variable_struct_set, section, kind, set);
      }
      for (int c = 2; c < cells; ++c) {
        // One unusable entry is skipped without losing the rest of its row.
        if (!gamepad::StorableKey(row[c])) {
          Call(__input_trace, "Warning! Controller blacklist entry \"", row[c], "\" skipped");
          continue;
        }
        Call(variable_struct_set, set, row[c], true);
        // Counts entries read, not distinct keys: the same key twice in a row adds 2 but is stored
        // once.
        ++count;
      }
    }
  }
  Call(__input_trace, count, " controller blacklist definitions found");
  Call(__input_trace, "Loaded in ", (Call(get_timer) - start) / Value(1000), "ms");
  Return(true);
}

}  // namespace bw::game::blacklist_database
