#pragma once
// The file-open dialog that asks for the game data file when none was named. Linux has no system
// dialog: zenity is used when it is installed; otherwise a line says that no dialog is available
// and the request counts as cancelled.

#include <string>
#include <vector>

namespace bw {
// The chosen file's path, or false when the dialog was cancelled or could not be shown.
bool FileDialog_OpenGame(std::string* path);
// Runs the dialog program with these arguments (a list, never through a shell); the chosen path.
bool FileDialog_Run(const std::vector<std::string>& arguments, std::string* path);
}  // namespace bw
