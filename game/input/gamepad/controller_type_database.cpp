// The controller type table: for a vendor-and-product key, the raw controller type, read at
// start-up from the data folder's CSV file.

#include "game/input/gamepad/database_file_text.h"

namespace bw::game::controller_type_database {

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_csv_to_array);
BW_FUNCTION(get_timer);
BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(buffer_load);
BW_FUNCTION(buffer_get_size);
BW_FUNCTION(buffer_peek);
BW_FUNCTION(buffer_seek);
BW_FUNCTION(buffer_read);
BW_FUNCTION(buffer_delete);

BW_VAR(__raw_type_dictionary);

// Argument: the file's path. Each row: a raw type name, then any number of keys.
BW_SCRIPT(__input_load_type_csv) {
  const Value start = Call(get_timer);
  const Value path = Arg(0);
  Call(__input_trace, "Loading controller type CSV from \"", path, "\"");
  const gamepad::DatabaseFile file = gamepad::ReadDatabaseFile(*this, buffer_load, buffer_get_size, buffer_peek,
                                                               buffer_seek, buffer_read, buffer_delete, path, false);
  if (!file.loaded) Call(__input_trace, "Warning! Could not load \"", path, "\"");
  const Value dictionary = Member(Call(__input_global), __raw_type_dictionary);
  int count = 0;
  const Value rows = Call(__input_csv_to_array, file.text);
  const int n = Call(array_length, rows).Int();
  for (int r = 0; r < n; ++r) {
    const Value row = rows[r];
    const int cells = Call(array_length, row).Int();
    // A row of commas alone has no type name.
    if (cells == 0) continue;
    const Value type = row[0];
    for (int c = 1; c < cells; ++c) {
      const Value key = row[c];
      if (!gamepad::StorableKey(key)) {
        Call(__input_trace, "Warning! Controller type key \"", key, "\" skipped");
        continue;
      }
      Call(variable_struct_set, dictionary, key, type);
      ++count;
    }
  }
  Call(__input_trace, count, " controller type definitions found");
  Call(__input_trace, "Loaded in ", (Call(get_timer) - start) / Value(1000), "ms");
  Return(true);
}

}  // namespace bw::game::controller_type_database
