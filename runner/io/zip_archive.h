#pragma once
// Zip archives: extraction into the save area, and the archive objects scripts build and save.
//
// Extraction never writes outside its destination folder: an entry whose path has a ".."
// component, or that does not lie below the folder, is skipped with a console line, and every
// write still goes through the save-area resolver (which also refuses links that lead out).
// Damaged archives give the failure results below, never a partial read past the data.

#include <cstdint>

namespace bw {
// Extracts every entry of the archive at zipPath into folder (both already resolved). Returns the
// number of entries in the archive, skipped ones included; 0 when it cannot be opened.
int32_t Zip_ExtractToFolder(const char* zipPath, const char* folder);

// Whether path lies below folder: longer than it, a separator right after it, the same
// leading characters ignoring case, and no ".." component after it.
bool Zip_IsPathInside(const char* folder, const char* path);
}  // namespace bw
