#pragma once
// The conversions between the three coordinate spaces scripts meet: window (client pixels),
// application surface / view port, and room, through the ports the last frame drew.

#include <cstdint>

namespace bw {

void Window_ToViewCoords(int32_t view, int32_t x, int32_t y, int32_t* roomX, int32_t* roomY);
void Window_ToRoomCoords(int32_t x, int32_t y, int32_t* roomX, int32_t* roomY);
int32_t Window_ViewAtPoint(int32_t x, int32_t y);
int32_t Mouse_GetRoomX(int32_t device);
int32_t Mouse_GetRoomY(int32_t device);
int32_t Window_GetViewMouseX(int32_t view);
int32_t Window_GetViewMouseY(int32_t view);
void Window_ViewToWindowCoords(int32_t view, float roomX, float roomY, int32_t* x, int32_t* y);
}  // namespace bw

