#pragma once
// Attachments of the skeleton kit: what a slot can show. Region attachments are textured quads
// on one bone; vertex attachments (mesh, bounding box, clipping polygon, path) hold vertices that
// are either relative to the slot's bone or weighted over several bones. Skins share attachments
// through shared pointers, so an attachment lives while any skin or owner holds it.
//
// Invariants: an attachment's region points into an Atlas that must outlive it (the skeleton
// sprite data keeps both); a mesh read from text has triangles that index its vertices only and
// at most 65,535 vertices, so its indices fit 16 bits. Positions are in skeleton units relative
// to the bone, rotations in degrees, UVs 0..1 on the page.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runner/sprite/skeleton_kit_color.h"

namespace bw::kit {

class Atlas;
struct AtlasRegion;
class Bone;
class Slot;
class Skin;
struct SlotData;

// The numbering is relied on by the host (0 region, 2 mesh, 6 clipping).
enum class AttachmentType : int32_t {
  Region = 0,
  BoundingBox = 1,
  Mesh = 2,
  LinkedMesh = 3,
  Path = 4,
  Point = 5,
  Clipping = 6,
};

class Attachment {
 public:
  Attachment(std::string_view name, AttachmentType type) : name(name), type(type) {}
  virtual ~Attachment() = default;
  std::string name;
  AttachmentType type;
};

class VertexAttachment : public Attachment {
 public:
  VertexAttachment(std::string_view name, AttachmentType type);
  // World positions of `count` floats of this attachment's vertices from float index `start`,
  // written as x, y pairs to out[offset], out[offset + stride], ... The slot's deform is used
  // when present: as the positions of an unweighted attachment, as offsets of a weighted one.
  void ComputeWorldVertices(const Slot& slot, int start, int count, float* out, int offset,
                            int stride) const;
  void CopyTo(VertexAttachment& other) const;

  int id;                       // unique per attachment, for deform matching
  std::vector<int> bones;       // empty: unweighted; else per vertex: count, then bone indices
  std::vector<float> vertices;  // unweighted: x, y pairs; weighted: x, y, weight per bone
  int worldVerticesLength = 0;  // floats of world positions (2 per vertex)
  VertexAttachment* deformAttachment = this;  // whose deform keys this attachment takes
};

class RegionAttachment : public Attachment {
 public:
  explicit RegionAttachment(std::string_view name) : Attachment(name, AttachmentType::Region) {}
  // Corner offsets from size, scale, rotation, position and the region's packing.
  void UpdateOffset();
  // Texture coordinates of the corners from the region (rotated regions swap them).
  void SetUVs(float u, float v, float u2, float v2, bool rotate);
  // The four corners in world space from the bone: out[offset], out[offset + stride], ... in the
  // order of `uvs` (the quad's triangles are 0, 1, 2 and 2, 3, 0).
  void ComputeWorldVertices(const Bone& bone, float* out, int offset, int stride) const;

  std::string path;
  float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, width = 0, height = 0;
  Color color;
  AtlasRegion* region = nullptr;  // gives the page and so the texture
  float regionOffsetX = 0, regionOffsetY = 0, regionWidth = 0, regionHeight = 0;
  float regionOriginalWidth = 0, regionOriginalHeight = 0;
  float offset[8] = {};
  float uvs[8] = {};
};

class MeshAttachment : public VertexAttachment {
 public:
  explicit MeshAttachment(std::string_view name) : VertexAttachment(name, AttachmentType::Mesh) {}
  // Texture coordinates of every vertex from regionUVs and the region's place on its page.
  void UpdateUVs();
  // A linked mesh takes its parent's vertices, triangles and UVs.
  void SetParentMesh(MeshAttachment* parent);

  std::string path;
  Color color;
  AtlasRegion* region = nullptr;
  std::vector<float> regionUVs;  // per vertex, 0..1 within the region
  std::vector<float> uvs;        // per vertex, on the page
  std::vector<uint16_t> triangles;  // three vertex indices per triangle, all below the count
  std::vector<uint16_t> edges;      // kept from the text; nothing draws them
  int hullLength = 0;               // floats (2 per vertex) of the outer hull's vertices
  float width = 0, height = 0;
  MeshAttachment* parentMesh = nullptr;
};

class BoundingBoxAttachment : public VertexAttachment {
 public:
  explicit BoundingBoxAttachment(std::string_view name)
      : VertexAttachment(name, AttachmentType::BoundingBox) {}
  Color color;
};

class ClippingAttachment : public VertexAttachment {
 public:
  explicit ClippingAttachment(std::string_view name)
      : VertexAttachment(name, AttachmentType::Clipping) {}
  SlotData* endSlot = nullptr;  // clipping stops after this slot; null: at the skeleton's end
  Color color;
};

class PathAttachment : public VertexAttachment {
 public:
  explicit PathAttachment(std::string_view name) : VertexAttachment(name, AttachmentType::Path) {}
  std::vector<float> lengths;
  bool closed = false, constantSpeed = true;
  Color color;
};

class PointAttachment : public Attachment {
 public:
  explicit PointAttachment(std::string_view name) : Attachment(name, AttachmentType::Point) {}
  void ComputeWorldPosition(const Bone& bone, float* ox, float* oy) const;
  float x = 0, y = 0, rotation = 0;
  Color color;
};

// Makes the attachments named by skeleton text. A null result with Error() set refuses the text.
class AttachmentLoader {
 public:
  virtual ~AttachmentLoader() = default;
  // Makes an attachment of the kind; region and mesh kinds are bound to their texture region.
  virtual std::shared_ptr<Attachment> CreateAttachment(Skin& skin, AttachmentType type,
                                                       std::string_view name,
                                                       std::string_view path) = 0;
  const std::string& Error() const { return error; }

 protected:
  std::string error;
};

// Binds region and mesh attachments to the atlas region of their path.
class AtlasAttachmentLoader : public AttachmentLoader {
 public:
  explicit AtlasAttachmentLoader(Atlas* atlas) : atlas(atlas) {}
  std::shared_ptr<Attachment> CreateAttachment(Skin& skin, AttachmentType type,
                                               std::string_view name,
                                               std::string_view path) override;
  Atlas* atlas;
};

}  // namespace bw::kit
