#pragma once
// Test support: the spawn-places variant of the game's floor data. A folder written by
// BuildGameDataVariant holds the build's room templates (data/data_r) and floor plans
// (data/data_d) beside its data file; these two writers rewrite them so that the special-object
// pass has places to choose from and rooms that ask for something, which the build's own
// templates do not give.

#include <filesystem>
#include <string>

namespace bw::test {

// Spawn places in the first section of every room template, inside the room's walls: a band of
// enemy ground across the middle, and pot, treasure, crystal and altar spots in each quarter (no
// monument spots). The places of one kind keep apart from each other, but the kinds share the
// quarters, as hand-made templates do, so the used-space rules decide between them. False with the reason in *error when the file cannot be read or written.
bool WriteSpawnPlaces(const std::filesystem::path& file, std::string* error);

// Some rooms of every floor plan ask for a special object: a treasure or a crystal, by turns, in
// rooms that ask for nothing yet. False with the reason in *error as above.
bool WriteRequiredObjects(const std::filesystem::path& file, std::string* error);

}  // namespace bw::test
