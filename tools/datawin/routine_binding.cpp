/*
 * Sorts routine names by prefix into a RoutineBinding, using each routine's index in the table as
 * its code number. BindRoutines goes through the table once and stops at the first name it cannot
 * place. Scripts, rooms and object events go into *out as they are met, so a failed call can leave
 * it partly filled. Global scripts wait in a local map until the pass ends, because their run
 * order depends on the caller's list as well as on the table.
 */
#include "tools/datawin/routine_binding.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace bw::datawin {

namespace {

// A word's index is its event type number ("Step" at 3 is type 3), so a word put in the middle
// would renumber those after it.
constexpr const char* kEventWords[] = {"Create",   "Destroy",    "Alarm",   "Step",
                                       "Collision", "Keyboard",  "Mouse",   "Other",
                                       "Draw",     "KeyPress",   "KeyRelease", "Trigger",
                                       "CleanUp",  "Gesture",    "PreCreate"};
constexpr int32_t kEventTypes = static_cast<int32_t>(sizeof kEventWords / sizeof kEventWords[0]);

bool StartsWith(const std::string& s, const char* prefix, std::string* rest) {
  const std::string p = prefix;
  // For a name shorter than the prefix, compare sees just what is there and reports a difference,
  // so no length test is needed.
  if (s.compare(0, p.size(), p) != 0) return false;
  *rest = s.substr(p.size());
  return true;
}

bool AllDigits(const std::string& s) {
  // Nine digits give at most 999999999, which fits int32_t, so the later std::stoi cannot
  // overflow.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

int32_t EventTypeOfWord(const std::string& word) {
  for (int32_t t = 0; t < kEventTypes; ++t)
    if (word == kEventWords[t]) return t;
  return -1;
}

bool BindRoutines(const std::vector<std::string>& routines,
                  const std::vector<std::string>& objectNames,
                  const std::vector<std::string>& roomNames,
                  const std::vector<std::string>& globalOrder, RoutineBinding* out,
                  std::string* error) {
  const std::set<std::string> objects(objectNames.begin(), objectNames.end());
  const std::set<std::string> rooms(roomNames.begin(), roomNames.end());
  std::map<std::string, int32_t> globals;  // asset -> code
  std::set<std::string> seen;
  auto fail = [error](const std::string& name, const std::string& why) {
    *error = "the routine " + name + " " + why;
    return false;
  };
  for (size_t i = 0; i < routines.size(); ++i) {
    const std::string& name = routines[i];
    const int32_t code = static_cast<int32_t>(i);
    if (!seen.insert(name).second) return fail(name, "is in the routine table twice");
    std::string rest;
    if (StartsWith(name, "bws_Script_", &rest)) {
      if (rest.empty()) return fail(name, "names no script");
      // Game code finds scripts by their own name (Function_Find: "INIT"), as it finds built-ins.
      out->scripts.push_back({rest, code});
    } else if (StartsWith(name, "bws_GlobalScript_", &rest)) {
      if (rest.empty()) return fail(name, "names no script asset");
      // The duplicate check above makes each asset name unique here, so no earlier code is
      // overwritten.
      globals[rest] = code;
    } else if (StartsWith(name, "bws_Room_", &rest)) {
      const std::string suffix = "_Create";
      // The length test comes first so the subtraction cannot wrap, and its <= also turns away a
      // bare "_Create" with no room name.
      if (rest.size() <= suffix.size() || rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) != 0)
        return fail(name, "is a room routine other than _Create");
      const std::string room = rest.substr(0, rest.size() - suffix.size());
      if (rooms.count(room) == 0) return fail(name, "names the room " + room + ", which the manifest lacks");
      out->roomCreation[room] = code;
    } else if (StartsWith(name, "bws_Object_", &rest)) {
      // <object>_<Event>_<n>: object names may hold underscores, event words do not.
      const size_t last = rest.rfind('_');
      // Splits from the right: "oSorvane_EnergyBall_Trail_Alarm_2" gives 2, then Alarm, and the
      // rest is the object. The test for last == 0 keeps last - 1 from wrapping round to a search
      // of the whole string.
      const size_t word = last == std::string::npos || last == 0 ? std::string::npos : rest.rfind('_', last - 1);
      if (word == std::string::npos || word == 0) return fail(name, "is not <object>_<Event>_<n>");
      const std::string object = rest.substr(0, word);
      const std::string eventWord = rest.substr(word + 1, last - word - 1);
      const std::string number = rest.substr(last + 1);
      const int32_t type = EventTypeOfWord(eventWord);
      if (type < 0) return fail(name, "has the unknown event word " + eventWord);
      if (!AllDigits(number)) return fail(name, "has no event number");
      if (objects.count(object) == 0)
        return fail(name, "names the object " + object + ", which the manifest lacks");
      out->objectEvents[object].push_back({type, std::stoi(number), code});
    } else {
      return fail(name, "has no bws_Script_, bws_GlobalScript_, bws_Object_ or bws_Room_ name");
    }
  }
  for (const std::string& asset : globalOrder) {
    auto it = globals.find(asset);
    if (it == globals.end()) continue;  // not written yet
    out->globalScripts.push_back(it->second);
    // Erasing leaves just the unlisted scripts for the second pass, and an asset listed twice
    // still runs once.
    globals.erase(it);
  }
  // The rest in table order.
  std::vector<std::pair<int32_t, std::string>> rest;
  // The map iterates by asset name, so the code goes first in the pair for the sort to restore
  // table order.
  for (const auto& [asset, code] : globals) rest.emplace_back(code, asset);
  std::sort(rest.begin(), rest.end());
  for (const auto& [code, asset] : rest) out->globalScripts.push_back(code);
  return true;
}

bool ReadRoutineList(const std::string& path, std::vector<std::string>* out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // A skipped blank line takes no position, so it does not shift the code numbers of the names
    // after it.
    if (!line.empty()) out->push_back(line);
  }
  return true;
}

}  // namespace bw::datawin
