/*
 * Turns a quad's four corners into two pixel rectangles on the target, an outer one it may touch
 * and an inner one it surely fills, and keeps a bitmap of filled pixels for a run of draws.
 * Graphics_CoverTransformPrepare has to run once a transform's other fields are set and before
 * Graphics_QuadCoverOf uses it. CoverMap::Begin then starts a run, Hidden tests a quad's outer
 * rectangle against the bitmap and Mark adds its inner one. Since the outer range is rounded
 * outwards and the inner one inwards, a doubtful pixel leads to a quad being drawn rather than
 * dropped.
 */
#include "runner/graphics/hidden_quads.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bw {
namespace {

// Handed out by reference, so a caller can reset it as well as read it; it is a plain integer
// without locking.
int64_t g_hidden = 0;

struct Point {
  float x, y;
  bool inDepth;  // between the near and far planes
  bool valid;    // in front of the eye, with finite coordinates
};

Point ProjectAffine(const CoverTransform& t, const float* p) {
  Point out;
  out.x = p[0] * t.px[0] + p[1] * t.px[1] + p[2] * t.px[2] + t.px[3];
  out.y = p[0] * t.py[0] + p[1] * t.py[1] + p[2] * t.py[2] + t.py[3];
  const float z = p[0] * t.pz[0] + p[1] * t.pz[1] + p[2] * t.pz[2] + t.pz[3];
  // A NaN depth fails both comparisons and so counts as outside the range.
  out.inDepth = z >= 0.0f && z <= 1.0f;
  out.valid = std::isfinite(out.x) && std::isfinite(out.y);
  return out;
}

Point Project(const CoverTransform& t, const float* p) {
  if (t.affine) return ProjectAffine(t, p);
  const float* m = t.m;
  const float cx = p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12];
  const float cy = p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13];
  const float cz = p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14];
  const float cw = p[0] * m[3] + p[1] * m[7] + p[2] * m[11] + m[15];
  // Zeroed, so the early return below reports the point as neither valid nor in depth.
  Point out{};
  // Behind the eye (or NaN) the quad is clipped in ways not worth following.
  if (!(cw > 1e-6f)) return out;
  const float nx = cx / cw, ny = cy / cw;
  // Maps -1..1 onto the viewport, with y flipped because rows run downwards. With vy = 0 and vh =
  // 64, ny = 0.5 lands on row 16.
  out.x = t.vx + (nx + 1.0f) * 0.5f * t.vw;
  out.y = t.vy + (1.0f - ny) * 0.5f * t.vh;
  out.valid = std::isfinite(out.x) && std::isfinite(out.y);
  // Comparing with cw, which is positive here, tests the divided depth against 0..1 without
  // dividing.
  out.inDepth = cz >= 0.0f && cz <= cw;
  return out;
}

// The first pixel whose centre lies at or after `edge`, and one past the last pixel whose centre
// lies at or before it, kept within [lo, hi] (the clip) so that far-off values convert safely.
int32_t FirstAfter(float edge, int32_t lo, int32_t hi) {
  // Pixel i has its centre at i + 0.5. An edge at 1.3 gives ceil(0.8) = 1, and one at exactly 2.5
  // gives 2, so a centre on the edge is included.
  const float f = std::ceil(edge - 0.5f);
  // The limits are compared as floats first, because casting a float beyond int32_t's range is
  // undefined.
  return f <= static_cast<float>(lo) ? lo : f >= static_cast<float>(hi) ? hi : static_cast<int32_t>(f);
}
int32_t EndBefore(float edge, int32_t lo, int32_t hi) {
  // An edge at 4.2 gives floor(3.7) + 1 = 4, so pixel 3, centred at 3.5, is the last one inside.
  const float f = std::floor(edge - 0.5f) + 1.0f;
  return f <= static_cast<float>(lo) ? lo : f >= static_cast<float>(hi) ? hi : static_cast<int32_t>(f);
}

// Bits [x0, x1) of one word's span within a row.
inline uint64_t SpanMask(int32_t x0, int32_t x1, int32_t word) {
  // For the span 50 to 80, word 0 gets bits 50 to 63 and word 1 gets bits 0 to 15. The word must
  // overlap the span, which keeps lo below 64.
  const int32_t lo = std::max(x0 - word * 64, 0), hi = std::min(x1 - word * 64, 64);
  // Shifting a 64-bit value by 64 is undefined, so a span reaching the word's end takes all ones
  // instead.
  const uint64_t upper = hi == 64 ? ~uint64_t{0} : (uint64_t{1} << hi) - 1;
  return upper & ~((uint64_t{1} << lo) - 1);
}

}  // namespace

void Graphics_CoverTransformPrepare(CoverTransform* t) {
  const float* m = t->m;
  // With this column w is exactly 1 for each position, so Project can skip the division. Any other
  // value takes the perspective path, which reads m directly.
  t->affine = m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
  const float hw = 0.5f * t->vw, hh = 0.5f * t->vh;
  for (int32_t i = 0; i < 4; ++i) {
    t->px[i] = m[i * 4] * hw;
    t->py[i] = -m[i * 4 + 1] * hh;
    t->pz[i] = m[i * 4 + 2];
  }
  // The viewport's centre goes into the constant term alone. With vx = 0, vw = 64, m[0] = 1/32 and
  // m[12] = -1, px[0] is 1 and px[3] is -32 + 32 = 0, so x passes through unchanged.
  t->px[3] += hw + t->vx;
  t->py[3] += hh + t->vy;
}

// Projects the corners, takes their bounds and rounds these twice, widened by the margin for
// touching and narrowed by it for covering. The upright test compares floats exactly, so a corner
// moved by rounding merely costs the quad its inner rectangle.
QuadCover Graphics_QuadCoverOf(const CoverTransform& t, const float* p0, const float* p1, const float* p2,
                       const float* p3) {
  const Point q[4] = {Project(t, p0), Project(t, p1),
                                         Project(t, p2), Project(t, p3)};
  const int32_t cx0 = t.clip[0], cy0 = t.clip[1], cx1 = t.clip[2], cy1 = t.clip[3];
  // Zeroed, so the inner rectangle stays empty, and Mark ignores it, unless the last branch fills
  // it.
  QuadCover c{};
  if (!(q[0].valid && q[1].valid && q[2].valid && q[3].valid)) {
    // Touches anything, covers nothing.
    c.x0 = static_cast<int16_t>(cx0), c.y0 = static_cast<int16_t>(cy0);
    c.x1 = static_cast<int16_t>(cx1), c.y1 = static_cast<int16_t>(cy1);
    return c;
  }
  const float m = t.margin;
  float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
  for (int32_t i = 1; i < 4; ++i) {
    minX = std::min(minX, q[i].x), maxX = std::max(maxX, q[i].x);
    minY = std::min(minY, q[i].y), maxY = std::max(maxY, q[i].y);
  }
  // With a margin of 0.5, x from 0.25 to 3.75 touches pixels 0 to 3 but surely covers only 1 and
  // 2. Results stay within the clip, whose bounds must therefore fit int16_t.
  c.x0 = static_cast<int16_t>(FirstAfter(minX - m, cx0, cx1));
  c.x1 = static_cast<int16_t>(EndBefore(maxX + m, cx0, cx1));
  c.y0 = static_cast<int16_t>(FirstAfter(minY - m, cy0, cy1));
  c.y1 = static_cast<int16_t>(EndBefore(maxY + m, cy0, cy1));
  // The two triangles fill the rectangle when p1 and p2 are opposite corners of an upright
  // rectangle and p0 and p3 are the other two, whichever way round.
  const bool upright =
      q[1].x != q[2].x && q[1].y != q[2].y &&
      ((q[0].x == q[1].x && q[0].y == q[2].y && q[3].x == q[2].x && q[3].y == q[1].y) ||
       (q[0].x == q[2].x && q[0].y == q[1].y && q[3].x == q[1].x && q[3].y == q[2].y));
  // The depth range is convex, so four corners inside it keep both triangles wholly inside.
  const bool inDepth = q[0].inDepth && q[1].inDepth && q[2].inDepth && q[3].inDepth;
  if (t.covers && upright && inDepth) {
    // A thin quad can end up with start at or past end here, which is an ordinary empty range.
    c.cx0 = static_cast<int16_t>(FirstAfter(minX + m, cx0, cx1));
    c.cx1 = static_cast<int16_t>(EndBefore(maxX - m, cx0, cx1));
    c.cy0 = static_cast<int16_t>(FirstAfter(minY + m, cy0, cy1));
    c.cy1 = static_cast<int16_t>(EndBefore(maxY - m, cy0, cy1));
  }
  return c;
}

void CoverMap::Begin(int32_t width, int32_t height) {
  width = std::max(width, 0), height = std::max(height, 0);
  // Rounded up to whole words: a width of 130 takes three per row.
  const int32_t words = (width + 63) / 64;
  if (width != width_ || height != height_) {
    width_ = width, height_ = height, words_ = words;
    bits_.assign(static_cast<size_t>(words) * static_cast<size_t>(height), 0);
  } else if (dirtyLo_ < dirtyHi_) {
    // Rows outside the dirty range are still zero from the last clear, so only the marked ones are
    // wiped.
    std::memset(bits_.data() + static_cast<size_t>(dirtyLo_) * static_cast<size_t>(words_), 0,
                static_cast<size_t>(dirtyHi_ - dirtyLo_) * static_cast<size_t>(words_) * sizeof(uint64_t));
  }
  // An inverted range stands for no rows: the first Mark sets both ends through min and max, and
  // until then Hidden finds every non-empty quad outside it.
  dirtyLo_ = height_, dirtyHi_ = 0;
}

bool CoverMap::Hidden(const QuadCover& c) const {
  const int32_t x0 = std::max<int32_t>(c.x0, 0), x1 = std::min<int32_t>(c.x1, width_);
  const int32_t y0 = std::max<int32_t>(c.y0, 0), y1 = std::min<int32_t>(c.y1, height_);
  if (x0 >= x1 || y0 >= y1) return true;  // touches no pixel the draw could change
  // A row outside the dirty range has no bit set, so the quad must show there and the bitmap need
  // not be read.
  if (y0 < dirtyLo_ || y1 > dirtyHi_) return false;
  // The last word is found from x1 - 1, as x1 is exclusive; x1 = 64 still ends in word 0.
  const int32_t w0 = x0 >> 6, w1 = (x1 - 1) >> 6;
  const uint64_t m0 = SpanMask(x0, x1, w0), m1 = SpanMask(x0, x1, w1);
  const uint64_t* row = bits_.data() + static_cast<size_t>(y0) * static_cast<size_t>(words_);
  if (w0 == w1) {
    for (int32_t y = y0; y < y1; ++y, row += words_)
      if ((row[w0] & m0) != m0) return false;
    return true;
  }
  for (int32_t y = y0; y < y1; ++y, row += words_) {
    // The two end words are tested under their masks; the words between lie wholly inside the span
    // and must be all ones.
    if ((row[w0] & m0) != m0 || (row[w1] & m1) != m1) return false;
    for (int32_t w = w0 + 1; w < w1; ++w)
      if (row[w] != ~uint64_t{0}) return false;
  }
  return true;
}

void CoverMap::Mark(const QuadCover& c) {
  const int32_t x0 = std::max<int32_t>(c.cx0, 0), x1 = std::min<int32_t>(c.cx1, width_);
  const int32_t y0 = std::max<int32_t>(c.cy0, 0), y1 = std::min<int32_t>(c.cy1, height_);
  if (x0 >= x1 || y0 >= y1) return;
  dirtyLo_ = std::min(dirtyLo_, y0), dirtyHi_ = std::max(dirtyHi_, y1);
  const int32_t w0 = x0 >> 6, w1 = (x1 - 1) >> 6;
  const uint64_t m0 = SpanMask(x0, x1, w0), m1 = SpanMask(x0, x1, w1);
  uint64_t* row = bits_.data() + static_cast<size_t>(y0) * static_cast<size_t>(words_);
  for (int32_t y = y0; y < y1; ++y, row += words_) {
    // When the span fits one word, both masks are equal and the second OR changes nothing, so no
    // separate case is needed.
    row[w0] |= m0;
    for (int32_t w = w0 + 1; w < w1; ++w) row[w] = ~uint64_t{0};
    row[w1] |= m1;
  }
}

int64_t& Graphics_HiddenQuadsCount() { return g_hidden; }

}  // namespace bw
