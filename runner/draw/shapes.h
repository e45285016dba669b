#pragma once
// Two-dimensional shapes straight into the vertex batch: points, lines, wide lines, rectangles,
// rounded rectangles, ellipses, circles, triangles, an arrow, a button and a health bar. Nothing
// is kept: each routine appends its vertices (at the drawing depth, with the white shape
// texture) and returns. Colours are 0xBBGGRR words; the routines whose colours come "with the
// draw alpha" put the draw state's alpha byte on top, the rest take the draw colour whole.
// "outline" true draws the outline, false the filled shape. Main thread only.

#include <cstdint>

// Where a shape's pixels land relative to its coordinates: added to points, line ends and
// triangle corners, to both corners of ellipse and rounded-rectangle boxes, and to a
// rectangle's second corner (which is what makes a rectangle's right and bottom edges inclusive).
constexpr float kShapeOffsetX = 1.0f;
constexpr float kShapeOffsetY = 1.0f;

namespace bw {
void Draw_Point(float x, float y);
void Draw_PointColour(float x, float y, uint32_t colour);
void Draw_Line(float x1, float y1, float x2, float y2);
void Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2);
// A quad of the given width along the line; nothing for a line of no length.
void Draw_LineWidth(float x1, float y1, float x2, float y2, float width);
void Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1,
                          uint32_t colour2);
// Colours top-left, top-right, bottom-right, bottom-left, each given the draw alpha.
void Draw_RectangleColour(float x1, float y1, float x2, float y2, uint32_t colour1,
                          uint32_t colour2, uint32_t colour3, uint32_t colour4, bool outline);
void Direct_draw_rectangle(float x1, float y1, float x2, float y2, bool outline);
// Corner width and height are the full size of each corner's ellipse, limited to the box.
void Draw_RoundRect(float x1, float y1, float x2, float y2, float cornerWidth, float cornerHeight,
                    bool outline);
void Draw_RoundRectColour(float x1, float y1, float x2, float y2, float cornerWidth,
                          float cornerHeight, uint32_t centre, uint32_t edge, bool outline);
void Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline);
void Draw_EllipseColourRGB(float x1, float y1, float x2, float y2, uint32_t colour1,
                           uint32_t colour2, bool outline);
void Draw_Circle(float x, float y, float r, bool outline);
// colour1 at the centre, colour2 at the edge.
void Draw_CircleColour(float x, float y, float r, uint32_t colour1, uint32_t colour2,
                       bool outline);
void Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3,
                         uint32_t colour1, uint32_t colour2, uint32_t colour3, bool outline);
// A line with a filled head at (x2, y2), the head as long as headSize (at most the line) and two
// thirds as wide; nothing for a line of no length.
void Draw_Arrow(float x1, float y1, float x2, float y2, float headSize);
// A raised (up) or pressed box: light and dark halves and the draw colour inside.
void Draw_Button(float x1, float y1, float x2, float y2, bool up);
// amount 0..100 (clamped). direction 1 grows from the right, 2 from the top, 3 from the bottom,
// anything else from the left. The bar blends min, mid and max by the amount.
void Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t backColour,
                    uint32_t minColour, uint32_t midColour, uint32_t maxColour, int32_t direction,
                    bool showBack, bool showBorder);
}  // namespace bw
