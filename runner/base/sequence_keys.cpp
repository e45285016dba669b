/*
 * Builds the track keys: each constructor passes its fixed type number to the base, then has the
 * key bound to its script class through a hook.
 */
#include "runner/base/sequence_keys.h"

#include "runner/base/sequence_record_hooks.h"

CTrackKeyBase::CTrackKeyBase(int32_t type) : keyType(type) { objectKind = 16; }

// Called by the concrete constructors, since the derived part does not exist yet while the base is
// being constructed. With no hook installed the key stays unbound.
void CTrackKeyBase::InitScriptAccessors() {
  if (auto bind = bw::Base_SequenceRecordHooks().bindTrackKey) bind(this);
}

// Every key is bound to its script class as the last step of its construction.
CGraphicTrackKey::CGraphicTrackKey() : CTrackKeyBase(1) { InitScriptAccessors(); }
CAudioTrackKey::CAudioTrackKey() : CTrackKeyBase(2) { InitScriptAccessors(); }
CBoolTrackKey::CBoolTrackKey() : CTrackKeyBase(5) { InitScriptAccessors(); }
CStringTrackKey::CStringTrackKey() : CTrackKeyBase(6) { InitScriptAccessors(); }
CSpriteFramesTrackKey::CSpriteFramesTrackKey() : CTrackKeyBase(13) { InitScriptAccessors(); }
CInstanceTrackKey::CInstanceTrackKey() : CTrackKeyBase(14) { InitScriptAccessors(); }
CMessageEventKey::CMessageEventKey() : CTrackKeyBase(15) { InitScriptAccessors(); }
CMomentEventKey::CMomentEventKey() : CTrackKeyBase(16) {
  InitScriptAccessors();
  // Set after the binding, on the finished script object.
  SetReal("event", -1.0, 0);
}
CTextTrackKey::CTextTrackKey() : CTrackKeyBase(17) { InitScriptAccessors(); }
CParticleTrackKey::CParticleTrackKey() : CTrackKeyBase(18) { InitScriptAccessors(); }
