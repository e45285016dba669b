#include "runner/draw/surface_draw_builtins.h"

#include "runner/base/draw_state.h"
#include "runner/draw/surface_drawing.h"
#include "runner/graphics/surface_table.h"
#include "runner/base/room.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr uint32_t kWhite = 0xFFFFFF;

// The surface of the first argument; -1 after the report when it does not exist.
int32_t DrawnSurface(const RValue* args) {
  const int32_t id = Value_ArgGetHandleChecked(args, 0, kHandleSurface, nullptr, true, false);
  if (Graphics_SurfaceExists(id)) return id;
  Value_RuntimeReportError("Trying to use non-existing surface.");
  return -1;
}

uint32_t Colour(const RValue* args, int i) { return static_cast<uint32_t>(Value_ArgGetInt32(args, i)); }

}  // namespace

void F_DrawSurface(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  Draw_SurfaceDrawSimple(id, Value_ArgGetFloat(args, 1), Value_ArgGetFloat(args, 2), Base_DrawGetAlpha());
}

void F_DrawSurfaceExt(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  Draw_SurfaceDraw(id, Value_ArgGetFloat(args, 1), Value_ArgGetFloat(args, 2), Value_ArgGetFloat(args, 3),
                   Value_ArgGetFloat(args, 4), Value_ArgGetFloat(args, 5) * kRadiansPerDegree,
                   Colour(args, 6), Value_ArgGetFloat(args, 7));
}

void F_DrawSurfaceGeneral(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  Draw_SurfaceDrawGeneral(
      id, Value_ArgGetFloat(args, 1), Value_ArgGetFloat(args, 2), Value_ArgGetFloat(args, 3),
      Value_ArgGetFloat(args, 4), Value_ArgGetFloat(args, 5), Value_ArgGetFloat(args, 6), Value_ArgGetFloat(args, 7),
      Value_ArgGetFloat(args, 8), Value_ArgGetFloat(args, 9) * kRadiansPerDegree, Colour(args, 10),
      Colour(args, 11), Colour(args, 12), Colour(args, 13), Value_ArgGetFloat(args, 14));
}

void F_DrawSurfacePart(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  Draw_SurfaceDrawPart(id, Value_ArgGetFloat(args, 1), Value_ArgGetFloat(args, 2), Value_ArgGetFloat(args, 3),
                       Value_ArgGetFloat(args, 4), Value_ArgGetFloat(args, 5), Value_ArgGetFloat(args, 6), 1, 1,
                       kWhite, Base_DrawGetAlpha());
}

void F_DrawSurfacePartExt(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  Draw_SurfaceDrawPart(id, Value_ArgGetFloat(args, 1), Value_ArgGetFloat(args, 2), Value_ArgGetFloat(args, 3),
                       Value_ArgGetFloat(args, 4), Value_ArgGetFloat(args, 5), Value_ArgGetFloat(args, 6),
                       Value_ArgGetFloat(args, 7), Value_ArgGetFloat(args, 8), Colour(args, 9),
                       Value_ArgGetFloat(args, 10));
}

void F_DrawSurfaceStretched(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  Draw_SurfaceDrawStretched(id, Value_ArgGetFloat(args, 1), Value_ArgGetFloat(args, 2), Value_ArgGetFloat(args, 3),
                            Value_ArgGetFloat(args, 4), kWhite, Base_DrawGetAlpha());
}

void F_DrawSurfaceStretchedExt(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  Draw_SurfaceDrawStretched(id, Value_ArgGetFloat(args, 1), Value_ArgGetFloat(args, 2), Value_ArgGetFloat(args, 3),
                            Value_ArgGetFloat(args, 4), Colour(args, 5), Value_ArgGetFloat(args, 6));
}

// Tiles cover the current room; without a room there is nothing to cover, and nothing is said.
void F_DrawSurfaceTiled(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const CRoom* room = bw::g_currentRoom;
  if (room == nullptr) return;
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  Draw_SurfaceDrawTiled(id, Value_ArgGetFloat(args, 1), Value_ArgGetFloat(args, 2), 1, 1, true, true, 0, 0,
                        static_cast<float>(room->width), static_cast<float>(room->height),
                        kWhite, Base_DrawGetAlpha());
}

void F_DrawSurfaceTiledExt(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const CRoom* room = bw::g_currentRoom;
  if (room == nullptr) return;
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  Draw_SurfaceDrawTiled(id, Value_ArgGetFloat(args, 1), Value_ArgGetFloat(args, 2), Value_ArgGetFloat(args, 3),
                        Value_ArgGetFloat(args, 4), true, true, 0, 0, static_cast<float>(room->width),
                        static_cast<float>(room->height), Colour(args, 5),
                        Value_ArgGetFloat(args, 6));
}

}  // namespace bw

void bw::Draw_SurfaceDrawBuiltinsRegister() {
  Value_FunctionAdd("draw_surface", F_DrawSurface, 3);
  Value_FunctionAdd("draw_surface_ext", F_DrawSurfaceExt, 8);
  Value_FunctionAdd("draw_surface_general", F_DrawSurfaceGeneral, 15);
  Value_FunctionAdd("draw_surface_part", F_DrawSurfacePart, 7);
  Value_FunctionAdd("draw_surface_part_ext", F_DrawSurfacePartExt, 11);
  Value_FunctionAdd("draw_surface_stretched", F_DrawSurfaceStretched, 5);
  Value_FunctionAdd("draw_surface_stretched_ext", F_DrawSurfaceStretchedExt, 7);
  Value_FunctionAdd("draw_surface_tiled", F_DrawSurfaceTiled, 3);
  Value_FunctionAdd("draw_surface_tiled_ext", F_DrawSurfaceTiledExt, 7);
  Value_FunctionAdd("surface_copy", F_SurfaceCopy, 4);
  Value_FunctionAdd("surface_copy_part", F_SurfaceCopyPart, 8);
  Value_FunctionAdd("surface_getpixel", F_SurfaceGetPixel, 3);
  Value_FunctionAdd("surface_getpixel_ext", F_SurfaceGetPixelExt, 3);
  Value_FunctionAdd("surface_save", F_SurfaceSave, 2);
  Value_FunctionAdd("surface_save_part", F_SurfaceSavePart, 6);
  Value_FunctionAdd("screen_save", F_ScreenSave, 1);
  Value_FunctionAdd("screen_save_part", F_ScreenSavePart, 5);
}
