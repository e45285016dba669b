#pragma once
// The per-step advance of an instance's image index by its image speed and its sprite's
// playback speed, with the animation end event when the index wraps; a sprite that plays its
// own sequence moves the instance's head along that sequence instead.

class CInstance;
class CSequence;

// Advances image_index once and wraps it into the sprite's frames, raising animation end.
// A sprite with its own sequence advances the instance's sequence head instead: first brought
// to where image_index points when a script moved the index, then moved by the step.
void Instance_AdvanceAnimation(CInstance* inst);

// Moves the instance's head along its sprite's own sequence to `position`: the sequence's
// playback mode brings it back inside, image_index follows the frame under it, the moment
// keyframes it crossed run for the instance (unless `noEvents`, and only for a sequence with a
// playback speed), and a head that ran off an end raises animation end. Nothing for a sprite
// without a sequence.
void Instance_SetSequenceHead(CInstance* inst, float position, bool noEvents);

// The head's work lives with the sequences, a floor above, which fill these at start-up
// (SpriteSequence_InstallHooks); unfilled, a sprite's own sequence does not move.
struct SpriteSequenceHooks {
  // The step of Instance_AdvanceAnimation, given the sequence of the instance's sprite.
  void (*advance)(CInstance* inst, const CSequence* sequence) = nullptr;
  void (*setHead)(CInstance* inst, float position, bool noEvents) = nullptr;
};
namespace bw {
SpriteSequenceHooks& Instance_SpriteSequenceHooks();
}  // namespace bw
