#pragma once
// A room's views as the frame uses them (the current view and the port scale are in
// runner/graphics/view_ports.h): the ports' hand-over to the window's pointer mapping and the cameras' per-frame update
// before the views are drawn, and the window fitted to the room's views.

#include <cstdint>

struct CRoom;

namespace bw {
class ChunkView;

// Before the views are drawn: each visible view's camera steps (follow, borders, speeds), the
// visible ports go to the window's pointer mapping, and the port scale becomes the application
// surface's size over the ports' extent. Nothing without a room; with views off only the
// pointer mapping is cleared.
void Room_UpdateViewCameras(CRoom* room);

// The window size the room asks for: with views on, the largest right and bottom port edges of
// its visible views (at least 8 x 8); with views off, the room's size.
void Room_WindowSizeForViews(const CRoom* room, int32_t* width, int32_t* height);
// The same size read from a room's record in the game data (an image offset in the chunk), before
// any room is made from it: what the window will be fitted to when the room starts. False for no
// record; a record that does not lie in the file throws as the room loader does.
bool Room_RecordWindowSize(const ChunkView& c, uint32_t record, int32_t* width, int32_t* height);
// A window size limited to a display of displayW x displayH (a side of 0 or less is no limit):
// each side on its own, or both by one factor when the game keeps its aspect ratio.
void Room_LimitToDisplay(int32_t* width, int32_t* height, int32_t displayW, int32_t displayH, bool keepAspect);
// The room's size limited to the display: each side on its own, or both by one factor when the game
// keeps its aspect ratio.
void Room_WindowSizeOnDisplay(const CRoom* room, int32_t* width, int32_t* height);
// Asks for that size when the window is not that size already.
void Room_FitWindowToViews(CRoom* room);
int32_t& Room_WindowFitCount();  // test support: fits asked for

}  // namespace bw
