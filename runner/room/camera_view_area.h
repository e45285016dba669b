#pragma once
// Pointing cameras at areas of the room: the renderer and the surface targets switch areas
// often, so the matrices of the last few 2D areas are kept and reused; the default camera the
// game data load makes, which draws rooms without views and the whole-surface targets.

#include <cstdint>

namespace bw {

struct ViewCamera;

// The rectangle and angle set, the matrices built around the area's centre (perspective for a
// camera that is not 2D) and the camera applied. Nothing for a null camera.
void Camera_SetViewArea(float x, float y, float w, float h, float angle, ViewCamera* camera);
// The default camera (or the fallback camera when the default id names none) takes the area and
// becomes the active camera; returns the camera that was active before.
ViewCamera* Camera_SetDefaultViewArea(float x, float y, float w, float h, float angle);
// Game data load: the area cache emptied and a new camera made whose id becomes the default
// camera id; returns the id.
int32_t Camera_CreateDefault();
// The active camera made current for drawing: its begin script run, then the camera applied.
// Nothing without an active camera.
void Room_CameraStartActive();
// The area cache emptied (game data load; tests).
void Room_CameraAreaCacheClear();

}  // namespace bw
