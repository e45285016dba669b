// Size and box of skeleton sprites from the attachments a skeleton shows. A skeleton whose
// current skin shows no image (an empty default skin, say) is measured by the first of its skins
// that shows one, so a sprite of skins alone still gets a size.
#include "runner/sprite/skeleton_sprite_bounds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/skeleton_state.h"
#include "runner/sprite/sprite.h"

namespace bw {
namespace {

// Grows the box by a point; each side is kept whole as it moves.
void Extend(float box[4], float x, float y) {
  box[0] = std::trunc(std::min(box[0], x));
  box[1] = std::trunc(std::min(box[1], y));
  box[2] = std::trunc(std::max(box[2], x));
  box[3] = std::trunc(std::max(box[3], y));
}

// The search of ComputeSkeletonBounds without its input checks.
bool SearchSkins(kit::Skeleton* skeleton, float box[4]) {
  skeleton->UpdateWorldTransform();
  if (CSprite::ComputeAttachmentBounds(skeleton, box)) return true;
  for (const auto& skin : skeleton->data.skins) {
    skeleton->SetSkin(skin.get());
    skeleton->UpdateWorldTransform();
    if (CSprite::ComputeAttachmentBounds(skeleton, box)) return true;
  }
  return false;
}

}  // namespace
}  // namespace bw

bool CSprite::ComputeAttachmentBounds(bw::kit::Skeleton* skeleton, float box[4]) {
  namespace k = bw::kit;
  if (skeleton == nullptr) return false;
  float b[4] = {2147483648.0f, 2147483648.0f, -2147483648.0f, -2147483648.0f};
  bool found = false;
  std::vector<float> world;
  for (const auto& slot : skeleton->slots) {
    const k::Attachment* a = slot->attachment;
    if (a == nullptr) continue;
    if (a->type == k::AttachmentType::Region) {
      float v[8];
      static_cast<const k::RegionAttachment*>(a)->ComputeWorldVertices(slot->bone, v, 0, 2);
      for (int i = 0; i < 8; i += 2) bw::Extend(b, v[i], v[i + 1]);
      found = true;
    } else if (a->type == k::AttachmentType::Mesh) {
      const auto* mesh = static_cast<const k::MeshAttachment*>(a);
      const int n = std::max(mesh->worldVerticesLength, 0) & ~1;
      if (n == 0) continue;  // no point: nothing to bound
      world.assign(size_t(n), 0.0f);
      mesh->ComputeWorldVertices(*slot, 0, n, world.data(), 0, 2);
      for (int i = 0; i < n; i += 2) bw::Extend(b, world[size_t(i)], world[size_t(i) + 1]);
      found = true;
    }
  }
  if (found) std::copy(b, b + 4, box);
  return found;
}

bool CSprite::ComputeSkeletonBounds(bw::kit::Skeleton* skeleton, float box[4]) {
  return skeleton != nullptr && bw::SearchSkins(skeleton, box);
}

bool CSprite::ComputeSkeletonSize(bw::kit::Skeleton* skeleton, int32_t* width, int32_t* height) {
  float box[4];
  if (skeleton == nullptr || !bw::SearchSkins(skeleton, box)) return false;
  *width = static_cast<int32_t>(box[2] - box[0] + 0.5f);
  *height = static_cast<int32_t>(box[3] - box[1] + 0.5f);
  return true;
}

namespace bw {

void Sprite_SkeletonSpriteFullImageBox(CSprite* sprite) {
  SkeletonState state(sprite->skeleton);
  float box[4];
  if (state.skeleton == nullptr || !CSprite::ComputeSkeletonBounds(state.skeleton.get(), box))
    return;
  if (!kit::Bone::IsYDown()) {
    // Measured with y up: the image's top is the skeleton's highest point. Negating both sides
    // and swapping them keeps top above bottom, as every user of the box expects.
    const float top = box[1];
    box[1] = -box[3];
    box[3] = -top;
  }
  std::copy(box, box + 4, sprite->bbox);
}

void Sprite_SkeletonSpriteAdopt(CSprite* sprite, SkeletonSpriteData* data) {
  sprite->skeleton = data;
  sprite->frameCount = INT32_MAX;
  sprite->kind = SpriteKind::Skeleton;
  {
    SkeletonState state(data);
    if (state.skeleton != nullptr)
      CSprite::ComputeSkeletonSize(state.skeleton.get(), &sprite->width, &sprite->height);
  }
  sprite->bboxMode = 1;
  sprite->collisionKind = SpriteCollisionKind::BoundingBox;
  sprite->ComputeBoundingBox();
}

}  // namespace bw
