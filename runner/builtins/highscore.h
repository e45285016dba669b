#pragma once
// The table of the ten best scores ("hiscore.dat" in the save area). Entries 1 to 10, best
// first; entry 0 exists and is never used.

#include <cstdint>
#include <string>
#include <vector>

namespace bw {
void Highscore_Clear();
// Reads "hiscore.dat" from the save area; a missing or damaged file leaves the table as it is.
void Highscore_Load();
// Writes "hiscore.dat" to the save area when the table changed, then clears the changed flag.
void Highscore_Save();
// Inserts before the first entry with a lower value (the later ones move down, the tenth drops
// off) and marks the table changed; a value no entry is below changes nothing.
void Highscore_Add(const char* name, int32_t value);
const char* Highscore_GetName(int index);
int32_t Highscore_GetValue(int index);

// Reads a "hiscore.dat" image into the table (the body of Highscore_Load).
void Builtins_HighscoreLoadFromBytes(const uint8_t* data, size_t size);
bool Builtins_HighscoreChanged();
void Builtins_HighscoreSetChanged(bool changed);
}  // namespace bw
