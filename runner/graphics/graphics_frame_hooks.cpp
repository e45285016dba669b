#include "runner/graphics/graphics_frame_hooks.h"

#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/texture_load_manager.h"
#include "runner/graphics/video_player.h"
#include "runner/base/frame_hooks.h"

namespace bw::graphics_frame_hooks_detail {
void DrawBegin() {
  if (TextureLoadManager* m = TextureLoader_Get()) m->Update();
}
// The end of the resize countdown: the display is set up anew (surfaces freed, the mode, the
// back buffer and the frame target at the new size, antialiasing and vertical sync applied).
void ResetDisplay() { GR_ResetDisplay(); }
}  // namespace bw::graphics_frame_hooks_detail

namespace bw {
void Graphics_FrameStart() { RenderStates().ApplyDirty(); }
void Graphics_GameInit() { RenderStates().Flush(); }
void Graphics_GameTeardown() { RenderStates().Reset(); }

void Graphics_FillFrameHooks() {
  FrameHooks& h = Frame_Hooks();
  h.drawBegin = &graphics_frame_hooks_detail::DrawBegin;
  h.drawEnd = &Video_Tick;
  h.resetDisplay = &graphics_frame_hooks_detail::ResetDisplay;
}
}  // namespace bw
