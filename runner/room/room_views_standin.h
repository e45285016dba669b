#pragma once
// Stand-in until runner/room builds the room views and room drawing: the view-port reset, the
// port scale, fitting the window to a room's views, pointing a camera at an area, the default
// camera made at load, and the view built-ins registered after the camera built-ins.

#include <cstdint>

struct CRoom;

namespace bw {

struct ViewCamera;

// The current view back to 0.
void ViewPorts_Reset();
// The factor from view ports to application-surface pixels (1 until a frame's views set it).
void ViewPorts_GetPortScale(float* x, float* y);
// Sizes the window to the room's views or the room (only counted).
void Room_FitWindowToViews(CRoom* room);
int32_t& Room_WindowFitCount();  // test support

// Points a camera at an area: its rectangle and angle set, its matrices built around the
// area's centre (perspective for a camera that is not 2D) and the camera applied. Nothing for a
// null camera.
void Camera_SetViewArea(float x, float y, float w, float h, float angle, ViewCamera* camera);
// Game data load: a new camera whose id becomes the default camera id; returns the id.
int32_t Camera_CreateDefault();

// The view built-ins, registered by the camera registrar after the camera built-ins (none yet).
void RoomViews_RegisterBuiltins();

}  // namespace bw
