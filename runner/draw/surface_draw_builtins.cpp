/*
 * Draws surfaces as images for scripts, and registers these built-ins together with those that
 * copy, read and save surfaces. Each drawing routine first turns argument 0 into the id of an
 * existing surface and leaves if there is none. It then reads the remaining arguments by fixed
 * position and passes them to one of the Surface_Draw functions. Forms without colour and alpha
 * arguments use white and the current draw alpha instead. The tiled forms also need a current
 * room, whose size bounds the tiling.
 */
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

// Pi divided by 180. Scripts give angles in degrees, so 90 becomes about 1.5708 before it reaches
// the drawing code.
constexpr float kRadiansPerDegree = 0.017453292f;
// Multiplying by white changes nothing, so forms that take no colour argument show the surface in
// its own colours.
constexpr uint32_t kWhite = 0xFFFFFF;

// The surface of the first argument; -1 after the report when it does not exist.
int32_t DrawnSurface(const RValue* args) {
  // A well-formed handle may still name a surface that has been freed, so reading the argument is
  // not enough and the table is asked as well. Callers must test for a negative id before they
  // draw.
  const int32_t id = Arg_GetHandleChecked(args, 0, kHandleSurface, nullptr, true, false);
  if (Surface_Exists(id)) return id;
  Runtime_ReportError("Trying to use non-existing surface.");
  return -1;
}

// Colours arrive as plain numbers with red in the lowest byte: 0x0000FF is red and 0xFFFFFF white.
// The cast keeps the bits as they are.
uint32_t Colour(const RValue* args, int i) { return static_cast<uint32_t>(Arg_GetInt32(args, i)); }

}  // namespace

void F_DrawSurface(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  // The short form has no alpha argument, so it follows the alpha of the draw state at the time of
  // the call.
  Surface_DrawSimple(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Draw_GetAlpha());
}

void F_DrawSurfaceExt(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  Surface_Draw(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                   Arg_GetFloat(args, 4), Arg_GetFloat(args, 5) * kRadiansPerDegree,
                   Colour(args, 6), Arg_GetFloat(args, 7));
}

void F_DrawSurfaceGeneral(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  // Arguments 1 to 4 are the part's left, top, width and height within the surface, 5 and 6 the
  // position, 7 and 8 the scales, and 9 the angle in degrees. Then come four corner colours and
  // the alpha.
  Surface_DrawGeneral(
      id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
      Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), Arg_GetFloat(args, 7),
      Arg_GetFloat(args, 8), Arg_GetFloat(args, 9) * kRadiansPerDegree, Colour(args, 10),
      Colour(args, 11), Colour(args, 12), Colour(args, 13), Arg_GetFloat(args, 14));
}

void F_DrawSurfacePart(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  // The source rectangle comes before the position: 4, 0, 4, 8, 0, 0 puts the right half of an 8 x
  // 8 surface at the origin, at its own size.
  Surface_DrawPart(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                       Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), 1, 1,
                       kWhite, Draw_GetAlpha());
}

void F_DrawSurfacePartExt(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  // The scales apply to the part, not to the whole surface: a 2 x 2 part at scale 3 covers 6 x 6
  // pixels.
  Surface_DrawPart(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                       Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetFloat(args, 6),
                       Arg_GetFloat(args, 7), Arg_GetFloat(args, 8), Colour(args, 9),
                       Arg_GetFloat(args, 10));
}

void F_DrawSurfaceStretched(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  // Arguments 3 and 4 are the size wanted in the target, not factors: 16, 16 doubles an 8 x 8
  // surface.
  Surface_DrawStretched(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                            Arg_GetFloat(args, 4), kWhite, Draw_GetAlpha());
}

void F_DrawSurfaceStretchedExt(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  Surface_DrawStretched(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                            Arg_GetFloat(args, 4), Colour(args, 5), Arg_GetFloat(args, 6));
}

// Tiles cover the current room; without a room there is nothing to cover, and nothing is said.
void F_DrawSurfaceTiled(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const CRoom* room = bw::g_currentRoom;
  // The room is tested before the surface, so without a room even an absent surface goes
  // unreported.
  if (room == nullptr) return;
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  Surface_DrawTiled(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), 1, 1, true, true, 0, 0,
                        static_cast<float>(room->width), static_cast<float>(room->height),
                        kWhite, Draw_GetAlpha());
}

void F_DrawSurfaceTiledExt(RValue&, CInstance*, CInstance*, int, RValue* args) {
  const CRoom* room = bw::g_currentRoom;
  if (room == nullptr) return;
  const int32_t id = DrawnSurface(args);
  if (id < 0) return;
  // Arguments 3 and 4 scale each tile, not the area covered, which stays the size of the room.
  Surface_DrawTiled(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                        Arg_GetFloat(args, 4), true, true, 0, 0, static_cast<float>(room->width),
                        static_cast<float>(room->height), Colour(args, 5),
                        Arg_GetFloat(args, 6));
}

}  // namespace bw

// The counts include the surface itself and must match the positions the routines read, as those
// do not look at argc. For instance draw_surface_ext reads arguments 0 to 7 and is registered with
// 8.
void bw::Draw_SurfaceDrawBuiltinsRegister() {
  Function_Add("draw_surface", F_DrawSurface, 3);
  Function_Add("draw_surface_ext", F_DrawSurfaceExt, 8);
  Function_Add("draw_surface_general", F_DrawSurfaceGeneral, 15);
  Function_Add("draw_surface_part", F_DrawSurfacePart, 7);
  Function_Add("draw_surface_part_ext", F_DrawSurfacePartExt, 11);
  Function_Add("draw_surface_stretched", F_DrawSurfaceStretched, 5);
  Function_Add("draw_surface_stretched_ext", F_DrawSurfaceStretchedExt, 7);
  Function_Add("draw_surface_tiled", F_DrawSurfaceTiled, 3);
  Function_Add("draw_surface_tiled_ext", F_DrawSurfaceTiledExt, 7);
  Function_Add("surface_copy", F_SurfaceCopy, 4);
  Function_Add("surface_copy_part", F_SurfaceCopyPart, 8);
  Function_Add("surface_getpixel", F_SurfaceGetPixel, 3);
  Function_Add("surface_getpixel_ext", F_SurfaceGetPixelExt, 3);
  Function_Add("surface_save", F_SurfaceSave, 2);
  Function_Add("surface_save_part", F_SurfaceSavePart, 6);
  Function_Add("screen_save", F_ScreenSave, 1);
  Function_Add("screen_save_part", F_ScreenSavePart, 5);
}
