#include "runner/main/frame_wiring.h"

#include "platform/sdl_window.h"
#include "runner/base/frame_hooks.h"
#include "runner/base/frame_timing.h"
#include "runner/debug/windows/debug_overlay.h"
#include "runner/draw/draw_ahead.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/graphics_frame.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/input/input_state.h"
#include "runner/main/game_change.h"

namespace bw {

void Frame_ClearTarget() {
  if (Debug_BeginFrame()) Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  else Window_Clear(0xff000000u);
}

void Frame_EndTarget(bool present) {
  // With a device the frame target is copied to the window and presented, paced on the
  // vertical blank; without one the window shows what was drawn into it.
  if (!Debug_EndFrame(present)) {
    if (!present) return;
    Window_Present(Frame_Timing().swapInterval);
  }
  if (present) GameChange_NoteFirstPresent();
}

void Runner_WireFrame() {
  // The error report's input clear, and the frame wait's drawing ahead.
  Frame_Hooks().inputClear = &Input_Clear;
  Frame_Hooks().drawInWait = &DrawAhead_InWait;
}

}  // namespace bw
