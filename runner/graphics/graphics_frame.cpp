#include "runner/graphics/graphics_frame.h"

#include "runner/graphics/render_state_manager.h"

namespace bw {
void Graphics_FrameStart() { RenderStates().ApplyDirty(); }
void Graphics_GameInit() { RenderStates().Flush(); }
void Graphics_GameTeardown() { RenderStates().Reset(); }
}  // namespace bw
