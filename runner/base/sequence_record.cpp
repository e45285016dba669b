// The sequence and track records (runner/base/sequence_record.h): the track-id map of the links,
// a track's place in its tables, its tags and sub-tracks, a sequence's start and its tracks, and
// what each marks.
#include "runner/base/sequence_record.h"

#include <utility>

#include "runner/base/sequence_record_hooks.h"
#include "runner/value/heap/gc.h"

namespace bw {
namespace {
int32_t g_nextTrackId = 0;
// Track id -> track, for the links between tracks.
bw::IdHashMap& TrackMap() {
  static bw::IdHashMap map;
  return map;
}

void Mark(VxObjectBase* object, VxObjectBase* container) {
  if (object != nullptr) GC_MarkObject(object, false, container);
}

// Links a track in at the end, or at the front, of a list kept by its first and last track.
void SequenceRecordAppend(CSequenceBaseTrack*& first, CSequenceBaseTrack*& last, CSequenceBaseTrack* track) {
  track->previous = last;
  track->next = nullptr;
  (last != nullptr ? last->next : first) = track;
  last = track;
}
void Prepend(CSequenceBaseTrack*& first, CSequenceBaseTrack*& last, CSequenceBaseTrack* track) {
  track->previous = nullptr;
  track->next = first;
  (first != nullptr ? first->previous : last) = track;
  first = track;
}
}  // namespace
}  // namespace bw

TrackTag::~TrackTag() = default;

CSequenceBaseTrack::CSequenceBaseTrack(int32_t typeArg) : type(typeArg) {
  objectKind = 10;
  id = bw::g_nextTrackId++;
  bw::TrackMap().Insert(id, this);
}

CSequenceBaseTrack::~CSequenceBaseTrack() { LeaveTables(); }

// The owned curves leave the curve table and the id leaves the track map; a second call finds
// nothing left to do.
void CSequenceBaseTrack::LeaveTables() {
  const auto unlist = bw::Base_SequenceRecordHooks().unlistOwnedCurve;
  for (CAnimCurve* c : ownedCurves) {
    // Compared by address: a curve the collector already freed is never read.
    if (c != nullptr && unlist != nullptr) unlist(c);
  }
  if (bw::TrackMap().Find(id) == this) bw::TrackMap().Remove(id);
}

void CSequenceBaseTrack::ReleaseAndDelete(bool keepMap) {
  LeaveTables();
  CSequenceBaseClass::ReleaseAndDelete(keepMap);
}

void CSequenceBaseTrack::PrepareRelease() {
  LeaveTables();
  CSequenceBaseClass::PrepareRelease();
}

bool CSequenceBaseTrack::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!CSequenceBaseClass::GCMarkTree(bits, bitCount)) return false;
  const auto markCurve = bw::Base_SequenceRecordHooks().markOwnedCurve;
  for (CAnimCurve* c : ownedCurves) {
    if (c != nullptr && markCurve != nullptr) markCurve(c, this);
  }
  bw::Mark(parent, this);
  for (CSequenceBaseTrack* t = tracks; t != nullptr; t = t->next) bw::Mark(t, this);
  for (CSequenceBaseTrack* t = next; t != nullptr; t = t->next) bw::Mark(t, this);
  bw::Mark(GetLinkedKeyframeStore(), this);
  bw::Mark(GetLinkedTrackStep(), this);
  return true;
}

void CSequenceBaseTrack::SetStore(IKeyframeStore* s) {
  store = s;
  bw::GC_WriteBarrier(this, s);
}

void CSequenceBaseTrack::SetTag(int32_t kind, std::unique_ptr<TrackTag> tag) {
  if (kind < 0 || kind >= 3) return;
  tags[kind] = std::move(tag);
}

bool CSequenceBaseTrack::IsVisible() const { return Tag(1) == nullptr; }
bool CSequenceBaseTrack::IsEnabled() const { return Tag(2) == nullptr; }

CSequenceBaseTrack* CSequenceBaseTrack::GetLinkedTrackStep() const {
  const auto* link = static_cast<const TagLink*>(Tag(0));
  return link != nullptr ? bw::Base_SequenceTrackFindById(link->linkedId) : nullptr;
}

CSequenceBaseTrack* CSequenceBaseTrack::GetLinkedTrack() const {
  // A chain longer than the number of live tracks has come back on itself.
  const int32_t bound = bw::TrackMap().Count();
  const CSequenceBaseTrack* t = this;
  for (int32_t steps = 0; steps <= bound; ++steps) {
    CSequenceBaseTrack* n = t->GetLinkedTrackStep();
    if (n == nullptr) return t == this ? nullptr : const_cast<CSequenceBaseTrack*>(t);
    t = n;
  }
  return nullptr;
}

IKeyframeStore* CSequenceBaseTrack::GetLinkedKeyframeStore() const {
  if (const CSequenceBaseTrack* linked = GetLinkedTrack()) return linked->store;
  return store;
}

int32_t CSequenceBaseTrack::GetKeyframeCount() const {
  const IKeyframeStore* s = GetLinkedKeyframeStore();
  return s != nullptr ? s->GetKeyframeCount() : 0;
}

void CSequenceBaseTrack::AddChild(CSequenceBaseTrack* child) {
  if (child == nullptr) return;
  child->parent = this;
  bw::SequenceRecordAppend(tracks, lastChild, child);
  bw::GC_WriteBarrier(this, child);
}

void CSequenceBaseTrack::ReplaceChildOfType(CSequenceBaseTrack* child) {
  if (child == nullptr) return;
  CSequenceBaseTrack* old = FirstChildOfType(child->type);
  if (old == child) return;
  // Out of any list of this track it may already be in.
  for (CSequenceBaseTrack* t = tracks; t != nullptr; t = t->next) {
    if (t != child) continue;
    (t->previous ? t->previous->next : tracks) = t->next;
    (t->next ? t->next->previous : lastChild) = t->previous;
    break;
  }
  child->parent = this;
  if (old != nullptr) {
    child->previous = old->previous;
    child->next = old->next;
    (old->previous ? old->previous->next : tracks) = child;
    (old->next ? old->next->previous : lastChild) = child;
    old->next = old->previous = nullptr;
  } else {
    bw::Prepend(tracks, lastChild, child);
  }
  bw::GC_WriteBarrier(this, child);
}

CSequenceBaseTrack* CSequenceBaseTrack::FirstChildOfType(int32_t childType) const {
  for (CSequenceBaseTrack* t = tracks; t != nullptr; t = t->next) {
    if (t->type == childType) return t;
  }
  return nullptr;
}

CSequenceBaseTrack* bw::Base_SequenceTrackFindById(int32_t id) {
  return static_cast<CSequenceBaseTrack*>(bw::TrackMap().Find(id));
}

CSequence::CSequence() : eventScripts(8) {
  objectKind = 8;
  const bw::SequenceRecordHooks& hooks = bw::Base_SequenceRecordHooks();
  if (hooks.bindSequence != nullptr) hooks.bindSequence(this);
  if (hooks.newKeyframeStore != nullptr) {
    messageEventKeyframes = hooks.newKeyframeStore(15);
    bw::GC_WriteBarrier(this, messageEventKeyframes);
    momentKeyframes = hooks.newKeyframeStore(16);
    bw::GC_WriteBarrier(this, momentKeyframes);
  }
  // Plain members that scripts may give methods.
  for (const char* event : {"event_create", "event_destroy", "event_clean_up", "event_step",
                            "event_step_begin", "event_step_end", "event_async_system",
                            "event_broadcast_message"}) {
    SetReal(event, -1.0, 0);
  }
}

bool CSequence::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!CSequenceBaseClass::GCMarkTree(bits, bitCount)) return false;
  bw::Mark(messageEventKeyframes, this);
  bw::Mark(momentKeyframes, this);
  for (CSequenceBaseTrack* t = tracks; t != nullptr; t = t->next) bw::Mark(t, this);
  return true;
}

void CSequence::AddTrack(CSequenceBaseTrack* track) {
  if (track == nullptr) return;
  bw::SequenceRecordAppend(tracks, lastTrack, track);
  bw::GC_WriteBarrier(this, track);
}

void CSequence::PushTrackFront(CSequenceBaseTrack* track) {
  if (track == nullptr) return;
  bw::Prepend(tracks, lastTrack, track);
  bw::GC_WriteBarrier(this, track);
}
