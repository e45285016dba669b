#pragma once
// A sequence's loop mode applied to a head that moved: the one rule the room's elements, the
// nested sequences of a track and a sprite's own sequence all fold their heads by.

class CSequence;

namespace bw {
// Brings the head back inside the sequence after it moved: play once stops at an end it reaches
// in its direction of travel (finished), loop wraps round, ping-pong turns back. finished is set
// false first; wrapped is only ever set.
void Sequence_ApplyPlaybackMode(const CSequence* sequence, float* head, float* direction, bool* finished,
                                bool* wrapped);

// A nested or sprite sequence's own time brought inside it by its loop mode, no direction kept.
float Sequence_FoldHead(const CSequence* sequence, float head);
}  // namespace bw
