#pragma once
// A list of folders as the environment gives one (PATH, LIBGL_DRIVERS_PATH): colon-separated.

#include <string>
#include <vector>

namespace bw::host {

// The entries of `list` in order, an empty entry (two colons together, or one at either end)
// included as an empty text, for the caller to read as its own search would; none for null.
std::vector<std::string> FolderList_Split(const char* list);

}  // namespace bw::host
