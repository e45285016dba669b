#pragma once
// A track's tags as evaluation reads them: whether it is enabled and visible, and the track its
// link names, whose keyframes it plays (so one set of keys can drive several tracks).

class CSequenceBaseTrack;
class IKeyframeStore;

bool SequenceTrack_IsEnabled(const CSequenceBaseTrack* track);
bool SequenceTrack_IsVisible(const CSequenceBaseTrack* track);
// The end of the track's link chain (the track itself without a link); a chain that comes back
// to a track already passed ends there.
CSequenceBaseTrack* SequenceTrack_GetLinkedTrack(CSequenceBaseTrack* track);
IKeyframeStore* SequenceTrack_GetLinkedKeyframeStore(const CSequenceBaseTrack* track);
