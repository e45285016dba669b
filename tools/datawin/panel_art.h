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
  Window, Dialogue, Banner, Slot, Cursor, Meter, Board, Screen, Scene, Table, Palette, Bars, Marker, Bag,
  BagPalette, HudItemBox, Count
};
const char* PanelStyleName(PanelStyle style);

// The inventory's bag frame and the palette that recolours it per bag. The frame is one opaque
// panel stretched to each bag's size: a dark rim, a light inner edge and a fill of a mid tone,
// light enough for the grey menu labels written on the central bag and dark enough for the white
// ones. The palette is a strip with one column per bag: column 0 holds the fill as the frame is
// drawn (so bag 0 shows it unchanged) and column k the fill bag k is drawn with; the palette
// shader finds a texel's colour in column 0 and takes the same row of the bag's column, so only
// the fill changes, and every bag's fill keeps the labels readable.
constexpr int32_t kBagColours = 6;
uint32_t BagFill(int32_t bag);
uint32_t BagRim();
uint32_t BagEdge();

// The HUD's equipped-item box (24x24, its left edge 3 pixels in from the picture's, where the
// sprite's origin puts it) with, beside each counter the HUD writes next to it, the picture of
// what it counts (the attack's sword, the defence's shield, a rupee, arrows, a bomb, a key). The
// HUD draws the box only while it is shown, so the pictures come and go with their numbers, and
// they follow the main column to either side. The HUD draws the box at (column + 4, 52) and the
// counters' digits at, from the column's left edge: attack (39, 54), defence (60, 54), rupees
// (38, 67), arrows (10, 80), bombs (36, 80), keys (61, 80); each picture is 8 pixels square and
// ends a pixel before its digits. The positions below are in the box's picture.
constexpr int32_t kHudItemBoxLeft = 3, kHudItemBoxSize = 24;
struct HudCounterPicture {
  int32_t x, y;
  const char* what;
};
extern const HudCounterPicture kHudCounterPictures[6];

// The panel in `colour` (its border; the fill is a darker shade), `text` centred on it when
// given and it fits. `font` may be null: then no text is written.
void DrawPanel(CBitmap32& p, PanelStyle style, uint32_t colour, const std::string& text, FontRaster* font,
               int32_t frame, int32_t frames);

}  // namespace bw::datawin::art
