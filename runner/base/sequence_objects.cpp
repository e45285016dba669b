/*
 * Gives sequence objects their change stamps and their release, with one global counter ordering
 * all changes.
 */
#include "runner/base/sequence_objects.h"

int32_t SequenceChangeCounter = 1;

CSequenceBaseClass::CSequenceBaseClass() : VxObjectBase(0, KIND_UNSET) {
  RegisterWithCollector();
  changeStamp = SequenceChangeCounter;
  lastRefresh = SequenceChangeCounter;
  ++SequenceChangeCounter;
}

void CSequenceBaseClass::ReleaseAndDelete(bool keepMap) {
  PrepareRelease();
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

void CSequenceBaseClass::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}

bool CSequenceBaseClass::IsChangedSince(int32_t stamp) {
  // An unmoved counter means nothing changed anywhere, so the refresh is skipped.
  if (lastRefresh < SequenceChangeCounter) {
    RefreshStamp();
    lastRefresh = SequenceChangeCounter;
  }
  return stamp < changeStamp;
}

// With the counter at 7 the stamp becomes 7 and the counter 8: changed since 6, not since 7.
void CSequenceBaseClass::MarkChanged() { changeStamp = SequenceChangeCounter++; }
