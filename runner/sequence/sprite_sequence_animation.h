#pragma once
// An object instance whose sprite plays its own sequence: the step that moves the instance's head
// along it (image_index follows, moments run for the instance, animation end at an end). The
// room's step calls it for every active instance; a sprite without a sequence steps by its frames
// (Instance_AdvanceAnimation).

class CInstance;

namespace bw {
// Advances the instance's animation once: along its sprite's own sequence, first brought to where
// image_index points when a script moved the index, then moved by the step; any other sprite by
// Instance_AdvanceAnimation.
void Sequence_AdvanceAnimation(CInstance* inst);

// Moves the instance's head along its sprite's own sequence to `position`: the sequence's
// playback mode brings it back inside, image_index follows the frame under it, the moment
// keyframes it crossed run for the instance (unless `noEvents`, and only for a sequence with a
// playback speed), and a head that ran off an end raises animation end. Nothing for a sprite
// without a sequence.
void Instance_SetSequenceHead(CInstance* inst, float position, bool noEvents);
}  // namespace bw
