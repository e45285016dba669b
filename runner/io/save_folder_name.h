#pragma once
// The name of the save area's folder, made from the game's name.

#include <string>
#include <string_view>

namespace bw {

// The game's name comes from the game data file, so it is data, not a path: it must name exactly
// one folder directly below the per-user folder. Rather than refuse a bad name (which would
// leave the game without a save area), it is neutralised: every folder separator ('/' and '\')
// becomes '_', and a name made only of dots ("." and ".." step out of the folder) has each dot
// turned into '_'. Other names, ordinary ones and names that merely start with a dot, are kept as
// they are. An empty name stays empty (no save area).
std::string Io_SaveFolderName(std::string_view gameName);

}  // namespace bw
