#pragma once
// The runner's folders and paths: the executable, the game's bundle folder, the save area, the
// '@' file moves of process start.

#include <string>

namespace bw {

// The executable's full path, built once.
const std::string& Program_GetPath();
// The game file path up to its last '/' (else '\'), with a '/' after it.
std::string Bundle_GetFolder();
// "<data folder>/<game name>/": XDG data home (else ~/.local/share); empty while the game's name
// is empty.
std::string Save_GetAreaPrefix();
void Base_SaveSetGameName(const char* name);
// Forgets the cached save-area prefix and the game name (a relaunch builds both again).
void Base_FoldersResetCached();
// Moves the writable, non-hidden plain files of `folder` whose names hold '@' into sub-folders,
// each '@' becoming a folder separator. Errors are ignored.
void Base_AtFilesMove(const std::string& folder);

}  // namespace bw
