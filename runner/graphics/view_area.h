#pragma once
// The rectangle of the room the current camera shows (the view area), the axis-aligned culling
// rectangle around it that tile, layer and sprite drawing skip against, and the view frustum,
// derived on demand from the view and projection matrices.

#include "runner/graphics/matrix4.h"

struct ViewCullRectangle {
  float left, top, right, bottom;
};
namespace bw {
// The rectangle set as it is: the GUI's area, the window's around the pre- and post-draw, one a
// surface pop or a layer's filter puts back.
void GR_SetViewCullRect(const ViewCullRectangle& rect);
}  // namespace bw
// Set while whole elements are drawn without culling against the culling rectangle (room drawing
// sets it for a view drawn into its own surface and for the cursor).
extern bool ViewCullOff;

struct ViewArea {
  float x, y, width, height, angle;
};

namespace bw {
void GR_SetViewArea(float x, float y, float width, float height, float angle);
// The view and projection of a 2D view of the rectangle turned by angle degrees.
void GR_SetView2D(float x, float y, float width, float height, float angle);
// The view area of arbitrary camera matrices; the inverses may be null.
void GR_SetViewAreaFromMatrices(const Matrix4* view, const Matrix4* projection,
                                      const Matrix4* inverseView, const Matrix4* inverseViewProjection);
void GR_SetViewCullRect(float x, float y, float width, float height, float angle);
}  // namespace bw

// Six planes (nx, ny, nz, w): left, right, top, bottom, near, far.
struct Frustum {
  float planes[6][4];
};
namespace bw {
const Frustum& GR_GetFrustum();
void Frustum_FromMatrix(Frustum* frustum, const Matrix4* m);


// The culling rectangle: kept here alone and read through this function by whatever culls (tile
// and tilemap drawing, tiled drawing, scripts' draw_tilemap), never handed down a call chain, so
// that a built-in called while a view is drawn sees what the view's own layers see.
const ViewCullRectangle& Graphics_GetViewCullRect();
const ViewArea& Graphics_GetViewArea();
// Only the area recorded: matrices and culling rectangle stay (a perspective camera's area).
void Graphics_RecordViewArea(float x, float y, float width, float height, float angle);
// The culling rectangle of an unturned area: the area with a pixel of slack on each side, for
// things drawn at a sub-pixel place.
ViewCullRectangle Graphics_CullRectOfArea(float x, float y, float width, float height);

}  // namespace bw
