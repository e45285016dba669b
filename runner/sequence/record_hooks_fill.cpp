/*
 * Fills the table that Base_SequenceRecordHooks returns with this folder's functions, so callers
 * holding the table can bind, create, mark and unlist sequence records through function pointers.
 */
#include "runner/sequence/record_hooks_fill.h"

#include "runner/base/sequence_record_hooks.h"
#include "runner/sequence/anim_curves.h"
#include "runner/sequence/keyframe_kinds.h"
#include "runner/sequence/sequence_script_classes.h"
#include "runner/value/heap/gc.h"

namespace bw {

void Sequence_FillRecordHooks() {
  SequenceRecordHooks& hooks = Base_SequenceRecordHooks();
  hooks.bindSequence = &Sequence_BindScriptClass;
  hooks.bindTrackKey = &Sequence_TrackKeyBindScriptClass;
  hooks.newKeyframeStore = &Sequence_KeyframeStoreCreate;
  // The lambda adapts GC_MarkObject to the hook's two arguments by fixing the middle one at false.
  hooks.markOwnedCurve = [](CAnimCurve* curve, VxObjectBase* track) { GC_MarkObject(curve, false, track); };
  hooks.unlistOwnedCurve = &Sequence_AnimCurveUnlist;
}

}  // namespace bw
