// Fuzz target: an atlas text and a skeleton text (split at the first NUL byte) go through the
// skeleton kit's readers; what parses is posed by every animation, mixed, bounded and clipped, so
// the data the readers accept is proved safe to animate and draw.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "runner/sprite/skeleton_kit.h"

namespace {

// Poses one accepted skeleton in the order a player would: tracks advance, the pose is applied,
// world transforms are computed, and only then are bounds and vertices taken, since they depend on
// fresh bone transforms. Nothing is compared or returned; trouble shows only as a crash or a
// sanitizer report. `data` must outlive the locals here, which the caller's pointer ensures.
void Exercise(bw::kit::SkeletonData& data) {
  using namespace bw::kit;
  Skeleton skeleton(data);
  AnimationStateData stateData(data);
  stateData.defaultMix = 0.1f;
  AnimationState state(stateData);
  SkeletonBounds bounds;
  SkeletonClipping clipper;
  std::vector<float> world;
  // Each skin replaces the one before, so the last in the list stays set for the animations below.
  for (const auto& skin : data.skins) skeleton.SetSkin(skin.get());
  skeleton.SetSlotsToSetupPose();
  for (const auto& animation : data.animations) {
    state.SetAnimation(0, animation.get(), true);
    state.AddAnimation(1, animation.get(), false, 0);
    // Four steps of 0.3 s cover 1.2 s of each animation; a single step is already longer than the
    // 0.1 s default mix.
    for (int step = 0; step < 4; ++step) {
      state.Update(0.3f);
      state.Apply(skeleton);
      skeleton.UpdateWorldTransform();
      bounds.Update(skeleton, true);
      bounds.ContainsPoint(0, 0);
      bounds.IntersectsSegment(-10, -10, 10, 10);
      for (Slot* slot : skeleton.drawOrder) {
        Attachment* attachment = slot->attachment;
        if (attachment == nullptr) {
          // A clip may end at a slot that shows nothing, so empty slots are reported too.
          clipper.ClipEnd(*slot);
          continue;
        }
        if (attachment->type == AttachmentType::Region) {
          auto* region = static_cast<RegionAttachment*>(attachment);
          world.resize(8);
          region->ComputeWorldVertices(slot->bone, world.data(), 0, 2);
          static const uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
          if (clipper.IsClipping()) clipper.ClipTriangles(world.data(), 8, quad, 6, region->uvs, 2);
        } else if (attachment->type == AttachmentType::Mesh) {
          auto* mesh = static_cast<MeshAttachment*>(attachment);
          world.resize(mesh->worldVerticesLength);
          mesh->ComputeWorldVertices(*slot, 0, mesh->worldVerticesLength, world.data(), 0, 2);
          if (clipper.IsClipping() && mesh->uvs.size() >= world.size())
            clipper.ClipTriangles(world.data(), static_cast<int>(world.size()),
                                  mesh->triangles.data(), static_cast<int>(mesh->triangles.size()),
                                  mesh->uvs.data(), 2);
        } else if (attachment->type == AttachmentType::Clipping) {
          clipper.ClipStart(*slot, static_cast<ClippingAttachment*>(attachment));
        } else if (attachment->type == AttachmentType::Point) {
          float x, y;
          static_cast<PointAttachment*>(attachment)->ComputeWorldPosition(slot->bone, &x, &y);
        }
        clipper.ClipEnd(*slot);
      }
      // Ends a clip whose end slot was not met, before the next step begins.
      clipper.ClipEnd();
    }
  }
  state.SetEmptyAnimations(0.2f);
  state.Update(0.1f);
  state.Apply(skeleton);
  state.ClearTracks();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const char* text = reinterpret_cast<const char*>(bytes);
  const void* nul = std::memchr(text, 0, size);
  const size_t atlasLength = nul ? static_cast<const char*>(nul) - text : size;
  std::string error;
  auto atlas = bw::kit::Atlas::Create(text, atlasLength, "", nullptr, &error);
  if (!atlas) return 0;
  // Without a NUL there is no skeleton text, and the length below would wrap around (size - size -
  // 1). With the five bytes `ab`, NUL, `{}`, atlasLength is 2 and the skeleton is the 2 bytes from
  // offset 3.
  if (nul == nullptr) return 0;
  bw::kit::SkeletonJson reader(atlas.get());
  auto data = reader.ReadSkeletonData(text + atlasLength + 1, size - atlasLength - 1);
  if (data) Exercise(*data);
  return 0;
}
