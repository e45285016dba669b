#pragma once
// Opening web addresses, and files of the game's sandbox, with the user's browser.

#include <string>

namespace bw {
// 0 when the browser was started, 1 otherwise.
double OS_OpenUrl(const char* address);
void Net_UrlBuiltinsRegister();

// The address as it is handed on: backslashes become slashes and runs of slashes fold to one,
// except the run right after a ':'.
std::string Net_UrlFoldSlashes(const std::string& address);
// The address as it is judged and opened: trimmed of spaces and control characters, without
// tabs and line breaks, backslashes as slashes, the scheme in lower case.
std::string Net_UrlNormalise(const std::string& address);
// True for a normalised address of the schemes a game may open: http, https and mailto.
bool Net_UrlSchemeAllowed(const std::string& normalised);
// An absolute path as a "file:///" URL, with the bytes a URL gives meaning to escaped.
std::string Net_UrlFromFilePath(const std::string& path);
}  // namespace bw
