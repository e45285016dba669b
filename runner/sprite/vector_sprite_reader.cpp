// The readers of vector data: little-endian words walked once, in order. Every count and length
// is measured against the bytes left before anything is allocated for it, and every index that
// the drawing follows (triangle corners, fringe edges, styles, items) is checked against what it
// names, so damaged data is refused whole instead of being read or drawn out of bounds.
//
// The readers are pure: they fill the caller's contents and an error text (the first failure,
// with its byte offset) and touch no sprite, texture or global; the loader (vector_sprite_load.cpp)
// makes the sprite from the contents only once the whole block has read. Fuzzed by
// vector_sprite_fuzz.cpp.

#include <algorithm>
#include <cstring>
#include <string>

#include "runner/sprite/vector_sprite.h"

namespace bw::vector_sprite_reader {

// The cursor over the block. After the first failure every read gives 0 and ok() stays false, so
// a reader may read a whole record and test once at its end.
class Words {
 public:
  Words(const uint8_t* data, size_t size, std::string* error)
      : data_(data), size_(size), error_(error) {}

  bool ok() const { return ok_; }
  size_t position() const { return pos_; }
  size_t wordsLeft() const { return (size_ - pos_) / 4; }
  const uint8_t* here() const { return data_ + pos_; }

  bool Fail(const std::string& what) {
    if (ok_ && error_ != nullptr) *error_ = what + " at byte " + std::to_string(pos_);
    ok_ = false;
    return false;
  }
  uint32_t U32() {
    if (!ok_) return 0;
    if (size_ - pos_ < 4) {
      Fail("data ends early");
      return 0;
    }
    uint32_t v;
    std::memcpy(&v, data_ + pos_, 4);
    pos_ += 4;
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() {
    const uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  // A 16-bit index stored in a whole word (the high half is ignored).
  uint16_t U16() { return static_cast<uint16_t>(U32() & 0xffffu); }
  // A count of elements of `wordsEach` words that must all fit in what is left.
  uint32_t Count(uint32_t wordsEach, const char* what) {
    const uint32_t n = U32();
    if (!ok_) return 0;
    if (wordsEach != 0 && n > wordsLeft() / wordsEach) {
      Fail(std::string(what) + " count " + std::to_string(n) + " overruns the data");
      return 0;
    }
    return n;
  }
  // Skips n bytes padded to a whole word; false when they are not all there.
  bool SkipPadded(uint64_t n) {
    if (!ok_) return false;
    const uint64_t padded = (n + 3) & ~uint64_t{3};
    if (n > size_ - pos_) return Fail("block of " + std::to_string(n) + " bytes overruns the data");
    pos_ = static_cast<size_t>(std::min<uint64_t>(pos_ + padded, size_));
    return true;
  }
  // The words of a 3 x 3 matrix, of which the first six hold the 2D transform.
  void Matrix2D(Matrix4* m) {
    float w[9];
    for (float& v : w) v = F32();
    Graphics_MatrixIdentity(m);
    m->m[0] = w[0];
    m->m[1] = w[3];
    m->m[4] = w[1];
    m->m[5] = w[4];
    m->m[12] = w[2];
    m->m[13] = w[5];
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
  std::string* error_;
};

// What decides which optional words a record holds: shape data (kind 3) has them all; timeline
// data has those its version brings (5: fill edges and offsets; 6: outline edges and offsets;
// 8: a gradient's frame entry).
struct Options {
  bool shapeData = false;  // kind-3 data: every optional word is present
  int32_t version = 4;
};

bool ReadPoints(Words& in, uint32_t n, std::vector<VectorPoint>* out) {
  out->resize(n);
  for (VectorPoint& p : *out) {
    p.x = in.F32();
    p.y = in.F32();
  }
  return in.ok();
}
bool ReadEdges(Words& in, uint32_t n, std::vector<VectorEdge>* out) {
  out->resize(n);
  for (VectorEdge& e : *out) {
    e.a = in.U16();
    e.b = in.U16();
  }
  return in.ok();
}
bool ReadTriangles(Words& in, uint32_t n, std::vector<VectorTriangle>* out) {
  out->resize(n);
  for (VectorTriangle& t : *out) {
    t.a = in.U16();
    t.b = in.U16();
    t.c = in.U16();
  }
  return in.ok();
}
bool TrianglesFit(const std::vector<VectorTriangle>& tris, size_t points) {
  for (const VectorTriangle& t : tris)
    if (t.a >= points || t.b >= points || t.c >= points) return false;
  return true;
}
// Fringe edges index the offsets when there are any (the anti-aliasing fringe is built from
// them), else the points.
bool EdgesFit(const std::vector<VectorEdge>& edges, size_t points, size_t offsets) {
  if (!edges.empty() && offsets != 0 && offsets < points) points = offsets;
  for (const VectorEdge& e : edges)
    if (e.a >= points || e.b >= points) return false;
  return true;
}

// The nine array counts come first and their sum is measured against the words left before any
// array is sized, so a huge count fails without allocating.
bool ReadMesh(Words& in, const Options& opt, VectorMesh* m) {
  m->s0 = in.I32();
  m->fillStyle = in.I32();
  m->outlineStyle = in.I32();
  uint32_t c[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 5; ++i) c[i] = in.U32();
  if (opt.shapeData || opt.version >= 5) c[5] = in.U32(), c[6] = in.U32();
  if (opt.shapeData || opt.version >= 6) c[7] = in.U32(), c[8] = in.U32();
  if (!in.ok()) return false;
  const uint32_t wordsEach[9] = {2, 2, 3, 2, 3, 2, 2, 2, 2};
  uint64_t need = 0;
  for (int i = 0; i < 9; ++i) need += uint64_t{c[i]} * wordsEach[i];
  if (need > in.wordsLeft()) return in.Fail("mesh arrays overrun the data");
  ReadPoints(in, c[0], &m->fillPoints);
  ReadEdges(in, c[1], &m->fillPairs);
  ReadTriangles(in, c[2], &m->fillTriangles);
  ReadPoints(in, c[3], &m->outlinePoints);
  ReadTriangles(in, c[4], &m->outlineTriangles);
  ReadEdges(in, c[5], &m->fillEdges);
  ReadPoints(in, c[6], &m->fillOffsets);
  ReadEdges(in, c[7], &m->outlineEdges);
  ReadPoints(in, c[8], &m->outlineOffsets);
  if (!in.ok()) return false;
  if (!TrianglesFit(m->fillTriangles, m->fillPoints.size()) ||
      !TrianglesFit(m->outlineTriangles, m->outlinePoints.size()))
    return in.Fail("mesh triangle names a point it does not have");
  if (!EdgesFit(m->fillEdges, m->fillPoints.size(), m->fillOffsets.size()) ||
      !EdgesFit(m->outlineEdges, m->outlinePoints.size(), m->outlineOffsets.size()))
    return in.Fail("mesh fringe edge names a point it does not have");
  return true;
}

// Fill types 1 solid, 2 gradient, 3 bitmap; any other type gives null (a style that fills
// nothing). A bitmap fill finds its item by id among the items read before it (-1: none).
std::unique_ptr<VectorFillStyle> ReadFillStyle(Words& in, const Options& opt,
                                               const std::vector<std::unique_ptr<VectorItem>>& items) {
  const int32_t type = in.I32();
  if (type == 1) {
    auto s = std::make_unique<VectorSolidFill>();
    s->colour = in.U32();
    return s;
  }
  if (type == 2) {
    auto g = std::make_unique<VectorGradientFill>();
    g->gradientKind = in.I32();
    if (opt.shapeData || opt.version >= 8) g->frameEntry = in.I32();
    in.Matrix2D(&g->matrix);
    const uint32_t k = in.Count(2, "gradient stop");
    g->stops.resize(k);
    for (VectorGradientStop& s : g->stops) {
      s.ratio = in.I32();
      s.colour = in.U32();
    }
    return g;
  }
  if (type == 3) {
    auto b = std::make_unique<VectorBitmapFill>();
    b->flags = in.I32();
    b->bitmapId = in.I32();
    in.Matrix2D(&b->matrix);
    b->itemIndex = -1;
    if (!opt.shapeData)
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->id == b->bitmapId) {
          b->itemIndex = static_cast<int32_t>(i);
          break;
        }
    return b;
  }
  return nullptr;
}

bool ReadSubShape(Words& in, const Options& opt,
                  const std::vector<std::unique_ptr<VectorItem>>& items, VectorSubShape* s) {
  const uint32_t f = in.Count(1, "fill style");
  const uint32_t lc = in.Count(1, "line colour");
  const uint32_t mc = in.Count(8, "mesh");
  if (!in.ok()) return false;
  s->fillStyles.reserve(f);
  for (uint32_t i = 0; i < f && in.ok(); ++i) s->fillStyles.push_back(ReadFillStyle(in, opt, items));
  if (lc > in.wordsLeft()) return in.Fail("line colours overrun the data");
  s->lineColours.resize(lc);
  for (uint32_t& c : s->lineColours) c = in.U32();
  if (!in.ok()) return false;
  if (mc > in.wordsLeft() / 8) return in.Fail("meshes overrun the data");
  s->meshes.resize(mc);
  for (VectorMesh& m : s->meshes) {
    if (!ReadMesh(in, opt, &m)) return false;
    if (m.fillStyle >= static_cast<int32_t>(f) || m.outlineStyle >= static_cast<int32_t>(lc))
      return in.Fail("mesh names a style its sub-shape does not have");
  }
  return in.ok();
}

bool ReadSubShapes(Words& in, const Options& opt,
                   const std::vector<std::unique_ptr<VectorItem>>& items,
                   std::vector<VectorSubShape>* out) {
  const uint32_t n = in.Count(3, "sub-shape");
  if (!in.ok()) return false;
  out->resize(n);
  for (VectorSubShape& s : *out)
    if (!ReadSubShape(in, opt, items, &s)) return false;
  return true;
}

// A bitmap item with blocks: three lengths, then the three blocks padded together.
bool ReadBitmapBlocks(Words& in, VectorBitmapBlocks* b) {
  b->imageLength = in.U32();
  b->alphaLength = in.U32();
  b->paletteLength = in.U32();
  if (!in.ok()) return false;
  const uint64_t total = uint64_t{b->imageLength} + b->alphaLength + b->paletteLength;
  const uint8_t* start = in.here();
  if (!in.SkipPadded(total)) return false;
  b->image = start;
  b->alpha = start + b->imageLength;
  b->palette = b->alpha + b->alphaLength;
  return true;
}

bool ReadItems(Words& in, const Options& opt, VectorDataContents* out) {
  const uint32_t n = in.Count(2, "item");
  if (!in.ok()) return false;
  out->items.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const int32_t type = in.I32();
    const int32_t id = in.I32();
    if (!in.ok()) return false;
    if (type == 1) {
      auto shape = std::make_unique<VectorShapeItem>();
      shape->id = id;
      for (float& b : shape->bounds) b = in.F32();
      if (!ReadSubShapes(in, opt, out->items, &shape->subShapes)) return false;
      out->items[i] = std::move(shape);
    } else if (type == 2) {
      auto bitmap = std::make_unique<VectorBitmapItem>();
      bitmap->id = id;
      VectorBitmapBlocks blocks;
      blocks.itemIndex = static_cast<int32_t>(i);
      blocks.format = in.I32();
      bitmap->width = in.I32();
      bitmap->height = in.I32();
      if (opt.version >= 8) {
        bitmap->frameEntry = in.I32();
      } else {
        if (!ReadBitmapBlocks(in, &blocks)) return false;
        out->bitmaps.push_back(blocks);
      }
      out->items[i] = std::move(bitmap);
    } else {
      auto empty = std::make_unique<VectorItem>(0);
      empty->id = id;
      out->items[i] = std::move(empty);
    }
    if (!in.ok()) return false;
  }
  return true;
}

// The mask count and size, then (after the frames, in timeline data) the streams.
bool ReadMaskHeader(Words& in, VectorDataContents* out, uint32_t* count) {
  *count = in.Count(1, "mask");
  out->maskWidth = in.U32();
  out->maskHeight = in.U32();
  return in.ok();
}
bool ReadMaskStreams(Words& in, uint32_t count, VectorDataContents* out) {
  if (count > in.wordsLeft()) return in.Fail("masks overrun the data");
  out->masks.resize(count);
  for (VectorMaskStream& m : out->masks) {
    m.length = in.U32();
    m.bytes = in.here();
    if (!in.SkipPadded(m.length)) return false;
  }
  return in.ok();
}

// Timeline coordinates are stored in twentieths of a pixel; boxes are converted here, the items'
// points are kept as stored and scaled by the draw matrix (vector_sprite_draw.cpp).
constexpr float kTwentieth = 0.05f;

bool ReadTimeline(Words& in, VectorDataContents* out) {
  auto t = std::make_unique<VectorTimeline>();
  t->t0 = in.I32();
  const uint32_t fc = in.Count(5, "frame");
  t->left = static_cast<float>(in.I32()) * kTwentieth;
  t->right = static_cast<float>(in.I32()) * kTwentieth;
  t->top = static_cast<float>(in.I32()) * kTwentieth;
  t->bottom = static_cast<float>(in.I32()) * kTwentieth;
  uint32_t maskCount = 0;
  if (!ReadMaskHeader(in, out, &maskCount)) return false;
  t->frameCount = static_cast<int32_t>(fc);
  t->frames.resize(fc);
  for (VectorFrame& f : t->frames) {
    const uint32_t p = in.U32();
    f.left = static_cast<float>(in.I32()) * kTwentieth;
    f.right = static_cast<float>(in.I32()) * kTwentieth;
    f.top = static_cast<float>(in.I32()) * kTwentieth;
    f.bottom = static_cast<float>(in.I32()) * kTwentieth;
    if (!in.ok()) return false;
    // A placement is 25 words: 16 fields, then the nine words of its matrix.
    if (p > in.wordsLeft() / 25) return in.Fail("placements overrun the data");
    f.placements.resize(p);
    for (VectorPlacement& pl : f.placements) {
      int32_t w[16];
      for (int32_t& v : w) v = in.I32();
      pl.w0 = w[0];
      pl.itemIndex = w[1];
      pl.depth = w[2];
      pl.clipDepth = w[3];
      // The colour transform is stored blue, green, red, alpha and kept red, green, blue, alpha.
      // The fringe's add terms are the placement's but for red, which stays 0.
      const int32_t mul[4] = {w[6], w[5], w[4], w[7]};
      const int32_t add[4] = {w[10], w[9], w[8], w[11]};
      const int32_t fringe[4] = {0, w[9], w[8], w[11]};
      for (int i = 0; i < 4; ++i) {
        pl.multiply[i] = mul[i];
        pl.add[i] = add[i];
        pl.fringeAdd[i] = fringe[i];
        pl.extra[i] = static_cast<float>(w[12 + i]) * kTwentieth;
      }
      in.Matrix2D(&pl.matrix);
      if (!in.ok()) return false;
      if (pl.w0 != 0 && (pl.itemIndex < 0 || static_cast<size_t>(pl.itemIndex) >= out->items.size()))
        return in.Fail("placement names an item the sprite does not have");
    }
  }
  out->timeline = std::move(t);
  return ReadMaskStreams(in, maskCount, out);
}

}  // namespace bw::vector_sprite_reader

namespace bw {

bool Sprite_VectorDataParse(const uint8_t* data, size_t size, VectorDataContents* out,
                      std::string* error) {
  namespace r = vector_sprite_reader;
  if (data == nullptr) {
    if (error != nullptr) *error = "no data";
    return false;
  }
  r::Words in(data, size, error);
  // The first word is the length of the shared JPEG tables; with its top bit set the format
  // version follows it (data without one is version 4).
  const uint32_t header = in.U32();
  r::Options opt;
  uint32_t tablesLength = header;
  if (header & 0x80000000u) {
    tablesLength = header & 0x7fffffffu;
    opt.version = in.I32();
  }
  out->version = opt.version;
  out->tablesLength = tablesLength;
  out->tables = tablesLength != 0 ? in.here() : nullptr;
  if (tablesLength != 0 && !in.SkipPadded(tablesLength)) return false;
  if (!r::ReadItems(in, opt, out)) return false;
  return r::ReadTimeline(in, out);
}

bool Sprite_VectorShapeParse(const uint8_t* data, size_t size, VectorDataContents* out,
                       std::string* error) {
  namespace r = vector_sprite_reader;
  if (data == nullptr) {
    if (error != nullptr) *error = "no data";
    return false;
  }
  r::Words in(data, size, error);
  r::Options opt;
  opt.shapeData = true;
  in.U32();
  auto shape = std::make_unique<VectorShapeData>();
  shape->left = in.F32();
  shape->right = in.F32();
  shape->top = in.F32();
  shape->bottom = in.F32();
  if (!in.ok()) return false;
  if (!r::ReadSubShapes(in, opt, out->items, &shape->subShapes)) return false;
  out->shape = std::move(shape);
  uint32_t maskCount = 0;
  if (!r::ReadMaskHeader(in, out, &maskCount)) return false;
  return r::ReadMaskStreams(in, maskCount, out);
}

}  // namespace bw
