#pragma once
// The per-frame advance of the current room's sequence elements: each element's instance moves
// its head by the sequence's speed, folds it by the loop mode, evaluates its tracks and queues
// the moments and broadcast messages the head crossed; the queues then run.

#include <cstdint>

struct CRoom;
class CSequence;
struct RoomLayer;
struct SequenceElement;

// Brings the head back inside the sequence after it moved: play once stops at an end it reaches
// in its direction of travel (finished), loop wraps round, ping-pong turns back. finished is set
// false first; wrapped is only ever set.
void Sequence_ApplyPlaybackMode(const CSequence* sequence, float* head, float* direction, bool* finished,
                                bool* wrapped);

namespace bw {

// A nested or sprite sequence's own time brought inside it by its loop mode, no direction kept.
float Sequence_FoldHead(const CSequence* sequence, float head);
}  // namespace bw

// Advances (unless evaluateOnly) and evaluates one element's instance; the layer is found in the
// current room when not given.
namespace SequenceManager {
void UpdateElement(SequenceElement* element, bool evaluateOnly, const RoomLayer* layer = nullptr);
}  // namespace SequenceManager
namespace bw {

// The sequences phase of the frame for the room.
void Sequence_UpdateRoom(CRoom* room);
}  // namespace bw
