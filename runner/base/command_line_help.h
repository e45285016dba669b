#pragma once
// What the command line answers before any game starts: the list of the runner's options
// ("--help"), the program's version ("--version"), and the options it does not know, named so
// that a mistyped switch is not dropped in silence.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace bw {

// One option of the runner: its name, the arguments it takes (empty: none) and one line on it.
struct RunnerOption {
  const char* name;
  const char* arguments;  // "FILE", "PORT", "FILE FRAMES", ...; "" for a switch
  const char* what;
};

// Every option CommandLine_Parse acts on, in the order the help lists them.
const std::vector<RunnerOption>& Base_RunnerOptions();

// The help text: a usage line, then one line per option.
std::string Base_CommandLineUsage(const char* program);

// Reads argv before the game starts. "--help" (or "-h", "-help") writes the usage and
// "--version" writes `program version` to `out`: exit code 0. Options the runner does not know
// are named on `err`: exit code 2. Otherwise nothing is written, nothing of the runner's state
// is changed, and the answer is empty: the game starts.
std::optional<int> Base_CommandLineAnswerBeforeStart(int argc, char** argv, const char* version,
                                                 std::FILE* out, std::FILE* err);

}  // namespace bw
