/*
 * Each function makes one call on the manager from Graphics_RenderStates; no state is kept here.
 */
#include "runner/graphics/graphics_frame.h"

#include "runner/graphics/render_state_manager.h"

namespace bw {
void Graphics_FrameStart() { Graphics_RenderStates().ApplyDirty(); }
void Graphics_GameInit() { Graphics_RenderStates().Flush(); }
void Graphics_GameTeardown() { Graphics_RenderStates().Reset(); }
}  // namespace bw
