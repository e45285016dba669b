#include "runner/main/frame_wiring.h"

#include "platform/sdl_window.h"
#include "runner/base/frame_hooks.h"
#include "runner/base/frame_timing.h"
#include "runner/draw/particle_systems.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/graphics_frame_hooks.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/input/input_state.h"
#include "runner/instance/collision_trees.h"
#include "runner/instance/object_changes.h"
#include "runner/main/game_change.h"
#include "runner/main/window_events.h"
#include "runner/net/socket_table.h"
#include "runner/room/room_drawing.h"
#include "runner/room/rooms.h"

namespace bw::frame_wiring_detail {

void ClearFrame() {
  if (GR_BeginFrame()) Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  else Window_Clear(0xff000000u);
}

void EndFrame(bool present) {
  // With a device the frame target is copied to the window and presented, paced on the
  // vertical blank; without one the window shows what was drawn into it.
  if (!GR_EndFrame(present)) {
    if (!present) return;
    Window_Present(Frame_Timing().swapInterval);
  }
  if (present) GameChange_NoteFirstPresent();
}

// What the game's end frees besides the rooms: the render states and the collision trees.
void GameTeardown() {
  Graphics_GameTeardown();
  CollisionTrees_Reset();
}

}  // namespace bw::frame_wiring_detail

namespace bw {

void Runner_WireFrame() {
  namespace d = frame_wiring_detail;
  // The folders' own parts of the frame: drawing, rooms and their safe point, instances,
  // particles, the window's input and display.
  Graphics_FillFrameHooks();
  RoomDrawing_InstallFrameHooks();
  Particles_InstallFrameHooks();
  Rooms_InstallFrameHooks();
  Instances_InstallFrameHooks();
  Window_InstallFrameHooks();

  FrameHooks& h = Frame_Hooks();
  h.update[kPhaseNetworkAsync] = &Network_Poll;
  h.frameStart = &Graphics_FrameStart;
  h.gameInit = &Graphics_GameInit;
  h.gameTeardown = &d::GameTeardown;
  h.inputClear = &IO_Clear;
  h.inputReset = &IO_ResetDevices;
  h.graphicsBegin = &d::ClearFrame;
  h.graphicsEnd = &d::EndFrame;
}

}  // namespace bw
