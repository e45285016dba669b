// Bounding boxes and collision masks of a sprite: the box by mode and kind, the culling radius,
// which mask each frame reads, and the masks built from frame bitmaps, from shapes inscribed in
// the box, or decoded from run-length streams.
//
// Invariants: masks are laid out for the box they were built with (Sprite_MaskLayoutForBox(bbox)).
// Sprite_RefreshBoxAndMasks and SetManualBBox rebuild them with the box; SetBBoxMode recomputes
// the box only. A MaskView never reaches past the bytes a mask has, so a mask left from an older
// box reads nothing out of bounds.
// Masks made here are the sprite's (runtimeMasks, hasRuntimeMasks); the game data's masks are
// borrowed from the loaded file. Main thread only.

#include "runner/sprite/sprite_masks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "runner/graphics/bitmap32.h"
#include "runner/graphics/texture_table.h"
#include "runner/base/frame_state.h"
#include "runner/sprite/nine_slice.h"
#include "runner/sprite/skeleton_sprite_bounds.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/vector_sprite_bounds.h"

namespace bw {
namespace {

// No single mask is made larger than this; a box that would need more gets no masks (and its
// frames then count as solid) rather than exhausting memory.
constexpr uint64_t kMaxMaskBytes = uint64_t{1} << 28;

MaskLayout Layout(const CSprite& s) { return Sprite_MaskLayoutForBox(s.bbox); }

// Temporary bitmaps read back from frames that have no bitmap of their own; freed on scope exit.
struct TemporaryBitmaps {
  std::vector<std::unique_ptr<CBitmap32>> owned;
  std::vector<const CBitmap32*> view;  // one per frame, null where nothing could be read
};

// The sprite's own bitmaps, one per frame.
std::vector<const CBitmap32*> OwnBitmaps(const CSprite& s) {
  std::vector<const CBitmap32*> v;
  if (s.bitmaps == nullptr) return v;
  for (int32_t j = 0; j < s.bitmapCount; ++j) v.push_back(s.bitmaps[j]);
  return v;
}

bool HasBitmaps(const CSprite& s) { return s.bitmaps != nullptr && s.bitmapCount > 0; }

// Reads frames back in order, stopping at the first that cannot be read.
void ReadBackFrames(const CSprite& s, TemporaryBitmaps& t, bool stopAtFirstFailure) {
  for (int32_t j = 0; j < s.frameCount; ++j) {
    std::unique_ptr<CBitmap32> b(Sprite_GenerateBitmapDataForFrame(&s, j));
    if (!b || b->Empty()) {
      if (stopAtFirstFailure) break;
      t.view.push_back(nullptr);
      continue;
    }
    t.view.push_back(b.get());
    t.owned.push_back(std::move(b));
  }
}

// Allocates `count` zeroed masks of the sprite's current layout; false (and nothing allocated)
// when there are none to make.
bool AllocateRuntimeMasks(CSprite& s, int32_t count) {
  if (count <= 0) return false;
  const uint64_t size = Layout(s).ByteSize();
  if (size > kMaxMaskBytes) return false;
  s.runtimeMasks = new SpriteMask[count];
  s.runtimeMaskCount = count;
  for (int32_t j = 0; j < count; ++j) {
    s.runtimeMasks[j].byteSize = static_cast<int32_t>(size);
    s.runtimeMasks[j].bits = new uint8_t[size > 0 ? size : 1]();
  }
  return true;
}

// The pixel at (x, y) of a frame whose rows are `width` pixels, or 0 (clear) when the point lies
// outside the image: a column past either side must not wrap onto the next or previous row.
uint32_t PixelAt(const uint32_t* px, int64_t count, int32_t width, int64_t x, int64_t y) {
  if (px == nullptr || x < 0 || x >= width || y < 0) return 0;
  const int64_t i = y * int64_t(width) + x;
  return i < count ? px[i] : 0;
}

// Trims an owned frame entry to the frame's pixels whose alpha is not 0.
void TrimFrameEntry(TexturePageEntry& e, const CBitmap32& b, int32_t width, int32_t height) {
  int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
  const size_t count = b.pixels.size();
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      if (i >= count || (b.pixels[i] >> 24) == 0) continue;
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      maxX = std::max(maxX, x);
      maxY = std::max(maxY, y);
    }
  if (maxX < 0) {
    e.xOffset = e.yOffset = 0;
    e.targetWidth = e.targetHeight = 1;
    return;
  }
  e.x = int16_t(e.x + minX);
  e.y = int16_t(e.y + minY);
  e.width = e.targetWidth = int16_t(maxX - minX + 1);
  e.height = e.targetHeight = int16_t(maxY - minY + 1);
  e.xOffset = int16_t(minX);
  e.yOffset = int16_t(minY);
}

}  // namespace

// The pixel tests' hot path: a few compares and no allocation. A missing mask gives the empty
// view, which the tests read as every pixel solid.
MaskView Sprite_FrameMaskView(const CSprite& s, int32_t frame) {
  if (s.hasRuntimeMasks) {
    if (s.runtimeMasks == nullptr || s.runtimeMaskCount <= 0) return MaskView{};
    const SpriteMask& m = s.runtimeMasks[s.separateMasks ? Sprite_WrapFrame(frame, s.runtimeMaskCount) : 0];
    if (m.bits == nullptr) return MaskView{};
    return MaskView::Make(m.bits, uint64_t(uint32_t(std::max(m.byteSize, 0))), s.bbox);
  }
  if (s.maskData != nullptr && s.maskCount > 0) {
    const uint64_t size = Layout(s).ByteSize();
    const uint8_t* bits = s.maskData;
    if (s.separateMasks) bits += uint64_t(Sprite_WrapFrame(frame, s.maskCount)) * size;
    return MaskView::Make(bits, size, s.bbox);
  }
  return MaskView{};
}

MaskSubject Sprite_MaskSubject(const CSprite& s, int32_t frame) {
  MaskSubject m;
  m.mask = Sprite_FrameMaskView(s, frame);
  m.left = s.bbox[0];
  m.top = s.bbox[1];
  m.right = s.bbox[2];
  m.bottom = s.bbox[3];
  m.width = s.width;
  m.height = s.height;
  m.xOrigin = static_cast<float>(s.xOrigin);
  m.yOrigin = static_cast<float>(s.yOrigin);
  return m;
}

}  // namespace bw

void CSprite::ComputeCullRadius() {
  const float dxs[2] = {static_cast<float>(xOrigin), static_cast<float>(width - xOrigin)};
  const float dys[2] = {static_cast<float>(yOrigin), static_cast<float>(height - yOrigin)};
  float largest = 0;
  for (float dx : dxs)
    for (float dy : dys) largest = std::max(largest, std::ceil(std::sqrt(dx * dx + dy * dy)));
  cullRadius = largest < 2147483520.0f ? static_cast<int32_t>(largest) : INT32_MAX;
}

// Manual boxes (mode 2) are kept. In the automatic mode a bitmap sprite without bitmaps of its
// own reads its frames back from the texture pages first, which costs a GPU readback per frame.
void CSprite::ComputeBoundingBox() {
  ComputeCullRadius();
  if (bboxMode == 2) return;
  // Skeleton sprites measure their skeleton for the full-image box and otherwise keep the box
  // they have, filled by their loader.
  if ((!transparent || bboxMode == 1) && kind == SpriteKind::Skeleton)
    bw::Sprite_SkeletonSpriteFullImageBox(this);
  if ((!transparent || bboxMode == 1) && kind != SpriteKind::Skeleton) {
    bbox[0] = bbox[1] = 0;
    bbox[2] = static_cast<float>(width - 1);
    bbox[3] = static_cast<float>(height - 1);
  }
  if (frameCount == 0) bbox[0] = bbox[1] = bbox[2] = bbox[3] = 0;
  // Vector sprites have no pixels to scan: in the automatic and full-image modes alike their box
  // is that of their timeline or shape.
  if (bw::Sprite_VectorSpriteBox(*this, bbox)) return;
  if (bboxMode != 0) return;
  bw::TemporaryBitmaps made;
  std::vector<const CBitmap32*> sources = bw::OwnBitmaps(*this);
  if (!bw::HasBitmaps(*this) && kind == SpriteKind::Bitmap) {
    bw::ReadBackFrames(*this, made, true);
    sources = made.view;
  }
  if (sources.empty()) return;
  float box[4] = {static_cast<float>(width - 1), static_cast<float>(height - 1), 0, 0};
  for (const CBitmap32* b : sources) {
    if (b == nullptr) continue;
    float r[4];
    CBitmap32::GetOpaqueBounds(*b, r);
    box[0] = std::min(box[0], r[0]);
    box[1] = std::min(box[1], r[1]);
    box[2] = std::max(box[2], r[2]);
    box[3] = std::max(box[3], r[3]);
  }
  std::copy(box, box + 4, bbox);
}

const uint8_t* CSprite::GetFrameMask(int32_t frame) const {
  return bw::Sprite_FrameMaskView(*this, frame).bits;
}

bool CSprite::MaskPixelSet(int32_t x, int32_t y, const uint8_t* mask) const {
  if (mask == nullptr) return true;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  if (!(bbox[0] <= fx && fx <= bbox[2] && bbox[1] <= fy && fy <= bbox[3])) return false;
  const bw::MaskLayout layout = bw::Layout(*this);
  const uint32_t dx = uint32_t(x - bw::Sprite_MaskTruncate(bbox[0]));
  const uint32_t dy = uint32_t(y - bw::Sprite_MaskTruncate(bbox[1]));
  return (mask[(dx >> 3) + size_t(dy) * layout.bytesPerRow] & (0x80u >> (dx & 7))) != 0;
}

void CSprite::FreeRuntimeMasks() {
  if (!hasRuntimeMasks) return;
  if (runtimeMasks != nullptr) {
    for (int32_t j = 0; j < runtimeMaskCount; ++j) {
      delete[] runtimeMasks[j].bits;
      runtimeMasks[j].bits = nullptr;
      runtimeMasks[j].byteSize = 0;
    }
    delete[] runtimeMasks;
  }
  runtimeMasks = nullptr;
  runtimeMaskCount = 0;
  hasRuntimeMasks = false;
}

// Precise, transparent bitmap sprites with bitmaps of their own get one mask per frame; any
// other sprite keeps no run-time masks (its stored masks, if any, or none: solid). Costs one pass
// over every frame's pixels in the box.
void CSprite::BuildMasksFromBitmaps() {
  if (hasRuntimeMasks) FreeRuntimeMasks();
  if (collisionKind != SpriteCollisionKind::Precise || !transparent || frameCount <= 0 ||
      kind != SpriteKind::Bitmap || !bw::HasBitmaps(*this) || (frames != nullptr && !ownsFrames))
    return;
  if (!bw::AllocateRuntimeMasks(*this, frameCount)) return;
  const bw::MaskLayout layout = bw::Layout(*this);
  const int64_t left = bw::Sprite_MaskTruncate(bbox[0]), top = bw::Sprite_MaskTruncate(bbox[1]);
  for (int32_t j = 0; j < frameCount && j < bitmapCount; ++j) {
    const CBitmap32* b = bitmaps[j];
    if (b == nullptr) continue;
    const uint32_t* px = b->pixels.data();
    const int64_t count = static_cast<int64_t>(b->pixels.size());
    uint8_t* out = runtimeMasks[j].bits;
    for (int32_t k = 0; k < layout.rows; ++k)
      for (uint32_t l = 0; l < layout.bytesPerRow; ++l) {
        const int64_t x = left + 8 * int64_t(l), y = top + k;
        uint8_t byte = 0;
        for (int32_t bit = 0; bit < 8; ++bit)
          if ((bw::PixelAt(px, count, width, x + bit, y) >> 24) != 0)
            byte |= uint8_t(0x80u >> bit);
        out[size_t(k) * layout.bytesPerRow + l] = byte;
      }
  }
  hasRuntimeMasks = true;
}

uint8_t* CSprite::BuildFrameMask(uint8_t* accumulated, uint8_t* out, const CBitmap32* frame,
                                 int32_t, int32_t shape, uint32_t tolerance) {
  const bw::MaskLayout layout = bw::Layout(*this);
  const size_t size = size_t(layout.ByteSize());
  if (out == nullptr) return accumulated;
  const int64_t left = bw::Sprite_MaskTruncate(bbox[0]), top = bw::Sprite_MaskTruncate(bbox[1]);
  if (shape == 0) {
    const uint32_t* px = frame ? frame->pixels.data() : nullptr;
    const int64_t count = frame ? static_cast<int64_t>(frame->pixels.size()) : 0;
    for (int32_t r = 0; r < layout.rows; ++r)
      for (uint32_t b = 0; b < layout.bytesPerRow; ++b) {
        const int64_t x = left + 8 * int64_t(b), y = top + r;
        uint8_t byte = 0;
        for (int32_t k = 0; k < 8; ++k)
          if ((bw::PixelAt(px, count, width, x + k, y) & 0xFF000000u) > tolerance)
            byte |= uint8_t(0x80u >> k);
        out[size_t(r) * layout.bytesPerRow + b] = byte;
      }
  } else {
    std::memset(out, 0, size);
    if (shape == 2 || shape == 3) {
      const float cx = (bbox[0] + bbox[2]) / 2, cy = (bbox[1] + bbox[3]) / 2;
      const float rx = static_cast<float>(double(cx) - double(bbox[0]) + 0.5);
      const float ry = static_cast<float>(double(cy) - double(bbox[1]) + 0.5);
      const int64_t x1 = bw::Sprite_MaskTruncate(bbox[2]), y1 = bw::Sprite_MaskTruncate(bbox[3]);
      if (rx > 0 && ry > 0)
        for (int64_t y = top; y <= y1; ++y)
          for (int64_t x = left; x <= x1; ++x) {
            const float nx = (static_cast<float>(x) - cx) / rx;
            const float ny = (static_cast<float>(y) - cy) / ry;
            const bool inside = shape == 2 ? nx * nx + ny * ny < 1
                                           : std::fabs(nx) + std::fabs(ny) < 1;
            if (!inside) continue;
            const int64_t byteIndex = ((x - left) >> 3) + (y - top) * int64_t(layout.bytesPerRow);
            if (byteIndex >= 0 && byteIndex < int64_t(size))
              out[byteIndex] |= uint8_t(0x80u >> ((x - left) & 7));
          }
    }
  }
  if (accumulated != nullptr)
    for (size_t i = 0; i < size; ++i) out[i] |= accumulated[i];
  return accumulated;
}

void CSprite::SetCollisionMask(bool separate, int32_t mode, float left, float top, float right,
                               float bottom, int32_t shape, uint32_t tolerance) {
  if (kind != SpriteKind::Bitmap) return;
  if (hasRuntimeMasks) FreeRuntimeMasks();
  // Frames read from the game data file keep the box and masks stored with them.
  if (frames != nullptr && !ownsFrames) return;
  bw::TemporaryBitmaps made;
  std::vector<const CBitmap32*> sources = bw::OwnBitmaps(*this);
  if (!bw::HasBitmaps(*this) && !(mode != 0 && shape == 1)) {
    bw::ReadBackFrames(*this, made, false);
    sources = made.view;
  }
  auto source = [&](int32_t j) -> const CBitmap32* {
    return j >= 0 && size_t(j) < sources.size() ? sources[size_t(j)] : nullptr;
  };
  bboxMode = mode;
  if (mode == 0) {
    float box[4] = {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int32_t j = 0; j < frameCount; ++j) {
      const CBitmap32* b = source(j);
      if (b == nullptr) continue;
      const size_t count = b->pixels.size();
      for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
          const size_t i = size_t(y) * size_t(width) + size_t(x);
          if (i >= count || (b->pixels[i] & 0xFF000000u) <= tolerance) continue;
          box[0] = std::min(box[0], float(x));
          box[1] = std::min(box[1], float(y));
          box[2] = std::max(box[2], float(x));
          box[3] = std::max(box[3], float(y));
        }
      if (ownsFrames && frames != nullptr && made.owned.empty() && j < frameEntryCount &&
          frames[j] != nullptr)
        bw::TrimFrameEntry(*const_cast<TexturePageEntry*>(frames[j]), *b, width, height);
    }
    if (box[0] > box[2]) box[0] = box[1] = box[2] = box[3] = 0;
    std::copy(box, box + 4, bbox);
  } else if (mode == 1) {
    bbox[0] = bbox[1] = 0;
    bbox[2] = static_cast<float>(width - 1);
    bbox[3] = static_cast<float>(height - 1);
  } else if (mode == 2) {
    if (shape == 2 || shape == 3) {
      bbox[0] = left;
      bbox[1] = top;
      bbox[2] = right;
      bbox[3] = bottom;
    } else {
      const float w = static_cast<float>(width - 1), h = static_cast<float>(height - 1);
      bbox[0] = std::clamp(left, 0.0f, std::max(w, 0.0f));
      bbox[2] = std::clamp(right, 0.0f, std::max(w, 0.0f));
      bbox[1] = std::clamp(top, 0.0f, std::max(h, 0.0f));
      bbox[3] = std::clamp(bottom, 0.0f, std::max(h, 0.0f));
    }
  }
  if (shape == 1 || !bw::AllocateRuntimeMasks(*this, frameCount)) return;
  if (separate) {
    for (int32_t j = 0; j < frameCount; ++j)
      BuildFrameMask(nullptr, runtimeMasks[j].bits, source(j), 0, shape, tolerance);
  } else {
    BuildFrameMask(nullptr, runtimeMasks[0].bits, source(0), 0, shape, tolerance);
    for (int32_t j = 1; j < frameCount; ++j)
      BuildFrameMask(runtimeMasks[0].bits, runtimeMasks[j].bits, source(j), 0, shape, tolerance);
  }
  hasRuntimeMasks = true;
}

void CSprite::DecodeMasks(const uint8_t* const* streams, const uint32_t* streamLengths,
                          int32_t count) {
  if (streams == nullptr || streamLengths == nullptr) return;
  if (hasRuntimeMasks) FreeRuntimeMasks();
  if (collisionKind != SpriteCollisionKind::Precise || count <= 0) return;
  if (!bw::AllocateRuntimeMasks(*this, count)) return;
  for (int32_t m = 0; m < count; ++m) {
    const uint8_t* in = streams[m];
    const int64_t length = in ? int64_t(streamLengths[m]) : 0;
    uint8_t* out = runtimeMasks[m].bits;
    const size_t size = size_t(runtimeMasks[m].byteSize);
    // A stream that ends before the mask does leaves the rest of the mask clear.
    int64_t at = 0;
    if (length == 0) continue;
    uint32_t run = (in[0] & 0x7Fu) + 1;
    bool value = (in[0] & 0x80u) != 0;
    at = 1;
    for (size_t i = 0; i < size; ++i) {
      uint8_t byte = 0;
      for (int32_t bit = 0; bit < 8; ++bit) {
        if (run == 0) {
          if (at >= length) {
            out[i] = byte;
            goto next_stream;
          }
          run = (in[at] & 0x7Fu) + 1;
          value = (in[at] & 0x80u) != 0;
          ++at;
        }
        if (value) byte |= uint8_t(0x80u >> bit);
        --run;
      }
      out[i] = byte;
    }
  next_stream:;
  }
  hasRuntimeMasks = true;
}

void CSprite::SetManualBBox(const float rect[4]) {
  if (bboxMode != 2) return;
  bool changed = false;
  for (int i = 0; i < 4; ++i) changed |= !(rect[i] == bbox[i]);
  std::copy(rect, rect + 4, bbox);
  if (changed) BuildMasksFromBitmaps();
}

void CSprite::SetBBoxMode(int32_t mode) {
  if (mode < 0 || mode > 2 || mode == bboxMode) return;
  bboxMode = mode;
  float before[4];
  std::copy(bbox, bbox + 4, before);
  ComputeBoundingBox();
  // Masks are laid out over the box: ones built from this sprite's own bitmaps are built again for
  // the new box. The game data file's masks, which cannot be rebuilt, are left as they are.
  bool changed = false;
  for (int i = 0; i < 4; ++i) changed |= !(before[i] == bbox[i]);
  if (changed && hasRuntimeMasks && bw::HasBitmaps(*this) &&
      (frames == nullptr || ownsFrames))
    BuildMasksFromBitmaps();
}

void CSprite::ComputeScaledBBox(float box[4], float sx, float sy) const {
  float L = bbox[0], T = bbox[1], R = bbox[2] + 1, B = bbox[3] + 1;
  const float ax = std::fabs(sx), ay = std::fabs(sy);
  const float e = bw::g_integerCollisionMode ? 1.0f : 0.0f;
  if (nineSlice == nullptr || !nineSlice->enabled) {
    box[0] = (L - xOrigin) * ax;
    box[1] = (T - yOrigin) * ay;
    box[2] = (R - xOrigin) * ax;
    box[3] = (B - yOrigin) * ay;
  } else {
    // Nine-slice: the corners keep their size, the middle stretches to the scaled size.
    auto axis = [](float& a, float& b, float first, float last, float size, float scaled) {
      float start, stretch;
      if (first <= scaled) {
        start = first;
        stretch = first + last <= scaled ? scaled - (first + last) : 0;
      } else {
        start = scaled;
        stretch = 0;
      }
      auto map = [&](float v) {
        if (v <= first) return v;
        if (v < size - last) return (v - first) / (size - last - first) * stretch + start;
        return (v - (size - last)) + stretch + start;
      };
      a = std::min(map(a), scaled);
      b = std::min(map(b), scaled);
    };
    axis(L, R, float(nineSlice->left), float(nineSlice->right), float(width), width * ax);
    axis(T, B, float(nineSlice->top), float(nineSlice->bottom), float(height), height * ay);
    box[0] = L - xOrigin * ax;
    box[2] = R - xOrigin * ax;
    box[1] = T - yOrigin * ay;
    box[3] = B - yOrigin * ay;
  }
  if (sx < 0) {
    box[0] = -box[0];
    box[2] = -box[2];
  }
  if (sy < 0) {
    box[1] = -box[1];
    box[3] = -box[3];
  }
  if (box[2] < box[0]) std::swap(box[0], box[2]);
  if (box[3] < box[1]) std::swap(box[1], box[3]);
  box[2] -= e;
  box[3] -= e;
}
