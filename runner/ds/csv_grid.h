#pragma once
// CSV files read into ds_grids of strings (the reading rules are io's: ParseCsv,
// runner/io/platform_support.h).

#include <cstdint>

#include "runner/io/file_builtins.h"

namespace bw {
// Reads a CSV file (save area, else bundle) into a new ds_grid of strings; -1 when the file is
// in neither area or holds no row.
int32_t CSV_LoadToGrid(const char* fileName);
}  // namespace bw

BW_FILE_BUILTIN(load_csv);
