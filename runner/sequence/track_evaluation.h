#pragma once
// Turning a sequence instance's tracks into its tree of evaluation nodes at a head position: one
// node per enabled non-parameter track (children under their track's node, a nested sequence's
// tracks under its sequence track's node), each holding the values its parameter sub-tracks give,
// its local transform and what the track's handler found at the head.

#include <cstdint>

#include "runner/graphics/matrix4.h"

class CSequence;
class CSequenceBaseTrack;
class CSequenceInstance;
class TrackEvalNode;
struct RoomLayer;
struct SequenceElement;

// Parameter kinds (a parameter track's subType, from its name).
enum SequenceParameterKind : int32_t {
  kParamNone = 0,
  kParamGain = 5,
  kParamPitch = 6,
  kParamFalloff = 7,
  kParamRotation = 8,
  kParamBlendAdd = 9,
  kParamBlendMultiply = 10,
  kParamMask = 12,
  kParamSubject = 13,
  kParamPosition = 14,
  kParamScale = 15,
  kParamOrigin = 16,
  kParamImageSpeed = 17,
  kParamImageIndex = 18,
  kParamFrameSize = 20,
  kParamCharacterSpacing = 21,
  kParamLineSpacing = 22,
  kParamParagraphSpacing = 23,
  kParamTextThickness = 24,
  kParamTextCoreColour = 25,
  kParamTextGlowStart = 26,
  kParamTextGlowEnd = 27,
  kParamTextGlowColour = 28,
  kParamTextOutlineDist = 29,
  kParamTextOutlineColour = 30,
  kParamTextShadowSoftness = 31,
  kParamTextShadowOffset = 32,
  kParamTextShadowColour = 33,
  kParamAudioBus = 34,
  kParamAudioEffectFirst = 35,
  kParamAudioEffectLast = 45,
};

namespace bw {
constexpr uint64_t Sequence_ParamBit(int32_t kind) { return uint64_t{1} << kind; }
}  // namespace bw

// What one evaluation of an element shares at every level.
struct SequenceEvalContext {
  SequenceElement* element = nullptr;  // null when the instance plays without an element
  const RoomLayer* layer = nullptr;    // the element's layer
  CSequenceInstance* instance = nullptr;
  float fps = 60;
};

namespace bw {

bool Sequence_TrackIsParameterTrack(const CSequenceBaseTrack* track);
// One channel of the end of the track's link chain; false when the chain ends on a track
// without channels or that track gives no value.
bool Sequence_TrackEvaluateLinkedChannel(CSequenceBaseTrack* track, int32_t channel, float head, float length,
                                         float* out);
// Evaluates the sibling list from `first` into the node list at `slot` (made as needed, reused by
// position). The caller's world matrix is left as it was.
void SequenceTracks_Evaluate(const SequenceEvalContext& ctx, CSequence* sequence, TrackEvalNode** slot,
                             TrackEvalNode* parent, const Matrix4& world, CSequenceBaseTrack* parentTrack,
                             CSequenceBaseTrack* first, float head, float previousHead, float direction,
                             bool force);
// Evaluates the track's parameter sub-tracks into the node.
void SequenceParameters_Evaluate(CSequenceBaseTrack* track, float head, float length, TrackEvalNode* node,
                                 uint64_t inherited);
}  // namespace bw
