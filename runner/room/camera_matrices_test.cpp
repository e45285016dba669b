#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "runner/draw/shapes.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/view_area.h"
#include "tests/fixtures/runner/room/camera_test_support.h"
#include "runner/room/camera_view_area.h"
#include "runner/graphics/view_camera.h"

namespace bw::camera_matrices_test {

struct Clip {
  float x, y, z = 0, w = 1;
};

// A room point through a matrix, divided by w.
Clip Through(const Matrix4& m, float x, float y, float z = 0) {
  const float* a = m.m;
  Clip c{x * a[0] + y * a[4] + z * a[8] + a[12], x * a[1] + y * a[5] + z * a[9] + a[13],
         x * a[2] + y * a[6] + z * a[10] + a[14], x * a[3] + y * a[7] + z * a[11] + a[15]};
  return {c.x / c.w, c.y / c.w, c.z / c.w, 1};
}

class CameraMatrices : public ::testing::Test {
 protected:
  void SetUp() override { CameraRegistry_Init(); }
  void TearDown() override { CameraRegistry_Init(); }
  static ViewCamera* Make(float x, float y, float w, float h, float angle) {
    ViewCamera* c = CameraRegistry::GetCamera(TestCamera_Make(x, y, w, h, angle));
    c->RebuildFromRect();
    return c;
  }
};

// Turned about the centre of its rectangle: the centre stays at the middle of the target, and
// a room point d pixels from the centre lands d / (half size) from the middle along the turned
// axes. With 90 degrees a point right of the centre is drawn above it and a point below the
// centre to its right (the applied, y-flipped projection: clip y grows upwards).
TEST_F(CameraMatrices, TheViewTurnsAboutTheCentreOfItsRectangle) {
  struct Case {
    float angle, dx, dy, clipX, clipY;
  };
  const Case cases[] = {
      {0, 160, 0, 1, 0},   {0, 0, 120, 0, -1},   {90, 120, 0, 0, 1},
      {90, 0, 120, 1, 0},  {180, 160, 0, -1, 0}, {-90, 120, 0, 0, -1},
      {45, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.angle);
    // A square view for the quarter turns keeps both axes on the same scale.
    const float w = std::fmod(k.angle, 180.0f) != 0 ? 240 : 320;
    ViewCamera* c = Make(100 + (320 - w) / 2, 50, w, 240, k.angle);
    Matrix4 applied, full;
    c->GetAppliedProjection(&applied);
    Matrix_Multiply(&full, &c->view, &applied);
    const Clip p = Through(full, 260 + k.dx, 170 + k.dy);
    EXPECT_NEAR(p.x, k.clipX, 1e-4) << k.dx << "," << k.dy;
    EXPECT_NEAR(p.y, k.clipY, 1e-4) << k.dx << "," << k.dy;
  }
}

// The inverse view-projection takes clip points back to the room for any angle, and unturned
// clip (-1, -1) is the rectangle's top-left corner before the flip.
TEST_F(CameraMatrices, TheInverseTakesClipPointsBackToTheRoom) {
  for (float angle : {0.0f, 30.0f, 137.5f}) {
    SCOPED_TRACE(angle);
    const ViewCamera* c = Make(100, 50, 400, 300, angle);
    for (const Clip& k : {Clip{-1, -1}, Clip{1, -1}, Clip{0.5f, 0.25f}}) {
      const Clip room = Through(c->inverseViewProjection, k.x, k.y, 0.5f);
      const Clip back = Through(c->viewProjection, room.x, room.y, room.z);
      EXPECT_NEAR(back.x, k.x, 1e-4);
      EXPECT_NEAR(back.y, k.y, 1e-4);
    }
  }
  const ViewCamera* c = Make(100, 50, 320, 240, 0);
  const Clip corner = Through(c->viewProjection, 100, 50);
  EXPECT_NEAR(corner.x, -1, 1e-5);
  EXPECT_NEAR(corner.y, -1, 1e-5);
  const Clip far = Through(c->viewProjection, 420, 290);
  EXPECT_NEAR(far.x, 1, 1e-5);
  EXPECT_NEAR(far.y, 1, 1e-5);
  EXPECT_FLOAT_EQ(c->projection.m[0], 2.0f / 320);
  EXPECT_FLOAT_EQ(c->projection.m[5], 2.0f / 240);
}

// A singular matrix is stored with itself as its inverse, and the setter says the combined
// matrix could not be inverted; the 2D flag follows what the matrices do.
TEST_F(CameraMatrices, SingularMatricesAndTheTwoDimensionalFlag) {
  ViewCamera* c = Make(0, 0, 100, 100, 0);
  EXPECT_TRUE(c->is2D);
  Matrix4 singular = {};
  EXPECT_FALSE(c->SetViewMat(singular));
  EXPECT_EQ(std::memcmp(&c->inverseView, &singular, sizeof singular), 0);
  Matrix4 tilted;
  Graphics_MatrixIdentity(&tilted);
  tilted.m[2] = 0.5f;
  EXPECT_TRUE(c->SetViewMat(tilted));
  EXPECT_FALSE(c->is2D) << "x tilted into depth";
  c->RebuildFromRect();
  EXPECT_TRUE(c->is2D);
  // A zero-width view gets an identity projection and no error.
  c->viewW = 0;
  c->RebuildFromRect();
  Matrix4 identity;
  Graphics_MatrixIdentity(&identity);
  EXPECT_EQ(std::memcmp(&c->projection, &identity, sizeof identity), 0);
}

// A perspective projection set by a script stays perspective when the rectangle moves, and its
// plane z = 0 shows exactly the view rectangle.
TEST_F(CameraMatrices, APerspectiveCameraStaysPerspectiveAndShowsItsRectangle) {
  ViewCamera* c = Make(0, 0, 320, 240, 0);
  Matrix4 p;
  Matrix_BuildPerspective(&p, 1, 1, 1, 100);
  c->SetProjMat(p);
  EXPECT_FALSE(c->is2D);
  c->viewX = 100;
  c->viewY = 50;
  c->dirty = true;
  c->Apply();
  EXPECT_FALSE(c->dirty);
  EXPECT_EQ(c->projection.m[11], 1.0f);
  for (const Clip& corner : {Clip{100, 50}, Clip{420, 290}, Clip{100, 290}}) {
    const Clip q = Through(c->viewProjection, corner.x, corner.y);
    EXPECT_NEAR(std::fabs(q.x), 1, 1e-4) << corner.x << "," << corner.y;
    EXPECT_NEAR(std::fabs(q.y), 1, 1e-4) << corner.x << "," << corner.y;
  }
  const Clip centre = Through(c->viewProjection, 260, 170);
  EXPECT_NEAR(centre.x, 0, 1e-4);
  EXPECT_NEAR(centre.y, 0, 1e-4);
}

// Pointed at an area, a perspective camera looks at it from its width away; the view area
// recorded is that area while culling keeps the whole room, from its origin.
TEST_F(CameraMatrices, APerspectiveCameraPointedAtAnAreaRecordsThatArea) {
  ViewCamera* c = Make(0, 0, 320, 240, 0);
  Matrix4 p;
  Matrix_BuildPerspective(&p, 1, 1, 1, 100);
  c->SetProjMat(p);
  Camera_SetViewArea(40, 30, 200, 100, 15, c);
  const ViewArea& area = Graphics_GetViewArea();
  EXPECT_EQ(area.x, 40);
  EXPECT_EQ(area.y, 30);
  EXPECT_EQ(area.width, 200);
  EXPECT_EQ(area.height, 100);
  EXPECT_EQ(area.angle, 15);
  EXPECT_NEAR(Graphics_GetViewCullRect().left, -0.999f, 1e-4);
  EXPECT_NEAR(Graphics_GetViewCullRect().top, -0.999f, 1e-4);
  EXPECT_FALSE(c->is2D);
  EXPECT_FLOAT_EQ(c->inverseView.m[14], -200) << "the eye is the area's width away";
  Camera_SetViewArea(0, 0, 200, 100, 0, c);
  for (const Clip& corner : {Clip{0, 0}, Clip{200, 100}}) {
    const Clip q = Through(c->viewProjection, corner.x, corner.y);
    EXPECT_NEAR(std::fabs(q.x), 1, 1e-4);
    EXPECT_NEAR(std::fabs(q.y), 1, 1e-4);
  }
}

TEST_F(CameraMatrices, CopyingTransformsTakesMatricesRectangleAndAngleOnly) {
  ViewCamera* from = Make(10, 20, 30, 40, 50);
  from->speedX = 9;
  from->target = 4;
  ViewCamera* to = Make(0, 0, 1, 1, 0);
  to->dirty = true;
  to->CopyTransformsFrom(*from);
  EXPECT_EQ(std::memcmp(&to->projection, &from->projection, 6 * sizeof(Matrix4)), 0);
  EXPECT_EQ(std::memcmp(&to->viewX, &from->viewX, 4 * sizeof(float)), 0);
  EXPECT_EQ(to->angle, 50.0f);
  EXPECT_EQ(to->speedX, 0.0f);
  EXPECT_EQ(to->target, -1);
  EXPECT_TRUE(to->dirty) << "flags untouched";
}

// Drawing through an applied camera: what lies in the view rectangle lands on the target where
// the rectangle says, scaled to the target and turned with the camera.
class CameraDrawing : public CameraMatrices {
 protected:
  static constexpr int32_t kSize = 64;
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize));
  }
  static void TearDownTestSuite() { device_test_support::CloseDevice(); }
};

TEST_F(CameraDrawing, ARectangleLandsWhereTheViewRectangleSays) {
  constexpr uint32_t kRed = 0xff0000ffu, kBlack = 0xff000000u;
  struct Pixel {
    int32_t x, y;
    uint32_t colour;
  };
  struct Case {
    const char* what;
    float view[5];  // x, y, width, height, angle
    float rect[4];  // room rectangle drawn in red
    Pixel expect[3];
  };
  const Case cases[] = {
      {"one to one", {100, 50, 64, 64, 0}, {100, 50, 116, 66}, {{8, 8, kRed}, {40, 40, kBlack}, {24, 8, kBlack}}},
      {"half-size view doubles", {200, 100, 32, 32, 0}, {216, 116, 232, 132},
       {{48, 48, kRed}, {16, 16, kBlack}, {48, 16, kBlack}}},
      {"a quarter turn draws the right of the centre above it", {0, 0, 64, 64, 90}, {40, 24, 60, 40},
       {{32, 12, kRed}, {52, 32, kBlack}, {32, 52, kBlack}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(kSize));
    ViewCamera* c = Make(k.view[0], k.view[1], k.view[2], k.view[3], k.view[4]);
    c->Apply();
    Draw_RectangleColour(k.rect[0], k.rect[1], k.rect[2], k.rect[3], kRed, kRed, kRed, kRed, false);
    for (const Pixel& p : k.expect)
      EXPECT_EQ(device_test_support::BackBufferPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    GR_EndFrame(false);
  }
}

}  // namespace bw::camera_matrices_test
