// The path record's followed curve and positions, the path table, and the PATH chunk written by
// datawin and read back by the runner, damaged files included.

#include "runner/base/path_asset.h"
#include "runner/draw/path_draw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include <cmath>

#include "runner/graphics/vertex_batch.h"
#include "runner/main/game_data.h"
#include "runner/value/memory/runtime_error.h"
#include "tools/datawin/datawin_writer.h"
#include "tools/datawin/header_chunk.h"
#include "tools/datawin/path_chunk.h"

namespace bw::path_asset_test {

// A position without its speed and length, so expected curves can be written as plain pairs; the
// tests check speed and length separately.
struct XY {
  float x, y;
};

// Writes the fields directly, past SetKind and SetPrecision and their limits. Each point is {x, y,
// speed}.
PathAsset Make(int32_t kind, bool closed, int32_t precision, std::initializer_list<PathAsset::Point> pts) {
  PathAsset p;
  p.kind = kind;
  p.closed = closed;
  p.precision = precision;
  p.points = pts;
  // The fields were set behind the record's back, so the computed points and the length exist only
  // after this call.
  p.Recompute();
  return p;
}

std::vector<XY> Computed(const PathAsset& p) {
  std::vector<XY> out;
  for (const auto& c : p.computed) out.push_back({c.x, c.y});
  return out;
}

void ExpectPoints(const std::vector<XY>& got, const std::vector<XY>& want, const char* what) {
  // A size mismatch leaves this helper at once, which keeps the loop from indexing past the end of
  // got; the calling test itself goes on.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_FLOAT_EQ(got[i].x, want[i].x) << what << " point " << i;
    EXPECT_FLOAT_EQ(got[i].y, want[i].y) << what << " point " << i;
  }
}

// A closed straight path repeats its first point at the end, so two points 100 apart measure 200.
// Smooth pieces are quadratic curves between the middles of neighbouring sides. For the corner,
// the midpoint is a quarter of each end plus half the control point: x = 50/4 + 100/2 + 100/4 =
// 87.5 and y = 0 + 0 + 50/4 = 12.5.
TEST(PathCurve, ComputedPointsOfStraightAndSmoothPaths) {
  struct Case {
    const char* what;
    PathAsset path;
    std::vector<XY> want;
    float length;
  } cases[] = {
      {"straight closed", Make(0, true, 4, {{0, 0, 100}, {100, 0, 100}}), {{0, 0}, {100, 0}, {0, 0}}, 200},
      {"straight closed of one point", Make(0, true, 4, {{7, 8, 100}}), {{7, 8}, {7, 8}}, 0},
      {"smooth open of two points", Make(1, false, 4, {{0, 0, 100}, {100, 0, 100}}), {{0, 0}, {100, 0}}, 100},
      {"smooth open of one point", Make(1, false, 4, {{5, 5, 100}}), {{5, 5}, {5, 5}}, 0},
      {"smooth closed of one point", Make(1, true, 4, {{5, 5, 100}}), {{5, 5}, {5, 5}}, 0},
      {"smooth precision 0 open", Make(1, false, 0, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}),
       {{0, 0}, {100, 100}}, 100 * std::sqrt(2.0f)},
      {"smooth precision 0 closed holds nothing", Make(1, true, 0, {{0, 0, 100}, {100, 0, 100}}), {}, 0},
      // One piece from (50, 0) around (100, 0) to (100, 50): depth 1 adds only its midpoint.
      {"smooth precision 1 corner", Make(1, false, 1, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}}),
       {{0, 0}, {87.5f, 12.5f}, {100, 100}}, 0},
      // A control point within 4 pixels of both ends refines neither side.
      {"short piece", Make(1, false, 8, {{0, 0, 100}, {4, 0, 100}, {4, 4, 100}}), {{0, 0}, {3.5f, 0.5f}, {4, 4}}, 0},
  };
  for (const Case& c : cases) {
    ExpectPoints(Computed(c.path), c.want, c.what);
    // A length of 0 in the table means "not compared" when two or more points are expected; the
    // curved cases rely on that. The case that computes no points does have its 0 checked.
    if (c.length != 0 || c.want.size() < 2) {
      EXPECT_NEAR(c.path.GetLength(), c.length, 1e-3) << c.what;
    }
    // The closed smooth path of precision 0 computes nothing, and front or back of an empty vector
    // must not be read. Lengths accumulate along the curve, from 0 at the first point to the whole
    // length at the last.
    if (!c.path.computed.empty()) {
      EXPECT_EQ(c.path.computed[0].length, 0) << c.what;
      EXPECT_FLOAT_EQ(c.path.computed.back().length, c.path.GetLength()) << c.what;
    }
  }
}

// Straight collinear points still get their midpoints down to the depth: three points in a row,
// depth 2, give the piece's quarter points.
TEST(PathCurve, CollinearSmoothRunStillSubdivides) {
  // The piece runs from 32 to 96 around 64. Its midpoint is 64, and halving again gives 48 and 80.
  // The speed at 64 blends 100, 100 and 150, the last being midway between 100 and 200: 25 + 50 +
  // 37.5 = 112.5.
  const PathAsset p = Make(1, false, 2, {{0, 0, 100}, {64, 0, 100}, {128, 0, 200}});
  ExpectPoints(Computed(p), {{0, 0}, {48, 0}, {64, 0}, {80, 0}, {128, 0}}, "collinear");
  EXPECT_FLOAT_EQ(p.computed[2].speed, 112.5f);  // speeds are interpolated like x and y
}

TEST(PathCurve, PositionsAlongThePath) {
  // 100 pixels out and 100 back, 200 in all. Fraction 0.75 is 150 pixels along, halfway through
  // the way back, so x is 50 and the speed is midway between 50 and 100. Fractions below 0 or
  // above 1 are held to the ends, which coincide on a closed path.
  const PathAsset closed = Make(0, true, 4, {{0, 0, 100}, {100, 0, 50}});
  struct Case {
    float fraction, x, y, speed;
  } cases[] = {{0.75f, 50, 0, 75}, {0, 0, 0, 100}, {1, 0, 0, 100}, {-3, 0, 0, 100},
               {0.5f, 100, 0, 50}, {0.25f, 50, 0, 75}, {7, 0, 0, 100}};
  for (const Case& c : cases) {
    float x, y, s;
    closed.GetPosition(c.fraction, &x, &y, &s);
    EXPECT_FLOAT_EQ(x, c.x) << c.fraction;
    EXPECT_FLOAT_EQ(y, c.y) << c.fraction;
    EXPECT_FLOAT_EQ(s, c.speed) << c.fraction;
  }
  EXPECT_FLOAT_EQ(closed.GetX(0.75f), 50);
  EXPECT_FLOAT_EQ(closed.GetSpeed(0.75f), 75);

  PathAsset empty;
  // Starting from 1 shows that an empty path still writes all three outputs.
  float x = 1, y = 1, s = 1;
  empty.GetPosition(0.5f, &x, &y, &s);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(s, 100);
  // A path of length 0 answers with its first computed point.
  const PathAsset still = Make(0, false, 4, {{3, 4, 20}, {3, 4, 80}});
  // There is no distance to divide by, so the fraction is ignored: 0.9 yields the first speed, 20,
  // and no blend with 80.
  still.GetPosition(0.9f, &x, &y, &s);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(s, 20);
}

TEST(PathRecord, SettingsEditsAndReaders) {
  PathAsset p;
  EXPECT_TRUE(p.IsClosed());
  EXPECT_EQ(p.GetPrecision(), 4);
  // Precision is held to 0..8. The last pair leaves it at 5, which the copy further down is
  // expected to carry.
  for (auto [set, want] : {std::pair{12, 8}, {-1, 0}, {5, 5}}) {
    p.SetPrecision(set);
    EXPECT_EQ(p.GetPrecision(), want) << set;
  }
  // The setter turns a kind it does not know into 0, unlike the chunk reader, which keeps the
  // number from the file.
  p.SetKind(5);
  EXPECT_EQ(p.GetKind(), 0);
  p.SetKind(1);
  EXPECT_EQ(p.GetKind(), 1);
  // The path has no points yet, and an index outside the list still answers with a point, of speed
  // 1.
  EXPECT_EQ(p.GetPoint(-1).speed, 1);
  EXPECT_EQ(p.AddPoint(0, 0, 100), 0);
  EXPECT_EQ(p.AddPoint(10, 20, 100), 1);
  float cx, cy;
  p.GetCentre(&cx, &cy);
  EXPECT_EQ(cx, 5);
  EXPECT_EQ(cy, 10);
  // Source and target are the same path: exactly the two points present at the start are added, so
  // the copy must not chase the list as it grows.
  p.Append(p);
  EXPECT_EQ(p.GetPointCount(), 4);
  PathAsset q;
  q.Assign(p);
  EXPECT_EQ(q.GetKind(), 1);
  EXPECT_EQ(q.GetPrecision(), 5);
  EXPECT_EQ(q.GetPointCount(), 4);
  q.Clear();
  EXPECT_EQ(q.GetPointCount(), 0);
  EXPECT_EQ(q.GetLength(), 0);
  EXPECT_EQ(q.GetKind(), 1) << "clearing keeps the settings";
  // cx and cy still hold 5 and 10 from above, so the zeros prove that an empty path writes both.
  PathAsset none;
  none.GetCentre(&cx, &cy);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
}

// Drawn as a line strip with a vertex every 4 pixels of length: an open path of length 100 draws
// 25 vertices, the last at fraction 0.96; a closed one adds the closing vertex.
TEST(PathDrawing, OneVertexEveryFourPixels) {
  // Overlays the batch's raw vertex memory, so the order and sizes of these fields must match what
  // the path drawing writes: three floats, then a 32-bit colour.
  struct Vertex {
    float x, y, z;
    uint32_t colour;
  };
  auto drawn = [](const PathAsset& p, float x, float y, bool absolute) {
    // Emptying the batch first makes the pending count cover this path alone.
    Graphics::FlushBatch();
    Draw_PathDraw(&p, x, y, absolute, 0xFF00FF00u);
    int32_t count = 0;
    const auto* v = static_cast<const Vertex*>(Graphics_VertexBatchPending(&count));
    std::vector<Vertex> out(v, v + count);
    // The vertices are copied out before they are given back, so none of them stays queued for a
    // later draw.
    Graphics::UnallocVerts(count);
    return out;
  };
  const PathAsset open = Make(0, false, 4, {{0, 0, 100}, {100, 0, 100}});
  std::vector<Vertex> v = drawn(open, 10, 20, false);
  ASSERT_EQ(v.size(), 25u);
  EXPECT_FLOAT_EQ(v[0].x, 10);
  EXPECT_FLOAT_EQ(v[0].y, 20);
  EXPECT_NEAR(v[24].x, 10 + 96, 1e-3);
  EXPECT_EQ(v[24].colour, 0xFF00FF00u);
  // The path starts at (0, 0), so moving it by (10, 20) and placing its start at (10, 20) give the
  // same first vertex.
  v = drawn(open, 10, 20, true);
  EXPECT_FLOAT_EQ(v[0].x, 10) << "absolute: the path's own place moved by (x, y)";
  const PathAsset closed = Make(0, true, 4, {{0, 0, 100}, {100, 0, 100}});
  v = drawn(closed, 0, 0, true);
  // 200 pixels in steps of 4 give 50 vertices, and the closing one makes 51.
  ASSERT_EQ(v.size(), 51u);
  EXPECT_NEAR(v[50].x, 0, 1e-3) << "back at the start";
  // One pixel is shorter than a single step, so the path draws no vertex.
  EXPECT_TRUE(drawn(Make(0, false, 4, {{0, 0, 100}, {1, 0, 100}}), 0, 0, true).empty());
  // A path far too long to draw point by point is drawn with a bounded strip, in pieces the
  // batch can hold, each continuing from the last.
  const PathAsset huge = Make(0, false, 4, {{0, 0, 100}, {1e12f, 0, 100}});
  Graphics::FlushBatch();
  Draw_PathDraw(&huge, 0, 0, true, 0);
  int32_t pending = 0;
  Graphics_VertexBatchPending(&pending);
  EXPECT_LE(pending, Graphics::GetMaxBatchVerts());
  Graphics::UnallocVerts(pending);
}

// The path table is global, so it is emptied before and after each test; otherwise paths of one
// test would shift the indexes another expects.
class PathTable : public ::testing::Test {
 protected:
  void SetUp() override { Path_FreeAll(); }
  void TearDown() override {
    Path_FreeAll();
    GameData_Free();
  }
  // Writes a header and the paths, then loads the file through both passes.
  bool Load(const std::vector<datawin::PathRecord>& paths, const std::vector<bool>& empty = {}) {
    datawin::Writer w;
    datawin::GameHeader h;
    h.roomOrder = {0};
    datawin::WriteHeaderChunk(w, h);
    datawin::WritePathChunk(w, paths, empty);
    file_ = w.Finish();
    return LoadFile(file_);
  }
  static bool LoadFile(std::vector<uint8_t>& file) {
    // Dropping the previous game data first lets one test load several files in a row.
    GameData_Free();
    GameData_PreScan(file.data(), static_cast<uint32_t>(file.size()));
    return GameData_ProcessChunks(file.data(), static_cast<uint32_t>(file.size()));
  }
  // The body offset of the PATH chunk in file_.
  size_t PathBody() const {
    // Skips the 8 bytes that open the file, then steps from chunk to chunk: a 4-byte tag, a 4-byte
    // body length, the body. A chunk at 8 with a 100-byte body puts the next at 116. Nothing stops
    // the walk at the end of the file, so file_ must hold a PATH chunk.
    size_t at = 8;
    while (std::memcmp(file_.data() + at, "PATH", 4) != 0) {
      uint32_t len;
      std::memcpy(&len, file_.data() + at + 4, 4);
      at += 8 + len;
    }
    return at + 8;
  }
  std::vector<uint8_t> file_;
};

TEST_F(PathTable, ChunkRoundTrip) {
  datawin::PathRecord a{"pLoop", 0, true, 4, {{0, 0, 100}, {100, 0, 50}}};
  datawin::PathRecord b{"pCurve", 7, false, 12, {{1, 2, 3}}};
  datawin::PathRecord c{"pSmooth", 1, false, 3, {{0, 0, 100}, {50, 0, 100}, {50, 50, 100}}};
  // The flags may be shorter than the list: slot 1 is marked empty, and slots 2 and 3 count as
  // present. The empty slot keeps its index, so the table has 4 slots but 3 paths.
  ASSERT_TRUE(Load({a, {}, b, c}, {false, true}));
  EXPECT_EQ(PathAsset_Count(), 4);
  EXPECT_EQ(Path_CountExisting(), 3);
  EXPECT_FALSE(Path_Exists(1));
  EXPECT_STREQ(Path_GetName(1), "<undefined>");
  EXPECT_STREQ(Path_GetName(0), "pLoop");
  EXPECT_EQ(Path_Find("pCurve"), 2);
  EXPECT_EQ(Path_Find("pcurve"), -1) << "names compare exactly";
  const PathAsset* loop = PathAsset_Get(0);
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->IsClosed());
  EXPECT_FLOAT_EQ(loop->GetLength(), 200);
  EXPECT_FLOAT_EQ(loop->GetPoint(1).speed, 50);
  const PathAsset* curve = PathAsset_Get(2);
  EXPECT_EQ(curve->GetKind(), 7) << "the kind is kept as read; only 1 is smooth";
  EXPECT_EQ(curve->GetPrecision(), 8);
  EXPECT_FALSE(curve->IsClosed());
  EXPECT_EQ(curve->computed.size(), 1u) << "straight, open, one point";
  EXPECT_GT(PathAsset_Get(3)->computed.size(), 3u) << "smooth";
  std::vector<int32_t> ids;
  Path_ListIndices(ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 2, 3}));
}

// The precision bounds the number of points a smooth piece computes (two to the depth); a file
// naming a huge one must not make the load compute billions of points.
TEST_F(PathTable, HugePrecisionFromTheFileIsCutToTheDeepest) {
  // The sides are so long that the 4-pixel limit cannot end the halving early; only the depth
  // does. Three pieces at up to 512 points each, plus one, bound the result at 1537.
  datawin::PathRecord wide{"pWide", 1, true, 1000000, {{0, 0, 100}, {3e30f, 0, 100}, {3e30f, 3e30f, 100}}};
  ASSERT_TRUE(Load({wide}));
  EXPECT_EQ(PathAsset_Get(0)->GetPrecision(), 8);
  EXPECT_LE(PathAsset_Get(0)->computed.size(), 3u * 512 + 1);
}

TEST_F(PathTable, DamagedChunksEndTheLoad) {
  datawin::PathRecord a{"pA", 0, false, 4, {{0, 0, 100}, {10, 0, 100}}};
  ASSERT_TRUE(Load({a}));
  const size_t body = PathBody();
  uint32_t record;
  // The body starts with the count, followed by the first record's offset. That offset counts from
  // the start of the file, so it can index file_ directly. The record opens with the name's offset
  // and has its point count 16 bytes in.
  std::memcpy(&record, file_.data() + body + 4, 4);
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  } cases[] = {
      {"count past the body", body, 1000000},
      {"record outside the file", body + 4, 0xFFFFFFF0u},
      {"name outside the file", record, 0xFFFFFF00u},
      {"point count past the file", record + 16, 0x40000000u},
      {"negative point count", record + 16, 0xFFFFFFFFu},
  };
  for (const Case& k : cases) {
    // Each case spoils one 4-byte field in a fresh copy, so a failure has a single cause. A point
    // count of 0x40000000 times 4 is 0 in 32-bit arithmetic, so the size has to be worked out in
    // wider numbers to be caught.
    std::vector<uint8_t> damaged = file_;
    std::memcpy(damaged.data() + k.at, &k.value, 4);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadFile(damaged)) << k.what;
    const std::string out = testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Game data chunk PATH is damaged"), std::string::npos) << k.what << ": " << out;
    // Releases the game data while the buffer it was loaded from still exists; damaged goes away
    // at the end of this pass.
    GameData_Free();
  }
}

TEST_F(PathTable, AddDuplicateAssignDelete) {
  // The table takes over the raw pointers, and accepts the same name three times.
  for (int i = 0; i < 3; ++i) Base_PathTablePutNamed(i, "p", new PathAsset());
  EXPECT_EQ(Path_Add(), 3);
  EXPECT_EQ(Path_Add(), 4);
  EXPECT_STREQ(Path_GetName(3), "__newpath3");
  EXPECT_STREQ(Path_GetName(4), "__newpath4");
  PathAsset_Get(0)->AddPoint(1, 2, 3);
  // The copy goes to the next index after the five paths, while an index with no path yields -1.
  EXPECT_EQ(Path_Duplicate(0), 5);
  EXPECT_EQ(PathAsset_Get(5)->GetPointCount(), 1);
  EXPECT_EQ(Path_Duplicate(42), -1);
  EXPECT_TRUE(Path_Delete(1));
  EXPECT_FALSE(Path_Delete(1));
  EXPECT_TRUE(Path_Assign(1, 0)) << "assigning into an empty slot makes a path there";
  EXPECT_EQ(PathAsset_Get(1)->GetPointCount(), 1);
  EXPECT_FALSE(Path_Assign(9, 0));
  EXPECT_FALSE(Path_Assign(0, 9));
  // Declared last so that errors are quietened for the self-assignment alone, which is refused.
  ErrorSuppressionScope quiet;
  EXPECT_FALSE(Path_Assign(2, 2));
}

}  // namespace bw::path_asset_test
