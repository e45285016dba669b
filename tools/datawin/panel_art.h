#pragma once
// Frames and panels for the HUD, menus, dialogue boxes, the map screen and the cabinets: a panel
// with a bevelled border and its words written through the panel font, slots, cursors, meters,
// boards and cabinet screens. A panel fills its whole box, as the game lays other pictures and
// text over it.

#include <cstdint>
#include <string>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin {
class FontRaster;
}

namespace bw::datawin::art {

enum class PanelStyle : uint8_t {
  Window, Dialogue, Banner, Slot, Cursor, Meter, Board, Screen, Scene, Table, Palette, Bars, Marker, Count
};
const char* PanelStyleName(PanelStyle style);

// The panel in `colour` (its border; the fill is a darker shade), `text` centred on it when
// given and it fits. `font` may be null: then no text is written.
void DrawPanel(CBitmap32& p, PanelStyle style, uint32_t colour, const std::string& text, FontRaster* font,
               int32_t frame, int32_t frames);

}  // namespace bw::datawin::art
