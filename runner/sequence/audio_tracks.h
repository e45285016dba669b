#pragma once
// Audio tracks play each key's sound on an emitter of its own while the head moves through the
// key's keyframe, placed and driven by the node's values; audio-effect sub-tracks give the audio
// track a bus of its own whose effects' parameters follow their keyframes.

#include <cstdint>

#include "runner/graphics/matrix4.h"

class CSequence;
class CSequenceBaseTrack;
class CSequenceInstance;
class CSequenceParameterTrack;
class TrackEvalNode;
struct SequenceEvalContext;

constexpr int32_t kAudioTrackEffectSlots = 8;

namespace bw {

// Makes one emitter per audio key and evaluation path (the first update, sequence on the stack).
void SequenceInstance_CreateTrackEmitters(CSequenceInstance* instance, CSequenceBaseTrack* first);
// After the node's transform: starts, stops and steers the track's sounds.
void AudioTrack_Evaluate(const SequenceEvalContext& ctx, const CSequence* sequence, TrackEvalNode* node,
                         const Matrix4& world, CSequenceBaseTrack* track, float head, float previousHead,
                         float direction);
// The bus (kind 34) or effect (35-45) parameters of an audio-effect sub-track of the audio track.
void Sequence_AudioEffectParametersEvaluate(CSequenceBaseTrack* audioTrack, CSequenceParameterTrack* effectTrack,
                                    int32_t kind, float head, float length, bool held);
}  // namespace bw
