#pragma once
// The conversions between the three coordinate spaces scripts meet: window (client pixels),
// application surface / view port, and room, through the ports the last frame drew.

#include <cstdint>

void Window_ToViewCoords(int32_t view, int32_t x, int32_t y, int32_t* roomX, int32_t* roomY);
void Window_ToRoomCoords(int32_t x, int32_t y, int32_t* roomX, int32_t* roomY);
int32_t Window_ViewAtPoint(int32_t x, int32_t y);
int32_t Mouse_GetRoomX(int32_t device);
int32_t Mouse_GetRoomY(int32_t device);
int32_t Window_GetViewMouseX(int32_t view);
int32_t Window_GetViewMouseY(int32_t view);
void Window_ViewToWindowCoords(int32_t view, float roomX, float roomY, int32_t* x, int32_t* y);

namespace bw {
// A view's camera lives with the rooms, a floor above; the camera registry fills this when it
// starts (CameraRegistry_Init). Unfilled, no port has a camera and a point converts through its
// port alone.
struct RoomCoordsHooks {
  // The view-projection matrix of a camera and its inverse (16 floats each, column-major), brought
  // up to date first; false when there is no such camera.
  bool (*cameraMatrices)(int32_t camera, const float** viewProjection,
                         const float** inverseViewProjection) = nullptr;
};
RoomCoordsHooks& RoomCoords_Hooks();
}  // namespace bw
