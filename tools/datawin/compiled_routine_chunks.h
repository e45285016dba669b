#pragma once
// The chunks that tie a game data file to a program's compiled routine table. Code numbers are
// positions in the routine table, so the file names its code entries in the table's order:
//
//   CODE  one entry per routine, named for it, with no bytecode;
//   SCPT  one script per "bws_Script_<name>" routine (named <name>) and one script asset per
//         "bws_GlobalScript_<asset>" routine (named <asset>), each with its routine's code number;
//   GLOB  the code numbers of the global-script routines, in table order, which the runner runs
//         once at game start.

#include <string>
#include <vector>

namespace bw::datawin {

class Writer;

// routines: the routine table's names in code-number order. globalsToRun, when given, limits GLOB
// to the named script assets (tests that run one asset's global code); constructors are marked.
void WriteCompiledRoutineChunks(Writer& w, bool newer, const std::vector<std::string>& routines,
                                const std::vector<std::string>* globalsToRun = nullptr,
                                const std::vector<std::string>& constructors = {});

// What a game's manifest adds: the script assets whose global code runs first, in this order (the
// others follow in table order; a name with no routine is passed over), and the script functions
// that are constructors (their SCPT code word has bit 31 set).
struct CompiledRoutineSettings {
  std::vector<std::string> globalsFirst;
  std::vector<std::string> constructors;
};
void WriteCompiledRoutineChunks(Writer& w, bool newer, const std::vector<std::string>& routines,
                                const CompiledRoutineSettings& settings);

}  // namespace bw::datawin
