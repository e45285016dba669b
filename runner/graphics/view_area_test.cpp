/*
 * Checks the cull rectangle, the view area and the frustum against numbers worked out by hand. The
 * setters and getters share state inside the graphics layer, so each case sets its input first and
 * then reads the result back.
 */
#include "runner/graphics/view_area.h"

#include <gtest/gtest.h>

#include "runner/graphics/vertex_batch.h"

namespace {

// A turned view must cull by the upright box around it. 640 x 480 at 90 degrees keeps its centre
// (320, 240) but reaches 240 sideways and 320 up and down: 80 to 560 and -80 to 560.
TEST(ViewCullRect, UnrotatedAndRotatedViews) {
  const struct {
    float angle, left, top, right, bottom;
  } cases[] = {
      {0, -0.999f, -0.999f, 640.999f, 480.999f},
      {0.0005f, -0.999f, -0.999f, 640.999f, 480.999f},  // counts as no rotation
      {90, 80, -80, 560, 560},
  };
  for (const auto& c : cases) {
    bw::GR_SetViewCullRect(0, 0, 640, 480, c.angle);
    EXPECT_NEAR(bw::Graphics_GetViewCullRect().left, c.left, 1e-3) << c.angle;
    EXPECT_NEAR(bw::Graphics_GetViewCullRect().top, c.top, 1e-3) << c.angle;
    EXPECT_NEAR(bw::Graphics_GetViewCullRect().right, c.right, 1e-3) << c.angle;
    EXPECT_NEAR(bw::Graphics_GetViewCullRect().bottom, c.bottom, 1e-3) << c.angle;
  }
}

TEST(ViewArea, OrthographicCamerasGiveTheirRectangleAndPerspectiveTheRoom) {
  // An orthographic camera centred on (400, 300) showing 200 x 100, y down the screen.
  Matrix4 view, projection;
  bw::Matrix_BuildLookAt(&view, 400, 300, -16000, 400, 300, 0, 0, 1, 0);
  // The centre less half the size gives the expected corner: 400 - 100 = 300 and 300 - 50 = 250.
  bw::Matrix_BuildOrtho(&projection, 200, -100, 1, 32000);
  bw::GR_SetViewAreaFromMatrices(&view, &projection, nullptr, nullptr);
  const ViewArea& a = bw::Graphics_GetViewArea();
  EXPECT_NEAR(a.x, 300, 1e-2);
  EXPECT_NEAR(a.y, 250, 1e-2);
  EXPECT_NEAR(a.width, 200, 1e-2);
  EXPECT_NEAR(a.height, 100, 1e-2);
  bw::Matrix_BuildPerspectiveFov(&projection, 1.0f, 1.5f, 1, 100);
  bw::GR_SetViewAreaFromMatrices(&view, &projection, nullptr, nullptr);
  EXPECT_EQ(bw::Graphics_GetViewArea().width, 1.0f);  // no room: 1 by 1
}

TEST(Frustum, PlanesAreNormalisedAndCachedUntilTheMatricesChange) {
  Frustum f;
  Matrix4 identity;
  bw::Graphics_MatrixIdentity(&identity);
  bw::Frustum_FromMatrix(&f, &identity);
  // With the identity: left x + 1 >= 0, right 1 - x >= 0, near z >= 0, far 1 - z >= 0.
  EXPECT_FLOAT_EQ(f.planes[0][0], 1.0f);
  EXPECT_FLOAT_EQ(f.planes[1][0], -1.0f);
  EXPECT_FLOAT_EQ(f.planes[4][2], 1.0f);
  EXPECT_FLOAT_EQ(f.planes[5][2], -1.0f);
  EXPECT_FLOAT_EQ(f.planes[5][3], 1.0f);
  bw::Graphics_ViewOrProjectionChanged() = true;
  const Frustum& first = bw::GR_GetFrustum();
  EXPECT_FALSE(bw::Graphics_ViewOrProjectionChanged());
  // Copied out, since first is a reference and the second call may return the same storage.
  const float w = first.planes[0][3];
  EXPECT_EQ(bw::GR_GetFrustum().planes[0][3], w);
}

}  // namespace
