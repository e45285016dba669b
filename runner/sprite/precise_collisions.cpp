// The pixel tests (precise_collisions.h). Invariants: every test is a pure function of its
// arguments (no globals, no allocation: bench/precise_collisions_bench.cpp measures them); a
// mask read goes through MaskView, whose limits never reach past the mask's bytes, so a sample
// that maps outside the image reads nothing it should not; every loop bound is clamped to +-kFar
// first, so a huge or NaN placement gives an empty or bounded range, not an overflow. Callers:
// CSprite's collision methods (sprite_collisions.cpp) and the tile queries, on the main thread.
#include "runner/sprite/precise_collisions.h"

#include "runner/base/profiler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace bw {
namespace {

constexpr float kPreciseCollisionsPi = 3.1415927f;
// Room positions past this many pixels are not sampled (the loops count in whole numbers).
constexpr float kFar = 1073741824.0f;

// The inverse of an instance's placement: room offset from the reference point to the sprite's
// own pixels. The Div forms divide by the scales, the Mul forms multiply by their reciprocals;
// each test uses the one its rules name.
struct Inverse {
  float sa, ca, xs, ys, rxs, rys, xo, yo;
  Inverse(const MaskSubject& s, const MaskPlacement& p)
      : xs(p.xscale), ys(p.yscale), xo(s.xOrigin), yo(s.yOrigin) {
    const float a = (-p.angle) * kPreciseCollisionsPi / 180.0f;
    sa = std::sin(a);
    ca = std::cos(a);
    rxs = 1.0f / xs;
    rys = 1.0f / ys;
  }
  float DivX(float dx, float dy) const { return (dx * ca + dy * sa) / xs + xo; }
  float DivY(float dx, float dy) const { return (dy * ca - dx * sa) / ys + yo; }
  float MulX(float dx, float dy) const { return (dx * ca + dy * sa) * rxs + xo; }
  float MulY(float dx, float dy) const { return (dy * ca - dx * sa) * rys + yo; }
};

// Whole numbers lo..hi from truncations of two edges; false when there are none.
bool WholeRange(float from, float to, int32_t& lo, int32_t& hi) {
  if (!(from > -kFar && from < kFar)) from = from > 0 ? kFar : -kFar;
  if (!(to > -kFar && to < kFar)) to = to > 0 ? kFar : -kFar;
  lo = static_cast<int32_t>(from);
  hi = static_cast<int32_t>(to);
  return lo <= hi;
}

// The centre grid over [lo, hi] as a first sample and a count.
bool CentreRange(float lo, float hi, float& first, int32_t& count) {
  if (!(lo > -kFar && hi < kFar && lo <= hi)) {
    if (std::isnan(lo) || std::isnan(hi)) return false;
    lo = std::max(lo, -kFar);
    hi = std::min(hi, kFar);
  }
  first = Sprite_CentreGridFloor(lo) + 0.5f;
  const float end = Sprite_CentreGridCeil(hi);
  if (!(first < end)) return false;
  count = static_cast<int32_t>(std::ceil(double(end) - double(first)));
  return count > 0;
}

// Narrows the sample indexes [klo, khi] to those where lo <= A + B * k < hi can hold, k being
// the sample index and A + B * k the sprite coordinate the exact test will compute in single
// precision. `magnitude` bounds the size of the terms of that computation; the span is widened
// by the rounding it allows, so no sample the exact test would accept is dropped.
void NarrowSpan(double a, double b, double lo, double hi, double magnitude, double& klo,
                double& khi) {
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(magnitude)) return;
  const double slack = magnitude * 4e-6 + 1e-3;
  if (std::fabs(b) * 1e6 < slack) {
    if (a + slack < lo || a - slack >= hi) {
      klo = 1;
      khi = 0;
    }
    return;
  }
  double k1 = (lo - a) / b, k2 = (hi - a) / b;
  if (k1 > k2) std::swap(k1, k2);
  const double margin = 1.0 + slack / std::fabs(b);
  klo = std::max(klo, k1 - margin);
  khi = std::min(khi, k2 + margin);
}

// One rotated sprite seen along one column of samples: its coordinates for sample k are
//   lx = (colX + dy * sa) * rxs + xo,  ly = (dy * ca - colY) * rys + yo,  dy = firstY + k - refY.
struct RotatedColumn {
  const Inverse* inv;
  float refY;
  float colX, colY;
  void Start(const Inverse& i, float dx, float referenceY) {
    inv = &i;
    refY = referenceY;
    colX = dx * i.ca;
    colY = dx * i.sa;
  }
  float X(float dy) const { return (colX + dy * inv->sa) * inv->rxs + inv->xo; }
  float Y(float dy) const { return (dy * inv->ca - colY) * inv->rys + inv->yo; }
  // Narrows [klo, khi] to the samples (at y = firstY + k) that may land in [x0, x1) x [y0, y1).
  void Narrow(float firstY, float x0, float x1, float y0, float y1, double& klo,
              double& khi) const {
    const double dy0 = double(firstY) - double(refY);
    const double sa = inv->sa, ca = inv->ca, rxs = inv->rxs, rys = inv->rys;
    const double reach = std::fabs(dy0) + std::max(std::fabs(klo), std::fabs(khi));
    const double mx = (std::fabs(colX) + reach) * std::fabs(rxs) + std::fabs(inv->xo) + 1.0;
    const double my = (std::fabs(colY) + reach) * std::fabs(rys) + std::fabs(inv->yo) + 1.0;
    NarrowSpan((double(colX) + dy0 * sa) * rxs + inv->xo, sa * rxs, x0, x1, mx, klo, khi);
    NarrowSpan((dy0 * ca - double(colY)) * rys + inv->yo, ca * rys, y0, y1, my, klo, khi);
  }
};

// The n-th of `count` columns taken from the middle outwards: the answer does not depend on the
// order of the samples, and two shapes whose boxes overlap meet most often near the middle of
// the overlap, so a hit is found sooner.
inline int64_t MiddleOut(int64_t n, int64_t count) {
  const int64_t mid = (count - 1) / 2;
  const int64_t step = (n + 1) / 2;
  const int64_t i = (n & 1) ? mid + step : mid - step;
  return i;
}

// Clamps a narrowed span of sample indexes into 0..count-1; false when empty.
bool SpanToInts(double klo, double khi, int32_t count, int32_t& first, int32_t& last) {
  if (!(klo <= khi)) return false;
  first = klo <= 0 ? 0 : static_cast<int32_t>(std::min(std::ceil(klo), double(count)));
  last = khi >= count - 1 ? count - 1 : static_cast<int32_t>(std::floor(khi));
  return first <= last;
}

// Inside the sprite's box, which is inclusive of its right and bottom pixel.
bool InBox(const MaskSubject& s, float lx, float ly) {
  return s.left <= lx && lx < s.right + 1 && s.top <= ly && ly < s.bottom + 1;
}

bool BitAtTrunc(const MaskSubject& s, float lx, float ly) {
  return s.mask.Bit(bw::Sprite_MaskTrunc(lx), bw::Sprite_MaskTrunc(ly));
}

bool BitAtFloor(const MaskSubject& s, float lx, float ly) {
  return s.mask.Bit(Sprite_MaskFloor(lx), Sprite_MaskFloor(ly));
}

// Rounds half to even (the current rounding mode), clamped to +-kFar.
int64_t Nearest(float v) {
  const float r = std::nearbyint(v);
  if (!(r > -kFar && r < kFar)) return r > 0 ? int64_t(kFar) : -int64_t(kFar);
  return static_cast<int64_t>(r);
}

// The affine map from a tile's room rectangle to its corners in the tileset image.
struct TileMap {
  const TileQuad& w;
  const TileQuad& i;
  float minX, maxX, minY, maxY;
  TileMap(const TileQuad& room, const TileQuad& image) : w(room), i(image) {
    minX = std::min({i.corner[0].x, i.corner[1].x, i.corner[2].x});
    maxX = std::max({i.corner[0].x, i.corner[1].x, i.corner[2].x});
    minY = std::min({i.corner[0].y, i.corner[1].y, i.corner[2].y});
    maxY = std::max({i.corner[0].y, i.corner[1].y, i.corner[2].y});
  }
  float ImageX(float sx, float sy) const {
    return i.corner[0].x +
           (sx - w.corner[0].x) * (i.corner[1].x - i.corner[0].x) / (w.corner[1].x - w.corner[0].x) +
           (sy - w.corner[0].y) * (i.corner[3].x - i.corner[0].x) / (w.corner[3].y - w.corner[0].y);
  }
  float ImageY(float sx, float sy) const {
    return i.corner[0].y +
           (sx - w.corner[0].x) * (i.corner[1].y - i.corner[0].y) / (w.corner[1].x - w.corner[0].x) +
           (sy - w.corner[0].y) * (i.corner[3].y - i.corner[0].y) / (w.corner[3].y - w.corner[0].y);
  }
  // The tile's pixel under a room sample, with the half-open image bounds.
  bool Hit(const MaskSubject& tileset, float sx, float sy) const {
    const float ix = ImageX(sx, sy), iy = ImageY(sx, sy);
    if (!(minX <= ix && ix < maxX && minY <= iy && iy < maxY)) return false;
    return BitAtTrunc(tileset, ix, iy);
  }
};

bool InEllipse(float sx, float sy, float cx, float cy, float rx, float ry) {
  const float nx = (sx - cx) / rx, ny = (sy - cy) / ry;
  return nx * nx + ny * ny <= 1.0f;
}

// The tile samples of the rectangle and ellipse tests: the centre grid over the overlap of the
// rectangle with the tile, each sample passing `inside`.
template <typename Inside>
bool TileGrid(const MaskSubject& tileset, const TileQuad& room, const TileQuad& image, float l,
              float t, float r, float b, Inside inside) {
  const TileMap map(room, image);
  float x0, y0;
  int32_t nx, ny;
  if (!CentreRange(std::max(l, room.corner[0].x), std::min(r, room.corner[2].x), x0, nx) ||
      !CentreRange(std::max(t, room.corner[0].y), std::min(b, room.corner[2].y), y0, ny))
    return false;
  for (int32_t i = 0; i < nx; ++i) {
    const float sx = x0 + static_cast<float>(i);
    for (int32_t j = 0; j < ny; ++j) {
      const float sy = y0 + static_cast<float>(j);
      if (inside(sx, sy) && map.Hit(tileset, sx, sy)) return true;
    }
  }
  return false;
}

}  // namespace

// Floor and ceiling through an integer conversion shifted by 32768: truncation is a floor for
// positive values, and the shift makes every value above -32768 positive; values outside the
// shifted range take the library's floor and ceiling. The shifted sum is rounded to float first,
// so a value within half a float step (at v + 32768) of a whole number counts as that number:
// Sprite_CentreGridFloor(0.999f) is 1 and Sprite_CentreGridCeil(5.0001f) is 5. The sample grids are defined by
// these results, which the pixel-centre tests depend on.
float Sprite_CentreGridFloor(float v) {
  if (v > -32768.0f && v < 1073741824.0f) return float(int32_t(v + 32768.0f) - 32768);
  return std::floor(v);
}

float Sprite_CentreGridCeil(float v) {
  if (v > -32768.0f && v < 1073741824.0f) return float(32768 - int32_t(32768.0f - v));
  return std::ceil(v);
}

// Three paths by placement: unscaled and unrotated sprites compare bits at whole-pixel offsets
// (the cheap common case); scaled ones map each sample through the reciprocal scales; rotated
// ones narrow each column to the rows both images can cover before sampling. A zero scale never
// collides. epsilon is the tolerance under which a scale counts as 1 and an angle as 0.
bool Sprite_MaskCollidesWithSprite(const MaskSubject& a, const MaskPlacement& pa, const MaskSubject& b,
                                   const MaskPlacement& pb, double epsilon) {
  if (pa.xscale == 0 || pa.yscale == 0 || pb.xscale == 0 || pb.yscale == 0) return false;
  int32_t L, R, T, B;
  if (!WholeRange(std::max(pa.box[0], pb.box[0]), std::min(pa.box[2], pb.box[2]), L, R) ||
      !WholeRange(std::max(pa.box[1], pb.box[1]), std::min(pa.box[3], pb.box[3]), T, B))
    return false;
  const bool rotated = std::fabs(double(pa.angle)) > epsilon || std::fabs(double(pb.angle)) > epsilon;
  if (!rotated) {
    const float lo = static_cast<float>(1.0 - epsilon), hi = static_cast<float>(1.0 + epsilon);
    auto unit = [&](float s) { return s >= lo && s <= hi; };
    if (unit(pa.xscale) && unit(pa.yscale) && unit(pb.xscale) && unit(pb.yscale)) {
      // Whole-pixel offsets: room (i, j) is pixel (i + ox, j + oy) of each sprite.
      const int64_t oxa = int64_t(a.xOrigin) - Nearest(pa.x);
      const int64_t oya = int64_t(a.yOrigin) - Nearest(pa.y);
      const int64_t oxb = int64_t(b.xOrigin) - Nearest(pb.x);
      const int64_t oyb = int64_t(b.yOrigin) - Nearest(pb.y);
      int64_t jlo = T, jhi = B;
      if (!a.mask.Solid()) {
        jlo = std::max<int64_t>(jlo, a.mask.minY - oya);
        jhi = std::min<int64_t>(jhi, a.mask.maxY - oya);
      }
      if (!b.mask.Solid()) {
        jlo = std::max<int64_t>(jlo, b.mask.minY - oyb);
        jhi = std::min<int64_t>(jhi, b.mask.maxY - oyb);
      }
      for (int64_t i = L; i <= R; ++i) {
        const int64_t xa = i + oxa, xb = i + oxb;
        if (!a.mask.Solid() && (xa < a.mask.minX || xa > a.mask.maxX)) continue;
        if (!b.mask.Solid() && (xb < b.mask.minX || xb > b.mask.maxX)) continue;
        for (int64_t j = jlo; j <= jhi; ++j)
          if (a.mask.Bit(xa, j + oya) && b.mask.Bit(xb, j + oyb)) return true;
      }
      return false;
    }
    // Scaled: a negative scale moves the reference point one pixel back.
    const Inverse ia(a, pa), ib(b, pb);
    const float rxa = ia.rxs < 0 ? pa.x - 1 : pa.x, rya = ia.rys < 0 ? pa.y - 1 : pa.y;
    const float rxb = ib.rxs < 0 ? pb.x - 1 : pb.x, ryb = ib.rys < 0 ? pb.y - 1 : pb.y;
    for (int32_t i = L; i <= R; ++i) {
      const int32_t xa = bw::Sprite_MaskTrunc((static_cast<float>(i) - rxa) * ia.rxs + ia.xo);
      const int32_t xb = bw::Sprite_MaskTrunc((static_cast<float>(i) - rxb) * ib.rxs + ib.xo);
      for (int32_t j = T; j <= B; ++j) {
        const int32_t ya = bw::Sprite_MaskTrunc((static_cast<float>(j) - rya) * ia.rys + ia.yo);
        if (!a.mask.Bit(xa, ya)) continue;
        const int32_t yb = bw::Sprite_MaskTrunc((static_cast<float>(j) - ryb) * ib.rys + ib.yo);
        if (b.mask.Bit(xb, yb)) return true;
      }
    }
    return false;
  }
  // Rotated: each sprite applies its own inverse placement; a sample must fall inside both
  // images. Along a column the image coordinates are linear in j, so the rows that can fall
  // inside both images are found first and only those are sampled.
  const Inverse ia(a, pa), ib(b, pb);
  const float rxa = ia.rxs < 0 ? pa.x - 1 : pa.x, rya = ia.rys < 0 ? pa.y - 1 : pa.y;
  const float rxb = ib.rxs < 0 ? pb.x - 1 : pb.x, ryb = ib.rys < 0 ? pb.y - 1 : pb.y;
  const float wa = float(a.width), ha = float(a.height), wb = float(b.width), hb = float(b.height);
  const int32_t rows = B - T + 1;
  const float firstY = static_cast<float>(T);
  RotatedColumn ca{}, cb{};
  const int64_t columns = int64_t(R) - L + 1;
  for (int64_t n = 0; n < columns; ++n) {
    const int32_t i = static_cast<int32_t>(L + MiddleOut(n, columns));
    ca.Start(ia, static_cast<float>(i) - rxa, rya);
    cb.Start(ib, static_cast<float>(i) - rxb, ryb);
    double klo = 0, khi = rows - 1;
    ca.Narrow(firstY, 0, wa, 0, ha, klo, khi);
    cb.Narrow(firstY, 0, wb, 0, hb, klo, khi);
    int32_t first, last;
    if (!SpanToInts(klo, khi, rows, first, last)) continue;
    for (int32_t k = first; k <= last; ++k) {
      const float j = static_cast<float>(T + k);
      const float lxa = ca.X(j - rya), lya = ca.Y(j - rya);
      if (!(lxa >= 0 && lxa < wa && lya >= 0 && lya < ha)) continue;
      if (!a.mask.Bit(int32_t(lxa), int32_t(lya))) continue;
      const float lxb = cb.X(j - ryb), lyb = cb.Y(j - ryb);
      if (!(lxb >= 0 && lxb < wb && lyb >= 0 && lyb < hb)) continue;
      if (b.mask.Bit(int32_t(lxb), int32_t(lyb))) return true;
    }
  }
  return false;
}

bool Sprite_MaskCollidesWithSpriteAtCentres(const MaskSubject& a, const MaskPlacement& pa,
                                     const MaskSubject& b, const MaskPlacement& pb,
                                     double epsilon) {
  if (pa.xscale == 0 || pa.yscale == 0 || pb.xscale == 0 || pb.yscale == 0) return false;
  float x0, y0;
  int32_t nx, ny;
  if (!CentreRange(std::max(pa.box[0], pb.box[0]), std::min(pa.box[2], pb.box[2]), x0, nx) ||
      !CentreRange(std::max(pa.box[1], pb.box[1]), std::min(pa.box[3], pb.box[3]), y0, ny))
    return false;
  const Inverse ia(a, pa), ib(b, pb);
  const bool rotA = std::fabs(double(pa.angle)) > epsilon;
  const bool rotB = std::fabs(double(pb.angle)) > epsilon;
  RotatedColumn ca{}, cb{};
  for (int32_t n = 0; n < nx; ++n) {
    const float sx = x0 + static_cast<float>(MiddleOut(n, nx));
    double klo = 0, khi = ny - 1;
    float ua = 0, ub = 0;  // the column's x in an unrotated sprite
    if (rotA) {
      ca.Start(ia, sx - pa.x, pa.y);
      ca.Narrow(y0, a.left, a.right + 1, a.top, a.bottom + 1, klo, khi);
    } else {
      ua = (sx - pa.x) * ia.rxs + ia.xo;
      if (!(a.left <= ua && ua < a.right + 1)) continue;
    }
    if (rotB) {
      cb.Start(ib, sx - pb.x, pb.y);
      cb.Narrow(y0, b.left, b.right + 1, b.top, b.bottom + 1, klo, khi);
    } else {
      ub = (sx - pb.x) * ib.rxs + ib.xo;
      if (!(b.left <= ub && ub < b.right + 1)) continue;
    }
    int32_t first, last;
    if (!SpanToInts(klo, khi, ny, first, last)) continue;
    for (int32_t k = first; k <= last; ++k) {
      const float sy = y0 + static_cast<float>(k);
      float lxa = ua, lya;
      if (rotA) {
        lxa = ca.X(sy - pa.y);
        lya = ca.Y(sy - pa.y);
      } else {
        lya = (sy - pa.y) * ia.rys + ia.yo;
      }
      if (!InBox(a, lxa, lya) || !BitAtTrunc(a, lxa, lya)) continue;
      float lxb = ub, lyb;
      if (rotB) {
        lxb = cb.X(sy - pb.y);
        lyb = cb.Y(sy - pb.y);
      } else {
        lyb = (sy - pb.y) * ib.rys + ib.yo;
      }
      if (InBox(b, lxb, lyb) && BitAtTrunc(b, lxb, lyb)) return true;
    }
  }
  return false;
}

bool Sprite_MaskCollidesWithPoint(const MaskSubject& s, const MaskPlacement& p, float px, float py) {
  if (s.mask.Solid()) return true;
  const float dx = px - (p.x - 0.5f), dy = py - (p.y - 0.5f);
  if (std::fabs(p.angle) < 0.0001f)
    return BitAtFloor(s, dx / p.xscale + s.xOrigin, dy / p.yscale + s.yOrigin);
  const Inverse inv(s, p);
  return BitAtFloor(s, inv.DivX(dx, dy), inv.DivY(dx, dy));
}

bool Sprite_MaskCollidesWithPointAtCentres(const MaskSubject& s, const MaskPlacement& p, float px,
                                    float py) {
  if (s.mask.Solid()) return true;
  const float dx = px - p.x, dy = py - p.y;
  if (std::fabs(p.angle) < 0.0001f)
    return BitAtFloor(s, dx / p.xscale + s.xOrigin, dy / p.yscale + s.yOrigin);
  const Inverse inv(s, p);
  return BitAtFloor(s, inv.DivX(dx, dy), inv.DivY(dx, dy));
}

bool Sprite_MaskCollidesWithRectangle(const MaskSubject& s, const MaskPlacement& p, const float rect[4]) {
  if (s.mask.Solid()) return true;
  int32_t L, R, T, B;
  if (!WholeRange(std::max(p.box[0], rect[0]), std::min(p.box[2], rect[2]), L, R) ||
      !WholeRange(std::max(p.box[1], rect[1]), std::min(p.box[3], rect[3]), T, B))
    return false;
  const float rx = p.x - 0.5f, ry = p.y - 0.5f;
  if (p.xscale == 1 && p.yscale == 1 && std::fabs(p.angle) < 0.0001f) {
    for (int32_t i = L; i <= R; ++i) {
      const int32_t lx = bw::Sprite_MaskTrunc(static_cast<float>(i) - rx + s.xOrigin);
      if (lx < s.mask.minX || lx > s.mask.maxX) continue;
      for (int32_t j = T; j <= B; ++j)
        if (s.mask.Bit(lx, bw::Sprite_MaskTrunc(static_cast<float>(j) - ry + s.yOrigin))) return true;
    }
    return false;
  }
  const Inverse inv(s, p);
  for (int32_t i = L; i <= R; ++i) {
    const float dx = static_cast<float>(i) - rx;
    for (int32_t j = T; j <= B; ++j) {
      const float dy = static_cast<float>(j) - ry;
      if (BitAtFloor(s, inv.DivX(dx, dy), inv.DivY(dx, dy))) return true;
    }
  }
  return false;
}

bool Sprite_MaskCollidesWithRectangleAtCentres(const MaskSubject& s, const MaskPlacement& p,
                                        const float rect[4], double epsilon) {
  if (s.mask.Solid()) return true;
  float x0, y0;
  int32_t nx, ny;
  if (!CentreRange(std::max(p.box[0], rect[0]), std::min(p.box[2], rect[2]), x0, nx) ||
      !CentreRange(std::max(p.box[1], rect[1]), std::min(p.box[3], rect[3]), y0, ny))
    return false;
  const Inverse inv(s, p);
  const bool rotated = std::fabs(double(p.angle)) > epsilon;
  for (int32_t i = 0; i < nx; ++i) {
    const float sx = x0 + static_cast<float>(i);
    if (!(rect[0] <= sx && sx <= rect[2])) continue;
    const float dx = sx - p.x;
    const float ux = dx * inv.rxs + inv.xo;
    if (!rotated && !(s.left <= ux && ux < s.right + 1)) continue;
    for (int32_t k = 0; k < ny; ++k) {
      const float sy = y0 + static_cast<float>(k);
      if (!(rect[1] <= sy && sy <= rect[3])) continue;
      const float dy = sy - p.y;
      float lx = ux, ly;
      if (rotated) {
        lx = inv.MulX(dx, dy);
        ly = inv.MulY(dx, dy);
        if (!(s.left <= lx && lx < s.right + 1)) continue;
      } else {
        ly = dy * inv.rys + inv.yo;
      }
      if (s.top <= ly && ly < s.bottom + 1 && BitAtTrunc(s, lx, ly)) return true;
    }
  }
  return false;
}

bool Sprite_MaskCollidesWithLine(const MaskSubject& s, const MaskPlacement& p, float x1, float y1,
                                 float x2, float y2) {
  if (s.mask.Solid()) return true;
  if (x1 == x2 || y1 == y2) {
    const float rect[4] = {x1, std::min(y1, y2), x2, std::max(y1, y2)};
    return Sprite_MaskCollidesWithRectangle(s, p, rect);
  }
  const Inverse inv(s, p);
  const float rx = p.x - 0.5f, ry = p.y - 0.5f;
  auto hit = [&](float px, float py) {
    const float dx = px - rx, dy = py - ry;
    return BitAtFloor(s, inv.DivX(dx, dy), inv.DivY(dx, dy));
  };
  if (std::fabs(x2 - x1) >= std::fabs(y2 - y1)) {
    float xa = x1, ya = y1, xb = x2, yb = y2;
    if (xb < xa) {
      std::swap(xa, xb);
      std::swap(ya, yb);
    }
    const float slope = (yb - ya) / (xb - xa);
    int32_t lo, hi;
    if (!WholeRange(std::max(p.box[0], xa), std::min(p.box[2], xb), lo, hi)) return false;
    for (int32_t i = lo; i <= hi; ++i) {
      const float px = static_cast<float>(i);
      if (hit(px, (px - xa) * slope + ya)) return true;
    }
    return false;
  }
  float xa = x1, ya = y1, xb = x2, yb = y2;
  if (yb < ya) {
    std::swap(xa, xb);
    std::swap(ya, yb);
  }
  const float slope = (xb - xa) / (yb - ya);
  int32_t lo, hi;
  if (!WholeRange(std::max(p.box[1], ya), std::min(p.box[3], yb), lo, hi)) return false;
  for (int32_t j = lo; j <= hi; ++j) {
    const float py = static_cast<float>(j);
    if (hit((py - ya) * slope + xa, py)) return true;
  }
  return false;
}

bool Sprite_MaskCollidesWithLineAtCentres(const MaskSubject& s, const MaskPlacement& p, float x1,
                                   float y1, float x2, float y2) {
  if (s.mask.Solid()) return true;
  if (x1 == x2 && y1 == y2) {
    MaskPlacement whole = p;
    whole.x = std::trunc(p.x);
    whole.y = std::trunc(p.y);
    return Sprite_MaskCollidesWithPointAtCentres(s, whole, x1, y1);
  }
  const Inverse inv(s, p);
  auto hit = [&](float px, float py) {
    const float dx = px - p.x, dy = py - p.y;
    return BitAtFloor(s, inv.DivX(dx, dy), inv.DivY(dx, dy));
  };
  // Steps of one pixel from the clipped start, not aligned to whole pixels; counted in whole
  // numbers so that a far-off line cannot stall the loop.
  auto walk = [&](float from, float to, auto&& at) {
    if (!(from <= to)) return false;
    const double n = std::floor(double(to) - double(from));
    if (!(n < 1e9)) return false;
    for (int64_t k = 0; k <= int64_t(n); ++k)
      if (at(from + static_cast<float>(k))) return true;
    return false;
  };
  if (std::fabs(x2 - x1) >= std::fabs(y2 - y1)) {
    if (x2 < x1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    return walk(std::max(p.box[0], x1), std::min(p.box[2], x2),
                [&](float px) { return hit(px, (px - x1) * (y2 - y1) / (x2 - x1) + y1); });
  }
  if (y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  return walk(std::max(p.box[1], y1), std::min(p.box[3], y2),
              [&](float py) { return hit((py - y1) * (x2 - x1) / (y2 - y1) + x1, py); });
}

bool Sprite_MaskCollidesWithEllipse(const MaskSubject& s, const MaskPlacement& p, const float rect[4]) {
  if (s.mask.Solid()) return true;
  const float cx = (rect[0] + rect[2]) / 2, cy = (rect[1] + rect[3]) / 2;
  const float erx = (rect[2] - rect[0]) / 2, ery = (rect[3] - rect[1]) / 2;
  int32_t L, R, T, B;
  if (!WholeRange(std::max(p.box[0], rect[0]), std::min(p.box[2], rect[2]), L, R) ||
      !WholeRange(std::max(p.box[1], rect[1]), std::min(p.box[3], rect[3]), T, B))
    return false;
  const bool unit = p.xscale == 1 && p.yscale == 1 && std::fabs(p.angle) < 0.0001f;
  const Inverse inv(s, p);
  const float rx = p.x - 0.5f, ry = p.y - 0.5f;
  for (int32_t i = L; i <= R; ++i) {
    const float fi = static_cast<float>(i);
    for (int32_t j = T; j <= B; ++j) {
      const float fj = static_cast<float>(j);
      const float nx = (fi - cx) / erx, ny = (fj - cy) / ery;
      if (nx * nx + ny * ny > 1) continue;
      bool bit;
      if (unit) {
        bit = s.mask.Bit(bw::Sprite_MaskTrunc(s.xOrigin - p.x + fi), bw::Sprite_MaskTrunc(fj - p.y + s.yOrigin));
      } else {
        const float dx = fi - rx, dy = fj - ry;
        bit = BitAtFloor(s, inv.DivX(dx, dy), inv.DivY(dx, dy));
      }
      if (bit) return true;
    }
  }
  return false;
}

bool Sprite_MaskCollidesWithTile(const MaskSubject& s, const MaskPlacement& p, bool precise,
                          const TileQuad& room, const TileQuad& image, const MaskSubject& tileset,
                          double epsilon) {
  float x0, y0;
  int32_t nx, ny;
  if (!CentreRange(std::max(p.box[0], room.corner[0].x), std::min(p.box[2], room.corner[2].x),
                        x0, nx) ||
      !CentreRange(std::max(p.box[1], room.corner[0].y), std::min(p.box[3], room.corner[2].y),
                        y0, ny))
    return false;
  // The sprite's accepted range.
  float xlo = s.left, xhi = s.right + 1, ylo = s.top, yhi = s.bottom + 1;
  if (precise) {
    xlo = std::max(xlo, 0.0f);
    ylo = std::max(ylo, 0.0f);
    xhi = std::min(xhi, float(s.width));
    yhi = std::min(yhi, float(s.height));
  }
  const TileMap map(room, image);
  const Inverse inv(s, p);
  const bool rotated = std::fabs(double(p.angle)) > epsilon;
  const bool spriteMask = !s.mask.Solid();
  for (int32_t i = 0; i < nx; ++i) {
    const float sx = x0 + static_cast<float>(i);
    const float dx = sx - p.x;
    const float ux = dx * inv.rxs + inv.xo;
    if (!rotated && !(xlo <= ux && ux < xhi)) continue;
    for (int32_t k = 0; k < ny; ++k) {
      const float sy = y0 + static_cast<float>(k);
      const float dy = sy - p.y;
      if (rotated) {
        const float lx = inv.MulX(dx, dy), ly = inv.MulY(dx, dy);
        if (!(xlo <= lx && lx < xhi && ylo <= ly && ly < yhi)) continue;
        if (spriteMask && !BitAtTrunc(s, lx, ly)) continue;
        if (map.Hit(tileset, sx, sy)) return true;
        continue;
      }
      if (spriteMask) {
        const float ly = dy * inv.rys + inv.yo;
        if (!(ylo <= ly && ly < yhi) || !BitAtTrunc(s, ux, ly)) continue;
      }
      if (tileset.mask.Solid()) return true;
      if (map.Hit(tileset, sx, sy)) return true;
    }
  }
  return false;
}

}  // namespace bw

bool bw::TileMask_CollidesWithRectangle(const bw::MaskSubject& tileset, const TileQuad& room,
                                              const TileQuad& image, float left, float top, float right,
                                              float bottom) {
  bw::ProfiledScope timed(bw::kProfileEngine, bw::kEngineSectionPreciseCollision);
  return bw::TileGrid(tileset, room, image, left, top, right, bottom,
                       [](float, float) { return true; });
}

bool bw::TileMask_CollidesWithEllipse(const bw::MaskSubject& tileset, const TileQuad& room,
                                            const TileQuad& image, float left, float top, float right,
                                            float bottom) {
  bw::ProfiledScope timed(bw::kProfileEngine, bw::kEngineSectionPreciseCollision);
  const float cx = (left + right) / 2, cy = (top + bottom) / 2;
  const float rx = (right - left) / 2, ry = (bottom - top) / 2;
  return bw::TileGrid(tileset, room, image, left, top, right, bottom, [=](float sx, float sy) {
    return bw::InEllipse(sx, sy, cx, cy, rx, ry);
  });
}

bool bw::TileMask_CollidesWithLine(const bw::MaskSubject& tileset, const TileQuad& room,
                                         const TileQuad& image, float x1, float y1, float x2, float y2) {
  const bw::TileMap map(room, image);
  // Inclusive image bounds; a coordinate on the far edge reads the last pixel inside.
  const int32_t lastX = bw::Sprite_MaskTrunc(map.maxX), lastY = bw::Sprite_MaskTrunc(map.maxY);
  auto hit = [&](float sx, float sy) {
    const float ix = map.ImageX(sx, sy), iy = map.ImageY(sx, sy);
    if (!(map.minX <= ix && ix <= map.maxX && map.minY <= iy && iy <= map.maxY)) return false;
    int32_t px = bw::Sprite_MaskTrunc(ix), py = bw::Sprite_MaskTrunc(iy);
    if (px == lastX) px = bw::Sprite_MaskTrunc(map.maxX - 1);
    if (py == lastY) py = bw::Sprite_MaskTrunc(map.maxY - 1);
    return tileset.mask.Bit(px, py);
  };
  if (x1 == x2 && y1 == y2) return hit(x1, y1);
  if (std::fabs(x2 - x1) >= std::fabs(y2 - y1)) {
    int32_t lo, hi;
    if (!bw::WholeRange(std::max(room.corner[0].x, x1), std::min(room.corner[1].x, x2), lo, hi))
      return false;
    const float slope = (y2 - y1) / (x2 - x1);
    float y = (static_cast<float>(lo) - x1) / (x2 - x1) * (y2 - y1) + y1;
    for (int32_t i = lo; i <= hi; ++i, y += slope)
      if (hit(static_cast<float>(i), y)) return true;
    return false;
  }
  if (y2 < y1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const float from = std::max(room.corner[0].y, y1), to = std::min(room.corner[2].y, y2);
  if (!(from <= to)) return false;
  const double n = std::floor(double(to) - double(from));
  if (!(n < 1e9)) return false;
  for (int64_t k = 0; k <= int64_t(n); ++k) {
    const float y = from + static_cast<float>(k);
    if (hit((y - y1) / (y2 - y1) * (x2 - x1) + x1, y)) return true;
  }
  return false;
}

namespace bw {
namespace {
// The floor and ceiling of the quad tests, exact for values above -32768.
float QuadFloor(float v) { return Sprite_CentreGridFloor(v); }
float QuadCeil(float v) { return Sprite_CentreGridCeil(v); }
}  // namespace
}  // namespace bw

bool bw::Collision_EllipseHitsQuad(const TileQuad& quad, float x1, float y1, float x2, float y2) {
  bw::ProfiledScope timed(bw::kProfileEngine, bw::kEngineSectionPreciseCollision);
  const float left = quad.corner[0].x, top = quad.corner[0].y;
  const float right = quad.corner[2].x, bottom = quad.corner[2].y;
  int32_t c0, c1, r0, r1;
  c0 = bw::Sprite_MaskTrunc(bw::QuadFloor(std::max(x1, left)) + 0.5f);
  c1 = bw::Sprite_MaskTrunc(bw::QuadCeil(std::min(x2, right)));
  r0 = bw::Sprite_MaskTrunc(bw::QuadFloor(std::max(y1, top)) + 0.5f);
  r1 = bw::Sprite_MaskTrunc(bw::QuadCeil(std::min(y2, bottom)));
  if (c0 == bw::kMaskNowhere || c1 == bw::kMaskNowhere || r0 == bw::kMaskNowhere ||
      r1 == bw::kMaskNowhere)
    return false;
  const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2, hx = (x2 - x1) / 2, hy = (y2 - y1) / 2;
  for (int64_t px = c0; px <= c1; ++px)
    for (int64_t py = r0; py <= r1; ++py) {
      const float nx = (static_cast<float>(px) - cx) / hx, ny = (static_cast<float>(py) - cy) / hy;
      if (nx * nx + ny * ny <= 1) return true;
    }
  return false;
}

bool bw::Collision_LineHitsQuad(const TileQuad& quad, float x1, float y1, float x2, float y2) {
  const float left = quad.corner[0].x, top = quad.corner[0].y;
  const float right = quad.corner[1].x, bottom = quad.corner[2].y;
  const float dx = x2 - x1, dy = y2 - y1;
  if (dx == 0 && dy == 0) return left <= x1 && x1 < right && top <= y2 && y2 < bottom;
  if (std::fabs(dx) < std::fabs(dy)) {
    if (y2 < y1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const float ddx = x2 - x1, ddy = y2 - y1;
    float y0 = std::trunc(std::max(top, y1));
    float x = (y0 - y1) / ddy * ddx + x1;
    const float last = std::trunc(std::min(bottom, y2));
    const double n = double(last) - double(y0);
    if (!(n >= 0 && n < 1e9)) return false;
    for (int64_t k = 0; k <= int64_t(n); ++k, y0 += 1.0f, x += ddx / ddy)
      if (left <= x && x <= right && top <= y0 && y0 <= bottom) return true;
    return false;
  }
  float x0 = std::trunc(std::max(left, x1));
  float y = (x0 - x1) / dx * dy + y1;
  const float last = std::trunc(std::min(right, x2));
  const double n = double(last) - double(x0);
  if (!(n >= 0 && n < 1e9)) return false;
  for (int64_t k = 0; k <= int64_t(n); ++k, x0 += 1.0f, y += dy / dx)
    if (left <= x0 && x0 <= right && top <= y && y <= bottom) return true;
  return false;
}
