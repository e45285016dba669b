#include "runner/net/url_builtins.h"

#include <cctype>
#include <cstring>

#include "platform/url_opener.h"
#include "runner/io/file_sandbox.h"
#include "runner/base/command_line.h"
#include "runner/base/consoles.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"

namespace bw {

std::string Net_UrlFoldSlashes(const std::string& address) {
  std::string s = address;
  for (char& c : s)
    if (c == '\\') c = '/';
  size_t at = s.find("//");
  while (at != std::string::npos) {
    if (at == 0 || s[at - 1] != ':') {
      s.erase(at, 1);
      at = s.find("//", at);
    } else {
      // The slashes right after the scheme stay as written: "file:///path" names no host.
      at = s.find_first_not_of('/', at);
      at = at == std::string::npos ? at : s.find("//", at);
    }
  }
  return s;
}

std::string Net_UrlNormalise(const std::string& address) {
  // What a browser ignores is dropped before the scheme is judged, so that the text judged is
  // the text opened: spaces and control characters at either end, tabs and line breaks
  // anywhere; backslashes count as slashes.
  auto ignorable = [](unsigned char c) { return c <= 0x20; };
  size_t begin = 0, end = address.size();
  while (begin < end && ignorable(static_cast<unsigned char>(address[begin]))) ++begin;
  while (end > begin && ignorable(static_cast<unsigned char>(address[end - 1]))) --end;
  std::string s;
  s.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) {
    const char c = address[i];
    if (c == '\t' || c == '\n' || c == '\r') continue;
    s += c == '\\' ? '/' : c;
  }
  const size_t colon = s.find(':');
  if (colon != std::string::npos) {
    for (size_t i = 0; i < colon; ++i) s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
  }
  return s;
}

bool Net_UrlSchemeAllowed(const std::string& normalised) {
  const size_t colon = normalised.find(':');
  if (colon == std::string::npos) return false;
  const std::string scheme = normalised.substr(0, colon);
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

std::string Net_UrlFromFilePath(const std::string& path) {
  // An absolute path as a file URL with an empty host; bytes a URL gives meaning to are escaped.
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~", c) != nullptr) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace bw

namespace bw {
namespace {

void UrlOpen(RValue& r, int argc, RValue* args) {
  if (Base_GameDataLiveWallpaper()) Runtime_ReportError("Error :: %s invalid in a Live Wallpaper\n", "url_open");
  Value_AssignReal(&r, 0);
  if (argc != 1) return Runtime_ReportError("Illegal argument count");
  if (args[0].Kind() != KIND_STRING) return Runtime_ReportError("Illegal argument type");
  const char* text = args[0].str != nullptr ? args[0].str->text : "";
  const char* colon = std::strchr(text, ':');
  if (colon == nullptr || colon == text + 1) {
    char path[1024] = {};
    if (LoadSave_SaveFileExists(text)) LoadSave_ResolveSavePath(path, sizeof path, text);
    else if (LoadSave_BundleFileExists(text)) LoadSave_ResolveBundlePath(path, sizeof path, text);
    else
      return Runtime_ReportError(
          "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included "
          "file.");
    if (path[0] == '/') {
      Value_AssignReal(&r, OS_OpenUrl(Net_UrlFromFilePath(path).c_str()));
      return;
    }
  }
  // Only web and mail addresses reach the opener: a file, a script or any other handler the
  // desktop knows is never started by a game's text.
  const std::string address = Net_UrlNormalise(text);
  if (Net_UrlSchemeAllowed(address)) {
    Value_AssignReal(&r, OS_OpenUrl(address.c_str()));
    return;
  }
  Runtime_ReportError("Requested URI protocol is not supported.");
}

void F_UrlOpen(RValue& r, CInstance*, CInstance*, int argc, RValue* args) { UrlOpen(r, argc, args); }
void F_UrlOpenExt(RValue& r, CInstance*, CInstance*, int argc, RValue* args) {
  if (Base_GameDataLiveWallpaper()) Runtime_ReportError("Error :: %s invalid in a Live Wallpaper\n", "url_open_ext");
  UrlOpen(r, argc > 0 ? 1 : 0, args);
}
void F_UrlOpenFull(RValue& r, CInstance*, CInstance*, int argc, RValue* args) {
  if (Base_GameDataLiveWallpaper()) Runtime_ReportError("Error :: %s invalid in a Live Wallpaper\n", "url_open_full");
  UrlOpen(r, argc > 0 ? 1 : 0, args);
}

}  // namespace
}  // namespace bw

double bw::OS_OpenUrl(const char* address) {
  const std::string folded = bw::Net_UrlFoldSlashes(address != nullptr ? address : "");
  if (bw::Platform_OpenUrl(folded.c_str())) return 0;
  Console_DebugPrintf("OpenURL: ShellExecute failed.");
  return 1;
}

void bw::Net_UrlBuiltinsRegister() {
  Function_Add("url_open", F_UrlOpen, 1);
  Function_Add("url_open_ext", F_UrlOpenExt, 2);
  Function_Add("url_open_full", F_UrlOpenFull, 3);
}
