/*
 * Keeps the curves and sequences named by track keys alive through collection, picks the curve
 * that drives a key, and builds keys from type numbers. A key refers to table entries by index, so
 * marking has to look the object up each time.
 */
#include "runner/sequence/track_key_kinds.h"

#include "runner/base/sequence_keys.h"

#include "runner/sequence/anim_curves.h"
#include "runner/sequence/sequence_model.h"
#include "runner/value/heap/gc.h"

// A false from the base ends the marking here.
bool CCurveDrivenKey::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!CTrackKeyBase::GCMarkTree(bits, bitCount)) return false;
  // Both curves are marked, even though only one drives the key at a time.
  if (CAnimCurve* listed = bw::AnimCurve_Get(curveIndex)) bw::GC_MarkObject(listed, false, this);
  if (embeddedCurve != nullptr) bw::GC_MarkObject(embeddedCurve, false, this);
  return true;
}

CAnimCurve* CCurveDrivenKey::DrivingCurve() const {
  // The flag and the pointer must both be set; otherwise the table index decides.
  if (hasEmbeddedCurve != 0 && embeddedCurve != nullptr) return embeddedCurve;
  return bw::AnimCurve_Get(curveIndex);
}

// Resets all three fields together, so DrivingCurve cannot fall back on an old index.
void CCurveDrivenKey::ClearCurve() {
  curveIndex = -1;
  hasEmbeddedCurve = 0;
  embeddedCurve = nullptr;
}

bool CSequenceTrackKey::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!CTrackKeyBase::GCMarkTree(bits, bitCount)) return false;
  if (CSequence* s = bw::Sequence_Get(sequence)) bw::GC_MarkObject(s, false, this);
  return true;
}

// Every key is bound to its script class as the last step of its construction.
CRealTrackKey::CRealTrackKey() : CCurveDrivenKey(3) { InitScriptAccessors(); }
CColorTrackKey::CColorTrackKey() : CCurveDrivenKey(4) { InitScriptAccessors(); }
CSequenceTrackKey::CSequenceTrackKey() : CTrackKeyBase(7) { InitScriptAccessors(); }
CAudioEffectTrackKey::CAudioEffectTrackKey() : CCurveDrivenKey(19) { InitScriptAccessors(); }

// The case numbers for real, colour and sequence keys must agree with those passed in the
// constructors above.
CTrackKeyBase* bw::Sequence_TrackKeyCreate(int32_t type) {
  switch (type) {
    case 1: return new CGraphicTrackKey();
    case 2: return new CAudioTrackKey();
    case 3: return new CRealTrackKey();
    case 4: return new CColorTrackKey();
    case 5: return new CBoolTrackKey();
    case 6: return new CStringTrackKey();
    case 7: return new CSequenceTrackKey();
    case 13: return new CSpriteFramesTrackKey();
    case 14: return new CInstanceTrackKey();
    case 15: return new CMessageEventKey();
    case 16: return new CMomentEventKey();
    case 17: return new CTextTrackKey();
    case 18: return new CParticleTrackKey();
    default: return nullptr;  // scripts make no audio-effect keys
  }
}
