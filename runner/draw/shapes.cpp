/*
 * Turns shapes into vertices written straight into the memory that the vertex batch hands out. The
 * public routines settle the colour words first, either the draw colour as it stands or a given
 * colour with the draw alpha, and pass them to shared helpers that do the geometry. Each helper
 * reads the depth from the draw state, asks for an exact number of vertices and fills them in
 * before the next request. Curved shapes also take the circle precision and the cosine and sine
 * tables from the draw state, so these must be set up before a curve is drawn.
 */
#include "runner/draw/shapes.h"

#include <algorithm>
#include <cmath>

#include "runner/base/colour.h"
#include "runner/base/draw_depth.h"
#include "runner/base/draw_state.h"
#include "runner/draw/ellipse_quad.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_pixel_target.h"

namespace bw {
namespace {

// Declared ahead because RoundRectBox calls it before its definition further down. Both unnamed
// namespaces are the same one within this file, so this names that same function.
void Draw_RoundRectShape(float left, float top, float right, float bottom, float cornerWidth,
                    float cornerHeight, uint32_t centreWord, uint32_t edgeWord, bool outline);

using Plain = Graphics::ColourVertex;
using Textured = Graphics::TexturedVertex;

// kTriangles takes three separate vertices per triangle, so a quad needs six with two corners
// repeated. kLineStrip joins each vertex to the one before, so a closed outline must repeat its
// first point at the end.
enum ShapesPrimitive : int32_t { kPoints = 1, kLines = 2, kLineStrip = 3, kTriangles = 4 };

// Every shape samples the white texture, so runs of shapes and white-textured quads share draws.
inline Plain* PlainVerts(int32_t type, int32_t count) {
  // The cast is right only while the format constant matches the vertex struct. Callers must write
  // exactly count vertices.
  return static_cast<Plain*>(
      Graphics::AllocVerts(type, Graphics_DefaultTexture(), Graphics::kFormatColour, count));
}
inline Textured* TexturedVerts(int32_t type, int32_t count) {
  return static_cast<Textured*>(
      Graphics::AllocVerts(type, Graphics_DefaultTexture(), Graphics::kFormatTextured, count));
}
// The texture coordinates stay at zero: with a white texture one spot serves the whole shape and
// the vertex colour shows unchanged.
inline Textured At(float x, float y, float z, uint32_t colour) { return {0, 0, colour, x, y, z}; }

// At an alpha byte of 127, red 0x0000FF becomes 0x7F0000FF.
inline uint32_t WithDrawAlpha(uint32_t colour) {
  return Base_ColourWithAlpha(colour, Base_DrawGetAlphaByte());
}

// A whole right or bottom edge takes one more hundredth so its pixel column or row is inside.
inline float IncludeEdge(float v) { return v == std::floor(v) ? v + 0.01f : v; }

// Builds the line as two triangles, pushing both ends sideways by half the width. From (10, 20) to
// (50, 20) at width 8, the ends move to y 21 and the quad spans y 17 to 25.
void LineWidthWords(float x1, float y1, float x2, float y2, float width, uint32_t c1, uint32_t c2) {
  const float len = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
  // Without a direction there is no quad; dividing by the length would write NaN corners.
  if (len == 0.0f) return;
  const float p1x = x1 + kShapeOffsetX, p1y = y1 + kShapeOffsetY;
  const float p2x = x2 + kShapeOffsetX, p2y = y2 + kShapeOffsetY;
  const float h = width * 0.5f;
  // (ex, ey) is the line's direction scaled to half the width; turned a quarter it becomes (-ey,
  // ex), the step from the centre line to one side.
  const float ex = (p2x - p1x) * h / len;
  const float ey = h * (p2y - p1y) / len;
  const float z = Base_DrawGetDepth();
  Plain* v = PlainVerts(kTriangles, 6);
  v[0] = {p1x - ey, p1y + ex, z, c1};
  v[1] = {p2x - ey, p2y + ex, z, c2};
  v[2] = {p2x + ey, p2y - ex, z, c2};
  v[3] = v[2];
  v[4] = {p1x + ey, p1y - ex, z, c1};
  v[5] = v[0];
}

void TriangleWords(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1,
                   uint32_t c2, uint32_t c3, bool outline) {
  const float z = Base_DrawGetDepth();
  const float ox = kShapeOffsetX, oy = kShapeOffsetY;
  // The outline needs a fourth vertex to return to the first corner; the filled form is a single
  // triangle.
  Textured* v = TexturedVerts(outline ? kLineStrip : kTriangles, outline ? 4 : 3);
  v[0] = At(x1 + ox, y1 + oy, z, c1);
  v[1] = At(x2 + ox, y2 + oy, z, c2);
  v[2] = At(x3 + ox, y3 + oy, z, c3);
  if (outline) v[3] = v[0];
}

// The four corners of a rectangle, each a full word.
void RectangleWords(float x1, float y1, float x2, float y2, const uint32_t c[4], bool outline) {
  // Only the second corner is moved, and before sorting, so the order of the arguments matters:
  // (0, 0) to (10, 10) covers 0 to 11.01, while (10, 10) to (0, 0) covers 1 to 10.01. The colours
  // belong to the sorted box, so swapping the corners does not move them.
  x2 += kShapeOffsetX;
  y2 += kShapeOffsetY;
  const float left = std::min(x1, x2), right = IncludeEdge(std::max(x1, x2));
  const float top = std::min(y1, y2), bottom = IncludeEdge(std::max(y1, y2));
  const float z = Base_DrawGetDepth();
  float l = left, t = top, r = right, b = bottom;
  // One colour over the whole view: at the view's own pixel size it reaches past its edges.
  if (!outline && c[0] == c[1] && c[1] == c[2] && c[2] == c[3]) Graphics_ViewPixelTargetReachPastViewEdges(&l, &t, &r, &b);
  if (!outline) {
    Textured* v = TexturedVerts(kTriangles, 6);
    v[0] = At(l, t, z, c[0]);
    v[1] = At(r, t, z, c[1]);
    v[2] = At(r, b, z, c[2]);
    v[3] = v[2];
    v[4] = At(l, b, z, c[3]);
    v[5] = v[0];
    return;
  }
  // Kept in a local array because two separate allocations are filled from it.
  const Textured corners[4] = {At(l, t, z, c[0]), At(r, t, z, c[1]), At(r, b, z, c[2]),
                               At(l, b, z, c[3])};
  // The strip must be complete before the points are requested: they are another primitive type,
  // and afterwards only the four points are pending.
  Textured* v = TexturedVerts(kLineStrip, 5);
  std::copy(corners, corners + 4, v);
  v[4] = corners[0];
  // A strip can leave its corner pixels unlit; the points light them.
  v = TexturedVerts(kPoints, 4);
  std::copy(corners, corners + 4, v);
}

// Equal words at the corners let a filled rectangle pass the one-colour test in RectangleWords.
void RectangleFill(float x1, float y1, float x2, float y2, uint32_t word, bool outline) {
  const uint32_t c[4] = {word, word, word, word};
  RectangleWords(x1, y1, x2, y2, c, outline);
}

// Ordered corners with whole right and bottom edges made inclusive.
void RoundRectBox(float x1, float y1, float x2, float y2, float cw, float ch, uint32_t centre,
                  uint32_t edge, bool outline) {
  // The hundredth is added before the offset, which Draw_RoundRectShape later gives to both sides:
  // 4 to 40 becomes 4 to 40.01 here and 5 to 41.01 when drawn.
  Draw_RoundRectShape(std::min(x1, x2), std::min(y1, y2), IncludeEdge(std::max(x1, x2)),
                 IncludeEdge(std::max(y1, y2)), cw, ch, centre, edge, outline);
}

}  // namespace
}  // namespace bw

// Draw_GetColour already carries the alpha byte, so the word goes in unchanged.
void bw::Draw_Point(float x, float y) {
  bw::Plain* v = bw::PlainVerts(bw::kPoints, 1);
  v[0] = {x + kShapeOffsetX, y + kShapeOffsetY, bw::Base_DrawGetDepth(), bw::Draw_GetColour()};
}

void bw::Draw_PointColour(float x, float y, uint32_t colour) {
  bw::Plain* v = bw::PlainVerts(bw::kPoints, 1);
  v[0] = {x + kShapeOffsetX, y + kShapeOffsetY, bw::Base_DrawGetDepth(), bw::WithDrawAlpha(colour)};
}

void bw::Draw_Line(float x1, float y1, float x2, float y2) {
  const uint32_t c = bw::Draw_GetColour();
  const float z = bw::Base_DrawGetDepth();
  bw::Plain* v = bw::PlainVerts(bw::kLines, 2);
  v[0] = {x1 + kShapeOffsetX, y1 + kShapeOffsetY, z, c};
  v[1] = {x2 + kShapeOffsetX, y2 + kShapeOffsetY, z, c};
}

// The ends may differ in colour; the rasteriser blends between them along the line.
void bw::Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2) {
  const float z = bw::Base_DrawGetDepth();
  bw::Plain* v = bw::PlainVerts(bw::kLines, 2);
  v[0] = {x1 + kShapeOffsetX, y1 + kShapeOffsetY, z, bw::WithDrawAlpha(colour1)};
  v[1] = {x2 + kShapeOffsetX, y2 + kShapeOffsetY, z, bw::WithDrawAlpha(colour2)};
}

void bw::Draw_LineWidth(float x1, float y1, float x2, float y2, float width) {
  const uint32_t c = bw::Draw_GetColour();
  bw::LineWidthWords(x1, y1, x2, y2, width, c, c);
}

void bw::Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1,
                              uint32_t colour2) {
  bw::LineWidthWords(x1, y1, x2, y2, width, bw::WithDrawAlpha(colour1),
                      bw::WithDrawAlpha(colour2));
}

void bw::Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t colour1,
                              uint32_t colour2, uint32_t colour3, uint32_t colour4, bool outline) {
  const uint32_t c[4] = {bw::WithDrawAlpha(colour1), bw::WithDrawAlpha(colour2),
                         bw::WithDrawAlpha(colour3), bw::WithDrawAlpha(colour4)};
  bw::RectangleWords(x1, y1, x2, y2, c, outline);
}

void bw::Direct_draw_rectangle(float x1, float y1, float x2, float y2, bool outline) {
  bw::RectangleFill(x1, y1, x2, y2, bw::Draw_GetColour(), outline);
}

// The same word at centre and edge makes the filled shape one flat colour.
void bw::Draw_RoundRect(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight,
                        bool outline) {
  const uint32_t c = bw::Draw_GetColour();
  bw::RoundRectBox(x1, y1, x2, y2, cornerWidth, cornerHeight, c, c, outline);
}

void bw::Draw_RoundRectColour(float x1, float y1, float x2, float y2, float cornerWidth,
                              float cornerHeight, uint32_t centre, uint32_t edge, bool outline) {
  bw::RoundRectBox(x1, y1, x2, y2, cornerWidth, cornerHeight, bw::WithDrawAlpha(centre),
                    bw::WithDrawAlpha(edge), outline);
}

namespace bw {
namespace {

// The ordered box; centre and edge are full words (alpha included).
void Draw_RoundRectShape(float left, float top, float right, float bottom, float cornerWidth,
                    float cornerHeight, uint32_t centreWord, uint32_t edgeWord, bool outline) {
  const float ox = kShapeOffsetX, oy = kShapeOffsetY;
  const float w = std::fabs((right + ox) - (left + ox));
  const float h = std::fabs((bottom + oy) - (top + oy));
  // Limiting the corner to the box keeps the arc centres from crossing. A corner of 200 in a box
  // 40.01 wide becomes 40.01, dx falls to 0 and the shape becomes an ellipse.
  const float cw = std::min(w, cornerWidth), ch = std::min(h, cornerHeight);
  const float cx = ((left + ox) + (right + ox)) / 2, cy = ((top + oy) + (bottom + oy)) / 2;
  // Distance from the box's centre to each arc's centre. With w 40.01 and a corner of 16, dx is
  // 12.005 and rx is 8, which together reach the box's edge at 20.005.
  const float dx = w / 2 - cw / 2, dy = h / 2 - ch / 2;
  const float rx = cw / 2, ry = ch / 2;
  const int32_t n = bw::Draw_GetCirclePrecision(), q = n / 4;
  const float* cs = bw::Base_DrawCircleCos();
  const float* sn = bw::Base_DrawCircleSin();
  // The four arcs share their boundary angles, which draws the straight edges between them;
  // the outline closes on its first point: n + 5 points, at most 69.
  float px[64 + 6], py[64 + 6];
  int32_t count = 0;
  // The arc centres follow the table's quarters: right and bottom first, then left and bottom,
  // left and top, right and top. Another order would make the outline cross itself.
  const float arcX[4] = {cx + dx, cx - dx, cx - dx, cx + dx};
  const float arcY[4] = {cy + dy, cy + dy, cy - dy, cy - dy};
  for (int32_t arc = 0; arc < 4; ++arc) {
    // The last arc runs to n, so it takes up the remainder when n is not a multiple of 4. At n =
    // 24 the arcs cover 0-6, 6-12, 12-18 and 18-24: 28 points, and the closing one makes 29. Entry
    // n of the tables is read, so they need n + 1 entries.
    const int32_t last = arc == 3 ? n : (arc + 1) * q;
    for (int32_t k = arc * q; k <= last; ++k) {
      px[count] = arcX[arc] + rx * cs[k];
      py[count] = arcY[arc] + ry * sn[k];
      ++count;
    }
  }
  px[count] = px[0];
  py[count] = py[0];
  ++count;
  const float z = bw::Base_DrawGetDepth();
  // An outline uses only the edge colour; the centre word is ignored.
  if (outline) {
    bw::Textured* v = bw::TexturedVerts(bw::kLineStrip, count);
    for (int32_t i = 0; i < count; ++i) v[i] = bw::At(px[i], py[i], z, edgeWord);
    return;
  }
  // A fan around the centre, one triangle per pair of neighbouring points: 29 points give 28
  // triangles, 84 vertices. Where arcs share a centre, the repeated boundary points give empty
  // triangles, which light nothing.
  bw::Textured* v = bw::TexturedVerts(bw::kTriangles, 3 * (count - 1));
  for (int32_t i = 0; i + 1 < count; ++i, v += 3) {
    v[0] = bw::At(cx, cy, z, centreWord);
    v[1] = bw::At(px[i], py[i], z, edgeWord);
    v[2] = bw::At(px[i + 1], py[i + 1], z, edgeWord);
  }
}

// Centre and edge are full words (alpha included).
void Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t centreWord,
                   uint32_t edgeWord, bool outline) {
  // The corners may come in either order, since the radii are taken as absolute values. A circle
  // at (32, 32) of radius 8 has x from 25 to 41 here, so its centre is 33 and rx is 8.
  const float ax = x1 + kShapeOffsetX, bx = x2 + kShapeOffsetX;
  const float ay = y1 + kShapeOffsetY, by = y2 + kShapeOffsetY;
  const float cx = (ax + bx) * 0.5f, cy = (ay + by) * 0.5f;
  const float rx = std::fabs((ax - bx) * 0.5f), ry = std::fabs((ay - by) * 0.5f);
  const int32_t n = bw::Draw_GetCirclePrecision();
  const float* cs = bw::Base_DrawCircleCos();
  const float* sn = bw::Base_DrawCircleSin();
  const float z = bw::Base_DrawGetDepth();
  if (outline) {
    // Entry n of the tables brings the strip back to its start: precision 24 gives 25 points.
    bw::Plain* v = bw::PlainVerts(bw::kLineStrip, n + 1);
    for (int32_t k = 0; k <= n; ++k) v[k] = {rx * cs[k] + cx, ry * sn[k] + cy, z, edgeWord};
    return;
  }
  // One colour and small: the polygon's picture on one quad lights the same pixels.
  if (centreWord == edgeWord && bw::Draw_EllipseQuadDraw(cx, cy, rx, ry, centreWord, z)) return;
  // Reached when the two words differ or the quad routine returned false. At precision 24 a filled
  // circle of radius 40 comes here and takes 72 vertices, while one of radius 20 is normally a
  // quad of 6.
  bw::Plain* v = bw::PlainVerts(bw::kTriangles, 3 * n);
  // Carrying the last rim point over means neighbouring triangles share exactly the same
  // coordinates, so no gap opens between them.
  float prevX = rx * cs[0] + cx, prevY = ry * sn[0] + cy;
  for (int32_t k = 0; k < n; ++k, v += 3) {
    const float nextX = rx * cs[k + 1] + cx, nextY = ry * sn[k + 1] + cy;
    v[0] = {cx, cy, z, centreWord};
    v[1] = {prevX, prevY, z, edgeWord};
    v[2] = {nextX, nextY, z, edgeWord};
    prevX = nextX;
    prevY = nextY;
  }
}

}  // namespace
}  // namespace bw

void bw::Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline) {
  const uint32_t c = bw::Draw_GetColour();
  Draw_EllipseColour(x1, y1, x2, y2, c, c, outline);
}

// colour1 is the centre and colour2 the edge. Equal colours remain equal once the alpha is added,
// so they can still take the single quad.
void bw::Draw_EllipseColourRGB(float x1, float y1, float x2, float y2, uint32_t colour1,
                               uint32_t colour2, bool outline) {
  Draw_EllipseColour(x1, y1, x2, y2, bw::WithDrawAlpha(colour1), bw::WithDrawAlpha(colour2),
                outline);
}

// A circle is an ellipse in a box of r either side; a negative r draws the same circle, as the
// radii lose their sign.
void bw::Draw_Circle(float x, float y, float r, bool outline) {
  const uint32_t c = bw::Draw_GetColour();
  Draw_EllipseColour(x - r, y - r, x + r, y + r, c, c, outline);
}

void bw::Draw_CircleColour(float x, float y, float r, uint32_t colour1, uint32_t colour2,
                           bool outline) {
  Draw_EllipseColour(x - r, y - r, x + r, y + r, bw::WithDrawAlpha(colour1),
                bw::WithDrawAlpha(colour2), outline);
}

void bw::Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline) {
  const uint32_t c = bw::Draw_GetColour();
  bw::TriangleWords(x1, y1, x2, y2, x3, y3, c, c, c, outline);
}

void bw::Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3,
                             uint32_t colour1, uint32_t colour2, uint32_t colour3, bool outline) {
  bw::TriangleWords(x1, y1, x2, y2, x3, y3, bw::WithDrawAlpha(colour1),
                     bw::WithDrawAlpha(colour2), bw::WithDrawAlpha(colour3), outline);
}

void bw::Draw_Arrow(float x1, float y1, float x2, float y2, float headSize) {
  const float dx = x2 - x1, dy = y2 - y1;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len == 0.0f) return;
  // A head longer than the line is cut to it: from x 10 to 16 with headSize 30, s is 6 and the
  // head's base lies at the line's start.
  const float s = std::min(len, headSize);
  // (l, m) is the head's length along the line, and a third of it turned sideways gives each base
  // corner. For (4, 30) to (50, 30) with size 12 the tip is (51, 31) and the base corners are (39,
  // 35) and (39, 27).
  const float l = dx * s / len, m = dy * s / len;
  const float ox = kShapeOffsetX, oy = kShapeOffsetY;
  const uint32_t c = bw::Draw_GetColour();
  const float z = bw::Base_DrawGetDepth();
  bw::Plain* line = bw::PlainVerts(bw::kLines, 2);
  line[0] = {x1 + ox, y1 + oy, z, c};
  line[1] = {x2 + ox, y2 + oy, z, c};
  bw::Textured* head = bw::TexturedVerts(bw::kTriangles, 3);
  head[0] = bw::At(x2 - l - m / 3 + ox, y2 - m + l / 3 + oy, z, c);
  head[1] = bw::At(x2 + ox, y2 + oy, z, c);
  head[2] = bw::At(x2 - l + m / 3 + ox, y2 - m - l / 3 + oy, z, c);
}

// Two triangles split the box along the diagonal from top right to bottom left. The inner
// rectangle must come last, as it covers all but a rim of them.
void bw::Draw_Button(float x1, float y1, float x2, float y2, bool up) {
  const uint32_t light = up ? 0xFFFFFFu : 0x808080u;
  const uint32_t dark = up ? 0x808080u : 0xFFFFFFu;
  Draw_TriangleColour(x1, y1, x2, y1, x1, y2, light, light, light, false);
  Draw_TriangleColour(x1, y2, x2, y1, x2, y2, dark, dark, dark, false);
  const uint32_t c = bw::Draw_GetColour();
  Draw_RectangleColour(x1 + 2, y1 + 2, x2 - 2, y2 - 2, c, c, c, c, false);
}

void bw::Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t backColour,
                        uint32_t minColour, uint32_t midColour, uint32_t maxColour, int32_t direction,
                        bool showBack, bool showBorder) {
  // The back is drawn first at full size so the bar lands on top. It has its own border, which is
  // why an amount of 0 still shows a framed empty box.
  if (showBack) {
    Draw_RectangleColour(x1, y1, x2, y2, backColour, backColour, backColour, backColour, false);
    if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
  }
  amount = std::clamp(amount, 0.0f, 100.0f);
  if (!(amount > 0.0f)) return;  // also NaN
  const float p = amount / 100.0f;
  // Moves the edge opposite the one the bar grows from. From 0 to 39 at half, direction 1 moves x1
  // to 19.5 and the default moves x2 to 19.5.
  switch (direction) {
    case 1: x1 = x2 - (x2 - x1) * p; break;
    case 2: y2 = y1 + (y2 - y1) * p; break;
    case 3: y1 = y2 - (y2 - y1) * p; break;
    default: x2 = x1 + (x2 - x1) * p; break;
  }
  // Two blends meet at the middle colour: 25 is half way from min to mid, 75 half way from mid to
  // max, and 50 gives mid itself.
  const uint32_t bar = amount > 50.0f ? bw::Colour_MergeAlt(midColour, maxColour, (amount - 50.0f) / 50.0f)
                                      : bw::Colour_MergeAlt(minColour, midColour, amount / 50.0f);
  Draw_RectangleColour(x1, y1, x2, y2, bar, bar, bar, bar, false);
  // The coordinates have been shortened by now, so this border frames the bar and not the whole
  // box. It follows the fill so that the fill does not cover it.
  if (showBorder) Draw_RectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
}
