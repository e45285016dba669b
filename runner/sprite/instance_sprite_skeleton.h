#pragma once
// What the sprites ask of an instance they draw, animate or test: its sprite skeleton, the frame
// it shows and whether it collides by its skeleton (instance_sprite_skeleton.cpp).

class CInstance;
class SkeletonState;
struct CSprite;

namespace bw {
// The frame the instance shows; a skeletal sprite's frame count changed since the last call
// rescales it.
float Sprite_InstanceGetImageIndex(CInstance* inst);
float Sprite_InstanceGetImageNumber(CInstance* inst);

// The instance's sprite skeleton, made for a skeletal sprite when it has none.
SkeletonState* Sprite_InstanceGetSkeletonInstance(CInstance* inst);
// Deletes the sprite skeleton unless `sprite` is skeletal and still holds the data the state
// was made from; true when a state is left.
bool Sprite_InstanceKeepSpriteSkeletonFor(CInstance* inst, const CSprite* sprite);
bool Sprite_InstanceHasSkeletonCollision(CInstance* inst);
}  // namespace bw
