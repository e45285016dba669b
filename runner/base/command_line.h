#pragma once
// The runner's command line: tokens, which the parser records in the argument table
// (runner/io/argument_table.h) behind parameter_count and parameter_string, and the switches and
// paths the options set.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The game data file to load (UTF-8), null when none is known.
extern char* g_pGameFileName;

namespace bw {

// Switches and paths set by the options. The first group is reset by every parse; the rest keep
// the previous launch's values.
struct RunnerSwitches {
  // Reset at the start of every parse.
  bool codeExecution = true;  // off with "-oldexec"
  uint32_t debugOutputFlags = 0;
  bool debug = false;
  bool extensions = false;
  bool recording = false;
  bool playback = false;
  bool audioDisabled = false;
  bool inAWindow = false;
  // "-verbose" (or BW_VERBOSE=1 in the environment): every line of the main console reaches
  // standard output; without it only its error reports do (runner/base/consoles.h). Until a
  // command line is parsed, everything is written.
  bool verbose = true;
  // Tokens that look like options (a leading '-') and are none of the runner's, in order; the
  // first token of a line that is the program's own path is not one.
  std::vector<std::string> unknownOptions;
  // Test runs only. "-statelines LIST": after every step, one line on standard output with the
  // values LIST names, read and never written (runner/main/state_lines.h); empty: no lines.
  std::string stateLines;
  // "-randomseed N": the seed `randomize` takes instead of the clock's, so that a run on recorded
  // input builds the same levels every time.
  bool randomSeedGiven = false;
  uint32_t randomSeed = 0;
  // "-framefigures FILE": once a second, a line of the frame's and the collector's figures, and a
  // summary of the whole run at its end (runner/main/frame_figures.h); empty: none.
  std::string frameFigures;
  // "-coverage FILE": the calls of every game routine and the instances made of every object are
  // counted, and appended to FILE when the game ends or the played-back input runs out
  // (runner/main/coverage.h); empty: nothing is counted.
  std::string coverage;
  // "-pictures FILE": a file of requests for pictures of the frame, each line "STEP PATH"; the
  // frame of a requested step is drawn even in a run that drops drawing, and saved as a PNG at
  // PATH (runner/main/frame_pictures.h); empty: no pictures are taken.
  std::string pictures;

  // Kept across launches.
  uint32_t debugOverlayFlags = 0;
  bool trace = false;
  // -debugger PORT: the debugger link listens on this port from start-up (0: not started).
  int32_t debuggerPort = 0;
  bool vmTrace = false;
  bool showErrors = true;
  bool minidump = false;
  bool fullMinidump = false;
  bool outputDebugString = false;
  bool steam = false;
  bool software = false;
  bool intel1 = false, intel2 = false;
  bool networkDebug = false;
  bool vanillaGfx = false;
  bool headless = false;
  bool profileDump = false;
  int32_t profileFrames = 0;
  bool sleepMarginGiven = false;
  int32_t sleepMargin = 10;
  bool vertexBufferMethodGiven = false;
  int32_t vertexBufferMethod = 0;
  bool noVertexBuffers = false;
  bool compressTextures = false;
  bool manualVsync = false;
  bool noDirectInput = false;
  bool runTest = false;
  bool wallpaper = false;
  int32_t monitorMode = 0;  // 0 main, 1 by index, 2 span
  int32_t monitorIndex = 0;

  // Paths: copies of the argument tokens, empty when not given.
  std::string minidumpDir, exitPath, dir, debugInfoPath, inputFile, outputFile, debugOutputFile,
      profileDumpFile;
};

RunnerSwitches& Base_Switches();

// Resets the per-launch switches, then applies every option of the UTF-8 command line. A null
// line only resets the switches.
void CommandLine_Parse(const char* commandLine);
// Reads the next token into the token buffer, records it in the argument table and returns the
// position after it; at the end of the text returns `position` with an empty token.
int32_t CommandLine_NextToken(int32_t position, const char* commandLine);
// The token last read by CommandLine_NextToken.
const char* Base_CommandLineToken();

// Sets (or, for null, clears) the game file path.
void Base_GameFileSet(const char* path);

// Reads one token of a command-line text from `position` into `token` and returns the position
// after it; at the end of the text returns `position` with an empty token. Bytes of value 32 or
// less separate tokens outside quotes; a double quote opens or closes a quoted part and is not
// kept. Inside a quoted part two double quotes in a row stand for one kept double quote: that is
// how a text carries an argument that itself holds a quote (paths on this platform may).
int32_t Base_CommandLineScanToken(const char* commandLine, int32_t position, std::string& token);
// Every token of a command-line text.
std::vector<std::string> Base_CommandLineSplit(const char* commandLine);
// The text in double quotes, each double quote in it doubled: reads back as exactly that text.
std::string Base_CommandLineQuote(std::string_view text);
// Joins argv into one command line that splits back into the same arguments: an argument that is
// empty or holds a blank, another byte of value 32 or less, or a double quote is quoted.
std::string Base_CommandLineJoin(int argc, char** argv);


// What the game data loader reads of the switches: "-inawindow" and live-wallpaper mode.
bool Base_GameDataInAWindow();
bool Base_GameDataLiveWallpaper();
}  // namespace bw
