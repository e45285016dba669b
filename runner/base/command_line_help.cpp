/*
 * Answers help, version and mistyped options before a game starts. It first looks through argv for
 * the help and version words, then runs the real parser over the line as a trial, so the two
 * cannot disagree on what is an option and what is an option's argument. The trial changes the
 * shared switches, the game path, the collapse flags and the argument table, so the first three
 * are saved before it and put back after it, and the table is emptied. The option table here feeds
 * only the help text.
 */
#include "runner/base/command_line_help.h"

#include <cstring>

#include "runner/base/command_line.h"
#include "runner/base/debug_flags.h"
#include "runner/io/argument_table.h"

namespace bw {

// The parser does not read this table. An option added to CommandLine_Parse needs a row here to
// appear in the help, and a row alone does not make the parser accept an option. Arguments must be
// "" and not null for a plain switch, because the usage text reads the first character.
const std::vector<RunnerOption>& Base_RunnerOptions() {
  static const std::vector<RunnerOption> options = {
      {"-game", "FILE", "the game data file to run (default: data.win beside the program, or ../share/brasswick/data.win)"},
      {"-inawindow", "", "start in a window, not full screen (Alt+Return toggles full screen while playing)"},
      {"-noaudio", "", "run without sound"},
      {"-verbose", "", "print the runner's whole console (start-up steps, the game's debug messages)"},
      {"-monitor", "main|span|N", "the display to open on: the main one, all of them, or display N"},
      {"-noerrors", "", "do not stop for error messages; they are still written to the console"},
      {"-output", "FILE", "append the console's lines to FILE"},
      {"-debugoutput", "FILE", "append the start-up log and the error console's lines to FILE"},
      {"-outputdebugstring", "", "copy the console's lines to standard error"},
      {"-debug", "", "show the debug overlay (only when given before -game)"},
      {"-debugger", "PORT", "listen for the debugger on PORT from start-up"},
      {"-trace", "", "write each script call to the console"},
      {"-vmtrace", "", "trace the bytecode interpreter"},
      {"-audiodebug", "", "write the audio library's debug lines"},
      {"-networkdebug", "", "write the network layer's debug lines"},
      {"-headless", "", "run with no window and no display (tests)"},
      {"-record", "FILE", "record the input of this run to FILE"},
      {"-playback", "FILE", "play back input recorded in FILE"},
      {"-randomseed", "N", "seed the random numbers with N instead of the clock"},
      {"-statelines", "LIST", "after every step, print a line of the values LIST names (tests)"},
      {"-framefigures", "FILE", "write frame and collector figures to FILE once a second"},
      {"-coverage", "FILE", "count the calls of every game routine and append them to FILE at the end"},
      {"-profiledump", "FILE FRAMES", "write the profiler's figures for FRAMES frames to FILE"},
      {"-sleepmargin", "MS", "the margin in milliseconds the frame wait keeps before its deadline"},
      {"-exit", "FILE", "when the game ends, start the game data file FILE in its place"},
      {"-ext", "", "refuse the game's calls into native libraries"},
      {"-minidump", "", "write a crash report with a backtrace when the program crashes"},
      {"-fullminidump", "", "as -minidump"},
      {"-minidumpdir", "DIR", "the folder crash reports go to"},
      {"-multivb", "", "use several vertex buffers a frame"},
      {"-novb", "", "draw without vertex buffers"},
      {"-manualvsync", "", "pace frames by the program's own wait, not the display's vertical sync"},
      {"-nodirectinput", "", "read gamepads only through the standard controller layer"},
      {"-wallpaper", "", "run as a live wallpaper"},
      {"-steam", "", "run as a store build: native calls are restricted"},
      {"-oldexec", "", "accepted; no effect"},
      {"-dir", "DIR", "accepted; no effect"},
      {"-vxdebugpath", "FILE", "accepted; no effect"},
      {"-software", "", "accepted; no effect"},
      {"-intel", "", "accepted; no effect"},
      {"-vanillaGFX", "", "accepted; no effect"},
      {"-compresstextures", "", "accepted; no effect"},
      {"-runTest", "", "accepted; no effect"},
  };
  return options;
}

std::string Base_CommandLineUsage(const char* program) {
  std::string text = std::string("Usage: ") + program + " [-game FILE] [options]\n";
  text += "Runs a game data file in a window. Options:\n";
  for (const RunnerOption& o : Base_RunnerOptions()) {
    std::string left = std::string("  ") + o.name;
    if (o.arguments[0] != 0) left += std::string(" ") + o.arguments;
    // Descriptions start after 26 characters. "  -profiledump FILE FRAMES" fills exactly 26, so it
    // takes the other branch and gets one space to keep it apart from its text. The two rows
    // written by hand below are padded to the same width.
    if (left.size() < 26) left.resize(26, ' ');
    else left += ' ';
    text += left + o.what + "\n";
  }
  text += "  --help                  this list\n";
  text += "  --version               the program's version\n";
  return text;
}

namespace {
// The program's name for messages: the last part of argv[0].
std::string ProgramName(int argc, char** argv) {
  // "/usr/bin/brasswick" gives "brasswick"; a name without a slash is used whole, and a missing or
  // empty one falls back to the fixed name.
  if (argc < 1 || argv[0] == nullptr || argv[0][0] == 0) return "brasswick";
  const char* slash = std::strrchr(argv[0], '/');
  return slash != nullptr ? slash + 1 : argv[0];
}
}  // namespace

std::optional<int> Base_CommandLineAnswerBeforeStart(int argc, char** argv, const char* version,
                                                 std::FILE* out, std::FILE* err) {
  const std::string program = ProgramName(argc, argv);
  // Starts at 1 to pass over the program's own path. The words count wherever they stand, even
  // where the parser would read an option's argument: "-output --help" prints the help. The first
  // match decides.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i] != nullptr ? argv[i] : "";
    if (a == "--help" || a == "-help" || a == "-h") {
      std::fputs(Base_CommandLineUsage(program.c_str()).c_str(), out);
      return 0;
    }
    if (a == "--version" || a == "-version") {
      std::fprintf(out, "%s %s\n", program.c_str(), version);
      return 0;
    }
  }
  // The runner's own parse decides what is an option and what an option's argument; its state
  // is put back as it was, so the launch parses the line afresh.
  const RunnerSwitches saved = Base_Switches();
  // The text is copied, not the pointer, because a "-game" in the line frees the old string. The
  // flag beside it keeps null apart from an empty path, a difference the parser's "-debug" test
  // depends on.
  const std::string game = g_pGameFileName != nullptr ? g_pGameFileName : "";
  const bool hadGame = g_pGameFileName != nullptr;
  // "-debug" writes these flags outside the switches object, so the copy above does not cover
  // them.
  const uint32_t collapse = Base_DebugCollapseFlags();
  CommandLine_Parse(Base_CommandLineJoin(argc, argv).c_str());
  // Must be taken before the switches are restored, which overwrites the list.
  const std::vector<std::string> unknown = Base_Switches().unknownOptions;
  Base_Switches() = saved;
  Base_GameFileSet(hadGame ? game.c_str() : nullptr);
  Base_DebugCollapseFlags() = collapse;
  // The table is emptied rather than restored, so tokens recorded before this call are lost. Call
  // it ahead of the launch's own parse, which fills the table again.
  Io_ArgumentTableClear();
  if (unknown.empty()) return std::nullopt;
  // Every unknown option is named, not just the first, so one run shows all the mistakes.
  for (const std::string& u : unknown) std::fprintf(err, "%s: unknown option %s\n", program.c_str(), u.c_str());
  std::fprintf(err, "'%s --help' lists the options.\n", program.c_str());
  return 2;
}

}  // namespace bw
