#pragma once
// The file-open dialog that asks for the game data file when none was named. Linux has no system
// dialog: zenity is used when it is installed; otherwise a line says that no dialog is available
// and the request counts as cancelled.

#include <string>
#include <vector>

namespace bw {
// Asks the player for a game data file (all files shown, the file must exist): its path, valid
// until the next call, or null when the dialog was cancelled or could not be shown.
const char* Runner_AskForGameFile();

// Runs the dialog program with these arguments (a list, never through a shell); the chosen path.
bool Desktop_FileDialogRun(const std::vector<std::string>& arguments, std::string* path);
}  // namespace bw
