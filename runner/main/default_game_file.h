#pragma once
// Where the program looks for its game data file when no "-game" names one: "data.win" beside
// the program (a build folder, or a folder the game was copied into whole), then the installed
// layout's "../share/brasswick/data.win" beside its bin/ folder.

#include <string>
#include <vector>

namespace bw {

// The places looked at for the program at `programPath`, in order; none when the path has no
// folder part.
std::vector<std::string> Main_DefaultGameFilePlaces(const std::string& programPath);

// Sets the game file to the first of the program's places that can be read; leaves it as it is
// when none can.
void Main_DefaultGameFileChoose();

// The player's message when no game data file was named and none was found: the places looked
// at and how to name another.
std::string Main_DefaultGameFileNoneFound();

}  // namespace bw
