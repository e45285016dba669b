/*
 * Opens web addresses and sandbox files through the platform's opener on behalf of scripts. The
 * three script built-ins share UrlOpen, which tells addresses from file names by the colon, turns
 * a file name into a file address and passes the result to OS_OpenUrl. That function folds the
 * slashes before the platform gets the address, and its answer becomes the script's result.
 */
#include "runner/input/url_builtins.h"

#include <strings.h>

#include <cstring>

#include "platform/url_opener.h"
#include "runner/io/file_sandbox.h"
#include "runner/base/command_line.h"
#include "runner/base/consoles.h"
#include "runner/value/function_registry.h"
#include "runner/value/rvalue.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/runtime_error.h"
#include "runner/value/runtime_hooks.h"
#include "runner/value/shared_string.h"

namespace bw {

std::string Url_FoldSlashes(const std::string& address) {
  std::string s = address;
  for (char& c : s)
    if (c == '\\') c = '/';
  size_t at = s.find("//");
  while (at != std::string::npos) {
    if (at == 0 || s[at - 1] != ':') {
      s.erase(at, 1);
      at = s.find("//", at);
    } else {
      at = s.find("//", at + 1);
    }
  }
  return s;
}

}  // namespace bw

namespace bw::url_builtins_detail {

void UrlOpen(RValue& r, int argc, RValue* args) {
  if (GameData_LiveWallpaper()) Runtime_ReportError("Error :: %s invalid in a Live Wallpaper\n", "url_open");
  AssignReal(&r, 0);
  if (argc != 1) return Runtime_ReportError("Illegal argument count");
  if (args[0].Kind() != KIND_STRING) return Runtime_ReportError("Illegal argument type");
  const char* text = args[0].str != nullptr ? args[0].str->text : "";
  const char* colon = std::strchr(text, ':');
  // No colon, or one as the second character as in C:\a.txt, means a file name. A saved file wins
  // over a bundled one of the same name.
  if (colon == nullptr || colon == text + 1) {
    char path[1024] = {};
    if (LoadSave_SaveFileExists(text)) LoadSave_ResolveSavePath(path, sizeof path, text);
    else if (LoadSave_BundleFileExists(text)) LoadSave_ResolveBundlePath(path, sizeof path, text);
    else
      return Runtime_ReportError(
          "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included "
          "file.");
    // With an empty path, control falls through to the scheme test with the original text.
    if (path[0] != 0) {
      const std::string address = std::string("file:/") + path;
      AssignReal(&r, OS_OpenUrl(address.c_str()));
      return;
    }
  }
  // Case is ignored, and only the start of the script's own text is compared; a file address built
  // above has already returned.
  if (strncasecmp(text, "file:/", 6) != 0 && strncasecmp(text, "javascript:", 11) != 0) {
    AssignReal(&r, OS_OpenUrl(text));
    return;
  }
  Runtime_ReportError("Requested URI protocol is not supported.");
}

void F_UrlOpen(RValue& r, CInstance*, CInstance*, int argc, RValue* args) { UrlOpen(r, argc, args); }
void F_UrlOpenExt(RValue& r, CInstance*, CInstance*, int argc, RValue* args) {
  if (GameData_LiveWallpaper()) Runtime_ReportError("Error :: %s invalid in a Live Wallpaper\n", "url_open_ext");
  // Further arguments are not read: the count is reduced to 1 to pass UrlOpen's check, and a call
  // with none still ends in its error.
  UrlOpen(r, argc > 0 ? 1 : 0, args);
}
void F_UrlOpenFull(RValue& r, CInstance*, CInstance*, int argc, RValue* args) {
  if (GameData_LiveWallpaper()) Runtime_ReportError("Error :: %s invalid in a Live Wallpaper\n", "url_open_full");
  UrlOpen(r, argc > 0 ? 1 : 0, args);
}

}  // namespace bw::url_builtins_detail

double OS_OpenUrl(const char* address) {
  const std::string folded = bw::Url_FoldSlashes(address != nullptr ? address : "");
  if (bw::Platform_OpenUrl(folded.c_str())) return 0;
  Console_DebugPrintf("OpenURL: ShellExecute failed.");
  return 1;
}

void UrlBuiltins_Register() {
  using namespace bw::url_builtins_detail;
  Function_Add("url_open", F_UrlOpen, 1);
  Function_Add("url_open_ext", F_UrlOpenExt, 2);
  Function_Add("url_open_full", F_UrlOpenFull, 3);
}
