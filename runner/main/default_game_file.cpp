/*
 * Derives two candidate paths from the program's own path, and uses the same list both to choose a
 * game file and to tell the player where it looked, so the message cannot drift from the search.
 */
#include "runner/main/default_game_file.h"

#include <unistd.h>

#include <filesystem>

#include "runner/base/command_line.h"
#include "runner/base/runner_folders.h"

namespace bw {

std::vector<std::string> Main_DefaultGameFilePlaces(const std::string& programPath) {
  const size_t cut = programPath.rfind('/');
  if (cut == std::string::npos) return {};
  const std::string folder = programPath.substr(0, cut + 1);
  // "/opt/bin/runner" gives "/opt/share/brasswick/data.win". The ".." is resolved in the text
  // alone, without consulting the disk.
  const std::filesystem::path installed =
      (std::filesystem::path(folder) / ".." / "share" / "brasswick" / "data.win").lexically_normal();
  return {folder + "data.win", installed.string()};
}

void Main_DefaultGameFileChoose() {
  for (const std::string& place : Main_DefaultGameFilePlaces(Program_GetPath())) {
    if (access(place.c_str(), R_OK) == 0) {
      Base_GameFileSet(place.c_str());
      return;
    }
  }
}

std::string Main_DefaultGameFileNoneFound() {
  std::string text = "No game data file was found";
  const std::vector<std::string> places = Main_DefaultGameFilePlaces(Program_GetPath());
  // Two places read as ": looked for A and B"; with no places the sentence simply ends.
  for (size_t i = 0; i < places.size(); ++i) text += (i == 0 ? ": looked for " : " and ") + places[i];
  return text + ". Name one with -game FILE.\n";
}

}  // namespace bw
