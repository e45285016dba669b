#include "runner/draw/shape_builtins.h"

#include "runner/base/colour.h"
#include "runner/base/draw_state.h"
#include "runner/draw/shapes.h"
#include "runner/base/path_asset.h"
#include "runner/draw/path_draw.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {
// Coordinates, sizes and amounts are floats; colours 32-bit integers; flags true above 0.5,
// except the few outline flags that are numbers tested for being above 0.
inline float F(const RValue* a, int i) { return Arg_GetFloat(a, i); }
inline uint32_t C(const RValue* a, int i) { return static_cast<uint32_t>(Arg_GetInt32(a, i)); }
inline bool B(const RValue* a, int i) { return Arg_GetBool(a, i); }
inline bool AboveZero(const RValue* a, int i) { return Arg_GetFloat(a, i) > 0.0f; }
constexpr float kRoundCorner = 10.0f;
}  // namespace

void F_draw_point(RValue&, CInstance*, CInstance*, int, RValue* a) { Draw_Point(F(a, 0), F(a, 1)); }
void F_draw_point_colour(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_PointColour(F(a, 0), F(a, 1), C(a, 2));
}
void F_draw_line(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_Line(F(a, 0), F(a, 1), F(a, 2), F(a, 3));
}
void F_draw_line_colour(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_LineColour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), C(a, 4), C(a, 5));
}
void F_draw_line_width(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_LineWidth(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4));
}
void F_draw_line_width_colour(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_LineWidthColour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), C(a, 5), C(a, 6));
}
void F_draw_rectangle(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Direct_draw_rectangle(F(a, 0), F(a, 1), F(a, 2), F(a, 3), B(a, 4));
}
void F_draw_rectangle_colour(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_RectangleColour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), C(a, 4), C(a, 5), C(a, 6), C(a, 7),
                       B(a, 8));
}
void F_draw_roundrect(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_RoundRect(F(a, 0), F(a, 1), F(a, 2), F(a, 3), kRoundCorner, kRoundCorner, B(a, 4));
}
void F_draw_roundrect_ext(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_RoundRect(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), AboveZero(a, 6));
}
void F_draw_roundrect_colour(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_RoundRectColour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), kRoundCorner, kRoundCorner, C(a, 4),
                       C(a, 5), B(a, 6));
}
void F_draw_roundrect_colour_ext(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_RoundRectColour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), C(a, 6), C(a, 7),
                       B(a, 8));
}
void F_draw_ellipse(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_Ellipse(F(a, 0), F(a, 1), F(a, 2), F(a, 3), B(a, 4));
}
void F_draw_ellipse_colour(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_EllipseColourRGB(F(a, 0), F(a, 1), F(a, 2), F(a, 3), C(a, 4), C(a, 5), B(a, 6));
}
void F_draw_circle(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_Circle(F(a, 0), F(a, 1), F(a, 2), B(a, 3));
}
void F_draw_circle_colour(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_CircleColour(F(a, 0), F(a, 1), F(a, 2), C(a, 3), C(a, 4), B(a, 5));
}
void F_draw_triangle(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_Triangle(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), AboveZero(a, 6));
}
void F_draw_triangle_colour(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_TriangleColour(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), F(a, 5), C(a, 6), C(a, 7),
                      C(a, 8), B(a, 9));
}
void F_draw_arrow(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_Arrow(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4));
}
void F_draw_button(RValue&, CInstance*, CInstance*, int, RValue* a) {
  Draw_Button(F(a, 0), F(a, 1), F(a, 2), F(a, 3), B(a, 4));
}
void F_draw_healthbar(RValue&, CInstance*, CInstance*, int, RValue* a) {
  const uint32_t minColour = C(a, 6), maxColour = C(a, 7);
  Draw_Healthbar(F(a, 0), F(a, 1), F(a, 2), F(a, 3), F(a, 4), C(a, 5), minColour,
                 Colour_Merge(minColour, maxColour, 0.5f), maxColour,
                 Arg_GetInt32(a, 8), B(a, 9), B(a, 10));
}
void F_draw_path(RValue&, CInstance*, CInstance*, int, RValue* a) {
  const PathAsset* path = PathAsset_Get(Arg_GetInt32(a, 0));
  if (path == nullptr) {
    Runtime_ReportError("Trying to drawn non-existing path.");
    return;
  }
  const bool absolute = B(a, 3);
  const float x = absolute ? 0.0f : F(a, 1);
  const float y = absolute ? 0.0f : F(a, 2);
  Draw_PathDraw(path, x, y, absolute, Draw_GetColour());
}

}  // namespace bw

void bw::Draw_ShapeBuiltinsRegister() {
  using namespace bw;
  Function_Add("draw_point", F_draw_point, 2);
  Function_Add("draw_point_color", F_draw_point_colour, 3);
  Function_Add("draw_point_colour", F_draw_point_colour, 3);
  Function_Add("draw_line", F_draw_line, 4);
  Function_Add("draw_line_color", F_draw_line_colour, 6);
  Function_Add("draw_line_colour", F_draw_line_colour, 6);
  Function_Add("draw_line_width", F_draw_line_width, 5);
  Function_Add("draw_line_width_color", F_draw_line_width_colour, 7);
  Function_Add("draw_line_width_colour", F_draw_line_width_colour, 7);
  Function_Add("draw_rectangle", F_draw_rectangle, 5);
  Function_Add("draw_rectangle_color", F_draw_rectangle_colour, 9);
  Function_Add("draw_rectangle_colour", F_draw_rectangle_colour, 9);
  Function_Add("draw_roundrect", F_draw_roundrect, 5);
  // Registered with fewer arguments than the routine reads; calls pass them all.
  Function_Add("draw_roundrect_ext", F_draw_roundrect_ext, 5);
  Function_Add("draw_roundrect_color", F_draw_roundrect_colour, 7);
  Function_Add("draw_roundrect_colour", F_draw_roundrect_colour, 7);
  Function_Add("draw_roundrect_color_ext", F_draw_roundrect_colour_ext, 7);
  Function_Add("draw_roundrect_colour_ext", F_draw_roundrect_colour_ext, 7);
  Function_Add("draw_ellipse", F_draw_ellipse, 5);
  Function_Add("draw_ellipse_color", F_draw_ellipse_colour, 7);
  Function_Add("draw_ellipse_colour", F_draw_ellipse_colour, 7);
  Function_Add("draw_circle", F_draw_circle, 4);
  Function_Add("draw_circle_color", F_draw_circle_colour, 6);
  Function_Add("draw_circle_colour", F_draw_circle_colour, 6);
  Function_Add("draw_triangle", F_draw_triangle, 7);
  Function_Add("draw_triangle_color", F_draw_triangle_colour, 10);
  Function_Add("draw_triangle_colour", F_draw_triangle_colour, 10);
  Function_Add("draw_arrow", F_draw_arrow, 5);
  Function_Add("draw_button", F_draw_button, 5);
  Function_Add("draw_healthbar", F_draw_healthbar, 11);
  Function_Add("draw_path", F_draw_path, 4);
}
