/*
 * Cuts the text at each colon, looping while the start is at most the size, so "a:" still gives
 * its empty last entry.
 */
#include "platform/folder_list.h"

namespace bw::host {

std::vector<std::string> FolderList_Split(const char* list) {
  std::vector<std::string> folders;
  if (list == nullptr) return folders;
  const std::string text(list);
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(':', start);
    if (end == std::string::npos) end = text.size();
    folders.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

}  // namespace bw::host
