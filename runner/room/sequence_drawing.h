#pragma once
// Drawing a sequence element: its sequence's track tree walked together with the evaluation
// node tree of its sequence instance, each visible track drawn by its type.

struct RoomLayer;
struct SequenceElement;

namespace bw {
void Layer_DrawSequence(const RoomLayer* layer, SequenceElement* element);
}  // namespace bw
