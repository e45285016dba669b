/*
 * Turns the text of a command line into tokens, and the tokens into fields of one shared switches
 * object. Base_CommandLineJoin makes the text from argv; CommandLine_Parse then walks it by
 * position, and each step goes through CommandLine_NextToken, which leaves the token in a static
 * buffer and records it for the game. The buffer holds one token, so it must be copied before the
 * next is read. The quoting and scanning functions must agree on the quote rules, or arguments
 * change on the way through.
 */
#include "runner/base/command_line.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "runner/base/debug_flags.h"
#include "runner/io/argument_table.h"

// Owned here and released with free, so any value stored must come from malloc or strdup, never a
// literal.
char* g_pGameFileName = nullptr;

namespace bw {
namespace {

constexpr int32_t kTokenCapacity = 4096;
constexpr int32_t kArgCapacity = 100;

char g_token[kTokenCapacity];

// Reads leading digits only: "12ab" gives 12, and text with no number gives 0.
int32_t ToNumber(const char* text) { return static_cast<int32_t>(std::strtol(text, nullptr, 10)); }

}  // namespace

RunnerSwitches& Base_Switches() {
  static RunnerSwitches switches;
  return switches;
}

// The old string is freed before the new one is copied, so path must not point into the current
// g_pGameFileName.
void Base_GameFileSet(const char* path) {
  std::free(g_pGameFileName);
  g_pGameFileName = path ? strdup(path) : nullptr;
}

int32_t Base_CommandLineScanToken(const char* line, int32_t position, std::string& token) {
  token.clear();
  int32_t p = position;
  while (line[p] != 0 && static_cast<unsigned char>(line[p]) <= 32) ++p;
  // Returns the starting position, not p, so that trailing blanks count as the end. A real token
  // always moves the position, even a quoted empty one, so callers compare positions and not the
  // token's text.
  if (line[p] == 0) return position;
  bool quoted = false;
  for (; line[p] != 0; ++p) {
    // Bytes of 128 and up in UTF-8 text would be negative as signed char and pass for separators.
    const unsigned char c = static_cast<unsigned char>(line[p]);
    if (c == '"') {
      // Only inside quotes does a pair stand for one quote: "a""b" reads as a"b. A quoted part
      // that is never closed runs to the end of the text.
      if (quoted && line[p + 1] == '"') {
        token += '"';
        ++p;
        continue;
      }
      quoted = !quoted;
      continue;
    }
    if (c <= 32 && !quoted) break;
    token += static_cast<char>(c);
  }
  return p;
}

std::vector<std::string> Base_CommandLineSplit(const char* line) {
  std::vector<std::string> out;
  if (line == nullptr) return out;
  std::string token;
  for (int32_t pos = 0;;) {
    const int32_t next = Base_CommandLineScanToken(line, pos, token);
    if (next == pos) break;
    pos = next;
    out.push_back(token);
  }
  return out;
}

std::string Base_CommandLineQuote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

int32_t CommandLine_NextToken(int32_t position, const char* line) {
  std::string token;
  const int32_t p = Base_CommandLineScanToken(line, position, token);
  if (p == position) {
    g_token[0] = 0;
    return position;
  }
  // A longer token is cut at the buffer's end; the rest of it is skipped.
  const size_t n = std::min(token.size(), static_cast<size_t>(kTokenCapacity - 1));
  std::memcpy(g_token, token.data(), n);
  g_token[n] = 0;
  // Tokens past the table's capacity are read and applied but not recorded.
  if (CommandLine_Count() < kArgCapacity) Io_ArgumentTableAdd(g_token);
  return p;
}

// Points into the shared buffer, so the next CommandLine_NextToken call overwrites what it shows.
const char* Base_CommandLineToken() { return g_token; }

void CommandLine_Parse(const char* line) {
  RunnerSwitches& s = Base_Switches();
  s.codeExecution = true;
  s.debugOutputFlags = 0;
  s.debug = false;
  s.extensions = false;
  s.recording = false;
  s.playback = false;
  s.audioDisabled = false;
  s.inAWindow = false;
  // Only the exact value 1 counts. It is read again at every parse, and "-verbose" can still turn
  // the switch on afterwards.
  const char* verbose = std::getenv("BW_VERBOSE");
  s.verbose = verbose != nullptr && std::strcmp(verbose, "1") == 0;
  s.unknownOptions.clear();
  s.stateLines.clear();
  s.frameFigures.clear();
  s.coverage.clear();
  s.pictures.clear();
  s.randomSeedGiven = false;
  s.randomSeed = 0;
  // A null line stops here, after the resets, and leaves the argument table and the game path as
  // they were.
  if (line == nullptr) return;
  Io_ArgumentTableClear();

  int32_t pos = 0;
  // The argument of an option: the next token whatever it looks like, empty at the end.
  auto argument = [&]() -> std::string {
    // Moves the main loop's own position, so the argument is not looked at again as an option: in
    // "-output -debug" the file is named "-debug" and the debug switch stays off.
    pos = CommandLine_NextToken(pos, line);
    return Base_CommandLineToken();
  };
  // The first token is normally the program's path, so a leading '-' there is not reported as
  // unknown. A known option in that place is still applied.
  for (bool first = true;; first = false) {
    const int32_t next = CommandLine_NextToken(pos, line);
    if (next == pos) break;
    pos = next;
    const std::string t = Base_CommandLineToken();
    if (t == "-debug") {
      // Order matters: "-debug -game a.win" turns debugging on, "-game a.win -debug" does not. A
      // path already set before the parse blocks it as well.
      if (g_pGameFileName == nullptr) {
        s.debug = true;
        s.debugOutputFlags = 0x40000002;
        s.debugOverlayFlags = 0x40000002;
        bw::Base_DebugCollapseFlags() = 0x40000002;  // the FPS window starts collapsed
      }
    } else if (t == "-debugger") {
      const std::string port = argument();
      char* end = nullptr;
      const long n = std::strtol(port.c_str(), &end, 10);
      // The whole argument must be a number from 1 to 65535: "8080" is taken, while "80x", "70000"
      // and a missing argument give -1, which stays distinct from the default 0.
      s.debuggerPort = !port.empty() && *end == '\0' && n >= 1 && n <= 65535 ? int32_t(n) : -1;
    } else if (t == "-trace") {
      s.trace = true;
    } else if (t == "-vmtrace") {
      s.vmTrace = true;
    } else if (t == "-ext") {
      s.extensions = true;
    } else if (t == "-noerrors") {
      s.showErrors = false;
    } else if (t == "-oldexec") {
      s.codeExecution = false;
    } else if (t == "-noaudio") {
      s.audioDisabled = true;
    } else if (t == "-inawindow") {
      s.inAWindow = true;
    } else if (t == "-verbose") {
      s.verbose = true;
    } else if (t == "-minidump") {
      s.minidump = true;
      s.fullMinidump = false;
    } else if (t == "-fullminidump") {
      s.minidump = true;
      s.fullMinidump = true;
    } else if (t == "-outputdebugstring") {
      s.outputDebugString = true;
    } else if (t == "-minidumpdir") {
      s.minidumpDir = argument();
    } else if (t == "-game") {
      const std::string path = argument();
      Base_GameFileSet(path.c_str());
    } else if (t == "-exit") {
      s.exitPath = argument();
    } else if (t == "-dir") {
      s.dir = argument();
    } else if (t == "-vxdebugpath") {
      s.debugInfoPath = argument();
    } else if (t == "-record") {
      s.recording = true;
      s.inputFile = argument();
    } else if (t == "-steam") {
      s.steam = true;
    } else if (t == "-software") {
      s.software = true;
    } else if (t == "-intel") {
      s.intel1 = s.intel2 = true;
    } else if (t == "-audiodebug") {
      s.debugOutputFlags += 0x40000010;
    } else if (t == "-networkdebug") {
      s.networkDebug = true;
    } else if (t == "-vanillaGFX") {
      s.vanillaGfx = true;
    } else if (t == "-playback") {
      s.playback = true;
      s.inputFile = argument();
    } else if (t == "-output") {
      s.outputFile = argument();
    } else if (t == "-debugoutput") {
      s.debugOutputFile = argument();
    } else if (t == "-statelines") {
      s.stateLines = argument();
    } else if (t == "-framefigures") {
      s.frameFigures = argument();
    } else if (t == "-coverage") {
      s.coverage = argument();
    } else if (t == "-pictures") {
      s.pictures = argument();
    } else if (t == "-randomseed") {
      s.randomSeedGiven = true;
      s.randomSeed = static_cast<uint32_t>(std::strtoul(argument().c_str(), nullptr, 10));
    } else if (t == "-headless") {
      // Also picks the plain minidump, so "-fullminidump" holds only when it comes after
      // "-headless".
      s.headless = true;
      s.minidump = true;
      s.fullMinidump = false;
    } else if (t == "-profiledump") {
      s.profileDump = true;
      // Two tokens are read, file first and frame count second; separate statements keep that
      // order.
      s.profileDumpFile = argument();
      s.profileFrames = ToNumber(argument().c_str());
    } else if (t == "-sleepmargin") {
      s.sleepMarginGiven = true;
      s.sleepMargin = ToNumber(argument().c_str());
    } else if (t == "-multivb") {
      s.vertexBufferMethodGiven = true;
      s.vertexBufferMethod = 1;
    } else if (t == "-novb") {
      s.vertexBufferMethodGiven = true;
      s.noVertexBuffers = true;
    } else if (t == "-compresstextures") {
      s.compressTextures = true;
    } else if (t == "-manualvsync") {
      s.manualVsync = true;
    } else if (t == "-nodirectinput") {
      s.noDirectInput = true;
    } else if (t == "-runTest") {
      s.runTest = true;
    } else if (t == "-wallpaper") {
      s.wallpaper = true;
    } else if (t == "-monitor") {
      const std::string m = argument();
      if (m == "span") {
        s.monitorMode = 2;
      } else if (m == "main") {
        s.monitorMode = 0;
      } else {
        // Anything but the two words selects by index: "2" is display 2, and text without digits
        // is index 0.
        s.monitorMode = 1;
        s.monitorIndex = ToNumber(m.c_str());
      }
    } else if (!first && t.size() > 1 && t[0] == '-') {
      // Still in the argument table for the game's parameter built-ins.
      s.unknownOptions.push_back(t);
    }
  }
}

std::string Base_CommandLineJoin(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    if (i > 0) line += ' ';
    const std::string_view a = argv[i];
    // An empty argument must be quoted or it would vanish from the line: in -output "" -noaudio,
    // the option would then take "-noaudio" as its file.
    bool quote = a.empty();
    for (char c : a)
      if (static_cast<unsigned char>(c) <= 32 || c == '"') quote = true;
    line += quote ? Base_CommandLineQuote(a) : std::string(a);
  }
  return line;
}


bool Base_GameDataInAWindow() { return Base_Switches().inAWindow; }
bool Base_GameDataLiveWallpaper() { return Base_Switches().wallpaper; }
}  // namespace bw
