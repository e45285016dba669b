// CSV files read into ds_grids of strings: the load_csv built-in.
#include "runner/ds/csv_grid.h"

#include <cstdlib>

#include "runner/ds/ds_access.h"
#include "runner/io/file_sandbox.h"
#include "runner/io/platform_support.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"

int32_t bw::CSV_LoadToGrid(const char* fileName) {
  if (!fileName) return -1;
  int32_t size = 0;
  uint8_t* data = nullptr;
  if (LoadSave_SaveFileExists(fileName)) data = LoadSave_ReadSaveFile(fileName, &size);
  // Also reached when the save file exists but reading it gave null, so the bundle is the fallback
  // for both cases.
  if (!data) data = LoadSave_ReadBundleFile(fileName, &size);
  if (!data) return -1;
  bw::CsvTable table = bw::Io_ParseCsv(reinterpret_cast<const char*>(data), size);
  // The table is used after this point, so it must hold its own text and not point into the
  // buffer.
  std::free(data);
  if (table.rows.empty()) return -1;
  int32_t grid = bw::ds_access::GridCreate(table.width, static_cast<int32_t>(table.rows.size()));
  for (size_t y = 0; y < table.rows.size(); ++y) {
    const auto& fields = table.rows[y];
    for (size_t x = 0; x < fields.size() && x < static_cast<size_t>(table.width); ++x)
      bw::ds_access::GridSetString(grid, static_cast<int32_t>(x), static_cast<int32_t>(y),
                           fields[x].c_str());
  }
  return grid;
}

BW_FILE_BUILTIN(load_csv) {
  (void)self, (void)other;
  // Set first so that the result is already -1 if the argument check fails.
  bw::Value_AssignReal(&result, -1);
  if (argc < 1 || args[0].Kind() != KIND_STRING) {
    bw::Runtime_ReportErrorText("load_csv - parameter should be a filename");
    return;
  }
  bw::Value_AssignReal(&result, bw::CSV_LoadToGrid(bw::Value_StringText(&args[0])));
}
