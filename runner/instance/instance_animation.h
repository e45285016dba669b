#pragma once
// The per-step advance of an instance's image index by its image speed and its sprite's
// playback speed, with the animation end event when the index wraps.

class CInstance;
class CSprite;

namespace bw {
// Advances image_index once and wraps it into the sprite's frames, raising animation end.
// A sprite with its own sequence is not moved here: the sequences, a floor above, move the
// instance's head along it (Sequence_AdvanceAnimation, runner/sequence/sprite_sequence_animation.h,
// which the room's step calls and which calls this for every other sprite).
void Instance_AdvanceAnimation(CInstance* inst);
// The same with the instance's sprite found already (null for none).
void Instance_AdvanceFrames(CInstance* inst, const CSprite* sprite);
}  // namespace bw
