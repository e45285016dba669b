#pragma once
// What run-time fonts share: the one FreeType library, the spread its distance-field renderer
// is set to, and the search of the system font folders for a font file.

#include <cstdint>
#include <vector>

namespace bw {
// The library handle (a FT_Library), made at the first need; null when FreeType failed to start.
void* Draw_FontFreeTypeLibrary();
// The spread FreeType's distance-field renderer uses now; every new font starts with it.
int32_t Draw_FontCurrentSDFSpread();
// Sets FreeType's spread; false (and the current spread unchanged) when FreeType refuses it.
bool Draw_FontSetCurrentSDFSpread(int32_t spread);
// Starts FreeType when it has not started and reads its spread into the current spread.
void Draw_FontStartFreeType();

// The system font folders (/usr/share/fonts and /usr/local/share/fonts, searched below) stand
// in for the Windows fonts folder: a plain file name, or that name with ".ttf" appended.
bool Font_SystemFileExists(const char* name);
bool Font_ReadSystemFile(const char* name, std::vector<uint8_t>* bytes);
}  // namespace bw
