// The instance's sprite skeleton, the frame it shows and whether it collides by its skeleton:
// what the sprites ask of an instance they draw, animate or test, kept beside the sprites so
// that they reach nothing above their floor.

#include "runner/sprite/instance_sprite_skeleton.h"

#include "runner/base/instance.h"
#include "runner/sprite/skeleton_state.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

// When the skeleton's frame count changed since the instance last asked (another animation on
// track 0, or another game speed), image_index and the state's frame are rescaled by the ratio,
// so the instance stays at the same point of its animation.
float bw::Sprite_InstanceGetImageIndex(CInstance* inst) {
  if (inst->spriteSkeleton) {
    CSprite* spr = Sprite_Get(inst->spriteIndex);
    if (Sprite_InstanceKeepSpriteSkeletonFor(inst, spr)) {
      float n = inst->spriteSkeleton->GetTrackFrameCount(spr, 0);
      if (n > 0 && inst->skeletonFrameCount > 0 && inst->skeletonFrameCount != n) {
        float ratio = n / inst->skeletonFrameCount;
        inst->imageIndex *= ratio;
        inst->spriteSkeleton->frame *= ratio;
      }
      inst->skeletonFrameCount = n;
    }
  }
  return inst->imageIndex;
}

float bw::Sprite_InstanceGetImageNumber(CInstance* inst) {
  CSprite* spr = Sprite_Get(inst->spriteIndex);
  if (!spr) return 0;
  if (spr->kind == 2) {
    SkeletonState* sk = Sprite_InstanceGetSkeletonInstance(inst);
    return sk ? sk->GetTrackFrameCount(spr, 0) : 0;
  }
  return static_cast<float>(spr->frameCount);
}

// A sprite replaced at run time frees the skeleton data its instances' states were made from,
// so a state is kept only while the sprite still holds that data.
bool bw::Sprite_InstanceKeepSpriteSkeletonFor(CInstance* inst, const CSprite* spr) {
  if (inst->spriteSkeleton != nullptr &&
      (spr == nullptr || spr->kind != 2 || inst->spriteSkeleton->spriteData != spr->skeleton)) {
    delete inst->spriteSkeleton;
    inst->spriteSkeleton = nullptr;
  }
  return inst->spriteSkeleton != nullptr;
}

SkeletonState* bw::Sprite_InstanceGetSkeletonInstance(CInstance* inst) {
  CSprite* spr = Sprite_Get(inst->spriteIndex);
  Sprite_InstanceKeepSpriteSkeletonFor(inst, spr);
  if (spr && spr->kind == 2 && !inst->spriteSkeleton)
    inst->spriteSkeleton = new SkeletonState(spr->skeleton);
  return inst->spriteSkeleton;
}

// Kept beside Sprite_InstanceKeepSpriteSkeletonFor: the bounding-box refresh asks this of every instance
// it meets.
bool bw::Sprite_InstanceHasSkeletonCollision(CInstance* inst) {
  if (inst->maskIndex >= 0) {
    CSprite* mask = Sprite_Get(inst->maskIndex);
    return mask && mask->collisionKind == 3;
  }
  CSprite* spr = Sprite_Get(inst->spriteIndex);
  if (!Sprite_InstanceKeepSpriteSkeletonFor(inst, spr)) return false;
  return spr->collisionKind == 3;
}
