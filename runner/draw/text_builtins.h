#pragma once
// The text built-ins of the graphics group (draw_text and its forms, string_width and
// string_height and their _ext forms, the font and alignment setters and getters) and the
// direct entry points compiled scripts call for the three text-state setters.

#include <cstdint>

namespace bw {
// Registers the family's names with their argument counts, "color" twins included.
void Draw_TextBuiltinsRegister();

// No checking: straight to the text state.
void Direct_draw_set_font(int32_t font);
void Direct_draw_set_halign(int32_t align);
void Direct_draw_set_valign(int32_t align);
}  // namespace bw
