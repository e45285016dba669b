#pragma once
// The table of the ten best scores ("hiscore.dat" in the save area). Entries 1 to 10, best
// first; entry 0 exists and is never used.

#include <cstdint>
#include <string>
#include <vector>

namespace bw {
void Builtins_HighscoreClear();
// Reads "hiscore.dat" from the save area; a missing or damaged file leaves the table as it is.
void Builtins_HighscoreLoad();
// Writes "hiscore.dat" to the save area when the table changed, then clears the changed flag.
void Builtins_HighscoreSave();
// Inserts before the first entry with a lower value (the later ones move down, the tenth drops
// off) and marks the table changed; a value no entry is below changes nothing.
void Builtins_HighscoreAdd(const char* name, int32_t value);
const char* Builtins_HighscoreGetName(int index);
int32_t Builtins_HighscoreGetValue(int index);

// Reads a "hiscore.dat" image into the table (the body of Builtins_HighscoreLoad).
void Builtins_HighscoreLoadFromBytes(const uint8_t* data, size_t size);
bool Builtins_HighscoreChanged();
void Builtins_HighscoreSetChanged(bool changed);
}  // namespace bw
