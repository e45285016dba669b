/*
 * Script-facing wrappers that turn RValue arguments into calls on the clearing, pixel-reading and
 * primitive-building code, and put the pixel results into the RValue passed by reference. A
 * primitive spans several script calls: a begin gives the kind and texture, vertex calls add to
 * it, and the end call hands the vertices over. What is kept between those calls lives in the
 * primitive builder, not here. Draw_ClearPrimitiveBuiltinsRegister has to run before scripts can
 * find the functions by name.
 */
#include "runner/draw/clear_primitive_builtins.h"

#include <cmath>
#include <cstdint>

#include "runner/draw/clears.h"
#include "runner/base/colour.h"
#include "runner/draw/primitive_builder.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/camera_registry.h"
#include "runner/graphics/view_camera.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/result_setters.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

// An argument that was passed and is not undefined.
inline bool Present(int argc, const RValue* args, int index) {
  // The bound is tested first, so an omitted trailing argument is never read.
  return index < argc && args[index].Kind() != KIND_UNDEFINED;
}

// Nearest integer, ties to even, held to the range a pixel index can take.
int32_t PixelIndex(double v) {
  // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(v);
  // Both limits are applied before the cast, because converting an out-of-range double to int32_t
  // is undefined. Comparisons with NaN are false, which is why this one is negated.
  if (!(r > -2147483648.0)) return INT32_MIN;  // NaN too
  if (r > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(r);
}

// The back-buffer pixel a room position is drawn at: through the camera being drawn with into
// the current viewport, else the position itself rounded.
void RoomToPixel(double x, double y, int32_t* px, int32_t* py) {
  const ViewCamera* camera = CameraRegistry::GetActiveCamera();
  const DeviceViewportRecord& vp = Graphics_DeviceViewport();
  if (camera != nullptr && vp.w > 0 && vp.h > 0) {
    // The position is a row vector with z = 0 and w = 1, so m[8] to m[11] drop out and m[12],
    // m[13] and m[15] are added as they are.
    const float* m = camera->viewProjection.m;
    const double cx = x * m[0] + y * m[4] + m[12];
    const double cy = x * m[1] + y * m[5] + m[13];
    const double cw = x * m[3] + y * m[7] + m[15];
    // A zero cw can't be divided by; such a position falls through to plain rounding, as when
    // there is no camera.
    if (cw != 0.0) {
      // Clip (-1, -1) is the view's top-left corner.
      x = vp.x + (cx / cw + 1.0) * 0.5 * vp.w;
      // With vp.y = 8 and vp.h = 32, a clip y of -1 gives 8, 0 gives 24 and 1 gives 40. The floor
      // below picks the pixel that contains the point: 24.9 stays in 24, where rounding would move
      // it to 25.
      y = vp.y + (cy / cw + 1.0) * 0.5 * vp.h;
      *px = PixelIndex(std::floor(x));
      *py = PixelIndex(std::floor(y));
      return;
    }
  }
  *px = PixelIndex(x);
  *py = PixelIndex(y);
}

// The pixel as a colour word with alpha on top; 0 when it cannot be read.
double ReadPixel(const RValue* args) {
  int32_t px = 0, py = 0;
  RoomToPixel(Arg_GetReal(args, 0), Arg_GetReal(args, 1), &px, &py);
  uint32_t word = 0;
  if (!GR_ReadPixel(px, py, &word)) return 0.0;
  // A double holds any 32-bit word exactly, so a caller can cast back without losing bits.
  return word;
}

// Tries the texture argument as a table index, then as -1 for no texture, then as a page-entry
// pointer. Each path begins a primitive, the failing one too, so the script's following vertex
// calls have one to go into.
void Begin(int32_t kind, const RValue* args, int index) {
  const RValue& arg = args[index];
  const int64_t value = Arg_GetNumberOrPointer(args, index);
  // The range is checked on the 64-bit value, before narrowing: 4294967297 would otherwise wrap to
  // index 1. An index in range whose texture can't be loaded goes on to the checks below.
  if (value >= 0 && value < Graphics_TextureTableCount() &&
      GR_Texture_EnsureLoaded(static_cast<int32_t>(value), false, false, false, true)) {
    Draw_PrimitiveBegin(kind, static_cast<int32_t>(value), nullptr);
    return;
  }
  if (value == -1) {
    Draw_PrimitiveBegin(kind, -1, nullptr);
    return;
  }
  // Only a pointer value (what the texture built-ins return) is taken as a page entry: a number
  // from a script is never an address to read.
  if (arg.Kind() != KIND_PTR || static_cast<uint64_t>(value) <= 0x4000u) {
    Draw_PrimitiveBegin(kind, -1, nullptr);
    Runtime_ReportError("Illegal texture supplied.");
    return;
  }
  Draw_PrimitiveBegin(kind, -1, static_cast<const TexturePageEntry*>(arg.ptr));
}

}  // namespace

void F_draw_clear(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // The OR makes the clear opaque: 0x0000FF becomes 0xFF0000FF.
  Draw_Clear(static_cast<uint32_t>(Arg_GetInt32(args, 0)) | 0xFF000000u);
}
void F_draw_clear_alpha(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Draw_ClearAlpha(static_cast<uint32_t>(Arg_GetInt32(args, 0)), Arg_GetFloat(args, 1));
}
void F_draw_clear_depth(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  // Checked before args[0] is read, so a call without arguments reports an error instead of
  // reading past them.
  if (argc != 1) {
    Runtime_ReportError("draw_clear_depth() - should be passed a single parameter");
    return;
  }
  Draw_ClearDepth(Arg_GetFloat(args, 0));
}
void F_draw_clear_stencil(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  if (argc != 1) {
    Runtime_ReportError("draw_clear_stencil() - should be passed a single parameter");
    return;
  }
  Draw_ClearStencil(Arg_GetInt32(args, 0));
}
void F_draw_clear_ext(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  // Colour and alpha are only valid as a pair, and either one alone returns before anything is
  // cleared. Depth and stencil are independent of them and of each other.
  const bool colour = Present(argc, args, 0), alpha = Present(argc, args, 1);
  const bool depth = Present(argc, args, 2), stencil = Present(argc, args, 3);
  if (colour && !alpha) {
    Runtime_ReportError("draw_clear_ext() - argument alpha must be specified if argument col is not undefined");
    return;
  }
  if (alpha && !colour) {
    Runtime_ReportError("draw_clear_ext() - argument col must be specified if argument alpha is not undefined");
    return;
  }
  // The shift binds tighter than the OR, so the alpha byte lands in the top eight bits: colour
  // 0xFF0000 with alpha 0.2 gives 0x33FF0000.
  const uint32_t word =
      colour ? static_cast<uint32_t>(Arg_GetInt32(args, 0)) | Base_AlphaToByte(Arg_GetFloat(args, 1)) << 24 : 0;
  Draw_ClearExt(colour, word, depth, depth ? Arg_GetFloat(args, 2) : 0.0f, stencil,
                stencil ? Arg_GetInt32(args, 3) : 0);
}
void F_draw_getpixel(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  const double word = ReadPixel(args);
  // Drops the alpha byte: 0x7F336699 becomes 0x336699. A failed read gives 0, the same answer as a
  // black pixel.
  Value_ResultSetReal(result, static_cast<double>(static_cast<uint32_t>(word) & 0xFFFFFFu));
}
void F_draw_getpixel_ext(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  Value_ResultSetReal(result, ReadPixel(args));
}
void F_draw_primitive_begin(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Draw_PrimitiveBegin(Arg_GetInt32(args, 0), -1, nullptr);
}
void F_draw_primitive_begin_texture(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Begin(Arg_GetInt32(args, 0), args, 1);
}
void F_draw_vertex(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Draw_Vertex(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}
void F_draw_vertex_colour(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Draw_VertexColour(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1),
                    static_cast<uint32_t>(Arg_GetInt32(args, 2)), Arg_GetFloat(args, 3));
}
void F_draw_vertex_texture(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Draw_VertexTexture(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                     Arg_GetFloat(args, 3));
}
void F_draw_vertex_texture_colour(RValue&, CInstance*, CInstance*, int, RValue* args) {
  Draw_VertexTextureColour(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                           Arg_GetFloat(args, 3), static_cast<uint32_t>(Arg_GetInt32(args, 4)),
                           Arg_GetFloat(args, 5));
}
void F_draw_primitive_end(RValue&, CInstance*, CInstance*, int, RValue*) { Draw_PrimitiveEnd(); }

}  // namespace bw

void bw::Draw_ClearPrimitiveBuiltinsRegister() {
  using namespace bw;
  // Registered with -1 rather than a fixed count, since trailing arguments may be left out; the
  // function looks at argc itself.
  Function_Add("draw_clear_ext", F_draw_clear_ext, -1);
  Function_Add("draw_clear", F_draw_clear, 1);
  Function_Add("draw_clear_depth", F_draw_clear_depth, 1);
  Function_Add("draw_clear_stencil", F_draw_clear_stencil, 1);
  Function_Add("draw_clear_alpha", F_draw_clear_alpha, 2);
  Function_Add("draw_getpixel", F_draw_getpixel, 2);
  Function_Add("draw_getpixel_ext", F_draw_getpixel_ext, 2);
  Function_Add("draw_primitive_begin", F_draw_primitive_begin, 1);
  Function_Add("draw_primitive_begin_texture", F_draw_primitive_begin_texture, 2);
  Function_Add("draw_vertex", F_draw_vertex, 2);
  // Both spellings share one function, so a change to it reaches scripts that use either.
  Function_Add("draw_vertex_color", F_draw_vertex_colour, 4);
  Function_Add("draw_vertex_colour", F_draw_vertex_colour, 4);
  Function_Add("draw_vertex_texture", F_draw_vertex_texture, 4);
  Function_Add("draw_vertex_texture_color", F_draw_vertex_texture_colour, 6);
  Function_Add("draw_vertex_texture_colour", F_draw_vertex_texture_colour, 6);
  Function_Add("draw_primitive_end", F_draw_primitive_end, 0);
}
