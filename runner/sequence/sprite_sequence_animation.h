#pragma once
// An object instance whose sprite plays its own sequence: the step that moves the instance's head
// along it (image_index follows, moments run for the instance, animation end at an end), given
// to the instances' animation step through its hooks.

namespace bw {
// Fills Instance_SpriteSequenceHooks (runner/instance/instance_animation.h).
void SpriteSequence_InstallHooks();
}  // namespace bw
