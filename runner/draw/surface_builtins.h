#pragma once
// The surface built-ins: creating, freeing, resizing and asking about surfaces, and setting and
// resetting the render target (surface_set_target and its kin).

#include <cstdint>

#include "runner/value/heap/rvalue.h"

class CInstance;

namespace bw {
// The compiled scripts' entry for surface_set_target: depth surface -1 is the surface itself.
bool Direct_surface_set_target(int32_t surface, int32_t depthSurface);


#define BW_SURFACE_BUILTIN(name) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
BW_SURFACE_BUILTIN(F_SurfaceCreate);
BW_SURFACE_BUILTIN(F_SurfaceCreateExt);
BW_SURFACE_BUILTIN(F_SurfaceFree);
BW_SURFACE_BUILTIN(F_SurfaceExists);
BW_SURFACE_BUILTIN(F_SurfaceResize);
BW_SURFACE_BUILTIN(F_SurfaceGetWidth);
BW_SURFACE_BUILTIN(F_SurfaceGetHeight);
BW_SURFACE_BUILTIN(F_SurfaceGetFormat);
BW_SURFACE_BUILTIN(F_SurfaceGetTexture);
BW_SURFACE_BUILTIN(F_SurfaceGetTextureDepth);
BW_SURFACE_BUILTIN(F_SurfaceFormatIsSupported);
BW_SURFACE_BUILTIN(F_SurfaceDepthDisable);
BW_SURFACE_BUILTIN(F_SurfaceGetDepthDisable);
BW_SURFACE_BUILTIN(F_SurfaceHasDepth);
BW_SURFACE_BUILTIN(F_SurfaceSetTarget);
BW_SURFACE_BUILTIN(F_SurfaceSetTargetExt);
BW_SURFACE_BUILTIN(F_SurfaceResetTarget);
BW_SURFACE_BUILTIN(F_SurfaceGetTarget);
BW_SURFACE_BUILTIN(F_SurfaceGetTargetDepth);
BW_SURFACE_BUILTIN(F_SurfaceGetTargetExt);
#undef BW_SURFACE_BUILTIN

void Draw_SurfaceBuiltinsRegister();
}  // namespace bw
