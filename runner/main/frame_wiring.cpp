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

void Main_FrameClearTarget() {
  if (Debug_BeginFrame()) Graphics::Clear(0xff000000u, 1.0f, 0, 7);
  else Window_Clear(0xff000000u);
}

void Main_FrameEndTarget(bool present) {
  // With a device the frame target is copied to the window and presented, paced on the
  // vertical blank; without one the window shows what was drawn into it.
  if (!Debug_EndFrame(present)) {
    if (!present) return;
    Window_Present(Base_FrameTiming().swapInterval);
  }
  if (present) Main_GameChangeNoteFirstPresent();
}

void Main_RunnerWireFrame() {
  // The error report's input clear, and the frame wait's drawing ahead.
  Base_FrameHooks().inputClear = &IO_Clear;
  Base_FrameHooks().drawInWait = &Draw_AheadInWait;
}

}  // namespace bw
