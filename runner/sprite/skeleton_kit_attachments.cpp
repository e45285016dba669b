// Attachments of the skeleton kit (skeleton_kit_attachments.h): world vertices of weighted and
// unweighted vertex attachments, a region's quad and UVs, a mesh's UVs and its parent link, and a
// point's world position. ComputeWorldVertices is the per-frame path of drawing, bounds and
// clipping; it writes into the caller's buffer and allocates nothing.
#include "runner/sprite/skeleton_kit_attachments.h"

#include <atomic>
#include <cmath>

#include "runner/sprite/skeleton_kit_atlas.h"
#include "runner/sprite/skeleton_kit_data.h"
#include "runner/sprite/skeleton_kit_skeleton.h"

namespace bw::kit {

namespace {

constexpr float kAttachmentDegRad = 3.14159265358979323846f / 180.0f;

// A process-wide counter that tells deform keys apart by attachment; atomic, since skeletons of
// image requests are parsed (and their attachments made) in jobs on worker threads.
int NextVertexAttachmentId() {
  static std::atomic<int> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// Corner order of a region quad: bottom-left, upper-left, upper-right, bottom-right (y up in the
// attachment's own space).
enum Corner { BLX = 0, BLY, ULX, ULY, URX, URY, BRX, BRY };

}  // namespace

VertexAttachment::VertexAttachment(std::string_view name, AttachmentType type)
    : Attachment(name, type), id(NextVertexAttachmentId()) {}

void VertexAttachment::ComputeWorldVertices(const Slot& slot, int start, int count, float* out,
                                            int offset, int stride) const {
  count = offset + (count >> 1) * stride;
  const std::vector<float>& deform = slot.deform;
  const bool useDeform = !deform.empty();
  if (bones.empty()) {
    const std::vector<float>& source = useDeform ? deform : vertices;
    const Bone& bone = slot.bone;
    const float x = bone.worldX, y = bone.worldY;
    const float a = bone.a, b = bone.b, c = bone.c, d = bone.d;
    for (int v = start, w = offset; w < count; v += 2, w += stride) {
      const float vx = source[v], vy = source[v + 1];
      out[w] = vx * a + vy * b + x;
      out[w + 1] = vx * c + vy * d + y;
    }
    return;
  }
  // Weighted: bones holds per vertex its bone count then the bone indices, vertices three floats
  // (x, y, weight) per bone; the world position is the weighted sum over those bones. The walk to
  // `start` is linear, as the layout has no index.
  int v = 0, skip = 0;
  for (int i = 0; i < start; i += 2) {
    const int n = bones[v];
    v += n + 1;
    skip += n;
  }
  const auto& skeletonBones = slot.bone.skeleton.bones;
  if (!useDeform) {
    for (int w = offset, b = skip * 3; w < count; w += stride) {
      float wx = 0, wy = 0;
      int n = bones[v++];
      n += v;
      for (; v < n; v++, b += 3) {
        const Bone& bone = *skeletonBones[bones[v]];
        const float vx = vertices[b], vy = vertices[b + 1], weight = vertices[b + 2];
        wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
        wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
      }
      out[w] = wx;
      out[w + 1] = wy;
    }
  } else {
    for (int w = offset, b = skip * 3, f = skip << 1; w < count; w += stride) {
      float wx = 0, wy = 0;
      int n = bones[v++];
      n += v;
      for (; v < n; v++, b += 3, f += 2) {
        const Bone& bone = *skeletonBones[bones[v]];
        const float vx = vertices[b] + deform[f], vy = vertices[b + 1] + deform[f + 1];
        const float weight = vertices[b + 2];
        wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
        wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
      }
      out[w] = wx;
      out[w + 1] = wy;
    }
  }
}

void VertexAttachment::CopyTo(VertexAttachment& other) const {
  other.bones = bones;
  other.vertices = vertices;
  other.worldVerticesLength = worldVerticesLength;
  other.deformAttachment = deformAttachment;
}

// The quad is the attachment's size centred on its position, scaled and turned; a region packed
// with its transparent margins stripped covers only its packed part of that quad (the offsets and
// packed size scaled by attachment size over original size), so the image does not stretch over
// the stripped margins. Called once the fields are set, not per frame.
void RegionAttachment::UpdateOffset() {
  const float ow = regionOriginalWidth > 0 ? regionOriginalWidth : width;
  const float oh = regionOriginalHeight > 0 ? regionOriginalHeight : height;
  const float rw = regionOriginalWidth > 0 ? regionWidth : width;
  const float rh = regionOriginalHeight > 0 ? regionHeight : height;
  const float regionScaleX = ow != 0 ? width / ow * scaleX : 0;
  const float regionScaleY = oh != 0 ? height / oh * scaleY : 0;
  const float localX = -width / 2 * scaleX + regionOffsetX * regionScaleX;
  const float localY = -height / 2 * scaleY + regionOffsetY * regionScaleY;
  const float localX2 = localX + rw * regionScaleX;
  const float localY2 = localY + rh * regionScaleY;
  const float radians = rotation * kAttachmentDegRad;
  const float cosine = std::cos(radians), sine = std::sin(radians);
  const float localXCos = localX * cosine + x, localXSin = localX * sine;
  const float localYCos = localY * cosine + y, localYSin = localY * sine;
  const float localX2Cos = localX2 * cosine + x, localX2Sin = localX2 * sine;
  const float localY2Cos = localY2 * cosine + y, localY2Sin = localY2 * sine;
  offset[BLX] = localXCos - localYSin;
  offset[BLY] = localYCos + localXSin;
  offset[ULX] = localXCos - localY2Sin;
  offset[ULY] = localY2Cos + localXSin;
  offset[URX] = localX2Cos - localY2Sin;
  offset[URY] = localY2Cos + localX2Sin;
  offset[BRX] = localX2Cos - localYSin;
  offset[BRY] = localYCos + localX2Sin;
}

// A region stored turned a quarter on its page takes its corners' UVs one corner round.
void RegionAttachment::SetUVs(float u, float v, float u2, float v2, bool rotate) {
  if (rotate) {
    uvs[ULX] = u;
    uvs[ULY] = v2;
    uvs[URX] = u;
    uvs[URY] = v;
    uvs[BRX] = u2;
    uvs[BRY] = v;
    uvs[BLX] = u2;
    uvs[BLY] = v2;
  } else {
    uvs[BLX] = u;
    uvs[BLY] = v2;
    uvs[ULX] = u;
    uvs[ULY] = v;
    uvs[URX] = u2;
    uvs[URY] = v;
    uvs[BRX] = u2;
    uvs[BRY] = v2;
  }
}

void RegionAttachment::ComputeWorldVertices(const Bone& bone, float* out, int o,
                                            int stride) const {
  const float x = bone.worldX, y = bone.worldY;
  const float a = bone.a, b = bone.b, c = bone.c, d = bone.d;
  for (int corner = 0; corner < 4; ++corner) {
    const float ox = offset[corner * 2], oy = offset[corner * 2 + 1];
    out[o] = ox * a + oy * b + x;
    out[o + 1] = ox * c + oy * d + y;
    o += stride;
  }
}

void MeshAttachment::UpdateUVs() {
  uvs.resize(regionUVs.size());
  float u = 0, v = 0, width = 1, height = 1;
  bool rotate = false;
  if (region != nullptr && region->page != nullptr && region->page->width > 0 &&
      region->page->height > 0) {
    const float pw = static_cast<float>(region->page->width);
    const float ph = static_cast<float>(region->page->height);
    rotate = region->rotate;
    const float ow = static_cast<float>(region->originalWidth);
    const float oh = static_cast<float>(region->originalHeight);
    if (rotate) {
      // Stored turned a quarter: the image's height runs along the page's width.
      u = region->u - (oh - region->offsetY - region->height) / pw;
      v = region->v - (ow - region->offsetX - region->width) / ph;
      width = oh / pw;
      height = ow / ph;
    } else {
      u = region->u - region->offsetX / pw;
      v = region->v - (oh - region->offsetY - region->height) / ph;
      width = ow / pw;
      height = oh / ph;
    }
  } else if (region != nullptr) {
    u = region->u;
    v = region->v;
    width = region->u2 - region->u;
    height = region->v2 - region->v;
    rotate = region->rotate;
  }
  const size_t n = regionUVs.size() & ~size_t{1};
  if (rotate) {
    for (size_t i = 0; i < n; i += 2) {
      uvs[i] = u + regionUVs[i + 1] * width;
      uvs[i + 1] = v + (1 - regionUVs[i]) * height;
    }
  } else {
    for (size_t i = 0; i < n; i += 2) {
      uvs[i] = u + regionUVs[i] * width;
      uvs[i + 1] = v + regionUVs[i + 1] * height;
    }
  }
}

// Copies, not shares: the linked mesh keeps its own vertices and triangles from this point, so a
// parent changed later does not follow into it (nothing changes a mesh after loading).
void MeshAttachment::SetParentMesh(MeshAttachment* parent) {
  parentMesh = parent;
  if (parent == nullptr) return;
  parent->CopyTo(*this);
  regionUVs = parent->regionUVs;
  triangles = parent->triangles;
  hullLength = parent->hullLength;
  edges = parent->edges;
  width = parent->width;
  height = parent->height;
}

void PointAttachment::ComputeWorldPosition(const Bone& bone, float* ox, float* oy) const {
  *ox = x * bone.a + y * bone.b + bone.worldX;
  *oy = x * bone.c + y * bone.d + bone.worldY;
}

std::shared_ptr<Attachment> AtlasAttachmentLoader::CreateAttachment(Skin&, AttachmentType type,
                                                                    std::string_view name,
                                                                    std::string_view path) {
  error.clear();
  auto findRegion = [&]() -> AtlasRegion* {
    AtlasRegion* region = atlas ? atlas->FindRegion(path) : nullptr;
    if (region == nullptr) {
      error = "Region not found in atlas: " + std::string(path) + " (attachment: " +
              std::string(name) + ")";
    }
    return region;
  };
  switch (type) {
    case AttachmentType::Region: {
      AtlasRegion* region = findRegion();
      if (region == nullptr) return nullptr;
      auto attachment = std::make_shared<RegionAttachment>(name);
      attachment->path = std::string(path);
      attachment->region = region;
      attachment->SetUVs(region->u, region->v, region->u2, region->v2, region->rotate);
      attachment->regionOffsetX = region->offsetX;
      attachment->regionOffsetY = region->offsetY;
      attachment->regionWidth = static_cast<float>(region->width);
      attachment->regionHeight = static_cast<float>(region->height);
      attachment->regionOriginalWidth = static_cast<float>(region->originalWidth);
      attachment->regionOriginalHeight = static_cast<float>(region->originalHeight);
      return attachment;
    }
    case AttachmentType::Mesh:
    case AttachmentType::LinkedMesh: {
      AtlasRegion* region = findRegion();
      if (region == nullptr) return nullptr;
      auto attachment = std::make_shared<MeshAttachment>(name);
      attachment->path = std::string(path);
      attachment->region = region;
      return attachment;
    }
    case AttachmentType::BoundingBox:
      return std::make_shared<BoundingBoxAttachment>(name);
    case AttachmentType::Path:
      return std::make_shared<PathAttachment>(name);
    case AttachmentType::Point:
      return std::make_shared<PointAttachment>(name);
    case AttachmentType::Clipping:
      return std::make_shared<ClippingAttachment>(name);
  }
  error = "Unknown attachment type: " + std::string(name);
  return nullptr;
}

}  // namespace bw::kit
