#pragma once
// The per-frame advance of the current room's sequence elements: each element's instance moves
// its head by the sequence's speed, folds it by the loop mode, evaluates its tracks and queues
// the moments and broadcast messages the head crossed; the queues then run.

#include <cstdint>

struct CRoom;
class CSequence;
struct RoomLayer;
struct SequenceElement;

// Advances (unless evaluateOnly) and evaluates one element's instance; the layer is found in the
// current room when not given.
namespace bw {
void Sequence_UpdateElement(SequenceElement* element, bool evaluateOnly, const RoomLayer* layer = nullptr);

// The sequences phase of the frame for the room.
void Sequences_UpdateRoom(CRoom* room);
}  // namespace bw
