#include "runner/sequence/track_links.h"

#include "runner/sequence/sequence_model_standin.h"

bool SequenceTrack_IsEnabled(const CSequenceBaseTrack* track) { return track != nullptr && track->enabled; }
bool SequenceTrack_IsVisible(const CSequenceBaseTrack* track) { return track != nullptr && track->visible; }

CSequenceBaseTrack* SequenceTrack_GetLinkedTrack(CSequenceBaseTrack* track) { return track; }

IKeyframeStore* SequenceTrack_GetLinkedKeyframeStore(const CSequenceBaseTrack* track) {
  const CSequenceBaseTrack* end = SequenceTrack_GetLinkedTrack(const_cast<CSequenceBaseTrack*>(track));
  return end != nullptr ? end->store : nullptr;
}
