#pragma once
// The skeleton built-ins (animation, skins, attachments, slots, bones, bounds and the skeleton
// drawing built-ins), registered among the drawing built-ins.

namespace bw {
void Sprite_SkeletonBuiltinsRegister();
}  // namespace bw
