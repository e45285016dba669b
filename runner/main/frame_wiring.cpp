#include "runner/main/frame_wiring.h"

#include "platform/sdl_window.h"
#include "runner/base/frame_hooks.h"
#include "runner/base/frame_timing.h"
#include "runner/draw/particle_systems.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/graphics_frame.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/input/input_state.h"
#include "runner/instance/collision_trees.h"
#include "runner/instance/object_changes.h"
#include "runner/main/game_change.h"
#include "runner/room/rooms.h"

namespace bw::frame_wiring_detail {

// What the game's end frees besides the rooms: the render states and the collision trees.
void GameTeardown() {
  Graphics_GameTeardown();
  CollisionTrees_Reset();
}

}  // namespace bw::frame_wiring_detail

namespace bw {

void Frame_ClearTarget() {
  if (GR_BeginFrame()) Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  else Window_Clear(0xff000000u);
}

void Frame_EndTarget(bool present) {
  // With a device the frame target is copied to the window and presented, paced on the
  // vertical blank; without one the window shows what was drawn into it.
  if (!GR_EndFrame(present)) {
    if (!present) return;
    Window_Present(Frame_Timing().swapInterval);
  }
  if (present) GameChange_NoteFirstPresent();
}

void Runner_WireFrame() {
  namespace d = frame_wiring_detail;
  // The room change, from its owner.
  Rooms_InstallFrameHooks();

  FrameHooks& h = Frame_Hooks();
  h.gameInit = &Graphics_GameInit;
  h.gameTeardown = &d::GameTeardown;
  h.inputClear = &IO_Clear;
  h.inputReset = &IO_ResetDevices;
}

}  // namespace bw
