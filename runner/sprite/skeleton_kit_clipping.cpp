// Clipping of the kit (skeleton_kit_clipping.h): the clipping polygon is cut into triangles (ear
// clipping, a fan past 256 vertices) once per ClipStart, and each drawn triangle is then clipped
// against every triangle piece (convex, clockwise) by successive edge clipping. Runs while drawing
// a clipped skeleton, once a frame; every buffer is a member reused from draw to draw.
#include "runner/sprite/skeleton_kit_clipping.h"

#include <algorithm>
#include <cmath>

#include "runner/sprite/skeleton_kit_attachments.h"
#include "runner/sprite/skeleton_kit_skeleton.h"

namespace bw::kit {

namespace {

// Twice the signed area (positive when counter-clockwise with y up).
float SignedArea2(const float* v, int count) {
  float area = 0;
  for (int i = 0; i < count; ++i) {
    const int j = (i + 1) % count;
    area += v[i * 2] * v[j * 2 + 1] - v[j * 2] * v[i * 2 + 1];
  }
  return area;
}

float Cross(float ax, float ay, float bx, float by, float cx, float cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Splits a simple polygon (count vertices) into triangles by cutting ears; the triangle vertex
// indices go to out. Large or degenerate polygons fall back to a fan.
void Triangulate(const float* v, int count, std::vector<int>& indices, std::vector<int>& out) {
  out.clear();
  if (count < 3) return;
  indices.resize(count);
  const bool ccw = SignedArea2(v, count) >= 0;
  for (int i = 0; i < count; ++i) indices[i] = ccw ? i : count - 1 - i;
  if (count > 256) {
    for (int i = 1; i + 1 < count; ++i) {
      out.push_back(indices[0]);
      out.push_back(indices[i]);
      out.push_back(indices[i + 1]);
    }
    return;
  }
  while (indices.size() > 3) {
    const int n = static_cast<int>(indices.size());
    int ear = -1;
    for (int i = 0; i < n && ear < 0; ++i) {
      const int p = indices[(i + n - 1) % n], c = indices[i], q = indices[(i + 1) % n];
      const float px = v[p * 2], py = v[p * 2 + 1], cx = v[c * 2], cy = v[c * 2 + 1];
      const float qx = v[q * 2], qy = v[q * 2 + 1];
      if (Cross(px, py, cx, cy, qx, qy) <= 0) continue;  // reflex or flat
      bool empty = true;
      for (int k = 0; k < n && empty; ++k) {
        const int o = indices[k];
        if (o == p || o == c || o == q) continue;
        const float ox = v[o * 2], oy = v[o * 2 + 1];
        if (Cross(px, py, cx, cy, ox, oy) >= 0 && Cross(cx, cy, qx, qy, ox, oy) >= 0 &&
            Cross(qx, qy, px, py, ox, oy) >= 0)
          empty = false;
      }
      if (empty) ear = i;
    }
    if (ear < 0) ear = 0;  // not simple: cut anyway so the loop ends
    out.push_back(indices[(ear + n - 1) % n]);
    out.push_back(indices[ear]);
    out.push_back(indices[(ear + 1) % n]);
    indices.erase(indices.begin() + ear);
  }
  out.push_back(indices[0]);
  out.push_back(indices[1]);
  out.push_back(indices[2]);
}

}  // namespace

int SkeletonClipping::ClipStart(const Slot& slot, ClippingAttachment* clip) {
  if (clipAttachment_ != nullptr || clip == nullptr) return 0;
  const int n = clip->worldVerticesLength & ~1;
  if (n < 6) return 0;
  clipAttachment_ = clip;
  clippingPolygon_.resize(n);
  clip->ComputeWorldVertices(slot, 0, n, clippingPolygon_.data(), 0, 2);
  Triangulate(clippingPolygon_.data(), n / 2, indices_, triangleIndices_);
  pieceCount_ = 0;
  for (size_t t = 0; t + 2 < triangleIndices_.size(); t += 3) {
    if (static_cast<size_t>(pieceCount_) >= pieces_.size()) pieces_.emplace_back();
    std::vector<float>& piece = pieces_[pieceCount_];
    piece.clear();
    for (int k = 0; k < 3; ++k) {
      const int i = triangleIndices_[t + k];
      piece.push_back(clippingPolygon_[i * 2]);
      piece.push_back(clippingPolygon_[i * 2 + 1]);
    }
    const float area = Cross(piece[0], piece[1], piece[2], piece[3], piece[4], piece[5]);
    if (area == 0) continue;  // degenerate pieces clip nothing
    if (area > 0) {
      // The clipper keeps what lies right of each edge: make the piece clockwise.
      std::swap(piece[2], piece[4]);
      std::swap(piece[3], piece[5]);
    }
    piece.push_back(piece[0]);
    piece.push_back(piece[1]);
    ++pieceCount_;
  }
  return pieceCount_;
}

void SkeletonClipping::ClipEnd(const Slot& slot) {
  if (clipAttachment_ != nullptr && clipAttachment_->endSlot == &slot.data) ClipEnd();
}

void SkeletonClipping::ClipEnd() {
  if (clipAttachment_ == nullptr) return;
  clipAttachment_ = nullptr;
  pieceCount_ = 0;
  clippedVertices.clear();
  clippedUVs.clear();
  clippedTriangles.clear();
  clippingPolygon_.clear();
}

void SkeletonClipping::ClipTriangles(const float* vertices, int verticesLength,
                                     const uint16_t* triangles, int trianglesLength,
                                     const float* uvs, int stride) {
  clippedVertices.clear();
  clippedUVs.clear();
  clippedTriangles.clear();
  if (stride < 2) return;
  const int vertexCount = verticesLength / stride;
  int index = 0;
  for (int i = 0; i + 2 < trianglesLength; i += 3) {
    if (triangles[i] >= vertexCount || triangles[i + 1] >= vertexCount ||
        triangles[i + 2] >= vertexCount)
      continue;
    int o = triangles[i] * stride;
    const float x1 = vertices[o], y1 = vertices[o + 1], u1 = uvs[o], v1 = uvs[o + 1];
    o = triangles[i + 1] * stride;
    const float x2 = vertices[o], y2 = vertices[o + 1], u2 = uvs[o], v2 = uvs[o + 1];
    o = triangles[i + 2] * stride;
    const float x3 = vertices[o], y3 = vertices[o + 1], u3 = uvs[o], v3 = uvs[o + 1];

    for (int p = 0; p < pieceCount_; ++p) {
      // Stop before an index would wrap (a clipped triangle adds at most six vertices, well
      // inside the 64 kept free); the rest of the mesh is not drawn.
      if (index > 65535 - 64) return;  // triangle indices are 16 bits
      if (Clip(x1, y1, x2, y2, x3, y3, pieces_[p], clipOutput_)) {
        const int outputLength = static_cast<int>(clipOutput_.size());
        if (outputLength == 0) continue;
        // Texture coordinates by barycentric weights in the original triangle.
        const float d0 = y2 - y3, d1 = x3 - x2, d2 = x1 - x3, d4 = y3 - y1;
        const float denom = d0 * d2 + d1 * (y1 - y3);
        const float d = denom != 0 ? 1 / denom : 0;
        int outputCount = outputLength >> 1;
        for (int ii = 0; ii < outputLength; ii += 2) {
          const float x = clipOutput_[ii], y = clipOutput_[ii + 1];
          clippedVertices.push_back(x);
          clippedVertices.push_back(y);
          const float c0 = x - x3, c1 = y - y3;
          const float a = (d0 * c0 + d1 * c1) * d;
          const float b = (d4 * c0 + d2 * c1) * d;
          const float c = 1 - a - b;
          clippedUVs.push_back(u1 * a + u2 * b + u3 * c);
          clippedUVs.push_back(v1 * a + v2 * b + v3 * c);
        }
        outputCount--;
        for (int ii = 1; ii < outputCount; ++ii) {
          clippedTriangles.push_back(static_cast<uint16_t>(index));
          clippedTriangles.push_back(static_cast<uint16_t>(index + ii));
          clippedTriangles.push_back(static_cast<uint16_t>(index + ii + 1));
        }
        index += outputCount + 1;
      } else {
        // Wholly inside this piece: kept as it is.
        const float tri[6] = {x1, y1, x2, y2, x3, y3};
        const float tuv[6] = {u1, v1, u2, v2, u3, v3};
        clippedVertices.insert(clippedVertices.end(), tri, tri + 6);
        clippedUVs.insert(clippedUVs.end(), tuv, tuv + 6);
        for (int k = 0; k < 3; ++k) clippedTriangles.push_back(static_cast<uint16_t>(index + k));
        index += 3;
        break;
      }
    }
  }
}

// Clips the triangle to a convex, clockwise, closed polygon. True when the triangle was cut (the
// part inside, possibly nothing, is in output); false when it lies wholly inside.
bool SkeletonClipping::Clip(float x1, float y1, float x2, float y2, float x3, float y3,
                            const std::vector<float>& clippingArea, std::vector<float>& output) {
  std::vector<float>* originalOutput = &output;
  bool clipped = false;
  std::vector<float>* input;
  std::vector<float>* out = &output;
  if (clippingArea.size() % 4 >= 2) {
    input = &output;
    out = &scratch_;
  } else {
    input = &scratch_;
  }
  input->clear();
  const float tri[8] = {x1, y1, x2, y2, x3, y3, x1, y1};
  input->insert(input->end(), tri, tri + 8);
  out->clear();

  const float* area = clippingArea.data();
  const int areaLast = static_cast<int>(clippingArea.size()) - 4;
  for (int i = 0;; i += 2) {
    const float edgeX = area[i], edgeY = area[i + 1];
    const float edgeX2 = area[i + 2], edgeY2 = area[i + 3];
    const float deltaX = edgeX - edgeX2, deltaY = edgeY - edgeY2;
    const std::vector<float>& in = *input;
    const int inputLength = static_cast<int>(in.size()) - 2;
    const size_t outputStart = out->size();
    for (int ii = 0; ii < inputLength; ii += 2) {
      const float inputX = in[ii], inputY = in[ii + 1];
      const float inputX2 = in[ii + 2], inputY2 = in[ii + 3];
      const bool side2 = deltaX * (inputY2 - edgeY2) - deltaY * (inputX2 - edgeX2) > 0;
      if (deltaX * (inputY - edgeY2) - deltaY * (inputX - edgeX2) > 0) {
        if (side2) {  // both inside
          out->push_back(inputX2);
          out->push_back(inputY2);
          continue;
        }
        // Leaving: keep the crossing point.
        const float c0 = inputY2 - inputY, c2 = inputX2 - inputX;
        const float s = c0 * (edgeX2 - edgeX) - c2 * (edgeY2 - edgeY);
        if (std::fabs(s) > 0.000001f) {
          const float ua = (c2 * (edgeY - inputY) - c0 * (edgeX - inputX)) / s;
          out->push_back(edgeX + (edgeX2 - edgeX) * ua);
          out->push_back(edgeY + (edgeY2 - edgeY) * ua);
        } else {
          out->push_back(edgeX);
          out->push_back(edgeY);
        }
      } else if (side2) {
        // Entering: the crossing point, then the inside point.
        const float c0 = inputY2 - inputY, c2 = inputX2 - inputX;
        const float s = c0 * (edgeX2 - edgeX) - c2 * (edgeY2 - edgeY);
        if (std::fabs(s) > 0.000001f) {
          const float ua = (c2 * (edgeY - inputY) - c0 * (edgeX - inputX)) / s;
          out->push_back(edgeX + (edgeX2 - edgeX) * ua);
          out->push_back(edgeY + (edgeY2 - edgeY) * ua);
        } else {
          out->push_back(edgeX);
          out->push_back(edgeY);
        }
        out->push_back(inputX2);
        out->push_back(inputY2);
      }
      clipped = true;
    }
    if (outputStart == out->size()) {
      // Wholly outside this edge.
      originalOutput->clear();
      return true;
    }
    out->push_back((*out)[0]);
    out->push_back((*out)[1]);
    if (i == areaLast) break;
    std::swap(input, out);
    out->clear();
  }
  if (originalOutput != out) {
    originalOutput->assign(out->begin(), out->end() - 2);
  } else {
    originalOutput->resize(originalOutput->size() - 2);
  }
  return clipped;
}

}  // namespace bw::kit
