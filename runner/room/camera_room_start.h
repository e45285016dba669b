#pragma once
// The cameras' part of a room start: the registry (runner/graphics/camera_registry.h) is given
// the instance that camera scripts run with, made here because it is an instance of the runner's
// internal object.

namespace bw::CameraRegistry {

// Room start: the script instance made when there is none, and the view table rebuilt.
void RoomStart();

}  // namespace bw::CameraRegistry
