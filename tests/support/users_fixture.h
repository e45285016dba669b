#pragma once
// A "Users" file with one registered user, for end-to-end runs that skip the name entry: the
// archive text the game writes (the high scores, then the users), whose users' JSON holds the
// named user in slot 0 and four free slots. The record gives only name, preferences, statistics
// and no saved game; choosing the user repairs it as an older file's record (fresh bindings and
// orders of floor plans).

#include <string>

namespace bw::test {

// The JSON text of the five users, the named one first, with `saveData` as its saved game (-1:
// none; a JSON object gives a saved game, which choosing the user completes with a new game's
// values for every field it lacks).
std::string UsersFixtureJson(const std::string& name, const std::string& saveData = "-1");
// Writes the file "Users" into the game's save folder (the save home's folder of the game's
// name); false with the reason when it could not be written.
bool WriteUsersFixture(const std::string& saveFolder, const std::string& name, std::string* error,
                       const std::string& saveData = "-1");

}  // namespace bw::test
