/*
 * Turns a game's name into one folder name of the same length.
 */
#include "runner/io/save_folder_name.h"

namespace bw {

std::string Io_SaveFolderName(std::string_view gameName) {
  std::string name(gameName);
  bool onlyDots = !name.empty();
  for (char& c : name) {
    if (c == '/' || c == '\\') c = '_';
    if (c != '.') onlyDots = false;
  }
  // ".." becomes "__", while "../" is already ".._" here and stays so.
  if (onlyDots) name.assign(name.size(), '_');
  return name;
}

}  // namespace bw
