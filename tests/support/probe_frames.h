// Reading a probe program's output: the key=value words of its lines, each frame's line of one
// kind keyed by its frame number, the first frame a condition holds on, and a file the program
// saved somewhere below its save home.
#pragma once

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace bw::test {

using ProbeFields = std::map<std::string, std::string>;

// The words of `text` that read key=value; other words are left out.
inline ProbeFields ProbeWords(const std::string& text) {
  ProbeFields fields;
  std::istringstream words(text);
  for (std::string w; words >> w;) {
    const size_t eq = w.find('=');
    if (eq != std::string::npos) fields[w.substr(0, eq)] = w.substr(eq + 1);
  }
  return fields;
}

// The words of each line "`prefix`N ...", keyed by its frame number N.
inline std::map<int, ProbeFields> ProbeFrames(const std::string& out, const std::string& prefix) {
  std::map<int, ProbeFields> frames;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string rest = line.substr(prefix.size());
    frames[std::stoi(rest)] = ProbeWords(rest);
  }
  return frames;
}

// The first frame from `from` on whose words `pred` accepts, or -1.
template <class Pred>
int FirstFrame(const std::map<int, ProbeFields>& frames, int from, Pred pred) {
  for (auto it = frames.lower_bound(from); it != frames.end(); ++it)
    if (pred(it->second)) return it->first;
  return -1;
}

// The first file called `name` anywhere below `root`, or an empty path.
inline std::filesystem::path FindFile(const std::filesystem::path& root, const std::string& name) {
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error))
    if (entry.path().filename() == name) return entry.path();
  return {};
}

}  // namespace bw::test
