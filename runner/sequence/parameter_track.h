#pragma once
// Parameter tracks (real, colour and audio-effect tracks): each channel row is baked into a table
// of (frame, value) samples from the keyframes' constant values and curves, and evaluated by a
// binary search and one interpolation in it. A row is baked on its first evaluation and all baked
// rows are baked again once the keyframe store reports a change.

#include <cstdint>

class CSequenceParameterTrack;

// The track's value at a position in frames (length: the sequence's length in frames). Real and
// audio-effect tracks write the row's value; a colour track packs its four rows (alpha, red,
// green, blue) into alpha << 24 | blue << 16 | green << 8 | red. False when the track is
// disabled, has no keyframes, or the row has no samples.
bool ParameterTrack_EvaluateValue(CSequenceParameterTrack* track, int32_t row, float position, float length,
                                  float* out);
bool ParameterTrack_EvaluateColour(CSequenceParameterTrack* track, float position, float length, uint32_t* out);
// One row's value, re-baking first when needed.
bool ParameterTrack_EvaluateChannel(CSequenceParameterTrack* track, int32_t row, float position, float length,
                                    float* out);
// Rebuilds one row's sample table.
void ParameterTrack_BakeChannel(CSequenceParameterTrack* track, int32_t row, float length);
// The integral of a baked row between two positions (clamped to at least 0); false when the
// track is disabled or the row has no samples.
bool ParameterTrack_IntegrateChannel(CSequenceParameterTrack* track, int32_t row, float from, float to, float* out);
