#pragma once
// Test support: a variant of the game's own data file. The variant is a manifest that extends
// game/data/game.json with the keys given (objects merged key by key, so
// R"({"header": {"roomOrder": [0, 3]}})" goes from start-up straight to the dungeon room),
// numbered by the routine list of the build's game program (BW_BUILD_DIR/game_routines.txt) and
// written with its audio group files and the build's floor plans and room templates (data/data_d,
// data/data_r) into a folder of the test's, ready for `brasswick -game`.

#include <string>
#include <vector>

namespace bw::test {

// Writes <folder>/data.win (and its audio group files); returns its path, or "" with the reason
// in *error. The files are copies of ones written once per build and overrides (below the build
// folder, in game_data_variants), since the suites ask for the same few variants again and again.
std::string BuildGameDataVariant(const std::string& overrides, const std::string& folder,
                                 std::string* error);

// The same, always written anew into <folder>: for a test of what writing the file does.
std::string WriteGameDataVariant(const std::string& overrides, const std::string& folder,
                                 std::string* error);

// The script functions game/data/game.json lists as constructors; false with the reason in
// *error when the manifest cannot be read.
bool ReadGameConstructors(std::vector<std::string>* names, std::string* error);

}  // namespace bw::test
