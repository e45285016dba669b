#pragma once
// The common base of the sequence subsystem's collected objects (curves,
// channels, points, keyframe stores...) and the change stamps by which evaluation notices edits.
// Each subclass adds its own marking and refresh.

#include <algorithm>
#include <cstdint>

#include "runner/value/heap/vx_object.h"

// One global counter, 1 at program start, never reset. Every construction and every MarkChanged
// takes its value and then adds 1, so no two changes share a stamp.
extern int32_t SequenceChangeCounter;

class CSequenceBaseClass : public VxObjectBase {
 public:
  // Registered with the collector; object kind 0 until the subclass sets its own.
  CSequenceBaseClass();
  ~CSequenceBaseClass() override = default;

  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;

  // Brings changeStamp up to date from the children (nothing in the base).
  virtual void RefreshStamp() {}
  // Refreshes when the counter has moved past lastRefresh, then: stamp < changeStamp.
  bool IsChangedSince(int32_t stamp);
  void MarkChanged();

  int32_t changeStamp = 0;
  int32_t lastRefresh = 0;

 protected:
  // A refresh's step for one child: takes the child's stamp when it changed since `reference`
  // (the stamp before the refresh began). A null child is passed over.
  void TakeChangeOf(CSequenceBaseClass* child, int32_t reference) {
    if (child != nullptr && child->IsChangedSince(reference)) changeStamp = std::max(changeStamp, child->changeStamp);
  }
};
