#pragma once
// Opening web addresses, and files of the game's sandbox, with the user's browser.

#include <string>

// 0 when the browser was started, 1 otherwise.
double OS_OpenUrl(const char* address);
void UrlBuiltins_Register();

namespace bw {
// The address as it is handed on: backslashes become slashes and runs of slashes fold to one,
// except the pair right after a ':'.
std::string Url_FoldSlashes(const std::string& address);
}  // namespace bw
