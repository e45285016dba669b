// The instance's sprite skeleton, the frame it shows and whether it collides by its skeleton:
// what the sprites ask of an instance they draw, animate or test, kept beside the sprites so
// that they reach nothing above their floor.

#include "runner/base/instance.h"
#include "runner/sprite/skeleton_state.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

float CInstance::GetImageIndex() {
  if (spriteSkeleton) {
    CSprite* spr = Sprite_Get(spriteIndex);
    if (KeepSpriteSkeletonFor(spr)) {
      float n = spriteSkeleton->GetTrackFrameCount(spr, 0);
      if (n > 0 && skeletonFrameCount > 0 && skeletonFrameCount != n) {
        float ratio = n / skeletonFrameCount;
        imageIndex *= ratio;
        spriteSkeleton->frame *= ratio;
      }
      skeletonFrameCount = n;
    }
  }
  return imageIndex;
}

float CInstance::GetImageNumber() {
  CSprite* spr = Sprite_Get(spriteIndex);
  if (!spr) return 0;
  if (spr->kind == 2) {
    SkeletonState* sk = GetSkeletonInstance();
    return sk ? sk->GetTrackFrameCount(spr, 0) : 0;
  }
  return static_cast<float>(spr->frameCount);
}

// A sprite replaced at run time frees the skeleton data its instances' states were made from,
// so a state is kept only while the sprite still holds that data.
bool CInstance::KeepSpriteSkeletonFor(const CSprite* spr) {
  if (spriteSkeleton != nullptr &&
      (spr == nullptr || spr->kind != 2 || spriteSkeleton->spriteData != spr->skeleton)) {
    delete spriteSkeleton;
    spriteSkeleton = nullptr;
  }
  return spriteSkeleton != nullptr;
}

SkeletonState* CInstance::GetSkeletonInstance() {
  CSprite* spr = Sprite_Get(spriteIndex);
  KeepSpriteSkeletonFor(spr);
  if (spr && spr->kind == 2 && !spriteSkeleton) spriteSkeleton = new SkeletonState(spr->skeleton);
  return spriteSkeleton;
}

// Kept beside KeepSpriteSkeletonFor: the bounding-box refresh asks this of every instance it meets.
bool CInstance::HasSkeletonCollision() {
  if (maskIndex >= 0) {
    CSprite* mask = Sprite_Get(maskIndex);
    return mask && mask->collisionKind == 3;
  }
  CSprite* spr = Sprite_Get(spriteIndex);
  if (!KeepSpriteSkeletonFor(spr)) return false;
  return spr->collisionKind == 3;
}
