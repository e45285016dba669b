#pragma once
// What each non-parameter track type does with its node during evaluation: graphic tracks find
// their sprite, sequence tracks recurse into the nested sequence, instance tracks move and show
// the instances they drive, particle tracks place and step their system, text tracks work out
// their effects. Also the making of the instances instance tracks drive, and the sprite frame a
// sprite-frames track gives.

#include <cstdint>

#include "runner/graphics/matrix4.h"

class CSequence;
class CSequenceBaseTrack;
class CSequenceInstance;
class TrackEvalNode;
struct SequenceEvalContext;

namespace bw {

// Before the node's transform.
// addOrigin: the parameter pass has just reset the node's origin.
void GraphicTrack_Evaluate(const SequenceEvalContext& ctx, TrackEvalNode* node, CSequenceBaseTrack* track,
                           const CSequence* sequence, float head, float previousHead, float direction,
                           bool addOrigin);
// First pass before the transform (the nested origin), second after it (the nested tracks).
void SequenceTrack_Evaluate(const SequenceEvalContext& ctx, CSequence* parent, TrackEvalNode* node,
                            const Matrix4& world, CSequenceBaseTrack* track, float head, float previousHead,
                            float direction, bool secondPass, bool force);
// After the transform.
void InstanceTrack_Evaluate(const SequenceEvalContext& ctx, const CSequence* sequence, TrackEvalNode* node,
                            const Matrix4& world, CSequenceBaseTrack* track, float head);
void ParticleTrack_Evaluate(const SequenceEvalContext& ctx, const CSequence* sequence, TrackEvalNode* node,
                            const Matrix4& world, CSequenceBaseTrack* track, float head);
void TextTrack_Evaluate(TrackEvalNode* node, CSequenceBaseTrack* track, float head, float length);
// A sprite-frames track's frame at a position: the last key at or before it, blended toward the
// next key's frame; -1 when no key starts at or before it.
float Sequence_TrackEvaluateSpriteFrame(const CSequenceBaseTrack* track, float x);
// Makes (or, for an object filter of -3 or a matching object, replaces) the instances the
// instance tracks of the list drive, nested sequences included. A replacement above 9999 is an
// existing instance, otherwise an object to make; layer -1 makes at depth 0.
void SequenceInstance_CreateTrackInstances(CSequenceInstance* instance, CSequenceBaseTrack* first, int32_t filter,
                                           int32_t replacement, int32_t layerId);
}  // namespace bw
