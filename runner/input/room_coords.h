#pragma once
// The conversions between the three coordinate spaces scripts meet: window (client pixels),
// application surface / view port, and room, through the ports the last frame drew.

#include <cstdint>

namespace bw {

void Input_WindowToViewCoords(int32_t view, int32_t x, int32_t y, int32_t* roomX, int32_t* roomY);
void Input_WindowToRoomCoords(int32_t x, int32_t y, int32_t* roomX, int32_t* roomY);
int32_t Input_WindowViewAtPoint(int32_t x, int32_t y);
int32_t Input_MouseGetRoomX(int32_t device);
int32_t Input_MouseGetRoomY(int32_t device);
int32_t Input_WindowGetViewMouseX(int32_t view);
int32_t Input_WindowGetViewMouseY(int32_t view);
void Input_WindowViewToWindowCoords(int32_t view, float roomX, float roomY, int32_t* x, int32_t* y);
}  // namespace bw

