#pragma once
// The built-ins that use surfaces as images: drawing them (draw_surface and its forms), copying
// one into another, reading single pixels back, and saving surfaces or the screen as PNG files.

#include "runner/value/heap/rvalue.h"

class CInstance;

namespace bw {
void Draw_SurfaceDrawBuiltinsRegister();

#define BW_SURFACE_IMAGE_BUILTIN(name) \
  void name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args)
// surface_draw_builtins.cpp
BW_SURFACE_IMAGE_BUILTIN(F_DrawSurface);
BW_SURFACE_IMAGE_BUILTIN(F_DrawSurfaceExt);
BW_SURFACE_IMAGE_BUILTIN(F_DrawSurfaceGeneral);
BW_SURFACE_IMAGE_BUILTIN(F_DrawSurfacePart);
BW_SURFACE_IMAGE_BUILTIN(F_DrawSurfacePartExt);
BW_SURFACE_IMAGE_BUILTIN(F_DrawSurfaceStretched);
BW_SURFACE_IMAGE_BUILTIN(F_DrawSurfaceStretchedExt);
BW_SURFACE_IMAGE_BUILTIN(F_DrawSurfaceTiled);
BW_SURFACE_IMAGE_BUILTIN(F_DrawSurfaceTiledExt);
// surface_image_builtins.cpp
BW_SURFACE_IMAGE_BUILTIN(F_SurfaceCopy);
BW_SURFACE_IMAGE_BUILTIN(F_SurfaceCopyPart);
BW_SURFACE_IMAGE_BUILTIN(F_SurfaceGetPixel);
BW_SURFACE_IMAGE_BUILTIN(F_SurfaceGetPixelExt);
BW_SURFACE_IMAGE_BUILTIN(F_SurfaceSave);
BW_SURFACE_IMAGE_BUILTIN(F_SurfaceSavePart);
BW_SURFACE_IMAGE_BUILTIN(F_ScreenSave);
BW_SURFACE_IMAGE_BUILTIN(F_ScreenSavePart);
#undef BW_SURFACE_IMAGE_BUILTIN

}  // namespace bw
