// Nine-slice drawing: the slice layout of a frame, the direct 3 x 3 grid when every region
// stretches, and the vertex cache of tiled regions.
//
// Main thread, inside the frame's drawing. The cache is the object's (positions and texture
// coordinates, grown by doubling and kept) and is rebuilt only when the size, frame, sprite or
// settings change (cacheDirty); a cached draw then costs one pass over its vertices, in batch
// requests cut to the batch limit. Only bitmap sprites draw nine-sliced.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runner/base/draw_depth.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/sprite.h"

namespace bw::nine_slice_draw {

// Where a frame's pixels lie: its texture, the trimmed image inside the frame (offsets and crop
// size) and its place on the texture page, with the page's scale against the crop.
struct FrameImage {
  TextureEntry* texture = nullptr;
  float cropWidth = 0, cropHeight = 0;
  float xOffset = 0, yOffset = 0;
  float pageX = 0, pageY = 0;
  float scaleX = 1, scaleY = 1;

  // Texture coordinates of a point measured from the trimmed image's corner.
  float U(float sx) const { return (pageX * scaleX + sx) * texture->texelWidth / scaleX; }
  float V(float sy) const { return (pageY * scaleY + sy) * texture->texelHeight / scaleY; }
};

bool FrameImageOf(const CSprite* sprite, int32_t frame, FrameImage* out) {
  if (sprite->frames != nullptr) {
    const TexturePageEntry* entry = sprite->frames[frame];
    if (entry == nullptr) return false;
    out->texture = GR_Texture_Get(entry->textureIndex, false, false, false, true);
    out->cropWidth = entry->targetWidth;
    out->cropHeight = entry->targetHeight;
    out->xOffset = entry->xOffset;
    out->yOffset = entry->yOffset;
    out->pageX = entry->x;
    out->pageY = entry->y;
    out->scaleX = entry->width > 0 ? float(entry->targetWidth) / float(entry->width) : 1.0f;
    out->scaleY = entry->height > 0 ? float(entry->targetHeight) / float(entry->height) : 1.0f;
    if (!(out->scaleX > 0)) out->scaleX = 1;
    if (!(out->scaleY > 0)) out->scaleY = 1;
  } else {
    if (sprite->textures == nullptr || frame >= sprite->textureCount) return false;
    out->texture = GR_Texture_Get(sprite->textures[frame], false, false, false, true);
    out->cropWidth = float(sprite->width);
    out->cropHeight = float(sprite->height);
  }
  return out->texture != nullptr;
}

// One axis of the slice layout: source edges s0..s3 in image pixels and destination edges
// d0..d3 from the drawing corner. `middleEmpty` marks a middle with no source pixels drawn wider
// than the margins: it stays empty and the far slice ends at the destination's far edge.
struct Axis {
  float s[4];
  float d[4];
  float f = 0;  // the middle's scale
  float size = 0;
  bool middleEmpty = false;
};

// The margins keep their natural size and the middle takes the rest. Drawn smaller than the near
// margin, only that margin shows (cut to the size); smaller than both margins, the far margin is
// cut to what is left; the middle then gets no scale (f stays 0) and draws nothing.
Axis LayoutAxis(float size, int32_t imageSize, int32_t nearMargin, int32_t farMargin) {
  Axis a;
  a.size = size;
  float lo = float(nearMargin), hi = float(farMargin);
  const float mid = float(imageSize) - lo - hi;
  if (lo > size) {
    lo = size;
    hi = 0;
  } else if (lo + hi > size) {
    hi = size - lo;
  } else if (mid > 0) {
    a.f = (size - lo - hi) / mid;
  } else {
    a.middleEmpty = true;
  }
  a.s[0] = 0;
  a.s[1] = lo;
  a.s[2] = lo + mid;
  a.s[3] = lo + mid + hi;
  return a;
}

// Destination edges from (possibly trimmed) source edges; `full` holds the untrimmed far edge.
void PlaceAxis(Axis* a, float fullFar) {
  a->d[0] = a->s[0];
  a->d[1] = a->s[1];
  if (a->middleEmpty) {
    a->d[3] = a->size - (fullFar - a->s[3]);
    a->d[2] = a->d[3] - (a->s[3] - a->s[2]);
  } else {
    a->d[2] = a->d[1] + (a->s[2] - a->s[1]) * a->f;
    a->d[3] = a->d[2] + (a->s[3] - a->s[2]);
  }
}

uint32_t ColourWord(int32_t colour, float alpha) {
  const float scaled = alpha * 255.0f;
  // Tested before the conversion, which is undefined outside the integer range (NaN: opaque).
  const int32_t a = !(scaled < 255.0f) ? 255 : scaled < 0.0f ? 0 : static_cast<int32_t>(scaled);
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(colour) & 0xFFFFFFu);
}

// Corner order of a cell's two triangles: TL, TR, BL, BL, TR, BR when both axes keep their sign,
// else BL, TR, TL, BR, TR, BL (mirroring one axis reverses the winding).
struct Corner {
  int8_t right, bottom;
};
constexpr Corner kSameSign[6] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
constexpr Corner kMixedSign[6] = {{0, 1}, {1, 0}, {0, 0}, {1, 1}, {1, 0}, {0, 1}};

const Corner* Winding(float signX, float signY) {
  return signX == signY ? kSameSign : kMixedSign;
}

// Placement of local points: a plain offset at angle 0, else (p - pivot) x rotation + (x, y).
struct Placement {
  float dx = 0, dy = 0;
  bool rotated = false;
  float m0 = 1, m1 = 0, m4 = 0, m5 = 1;
  float px = 0, py = 0;  // pivot subtracted before the rotation

  Placement(float x, float y, float angle, float pivotX, float pivotY) {
    if (angle == 0) {
      dx = x - pivotX;
      dy = y - pivotY;
      return;
    }
    Matrix4 r;
    Matrix_BuildRotationZ(&r, angle);
    rotated = true;
    m0 = r.m[0], m1 = r.m[1], m4 = r.m[4], m5 = r.m[5];
    px = pivotX, py = pivotY;
    dx = x, dy = y;
  }
  void Apply(float lx, float ly, float* ox, float* oy) const {
    if (!rotated) {
      *ox = lx + dx;
      *oy = ly + dy;
      return;
    }
    const float qx = lx - px, qy = ly - py;
    *ox = qx * m0 + qy * m4 + dx;
    *oy = qx * m1 + qy * m5 + dy;
  }
};

// The mode of region (row, column): corners stretch; the edges and centre take their entry of
// the five-element list (left, top, right, bottom, centre).
int32_t RegionMode(const CNineSliceData* n, int32_t row, int32_t column) {
  static constexpr int8_t kModeIndex[3][3] = {{-1, 1, -1}, {0, 4, 2}, {-1, 3, -1}};
  const int8_t i = kModeIndex[row][column];
  return i < 0 ? kNineSliceStretch : n->tileModes[i];
}

// Tiles a region may hold before the rest is dropped: a script asking for a region millions of
// tiles across would otherwise exhaust memory building the cache.
constexpr int64_t kMaxTilesPerRegion = 1 << 18;

void AddQuad(CNineSliceData* n, float l, float t, float r, float b, float uL, float vT, float uR,
             float vB, float signX, float signY) {
  const Corner* w = Winding(signX, signY);
  for (int i = 0; i < 6; ++i) {
    n->AddCacheVertex((w[i].right ? r : l) * signX, (w[i].bottom ? b : t) * signY,
                      w[i].right ? uR : uL, w[i].bottom ? vB : vT);
  }
}

// A stretched region into the cache, cut to the trimmed image.
void AddStretchedRegion(CNineSliceData* n, const FrameImage& img, float sL, float sR, float sT,
                        float sB, float dL, float dR, float dT, float dB, float signX,
                        float signY) {
  if (sL < img.xOffset) {
    dL = dL + (img.xOffset - sL) / (sR - sL) * (dR - dL);
    if (dR <= dL) return;
    sL = img.xOffset;
  }
  if (sT < img.yOffset) {
    dT = dT + (img.yOffset - sT) / (sB - sT) * (dB - dT);
    if (dB <= dT) return;
    sT = img.yOffset;
  }
  sL -= img.xOffset;
  sT -= img.yOffset;
  if (sL > img.cropWidth || sT > img.cropHeight) return;
  sR -= img.xOffset;
  sB -= img.yOffset;
  if (sR > img.cropWidth) {
    dR = (img.cropWidth - sL) / (sR - sL) * (dR - dL) + dL;
    if (dR <= dL) return;
    sR = img.cropWidth;
  }
  if (sB > img.cropHeight) {
    dB = (img.cropHeight - sT) / (sB - sT) * (dB - dT) + dT;
    if (dB <= dT) return;
    sB = img.cropHeight;
  }
  AddQuad(n, dL, dT, dR, dB, img.U(sL), img.V(sT), img.U(sR), img.V(sB), signX, signY);
}

// One axis of a tiled region: the tile's span holding pixels, its texture span, and the count.
struct TileAxis {
  float tile;         // natural size
  float d0, d1;       // tile-local span holding pixels
  float t0, t1;       // texture coordinates of that span
  int64_t count;
};

// A tile's extent along one axis after mirroring and the cut at the region's far edge; false
// when nothing of it lies before the edge.
bool TileSpan(const TileAxis& a, int64_t i, bool mirror, float origin, float end, float* lo,
              float* hi, float* tLo, float* tHi) {
  const float base = origin + float(i) * a.tile;
  float l = base + a.d0, r = base + a.d1, tl = a.t0, tr = a.t1;
  if (mirror && (i & 1)) {
    l = base + (a.tile - a.d1);
    r = base + (a.tile - a.d0);
    std::swap(tl, tr);
  }
  if (l >= end) return false;
  if (r > end) {
    tr = tl + (tr - tl) * (end - l) / (r - l);
    r = end;
  }
  *lo = l, *hi = r, *tLo = tl, *tHi = tr;
  return true;
}

void AddTiledRegion(CNineSliceData* n, const FrameImage& img, int32_t mode, float sL, float sR,
                    float sT, float sB, float dL, float dR, float dT, float dB, float signX,
                    float signY) {
  const bool repeats = mode == kNineSliceRepeat || mode == kNineSliceMirror;
  TileAxis ax, ay;
  ax.tile = sR - sL;
  ay.tile = sB - sT;
  ax.d0 = std::max(0.0f, img.xOffset - sL);
  ax.d1 = std::min(ax.tile, img.xOffset + img.cropWidth - sL);
  ay.d0 = std::max(0.0f, img.yOffset - sT);
  ay.d1 = std::min(ay.tile, img.yOffset + img.cropHeight - sT);
  if (ax.d0 >= ax.d1 || ay.d0 >= ay.d1) return;
  ax.t0 = img.U(sL + ax.d0 - img.xOffset);
  ax.t1 = img.U(sL + ax.d1 - img.xOffset);
  ay.t0 = img.V(sT + ay.d0 - img.yOffset);
  ay.t1 = img.V(sT + ay.d1 - img.yOffset);
  const double across = repeats ? std::ceil(double(dR - dL) / ax.tile) : 1.0;
  const double down = repeats ? std::ceil(double(dB - dT) / ay.tile) : 1.0;
  if (!(across > 0) || !(down > 0)) return;
  ax.count = int64_t(std::min(across, double(kMaxTilesPerRegion)));
  ay.count = int64_t(std::min(down, double(kMaxTilesPerRegion)));
  if (ax.count * ay.count > kMaxTilesPerRegion) ay.count = std::max<int64_t>(1, kMaxTilesPerRegion / ax.count);
  const bool mirror = mode == kNineSliceMirror;
  for (int64_t j = 0; j < ay.count; ++j) {
    float t, b, vT, vB;
    if (!TileSpan(ay, j, mirror, dT, dB, &t, &b, &vT, &vB)) break;
    for (int64_t i = 0; i < ax.count; ++i) {
      float l, r, uL, uR;
      if (!TileSpan(ax, i, mirror, dL, dR, &l, &r, &uL, &uR)) break;
      AddQuad(n, l, t, r, b, uL, vT, uR, vB, signX, signY);
    }
  }
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace bw::nine_slice_draw

namespace nsd = bw::nine_slice_draw;

CNineSliceData::~CNineSliceData() {
  delete[] cachePositions;
  delete[] cacheTexCoords;
}

void CNineSliceData::AddCacheVertex(float x, float y, float u, float v) {
  if (cacheCount == cacheCapacity) {
    const int32_t capacity = cacheCapacity == 0 ? 1 : cacheCapacity * 2;
    auto* positions = new float[size_t(capacity) * 2];
    auto* coords = new float[size_t(capacity) * 2];
    if (cacheCount > 0) {
      std::memcpy(positions, cachePositions, sizeof(float) * 2 * size_t(cacheCount));
      std::memcpy(coords, cacheTexCoords, sizeof(float) * 2 * size_t(cacheCount));
    }
    delete[] cachePositions;
    delete[] cacheTexCoords;
    cachePositions = positions;
    cacheTexCoords = coords;
    cacheCapacity = capacity;
  }
  cachePositions[cacheCount * 2] = x;
  cachePositions[cacheCount * 2 + 1] = y;
  cacheTexCoords[cacheCount * 2] = u;
  cacheTexCoords[cacheCount * 2 + 1] = v;
  ++cacheCount;
}

// A negative width or height mirrors the grid on that axis (the winding follows). Hidden
// regions, and regions that lie wholly in the frame's trimmed-away margin, add nothing.
void CNineSliceData::BuildCache(float width, float height, int32_t frame, CSprite* sprite) {
  cachedFrame = frame;
  cachedWidth = width;
  cachedHeight = height;
  cachedSprite = sprite->index;
  cacheCount = 0;
  cacheDirty = false;
  nsd::FrameImage img;
  if (!nsd::FrameImageOf(sprite, frame, &img)) return;

  const float signX = width < 0 ? -1.0f : 1.0f, signY = height < 0 ? -1.0f : 1.0f;
  const float w = std::fabs(width), h = std::fabs(height);
  nsd::Axis ax = nsd::LayoutAxis(w, sprite->width, left, right);
  nsd::Axis ay = nsd::LayoutAxis(h, sprite->height, top, bottom);
  nsd::PlaceAxis(&ax, ax.s[3]);
  nsd::PlaceAxis(&ay, ay.s[3]);
  cachedXOffset = w / float(sprite->width) * float(sprite->xOrigin) * signX;
  cachedYOffset = h / float(sprite->height) * float(sprite->yOrigin) * signY;

  for (int32_t row = 0; row < 3; ++row) {
    for (int32_t column = 0; column < 3; ++column) {
      const int32_t mode = nsd::RegionMode(this, row, column);
      const float sL = ax.s[column], sR = ax.s[column + 1];
      const float sT = ay.s[row], sB = ay.s[row + 1];
      if (mode == kNineSliceHidden || sR <= sL || sB <= sT) continue;
      if (sR <= img.xOffset || sB <= img.yOffset) continue;
      const float dL = ax.d[column], dR = ax.d[column + 1];
      const float dT = ay.d[row], dB = ay.d[row + 1];
      if (mode == kNineSliceStretch) {
        nsd::AddStretchedRegion(this, img, sL, sR, sT, sB, dL, dR, dT, dB, signX, signY);
      } else {
        nsd::AddTiledRegion(this, img, mode, sL, sR, sT, sB, dL, dR, dT, dB, signX, signY);
      }
    }
  }
}

void CNineSliceData::RenderCached(float x, float y, float angle, int32_t colour, float alpha,
                                  CSprite* sprite, bool stretched) {
  nsd::FrameImage img;
  if (!nsd::FrameImageOf(sprite, cachedFrame, &img)) return;
  const nsd::Placement place(x, y, angle, stretched ? 0.0f : cachedXOffset,
                             stretched ? 0.0f : cachedYOffset);
  const uint32_t word = nsd::ColourWord(colour, alpha);
  const float z = bw::Base_DrawGetDepth();
  const int32_t perRequest = bw::Graphics::GetMaxBatchVerts() / 3 * 3;
  for (int32_t done = 0; done < cacheCount && perRequest > 0;) {
    const int32_t count = std::min(perRequest, cacheCount - done);
    auto* v = static_cast<bw::Graphics::TexturedVertex*>(
        bw::Graphics::AllocVerts(4, img.texture->texture, bw::Graphics::kFormatTextured, count));
    for (int32_t i = 0; i < count; ++i) {
      const int32_t k = done + i;
      v[i].u = cacheTexCoords[k * 2];
      v[i].v = cacheTexCoords[k * 2 + 1];
      v[i].colour = word;
      place.Apply(cachePositions[k * 2], cachePositions[k * 2 + 1], &v[i].x, &v[i].y);
      v[i].z = z;
    }
    done += count;
  }
}

void CNineSliceData::Render(float x, float y, float width, float height, float angle,
                            int32_t colour, float alpha, int32_t frame, CSprite* sprite,
                            bool stretched) {
  if (sprite == nullptr || sprite->kind != SpriteKind::Bitmap || sprite->frameCount <= 0) return;
  if (sprite->width <= 0 || sprite->height <= 0) return;
  if (!nsd::Finite(width) || !nsd::Finite(height)) return;
  frame %= sprite->frameCount;
  if (frame < 0) frame += sprite->frameCount;

  bool tiled = false;
  for (int32_t mode : tileModes) tiled = tiled || mode != kNineSliceStretch;
  if (tiled) {
    const bool valid = !cacheDirty && cachedWidth == width && cachedHeight == height &&
                       cachedFrame == frame && cachedSprite == sprite->index;
    if (!valid) BuildCache(width, height, frame, sprite);
    RenderCached(x, y, angle, colour, alpha, sprite, stretched);
    return;
  }

  // Every region stretches: the frame goes straight into the batch as a 4 x 4 grid of points.
  nsd::FrameImage img;
  if (!nsd::FrameImageOf(sprite, frame, &img)) return;
  const float signX = width < 0 ? -1.0f : 1.0f, signY = height < 0 ? -1.0f : 1.0f;
  const float w = std::fabs(width), h = std::fabs(height);
  nsd::Axis ax = nsd::LayoutAxis(w, sprite->width, left, right);
  nsd::Axis ay = nsd::LayoutAxis(h, sprite->height, top, bottom);
  const float fullRight = ax.s[3], fullBottom = ay.s[3];
  // Trimming: source edges outside the trimmed image move onto its borders.
  for (float& s : ax.s) {
    if (img.xOffset > 0 && s < img.xOffset) s = img.xOffset;
    if (float(sprite->width) > img.xOffset + img.cropWidth && s > img.xOffset + img.cropWidth)
      s = img.xOffset + img.cropWidth;
  }
  for (float& s : ay.s) {
    if (img.yOffset > 0 && s < img.yOffset) s = img.yOffset;
    if (float(sprite->height) > img.yOffset + img.cropHeight && s > img.yOffset + img.cropHeight)
      s = img.yOffset + img.cropHeight;
  }
  nsd::PlaceAxis(&ax, fullRight);
  nsd::PlaceAxis(&ay, fullBottom);

  const float ox = w / float(sprite->width) * (stretched ? 0.0f : float(sprite->xOrigin)) * signX;
  const float oy = h / float(sprite->height) * (stretched ? 0.0f : float(sprite->yOrigin)) * signY;
  const nsd::Placement place(x, y, angle, ox, oy);
  float px[4][4], py[4][4], u[4], v[4];
  for (int i = 0; i < 4; ++i) {
    u[i] = img.U(ax.s[i] - img.xOffset);
    v[i] = img.V(ay.s[i] - img.yOffset);
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) place.Apply(ax.d[c] * signX, ay.d[r] * signY, &px[r][c], &py[r][c]);

  const uint32_t word = nsd::ColourWord(colour, alpha);
  const float z = bw::Base_DrawGetDepth();
  const nsd::Corner* wind = nsd::Winding(signX, signY);
  auto* out = static_cast<bw::Graphics::TexturedVertex*>(
      bw::Graphics::AllocVerts(4, img.texture->texture, bw::Graphics::kFormatTextured, 54));
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // A middle without source pixels stays empty: its triangles collapse to a point.
      const bool empty = (c == 1 && ax.middleEmpty) || (r == 1 && ay.middleEmpty);
      for (int k = 0; k < 6; ++k) {
        const int cc = empty ? c : c + wind[k].right, rr = empty ? r : r + wind[k].bottom;
        *out++ = {u[cc], v[rr], word, px[rr][cc], py[rr][cc], z};
      }
    }
  }
}
