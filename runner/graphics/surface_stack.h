#pragma once
// The render-target stack of surfaces: setting a surface as the stage-0 target pushes what was
// current (targets, viewport, view rectangle, camera, view and projection matrices) and points
// the view at the whole surface; resetting pops it and puts all of that back. Stages 1-3 are
// bound beside stage 0 without a push. Room drawing uses the same push and pop for the
// application surface and view surfaces, layer filters for their temporary surfaces.

#include <cstdint>

namespace bw {
// stage 0-3; depth id -1 on stage 0 uses the surface's own depth buffer. False after a report
// (or a message on the debug console) and with nothing changed, except that a refusal of the
// device's own target stack leaves the entry pushed (a matching pop removes it).
bool Surface_PushTarget(int32_t stage, int32_t id, int32_t depthId);
bool Surface_PopTarget();
// The stage-0 target and the depth target (-1: the frame).
int32_t Surface_GetTarget();
int32_t Surface_GetTargetDepth();
// -1 for a stage outside 0-3.
int32_t Surface_GetTargetExt(int32_t stage);
// The surface is bound now (any stage or the depth target), or saved in any stack entry.
bool Surface_IsInUse(int32_t id);
// Entries that saved this camera restore the saved view without it.
void SurfaceStack_ForgetCamera(int32_t cameraId);

constexpr int32_t kSurfaceStackLimit = 17;
int32_t Graphics_SurfaceStackDepth();
// Room drawing while it runs the GUI draw events: when a pop empties the stack, this sets the
// GUI view up again in place of the saved view (null: not drawing the GUI).
void Graphics_SurfaceStackSetGuiViewSetup(void (*setUp)());
// The surface is bound now as the depth target or on any stage.
bool Graphics_SurfaceIsTarget(int32_t id);
// Before a surface's textures are released: stages 1-3 that hold it are unbound, and the stack
// is popped for as long as it is the stage-0 or depth target, so that no target is left bound
// to a freed texture.
void Graphics_SurfaceStackLetGo(int32_t id);
}  // namespace bw

